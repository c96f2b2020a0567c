// The callback window: the smallest stand-in for a window that receives messages. A class is
// registered with a name and a procedure; a window of that class carries a user-data slot and
// gets the messages sent to it, synchronously, on the sender's thread.
//
// Creation sends WM_NCCREATE, then WM_CREATE, each with a CREATESTRUCTA whose lpCreateParams is
// the creation parameter; WM_NCCREATE answering 0 or WM_CREATE answering -1 fails the creation
// (the window is destroyed and null answered). DestroyWindow sends WM_DESTROY, then
// WM_NCDESTROY, after which the handle is dead: IsWindow answers false and messages to it
// answer 0 with ERROR_INVALID_HANDLE as the last error. Handles are never reused. A procedure
// may send messages, create and destroy windows while it runs (no lock is held around it).
// A window is never shown; the menu presenter uses it only as the owner of menu messages.
// Classes and windows are kept for the whole process, libraries included (ComShared.h).
//
// A second RegisterClassA of a name fails with ERROR_CLASS_ALREADY_EXISTS (1410); class names
// match regardless of ASCII case.
#pragma once

#include <string>

#include "platform/ComTypes.h"

namespace mirsek {

using WNDPROC = LRESULT (*)(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_MENUCHAR = 0x0120;
constexpr UINT WM_UNINITMENUPOPUP = 0x0125;
constexpr UINT WM_USER = 0x0400;

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_PARENTDC = 0x0080;

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;

constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_ID = -12;
constexpr int GWLP_USERDATA = -21;
constexpr int GWL_USERDATA = GWLP_USERDATA;

struct WNDCLASSA {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  LPCSTR lpszMenuName = nullptr;
  LPCSTR lpszClassName = nullptr;
};

struct CREATESTRUCTA {
  LPVOID lpCreateParams = nullptr;
  HINSTANCE hInstance = nullptr;
  HMENU hMenu = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  LONG style = 0;
  LPCSTR lpszName = nullptr;
  LPCSTR lpszClass = nullptr;
  DWORD dwExStyle = 0;
};

// Owner-drawn menu items (WM_MEASUREITEM, WM_DRAWITEM). Nothing here draws; the records let a
// handler's answers be passed on.
constexpr UINT ODT_MENU = 1;
struct MEASUREITEMSTRUCT {
  UINT CtlType = ODT_MENU;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemWidth = 0;
  UINT itemHeight = 0;
  ULONG_PTR itemData = 0;
};
struct DRAWITEMSTRUCT {
  UINT CtlType = ODT_MENU;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemAction = 0;
  UINT itemState = 0;
  HWND hwndItem = nullptr;
  HDC hDC = nullptr;
  RECT rcItem;
  ULONG_PTR itemData = 0;
};

// The class atom, or 0 with the last error set (ERROR_CLASS_ALREADY_EXISTS, or
// ERROR_INVALID_PARAMETER without a name or procedure).
ATOM RegisterClassA(const WNDCLASSA* Class);
// False when there is no such class (ERROR_INVALID_PARAMETER here; Windows' 1411).
BOOL UnregisterClassA(LPCSTR ClassName, HINSTANCE Instance);

// Null, with the last error set, for an unknown class or a refused creation.
HWND CreateWindowExA(DWORD ExStyle, LPCSTR ClassName, LPCSTR WindowName, DWORD Style, int X, int Y,
                     int Width, int Height, HWND Parent, HMENU Menu, HINSTANCE Instance,
                     LPVOID Param);
inline HWND CreateWindowA(LPCSTR ClassName, LPCSTR WindowName, DWORD Style, int X, int Y, int Width,
                          int Height, HWND Parent, HMENU Menu, HINSTANCE Instance, LPVOID Param) {
  return CreateWindowExA(0, ClassName, WindowName, Style, X, Y, Width, Height, Parent, Menu,
                         Instance, Param);
}
BOOL DestroyWindow(HWND Window);
BOOL IsWindow(HWND Window);

// Calls the window's procedure and answers its result.
LRESULT SendMessageA(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);
// Default handling: WM_NCCREATE answers 1; everything else 0.
LRESULT DefWindowProcA(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);

// The slots GWLP_USERDATA, GWLP_WNDPROC, GWLP_HINSTANCE and GWLP_ID; Set answers the old
// value. Another index, or a dead handle: 0 and the last error set.
LONG_PTR SetWindowLongPtrA(HWND Window, int Index, LONG_PTR Value);
LONG_PTR GetWindowLongPtrA(HWND Window, int Index);

// The window's name and class name ("" for a dead handle).
std::string GetWindowTextString(HWND Window);
std::string GetClassNameString(HWND Window);

}  // namespace mirsek
