// The library's message box: QMessageBox::critical over the host's window. Tests take the
// text instead through the hook that the library exports for them (mirsekobj.cpp).
#pragma once

#include <string>

#include "platform/ComTypes.h"

namespace mirsek {

// Whether widgets can be shown here: there is a QApplication and this is its thread.
bool OnWidgetThread();

// Receives the caption and the text instead of the box; null brings the box back.
using TMessageHook = void (*)(void* Context, const char* Caption, const char* Text);
void SetMessageHook(TMessageHook Hook, void* Context);

// An error box titled Caption. Owner: a handle made from a Qt window's winId() is that
// window; another handle stands for the active window; null for none. Without a QApplication
// or off its thread the text goes to standard error instead.
void ShowErrorMessage(HWND Owner, const std::string& Caption, const std::string& Text);

}  // namespace mirsek
