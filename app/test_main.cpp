// Test entry of the widget tests: one QApplication on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/Thread.h"
#include "tests/support/FixtureDesktop.h"

int main(int argc, char** argv) {
  // A desktop of the tests' own (home, XDG folders, applications), set before anything can
  // call GIO, which reads it once per process.
  mirsek::testing::FixtureDesktop();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  mirsek::TThread::SetMainThread();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
