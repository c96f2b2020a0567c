// Process-wide state of the menu model and the callback window, shared by the program and
// every library loaded into it.
//
// A host creates a menu and hands its handle to a handler in a library, which fills it and
// adds submenus of its own; the host then shows and destroys them all. Each module has its own
// copy of the platform code, so the handles must live in one table for the whole process: the
// program's. The program exports one symbol, MirsekSharedTables (linked with
// --export-dynamic-symbol, see CMakeLists.txt); a library's copy finds it with dlsym and uses
// the program's tables when their layout is the same as its own (same sources), its own
// tables otherwise (a foreign host: then handles don't cross). Every copy works on the shared
// tables with its own code; all of them allocate from the same C++ heap.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Menu.h"
#include "platform/Window.h"

namespace mirsek::shared {

struct TMenuItem {
  UINT Id = 0;
  std::string Text;
  UINT Type = MFT_STRING;
  UINT State = 0;
  HMENU SubMenu = nullptr;
  ULONG_PTR Data = 0;
};

struct TMenu {
  std::vector<TMenuItem> Items;
};

struct TMenuTable {
  std::unordered_map<UINT_PTR, TMenu> Menus;
  UINT_PTR NextHandle = 0x20010;
  TMenuPresenter Presenter;
};

struct TWindowClass {
  std::string Name;
  UINT Style = 0;
  WNDPROC Proc = nullptr;
  HINSTANCE Instance = nullptr;
  ATOM Atom = 0;
};

struct TWindow {
  std::string ClassName;
  std::string Name;
  WNDPROC Proc = nullptr;
  HINSTANCE Instance = nullptr;
  LONG_PTR UserData = 0;
  LONG_PTR Id = 0;
  bool Destroying = false;
};

struct TWindowTable {
  std::vector<TWindowClass> Classes;
  std::unordered_map<UINT_PTR, TWindow> Windows;
  UINT_PTR NextHandle = 0x10010;
  ATOM NextAtom = 0xC000;
};

struct TSharedTables {
  explicit TSharedTables(std::uint64_t L) : Layout(L) {}
  const std::uint64_t Layout;
  std::mutex MenuMutex;
  TMenuTable Menus;
  std::mutex WindowMutex;
  TWindowTable Windows;
};

// The process's tables (see above).
TSharedTables& SharedTables();

}  // namespace mirsek::shared
