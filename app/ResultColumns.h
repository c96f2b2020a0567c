// The result list's columns on screen. Two sets of widths: those the user set (or the designed
// ones), which the settings file keeps, and those shown. The room the list has beyond the sum
// of the first goes, in this order, to the date columns still at their designed width (as far
// as a date needs) and then to the Folder column, which takes the rest; with no room left
// over, the columns show the widths the user set.
//
// A column the user drags takes that width as its own; the Folder column can be dragged only
// while it gets no room of the list's (it then fills the list, as a stretching column does).
// The Folder column cuts a long path in the middle, so the end, where paths differ, stays.
//
// Main thread; the object belongs to the view.
#pragma once

#include <QObject>
#include <array>

class QTableView;

namespace mirsek {

class TResultColumns : public QObject {
  Q_OBJECT

 public:
  static constexpr int FolderColumn = 1;
  static constexpr int FirstDateColumn = 3;

  // Starts with the designed widths.
  explicit TResultColumns(QTableView* View);

  // The width the user set for Column, or its designed one.
  int Width(int Column) const { return FWidths[static_cast<std::size_t>(Column)]; }
  // Sets it as if the user had dragged it; a width below 0 or beyond the header's maximum
  // changes nothing.
  void SetWidth(int Column, int Width);
  // What a date and time of the user's formats needs, in pixels, in the list's font.
  int DateWidth() const;
  // Shows the widths for the room the list has now.
  void Layout();

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void SectionResized(int Column, int NewSize);

  QTableView* FView;
  QObject* FViewport;
  std::array<int, 6> FWidths{};
  bool FLayingOut = false;
};

}  // namespace mirsek
