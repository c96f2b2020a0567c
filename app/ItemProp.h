// The file's own menu on a result: the shell's item menu of one file, shown at a point, the
// chosen entry carried out by the menu object that supplied it; the hidden window that passes
// the menu's messages on to that object; the application hint; OLE start and end.
//
// ShowItemMenu resolves the path through the desktop folder: the folder part is parsed by the
// desktop and bound, the name part is parsed in that folder, literally ("*" and "?" are
// ordinary characters of a file name, so the menu acts on that one file, never on a mask's
// matches). A name that does not parse there is tried once more as the whole path in the
// desktop's first sub-folder (the file-system root). The menu is filled with identifiers
// 1 to 0x7FFF (identifier n is command offset n - 1; 0 is "dismissed"); identifier 19 (offset
// 18, Rename...) is held back for the caller, everything else chosen is invoked.
//
// Result: true when the menu was dismissed, when the held-back identifier was chosen, or when
// the chosen command reported success; false when the item can't be resolved, no menu object
// or no entries are had, or the command reported failure. Every failing shell call ends it
// quietly; each interface is released once and each ID list freed before it returns, and the
// cursor it set is restored on every path. Main thread only.
//
// The callback window's procedure forwards WM_INITMENUPOPUP, WM_DRAWITEM and WM_MEASUREITEM to
// the menu object (IContextMenu3::HandleMenuMsg2, else IContextMenu2::HandleMenuMsg) and turns
// WM_MENUSELECT into the application hint: verb + "|" + help text of the hovered entry, ""
// when the menu closes. No exception leaves it into the menu's event loop: a failure there
// (the "NIL Context Menu!" of a window without its menu object included) is shown in the error
// box once the menu's loop has returned.
#pragma once

#include <string>

#include "platform/Com.h"
#include "platform/Window.h"

class QWidget;

namespace mirsek {

// The identifier the caller carries out itself (Rename...).
constexpr UINT ItemMenuHeldBackId = 19;

// A window's handle as the menu objects take it (the invocation record's owner): its native
// window id, which QWidget::find turns back into the window.
HWND WidgetHandle(QWidget* Widget);

bool ShowItemMenu(const std::string& Path, HWND Owner, POINT ScreenPos, bool& HeldBack);

LRESULT ItemMenuWndProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);

// The application's hint: the short part before "|", the long part after it. The window does
// not show it; it is there for whoever wants to (a status line, a test).
const std::string& ApplicationHint();
void SetApplicationHint(const std::string& Hint);

// The main thread's OLE session for the program's lifetime: started when made, ended (and
// libraries no longer in use unloaded) when destroyed. Neither result is looked at.
class TOleSession {
 public:
  TOleSession();
  ~TOleSession();
  TOleSession(const TOleSession&) = delete;
  TOleSession& operator=(const TOleSession&) = delete;
};

// For tests: the desktop folder ShowItemMenu starts from (null brings back the shell's
// SHGetDesktopFolder).
using TDesktopFolderSource = HRESULT (*)(IShellFolder** Folder);
void SetDesktopFolderSourceForTesting(TDesktopFolderSource Source);

}  // namespace mirsek
