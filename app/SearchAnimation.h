// The search animation: a magnifying glass sweeping over a sheet, drawn while a search runs.
#pragma once

#include <QTimer>
#include <QWidget>

namespace mirsek {

class TSearchAnimation : public QWidget {
  Q_OBJECT

 public:
  // The stock animation's frames; it plays up to the last and starts over.
  static constexpr int FrameCount = 8;

  explicit TSearchAnimation(QWidget* Parent = nullptr);

  // Active runs the timer; inactive stops it and shows the resting frame.
  void SetActive(bool Value);
  bool Active() const { return FTimer.isActive(); }
  int Frame() const { return FFrame; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  void NextFrame();

  QTimer FTimer;
  int FFrame = 0;
};

}  // namespace mirsek
