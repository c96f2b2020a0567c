/*
 * Checks the About box on its own, then as the main window's Help action opens it, and last the
 * version fields of the built program. The boxes made here show an empty version, since the test
 * program has none; the real values are read from the program's file instead.
 */
#include "app/formAbout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/formMain.h"
#include "engine/uVersion.h"

namespace mirsek {
namespace {

TEST(frmAbout, ShowsTheDesignedControls) {
  TfrmAbout A;
  EXPECT_EQ(A.windowTitle(), "About");
  EXPECT_EQ(A.size(), QSize(298, 213));
  // setFixedSize sets both limits, so equal limits mean the user cannot resize the box.
  EXPECT_EQ(A.minimumSize(), A.maximumSize()) << "not resizable";
  for (const char* Name : {"Panel1", "ProgramIcon", "ProductName", "Version", "Copyright",
                           "Comments", "Bevel1", "OKButton"})
    EXPECT_NE(A.findChild<QWidget*>(QString::fromLatin1(Name)), nullptr) << Name;
  EXPECT_EQ(A.findChild<QLabel*>("ProductName")->text(), "Mirsek");
  EXPECT_FALSE(A.findChild<QLabel*>("ProgramIcon")->pixmap().isNull());
  EXPECT_EQ(A.OKButton()->text(), "OK");
  EXPECT_TRUE(A.OKButton()->isDefault());
  // This test program carries no version block.
  EXPECT_EQ(A.Version()->text(), "");
}

TEST(frmAbout, TheNoticeNamesTheLicenceAndFitsItsLabel) {
  TfrmAbout A;
  const QLabel* Notice = A.findChild<QLabel*>("Copyright");
  ASSERT_NE(Notice, nullptr);
  EXPECT_TRUE(Notice->text().startsWith("Copyright \u00A9 the Mirsek developers."))
      << Notice->text().toStdString();
  EXPECT_TRUE(Notice->text().contains("MIT License")) << Notice->text().toStdString();
  // Two lines high: the licence line is not cut off below.
  EXPECT_LE(Notice->heightForWidth(Notice->width()), Notice->height());
}

TEST(frmAbout, EnterClosesItAsOKDoes) {
  // Each key gets a box of its own, since the first accept already hides the box.
  for (int Key : {Qt::Key_Return, Qt::Key_Enter}) {
    TfrmAbout A;
    A.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&A));
    QTest::keyClick(&A, static_cast<Qt::Key>(Key));
    EXPECT_FALSE(A.isVisible());
    EXPECT_EQ(A.result(), QDialog::Accepted);
  }
}

TEST(frmAbout, HelpAboutOpensAFreshModalBoxEachTime) {
  TfrmMain W;
  for (int Round = 0; Round < 2; ++Round) {
    // Tells a box that was never found ("none") from one found with its empty version text.
    QString Seen = "none";
    // Queued before the trigger, which blocks in exec() until the box closes; the timer fires
    // inside that nested loop and clicks OK.
    QTimer::singleShot(0, [&] {
      auto* Box = qobject_cast<TfrmAbout*>(QApplication::activeModalWidget());
      if (Box == nullptr) return;
      Seen = Box->Version()->text();
      Box->OKButton()->click();
    });
    W.actHelpAbout->trigger();
    EXPECT_EQ(Seen, "");
    // Carries out pending deleteLater calls, so the count below sees only boxes still alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int Boxes = 0;
    for (QWidget* T : QApplication::topLevelWidgets())
      if (qobject_cast<TfrmAbout*>(T) != nullptr) ++Boxes;
    EXPECT_EQ(Boxes, 0) << "the box is gone once it closes";
  }
}

TEST(frmAbout, TheProgramCarriesItsVersionBlock) {
  // The program must be built into the test program's own folder. File and product version are
  // separate fields, so raising one leaves the other's expectation as it is.
  const std::string Program = (QCoreApplication::applicationDirPath() + "/mirsek").toStdString();
  EXPECT_EQ(GetFileVersionString(Program, "FileVersion"), "1.5.0.1");
  EXPECT_EQ(GetFileVersionString(Program, "ProductVersion"), "1.0.0.0");
  EXPECT_EQ(GetFileVersionString(Program, "ProductName"), "Mirsek");
  EXPECT_EQ(GetFileVersionString(Program, "InternalName"), "mirsek");
}

}  // namespace
}  // namespace mirsek
