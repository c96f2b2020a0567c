// The About box: the program's icon, name, file version, copyright and slogan.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace mirsek {

class TfrmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmAbout(QWidget* Parent = nullptr);

  QLabel* Version() const { return FVersion; }
  QPushButton* OKButton() const { return FOKButton; }

 private:
  void FormCreate();

  QLabel* FVersion = nullptr;
  QPushButton* FOKButton = nullptr;
};

}  // namespace mirsek
