// TrackPopupMenuEx on Qt: the presenter that shows a menu model (platform/Menu.h) as a QMenu.
//
// The QMenu is built from the model when it is shown: texts (an "&" marks the mnemonic, as in
// the model), separators, grayed and checked items, the default item in bold, submenus. Its
// transient parent is the main window, so Wayland places it beside that window. It runs
// modally (QMenu::exec) at X, Y and answers the chosen identifier, or 0 when it is dismissed.
//
// Messages to the owner window (none with TPM_NONOTIFY): WM_INITMENUPOPUP before a submenu
// opens, after which the submenu is built again from the model, so the owner may fill it then;
// WM_MENUSELECT when an item is hovered (wParam MAKEWPARAM(identifier, flags), or the position
// for a submenu item; lParam the menu handle) and when the menu closes (wParam
// MAKEWPARAM(0, 0xFFFF), lParam 0).
#pragma once

#include <functional>

#include "platform/Menu.h"

class QMenu;
class QWidget;

namespace mirsek {

// Makes TrackPopupMenuEx show menus as QMenus with MainWindow as their transient parent; the
// item menu also uses it as the parent of its dialogs and error boxes. Call on the GUI thread.
void InstallQtMenuPresenter(QWidget* MainWindow);
// Takes the presenter away again (TrackPopupMenuEx then shows nothing and answers 0).
void RemoveQtMenuPresenter();
// The main window given to InstallQtMenuPresenter while it lives; null otherwise.
QWidget* MenuParentWindow();

// Shows Menu as a QMenu (what the installed presenter calls).
UINT ShowQtMenu(HMENU Menu, UINT Flags, int X, int Y, HWND Owner, QWidget* Parent);

// For tests: called with each QMenu once it is shown (the top menu and every submenu); the
// hook may hover, trigger or close it.
using TQtMenuShownHook = std::function<void(QMenu* Menu)>;
void SetQtMenuShownHookForTesting(TQtMenuShownHook Hook);

}  // namespace mirsek
