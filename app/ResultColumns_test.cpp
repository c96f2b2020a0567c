// The result columns on a wide and on a narrow window: the room beyond the columns goes to the
// dates and the Folder, what the style is asked to draw keeps the end of a path and whole
// dates, and the settings file keeps the widths the user set.
#include "app/ResultColumns.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QProxyStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <map>
#include <memory>
#include <numeric>

#include "app/ResultModel.h"
#include "app/SettingsFixture_test.h"
#include "app/formMain.h"
#include "platform/SysUtils.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

const std::string LongFolder =
    "/home/user/src/linux-source-6.1/drivers/gpu/drm/amd/display/dc/dcn32/";

// Keeps, per column of the first row, the text as the style shows it in its cell.
class TProbeStyle : public QProxyStyle {
 public:
  void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                   const QWidget* Widget) const override {
    if (const auto* Item = qstyleoption_cast<const QStyleOptionViewItem*>(Option);
        Element == CE_ItemViewItem && Item != nullptr && Item->index.row() == 0) {
      const QRect Text = subElementRect(SE_ItemViewItemText, Item, Widget);
      const int Margin = pixelMetric(PM_FocusFrameHMargin, Item, Widget) + 1;
      Shown[Item->index.column()] =
          Item->fontMetrics.elidedText(Item->text, Item->textElideMode, Text.width() - 2 * Margin);
    }
    QProxyStyle::drawControl(Element, Option, Painter, Widget);
  }
  mutable std::map<int, QString> Shown;
};

class TResultColumnsTest : public TSettingsFolderTest {
 protected:
  void SetUp() override {
    TSettingsFolderTest::SetUp();
    W = std::make_unique<TfrmMain>();
    W->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(W.get()));
    TDateTime Time = 0;
    ASSERT_TRUE(TryEncodeTime(23, 58, 58, 0, Time));
    Date = DateTimeToStr(EncodeDate(2026, 12, 31) + Time);
    for (const char* Name : {"dcn32_hwseq.c", "dcn32_resource.c"})
      W->AddResultRow(TResultRow{Name, {LongFolder, "6", Date, Date, Date}});
    W->DrainResults(true);
  }
  void TearDown() override {
    W.reset();
    TSettingsFolderTest::TearDown();
  }
  // The window at Width, once the list has taken its new width.
  void WidenTo(int Width) {
    W->resize(Width, 600);
    QWidget* Viewport = W->lvwResults->viewport();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Viewport->width() > Width - 40; }, 10000));
    QApplication::processEvents();
  }
  int Shown(int Column) const { return W->lvwResults->horizontalHeader()->sectionSize(Column); }
  int ShownSum() const {
    int Sum = 0;
    for (int I = 0; I < TResultModel::ColumnCount; ++I) Sum += Shown(I);
    return Sum;
  }
  std::unique_ptr<TfrmMain> W;
  std::string Date;
};

TEST_F(TResultColumnsTest, AWideWindowGivesItsRoomToTheDatesAndTheFolder) {
  for (int Width : {1280, 900, 596, 400}) {
    WidenTo(Width);
    const int Room = W->lvwResults->viewport()->width();
    const int Sum = std::accumulate(std::begin(TResultModel::DefaultWidths),
                                    std::end(TResultModel::DefaultWidths), 0);
    // The columns reach the list's right edge when they are narrower; never narrower than set.
    EXPECT_EQ(ShownSum(), std::max(Room, Sum)) << Width;
    for (int I = 0; I < TResultModel::ColumnCount; ++I)
      EXPECT_GE(Shown(I), TResultModel::DefaultWidths[I]) << Width << " column " << I;
    // The dates first, up to what a date needs, then the Folder.
    if (Shown(TResultColumns::FolderColumn) > TResultModel::DefaultWidths[1]) {
      for (int I = 3; I < 6; ++I) EXPECT_GE(Shown(I), W->findChild<TResultColumns*>()->DateWidth());
    }
    // The settings keep the widths as designed.
    for (int I = 0; I < TResultModel::ColumnCount; ++I)
      EXPECT_EQ(W->ColumnWidth(I), TResultModel::DefaultWidths[I]) << Width;
  }
  WidenTo(1280);
  EXPECT_GT(Shown(TResultColumns::FolderColumn), 500);
  EXPECT_TRUE(W->close());
  const std::string Saved = testing::ReadFile(FFile);
  EXPECT_NE(Saved.find("\nColumnSizes=100,150,75,75,75,75\n"), std::string::npos) << Saved;
}

// Whole dates, and a path cut in its middle so that its end, where paths differ, shows.
TEST_F(TResultColumnsTest, TheStyleIsAskedForWholeDatesAndTheEndOfAPath) {
  TProbeStyle Probe;
  W->lvwResults->setStyle(&Probe);
  WidenTo(900);
  W->lvwResults->viewport()->repaint();
  ASSERT_EQ(Probe.Shown.size(), 6u);
  for (int I = 3; I < 6; ++I) EXPECT_EQ(Probe.Shown[I].toStdString(), Date) << I;
  const QString Folder = Probe.Shown[TResultColumns::FolderColumn];
  EXPECT_TRUE(Folder.endsWith(QStringLiteral("dc/dcn32/"))) << Folder.toStdString();
  // Narrow, the path is cut, still in its middle.
  WidenTo(500);
  W->lvwResults->viewport()->repaint();
  const QString Cut = Probe.Shown[TResultColumns::FolderColumn];
  EXPECT_TRUE(Cut.contains(QChar(0x2026))) << Cut.toStdString();
  EXPECT_TRUE(Cut.startsWith(QStringLiteral("/h"))) << Cut.toStdString();
  EXPECT_TRUE(Cut.endsWith(QStringLiteral("32/"))) << Cut.toStdString();
  W->lvwResults->setStyle(nullptr);
}

// What the user drags is theirs: the file keeps it and the Folder gives way on screen. The
// Folder itself can be dragged once it no longer fills the list.
TEST_F(TResultColumnsTest, ADraggedColumnKeepsItsWidthAndTheFolderGivesWay) {
  WidenTo(1280);
  QHeaderView* Header = W->lvwResults->horizontalHeader();
  const int Folder = Shown(1);
  const int Date = Shown(3);
  EXPECT_EQ(Header->sectionResizeMode(1), QHeaderView::Fixed);
  Header->resizeSection(2, 120);  // as the header does while the user drags
  EXPECT_EQ(Shown(2), 120);
  EXPECT_EQ(Shown(1), Folder - 45);
  Header->resizeSection(3, 60);
  EXPECT_EQ(Shown(3), 60) << "a date column the user narrowed stays narrow";
  EXPECT_EQ(Shown(1), Folder - 45 + Date - 60);

  WidenTo(400);
  EXPECT_EQ(Shown(1), 150);
  EXPECT_EQ(Header->sectionResizeMode(1), QHeaderView::Interactive);
  Header->resizeSection(1, 220);
  EXPECT_EQ(Shown(1), 220);
  EXPECT_TRUE(W->close());
  const std::string Saved = testing::ReadFile(FFile);
  EXPECT_NE(Saved.find("\nColumnSizes=100,220,120,60,75,75\n"), std::string::npos) << Saved;
}

}  // namespace
}  // namespace mirsek
