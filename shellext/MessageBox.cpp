/*
 * Gives an error text to the first taker of three: the hook, standard error where widgets can't be
 * shown, or a critical box that holds the caller until it is closed.
 */
#include "shellext/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QWidget>
#include <cstdio>

namespace mirsek {

namespace {

// Set by tests before they call in; the handler runs on one thread.
TMessageHook gHook = nullptr;
void* gHookContext = nullptr;

}  // namespace

bool OnWidgetThread() {
  const QCoreApplication* App = QCoreApplication::instance();
  // The cast gives null for no application and for a plain QCoreApplication, so App is not
  // dereferenced when null.
  return qobject_cast<const QApplication*>(App) != nullptr &&
         QThread::currentThread() == App->thread();
}

void SetMessageHook(TMessageHook NewHook, void* Context) {
  gHook = NewHook;
  gHookContext = Context;
}

void ShowErrorMessage(HWND Owner, const std::string& Caption, const std::string& Text) {
  if (gHook != nullptr) {
    gHook(gHookContext, Caption.c_str(), Text.c_str());
    return;
  }
  if (!OnWidgetThread()) {
    std::fprintf(stderr, "%s: %s\n", Caption.c_str(), Text.c_str());
    return;
  }
  QWidget* Parent = nullptr;
  if (Owner != nullptr) {
    Parent = QWidget::find(static_cast<WId>(reinterpret_cast<quintptr>(Owner)));
    // find() knows only this process's widgets; activeWindow() may be null too, and the box then
    // has no parent.
    if (Parent == nullptr) Parent = QApplication::activeWindow();
  }
  QMessageBox::critical(Parent, QString::fromUtf8(Caption.data(), qsizetype(Caption.size())),
                        QString::fromUtf8(Text.data(), qsizetype(Text.size())));
}

}  // namespace mirsek
