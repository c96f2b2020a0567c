/*
 * Shows an error message in a modal box, or hands it to a process-wide hook while one is set, and
 * then no box opens.
 */
#include "shell/ErrorBox.h"

#include <QMessageBox>

#include "shell/FileInfo.h"

namespace mirsek {

namespace {

TErrorBoxHook& ErrorBoxHook() {
  static TErrorBoxHook Hook;
  return Hook;
}

}  // namespace

void SetErrorBoxHook(TErrorBoxHook Hook) { ErrorBoxHook() = std::move(Hook); }

void ShowErrorBox(QWidget* Parent, const std::string& Message) {
  if (ErrorBoxHook()) {
    ErrorBoxHook()(Message);
    return;
  }
  QMessageBox::critical(Parent, QStringLiteral("Mirsek"), TextFromBytes(Message));
}

}  // namespace mirsek
