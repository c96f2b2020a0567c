/*
 * Shows the shell's context menu for one path and carries out the command chosen. ShowItemMenu
 * resolves the path to an item ID list, GetItemMenu gets the menu object for it, and TrackItemMenu
 * fills the menu, runs it and invokes the choice. While the menu is up, its messages reach
 * ItemMenuWndProc through a hidden window, which passes drawing and submenu messages to the menu
 * object and turns the highlighted command into the application hint. The two sides share unlocked
 * globals that describe a single menu, so calls must not overlap.
 */
#include "app/ItemProp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>
#include <exception>

#include "platform/ComLibrary.h"
#include "platform/Menu.h"
#include "platform/PathText.h"
#include "shell/ErrorBox.h"
#include "shell/QtMenuPresenter.h"
#include "shell/ShellNamespace.h"

namespace mirsek {

namespace {

// What the menu being shown is; set by ShowItemMenu, read by the window procedure.
bool gHasContextMenu2 = false;
// Set only together with gHasContextMenu2. The window procedure trusts these flags when it casts
// the menu pointer down, so they must match the object given to TCallbackWindow.
bool gHasContextMenu3 = false;
bool gHeldBackChosen = false;

// The text of the highlighted command as "verb|help"; emptied when the menu closes.
std::string gHint;
TDesktopFolderSource gDesktopSource = nullptr;

constexpr char CallbackClassName[] = "ItemPropMenuCallbackHelper";
constexpr char CallbackWindowName[] = "ItemPropCallbackProcessor";
// Not 0, because TrackPopupMenuEx returns 0 when nothing was chosen. The menu object counts its
// commands from 0, so FirstId is subtracted before it is asked about one.
constexpr UINT FirstId = 1;
constexpr UINT LastId = 0x7FFF;
constexpr UINT CommandTextSize = 260;

// Thrown by SlotMenu when the window has no menu object; ItemMenuWndProc catches it.
class EAssertionFailed : public Exception {
 public:
  using Exception::Exception;
};

// The wait cursor while the item is resolved and its menu is up; the one before comes back on
// every path.
class TWaitCursor {
 public:
  TWaitCursor() {
    // Override cursors need a QApplication, not just a QCoreApplication. FSet makes the destructor
    // restore only what was set here, as Qt keeps these cursors on a stack.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      FSet = true;
    }
  }
  ~TWaitCursor() {
    if (FSet) QApplication::restoreOverrideCursor();
  }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;

 private:
  bool FSet = false;
};

// An item ID list that parsing gave, freed with the shell's allocator.
class TIdList {
 public:
  // Malloc is borrowed and must outlive this object; ShowItemMenu declares it first for that
  // reason.
  explicit TIdList(IMalloc* Malloc) : FMalloc(Malloc) {}
  ~TIdList() {
    if (FList != nullptr) FMalloc->Free(FList);
  }
  TIdList(const TIdList&) = delete;
  TIdList& operator=(const TIdList&) = delete;

  LPITEMIDLIST Get() const { return FList; }
  // For one call on an empty holder: filling it a second time would lose the first list without
  // freeing it.
  LPITEMIDLIST* Put() { return &FList; }

 private:
  IMalloc* FMalloc;
  LPITEMIDLIST FList = nullptr;
};

class TPopupMenu {
 public:
  TPopupMenu() : FMenu(CreatePopupMenu()) {}
  ~TPopupMenu() {
    if (FMenu != nullptr) DestroyMenu(FMenu);
  }
  TPopupMenu(const TPopupMenu&) = delete;
  TPopupMenu& operator=(const TPopupMenu&) = delete;
  HMENU Get() const { return FMenu; }

 private:
  HMENU FMenu;
};

// The hidden window that receives the menu's messages; it holds no reference to the menu
// object, which outlives it.
class TCallbackWindow {
 public:
  explicit TCallbackWindow(IContextMenu* Menu) {
    WNDCLASSA Class;
    Class.style = CS_PARENTDC;
    Class.lpfnWndProc = &ItemMenuWndProc;
    Class.lpszClassName = CallbackClassName;
    // Registered once for the program's life: the second time it is already there.
    RegisterClassA(&Class);
    // Menu travels as the creation parameter and is stored when WM_CREATE arrives. The window has
    // no size and is not made visible.
    FWindow = CreateWindowExA(0, CallbackClassName, CallbackWindowName, WS_POPUPWINDOW, 0, 0, 0, 0,
                              nullptr, nullptr, nullptr, Menu);
  }
  ~TCallbackWindow() {
    if (FWindow != nullptr) DestroyWindow(FWindow);
  }
  TCallbackWindow(const TCallbackWindow&) = delete;
  TCallbackWindow& operator=(const TCallbackWindow&) = delete;
  HWND Get() const { return FWindow; }

 private:
  HWND FWindow = nullptr;
};

// Fills, shows and carries out the menu of Menu's items.
bool TrackItemMenu(IContextMenu* Menu, HWND Owner, POINT ScreenPos) {
  gHeldBackChosen = false;
  TPopupMenu Popup;
  if (Popup.Get() == nullptr) return false;
  // The menu object may use the IDs FirstId to LastId for its commands.
  if (FAILED(Menu->QueryContextMenu(Popup.Get(), 0, FirstId, LastId, CMF_EXPLORE | CMF_CANRENAME)))
    return false;
  // Made before tracking starts, since the menu sends its messages to this window. Declared after
  // Popup, it is destroyed before it.
  TCallbackWindow Window(Menu);

  bool Result = true;
  // TPM_RETURNCMD makes the call return the chosen ID instead of sending a command message.
  // Closing the menu without a choice gives 0, which counts as success.
  const UINT Id =
      static_cast<UINT>(TrackPopupMenuEx(Popup.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, ScreenPos.x,
                                         ScreenPos.y, Window.Get(), nullptr));
  // This ID is not passed to the menu object: the choice is only recorded, for ShowItemMenu to
  // report through HeldBack.
  if (Id == ItemMenuHeldBackId) {
    gHeldBackChosen = true;
  } else if (Id != 0) {
    CMINVOKECOMMANDINFO Info;
    Info.cbSize = sizeof(CMINVOKECOMMANDINFO);
    Info.fMask = 0;
    // The caller's window, not the hidden one, which goes away as soon as this function returns.
    Info.hwnd = Owner;
    // The command's offset takes the place of a verb string: ID 5 is sent as 4.
    Info.lpVerb = MAKEINTRESOURCEA(Id - FirstId);
    Info.lpParameters = nullptr;
    Info.lpDirectory = nullptr;
    Info.nShow = SW_SHOWNORMAL;
    Info.dwHotKey = 0;
    Info.hIcon = nullptr;
    Result = SUCCEEDED(Menu->InvokeCommand(&Info));
  }
  return Result;
}

// Asks Folder for the menu object of the items, with the richest interface it has, and shows
// its menu.
bool GetItemMenu(IShellFolder* Folder, HWND Owner, UINT Count, LPCITEMIDLIST* Items,
                 POINT ScreenPos) {
  TComPtr<IContextMenu> Menu;
  if (FAILED(
          Folder->GetUIObjectOf(Owner, Count, Items, IID_IContextMenu, nullptr, Menu.PutVoid())) ||
      !Menu)
    return false;
  TComPtr<IContextMenu2> Menu2 = Menu.As<IContextMenu2>();
  TComPtr<IContextMenu3> Menu3;
  if (Menu2) {
    gHasContextMenu2 = true;
    Menu3 = Menu2.As<IContextMenu3>();
    if (Menu3) gHasContextMenu3 = true;
  }
  // Converted to IContextMenu* whichever interface was found, because the window keeps the pointer
  // untyped and SlotMenu reads it back as exactly that type. The three holders above keep the
  // object alive until tracking ends.
  IContextMenu* InUse = Menu3   ? static_cast<IContextMenu*>(Menu3.Get())
                        : Menu2 ? static_cast<IContextMenu*>(Menu2.Get())
                                : Menu.Get();
  return TrackItemMenu(InUse, Owner, ScreenPos);
}

// The menu object the callback window was made for.
IContextMenu* SlotMenu(HWND Window) {
  auto* Menu = reinterpret_cast<IContextMenu*>(GetWindowLongPtrA(Window, GWLP_USERDATA));
  if (Menu == nullptr) throw EAssertionFailed("NIL Context Menu!");
  return Menu;
}

// Offset counts from 0, as in InvokeCommand. A command without such a text gives an empty string.
std::string CommandText(IContextMenu* Menu, UINT Offset, UINT Type) {
  char Buffer[CommandTextSize];
  Buffer[0] = 0;
  if (FAILED(Menu->GetCommandString(Offset, Type, nullptr, Buffer, CommandTextSize))) return {};
  // Ends the text even if the menu object filled the buffer to its last byte.
  Buffer[CommandTextSize - 1] = 0;
  return Buffer;
}

LRESULT HandleMessage(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  switch (Msg) {
    case WM_CREATE: {
      const auto* Create = reinterpret_cast<const CREATESTRUCTA*>(LParam);
      if (Create != nullptr)
        SetWindowLongPtrA(Window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(Create->lpCreateParams));
      return DefWindowProcA(Window, Msg, WParam, LParam);
    }
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_INITMENUPOPUP: {
      // The richer interface is tried first, since both flags are set when it exists. Its Answer
      // is not passed on: the return value depends on the message alone.
      if (gHasContextMenu3) {
        LRESULT Answer = 0;
        static_cast<IContextMenu3*>(SlotMenu(Window))->HandleMenuMsg2(Msg, WParam, LParam, &Answer);
      } else if (gHasContextMenu2) {
        static_cast<IContextMenu2*>(SlotMenu(Window))->HandleMenuMsg(Msg, WParam, LParam);
      }
      return Msg == WM_INITMENUPOPUP ? 0 : 1;
    }
    case WM_MENUSELECT: {
      // This pair of values is how Windows tells that the menu has closed.
      if (HIWORD(WParam) == 0xFFFF && LParam == 0) {
        SetApplicationHint(std::string());
        return 0;
      }
      // The low word of a submenu's item is its position, not a command.
      const UINT Id = LOWORD(WParam);
      if (Id >= FirstId && (HIWORD(WParam) & MF_POPUP) == 0) {
        IContextMenu* Menu = SlotMenu(Window);
        const std::string Verb = CommandText(Menu, Id - FirstId, GCS_VERBA);
        const std::string Help = CommandText(Menu, Id - FirstId, GCS_HELPTEXTA);
        SetApplicationHint(Verb + "|" + Help);
      }
      return 0;
    }
    default:
      return DefWindowProcA(Window, Msg, WParam, LParam);
  }
}

// Shown once the menu's event loop has given control back.
void ShowErrorLater(const std::string& Message) {
  QCoreApplication* App = QCoreApplication::instance();
  if (App == nullptr) return;
  // The closure holds its own copy of Message, as the exception it came from is gone when the
  // queued call runs.
  QMetaObject::invokeMethod(
      App, [Message] { ShowErrorBox(MenuParentWindow(), Message); }, Qt::QueuedConnection);
}

}  // namespace

// winId creates a native window if the widget has none yet.
HWND WidgetHandle(QWidget* Widget) {
  if (Widget == nullptr) return nullptr;
  return reinterpret_cast<HWND>(static_cast<quintptr>(Widget->winId()));
}

// Returns true also when the menu was closed without a choice; false means that the path could not
// be resolved, the menu could not be made or the command failed.
bool ShowItemMenu(const std::string& Path, HWND Owner, POINT ScreenPos, bool& HeldBack) {
  gHasContextMenu2 = false;
  gHasContextMenu3 = false;
  TWaitCursor Cursor;
  // Writes HeldBack on every way out. The flag is cleared just below, so an early return reports
  // false and not the choice of an earlier menu.
  struct THeldBackOut {
    bool& Out;
    ~THeldBackOut() { Out = gHeldBackChosen; }
  } HeldBackOut{HeldBack};
  gHeldBackChosen = false;

  TComPtr<IMalloc> Malloc;
  if (FAILED(SHGetMalloc(Malloc.Put())) || !Malloc) return false;
  const std::string FolderPart = FolderPrefix(Path);
  const std::string NamePart = BaseName(Path);

  TComPtr<IShellFolder> Desktop;
  const HRESULT Got =
      gDesktopSource != nullptr ? gDesktopSource(Desktop.Put()) : SHGetDesktopFolder(Desktop.Put());
  if (FAILED(Got) || !Desktop) return false;
  TComPtr<IShellFolder> Folder;
  {
    // The list is needed only until the folder is bound, so it is freed at the end of this block.
    TIdList FolderList(Malloc.Get());
    if (FAILED(Desktop->ParseDisplayName(Owner, nullptr, FolderPart.c_str(), nullptr,
                                         FolderList.Put(), nullptr)) ||
        FolderList.Get() == nullptr)
      return false;
    if (FAILED(
            Desktop->BindToObject(FolderList.Get(), nullptr, IID_IShellFolder, Folder.PutVoid())) ||
        !Folder)
      return false;
  }

  // The name as it is, never as a mask: "*" and "?" are ordinary characters of a file name.
  {
    TIdList Item(Malloc.Get());
    ULONG Attributes = 0xFFFFFFFF;
    if (SUCCEEDED(Folder->ParseDisplayName(Owner, nullptr, NamePart.c_str(), nullptr, Item.Put(),
                                           &Attributes)) &&
        Item.Get() != nullptr) {
      LPCITEMIDLIST Items[1] = {Item.Get()};
      // Called inside the block because Items points into Item's list. Once the name has parsed, a
      // failure here is final: the fallback below is only for names that do not parse.
      return GetItemMenu(Folder.Get(), Owner, 1, Items, ScreenPos);
    }
  }

  // Else the whole path in the desktop's first sub-folder.
  TComPtr<IEnumIDList> Enum;
  if (FAILED(Desktop->EnumObjects(Owner, SHCONTF_FOLDERS, Enum.Put())) || !Enum) return false;
  TComPtr<IShellFolder> First;
  {
    TIdList FirstList(Malloc.Get());
    ULONG Fetched = 0;
    // Compared with S_OK and not tested with FAILED: an enumeration with nothing left answers
    // S_FALSE, which counts as success.
    if (Enum->Next(1, FirstList.Put(), &Fetched) != S_OK || FirstList.Get() == nullptr)
      return false;
    if (FAILED(
            Desktop->BindToObject(FirstList.Get(), nullptr, IID_IShellFolder, First.PutVoid())) ||
        !First)
      return false;
  }
  TIdList Item(Malloc.Get());
  ULONG Attributes = 0xFFFFFFFF;
  // Parsed relative to First, so it is First, not Folder, that must supply the menu.
  if (FAILED(First->ParseDisplayName(Owner, nullptr, Path.c_str(), nullptr, Item.Put(),
                                     &Attributes)) ||
      Item.Get() == nullptr)
    return false;
  LPCITEMIDLIST Items[1] = {Item.Get()};
  return GetItemMenu(First.Get(), Owner, 1, Items, ScreenPos);
}

// After an exception the message is answered with 0 and the error box waits in the event queue.
LRESULT ItemMenuWndProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  // Called from inside the menu's event loop: nothing may be thrown into it.
  try {
    return HandleMessage(Window, Msg, WParam, LParam);
  } catch (const std::exception& E) {
    ShowErrorLater(E.what());
  } catch (...) {
    ShowErrorLater("Unknown error");
  }
  return 0;
}

// A reference to the live text: it changes with the next SetApplicationHint, so copy it to keep
// it.
const std::string& ApplicationHint() { return gHint; }
void SetApplicationHint(const std::string& NewHint) { gHint = NewHint; }

// OLE is set up per thread, so the session must begin and end on the same one and outlast the
// shell objects used there.
TOleSession::TOleSession() { OleInitialize(nullptr); }
TOleSession::~TOleSession() { OleUninitialize(); }

// A null Source brings back SHGetDesktopFolder.
void SetDesktopFolderSourceForTesting(TDesktopFolderSource Source) { gDesktopSource = Source; }

}  // namespace mirsek
