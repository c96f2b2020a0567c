// A saved window larger than the screen (a larger screen before, a scaled one now) opens made
// to fit and wholly on the screen; the settings file keeps its values until the next save.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <memory>
#include <string>

#include "app/SettingsFixture_test.h"
#include "app/formMain.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using TWindowPlacementTest = TSettingsFolderTest;

TEST_F(TWindowPlacementTest, AWindowLargerThanTheScreenIsMadeToFitOnIt) {
  const QRect Avail = QApplication::primaryScreen()->availableGeometry();
  const struct {
    QRect Saved;
    bool KeepsLeft, KeepsTop, KeepsWidth;  // what fits already stays as saved
  } Cases[] = {
      {QRect(Avail.left() + 100, Avail.top() + 50, Avail.width() + 200, Avail.height() + 300),
       false, false, false},
      {QRect(Avail.left() + 50, Avail.top() + 20, Avail.width() - 100, Avail.height() + 300), true,
       false, true},
      {QRect(Avail.left() + 300, Avail.top() + 40, Avail.width() * 2, Avail.height() / 2), false,
       true, false},
  };
  for (const auto& C : Cases) {
    const std::string File = "[formMain]\nMainLeft=" + std::to_string(C.Saved.left()) +
                             "\nMainTop=" + std::to_string(C.Saved.top()) +
                             "\nMainWidth=" + std::to_string(C.Saved.width()) +
                             "\nMainHeight=" + std::to_string(C.Saved.height()) + "\n";
    testing::WriteFile(FFile, File);
    auto W = std::make_unique<TfrmMain>();
    W->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(W.get()));
    QApplication::processEvents();
    const QRect Now = W->frameGeometry();
    EXPECT_TRUE(Avail.contains(Now)) << File << "now at " << Now.x() << "," << Now.y() << " "
                                     << Now.width() << "x" << Now.height();
    EXPECT_EQ(W->width() == C.Saved.width(), C.KeepsWidth) << File;
    EXPECT_EQ(W->x() == C.Saved.left(), C.KeepsLeft) << File;
    EXPECT_EQ(W->y() == C.Saved.top(), C.KeepsTop) << File;
    EXPECT_GT(W->height(), Avail.height() / 2) << File << "no smaller than it must be";
    // The file is written at the next close, not before.
    EXPECT_EQ(testing::ReadFile(FFile), File);
    EXPECT_TRUE(W->close());
    EXPECT_NE(testing::ReadFile(FFile).find("\nMainHeight=" + std::to_string(W->height()) + "\n"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace mirsek
