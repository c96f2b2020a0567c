// The callback window: classes, windows, their slots and their messages.
#include "platform/Window.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/ComShared.h"
#include "platform/WinError.h"

namespace mirsek {

namespace {

using shared::TWindow;
using shared::TWindowClass;
using shared::TWindowTable;

// Taking the reference needs no lock; what it refers to is read and changed under WindowMutex.
TWindowTable& Table() { return shared::SharedTables().Windows; }
std::mutex& WindowMutex() { return shared::SharedTables().WindowMutex; }

// The handle serves only as a number to look up; it is not followed as a pointer.
UINT_PTR Key(HWND Window) { return reinterpret_cast<UINT_PTR>(Window); }

// The class of Name, or null; the caller holds the lock.
TWindowClass* FindClass(TWindowTable& T, std::string_view Name) {
  // The result points into T.Classes, so it must not be used after the lock is released.
  for (TWindowClass& C : T.Classes)
    if (SameText(C.Name, Name)) return &C;
  return nullptr;
}

// The window's procedure, or null (last error set) for a dead handle.
WNDPROC ProcOf(HWND Window) {
  TWindowTable& T = Table();
  std::lock_guard<std::mutex> Lock(WindowMutex());
  const auto It = T.Windows.find(Key(Window));
  if (It == T.Windows.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Returns a copy, so the caller can run the procedure after the lock is gone.
  return It->second.Proc;
}

void Forget(HWND Window) {
  TWindowTable& T = Table();
  std::lock_guard<std::mutex> Lock(WindowMutex());
  // Erasing a missing key does nothing, so a window already removed by its own procedure is no
  // problem.
  T.Windows.erase(Key(Window));
}

}  // namespace

ATOM RegisterClassA(const WNDCLASSA* Class) {
  if (Class == nullptr || Class->lpszClassName == nullptr || *Class->lpszClassName == 0 ||
      Class->lpfnWndProc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  TWindowTable& T = Table();
  std::lock_guard<std::mutex> Lock(WindowMutex());
  // Checked under the same lock as the insertion, so two threads cannot both register one name.
  if (FindClass(T, Class->lpszClassName) != nullptr) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  const ATOM Atom = T.NextAtom++;
  T.Classes.push_back(
      {Class->lpszClassName, Class->style, Class->lpfnWndProc, Class->hInstance, Atom});
  return Atom;
}

BOOL UnregisterClassA(LPCSTR ClassName, HINSTANCE) {
  TWindowTable& T = Table();
  std::lock_guard<std::mutex> Lock(WindowMutex());
  for (auto It = T.Classes.begin(); It != T.Classes.end(); ++It)
    if (ClassName != nullptr && SameText(It->Name, ClassName)) {
      // The iterator is invalid after this, hence the immediate return. Existing windows go on
      // working, as each took its own copy of the procedure when it was created.
      T.Classes.erase(It);
      return 1;
    }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

HWND CreateWindowExA(DWORD ExStyle, LPCSTR ClassName, LPCSTR WindowName, DWORD Style, int X, int Y,
                     int Width, int Height, HWND Parent, HMENU Menu, HINSTANCE Instance,
                     LPVOID Param) {
  // The inner block ends the lock before the first message. SendMessageA takes the same mutex,
  // which is not recursive, so sending under the lock would block for good.
  HWND Window = nullptr;
  {
    TWindowTable& T = Table();
    std::lock_guard<std::mutex> Lock(WindowMutex());
    const TWindowClass* Class = ClassName != nullptr ? FindClass(T, ClassName) : nullptr;
    if (Class == nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    TWindow W;
    W.ClassName = Class->Name;
    W.Name = WindowName != nullptr ? WindowName : "";
    W.Proc = Class->Proc;
    W.Instance = Instance;
    // Handles are numbers from a counter that moves up by 4, not addresses, so a destroyed
    // window's handle is not given out again by the next creation.
    Window = reinterpret_cast<HWND>(T.NextHandle);
    T.NextHandle += 4;
    // The window must be in the table before WM_NCCREATE, or SendMessageA would find no procedure
    // and its 0 would read as a refusal.
    T.Windows.emplace(Key(Window), std::move(W));
  }
  CREATESTRUCTA Create;
  Create.lpCreateParams = Param;
  Create.hInstance = Instance;
  Create.hMenu = Menu;
  Create.hwndParent = Parent;
  Create.cy = Height;
  Create.cx = Width;
  Create.y = Y;
  Create.x = X;
  Create.style = static_cast<LONG>(Style);
  Create.lpszName = WindowName;
  Create.lpszClass = ClassName;
  Create.dwExStyle = ExStyle;
  // Create lives on this stack frame, so a window procedure must copy what it needs, such as
  // lpCreateParams, while it handles the message.
  const LPARAM Args = reinterpret_cast<LPARAM>(&Create);
  // A refusal here skips WM_DESTROY: the window gets WM_NCDESTROY only and is then forgotten.
  if (SendMessageA(Window, WM_NCCREATE, 0, Args) == 0) {
    SendMessageA(Window, WM_NCDESTROY, 0, 0);
    Forget(Window);
    return nullptr;
  }
  // Only -1 refuses; 0, which DefWindowProcA gives, goes on. By now the window counts as created,
  // so it gets the full DestroyWindow sequence.
  if (SendMessageA(Window, WM_CREATE, 0, Args) == -1) {
    DestroyWindow(Window);
    return nullptr;
  }
  return Window;
}

BOOL DestroyWindow(HWND Window) {
  {
    TWindowTable& T = Table();
    std::lock_guard<std::mutex> Lock(WindowMutex());
    const auto It = T.Windows.find(Key(Window));
    if (It == T.Windows.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    // A second DestroyWindow from inside WM_DESTROY does nothing more.
    if (It->second.Destroying) return 1;
    // Set in the same locked block as the check, so of two threads destroying one window only one
    // sends the messages.
    It->second.Destroying = true;
  }
  SendMessageA(Window, WM_DESTROY, 0, 0);
  SendMessageA(Window, WM_NCDESTROY, 0, 0);
  // Comes after both messages, so the procedure can still reach the window's slots while handling
  // them.
  Forget(Window);
  return 1;
}

BOOL IsWindow(HWND Window) {
  TWindowTable& T = Table();
  std::lock_guard<std::mutex> Lock(WindowMutex());
  return T.Windows.count(Key(Window)) != 0 ? 1 : 0;
}

LRESULT SendMessageA(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  // Runs the procedure directly on the calling thread with no lock held, so it may call back into
  // these functions. A dead handle gives 0, like a procedure that returns 0; only the last error
  // differs.
  const WNDPROC Proc = ProcOf(Window);
  return Proc != nullptr ? Proc(Window, Msg, WParam, LParam) : 0;
}

// The 1 lets creation continue for procedures that pass WM_NCCREATE on.
LRESULT DefWindowProcA(HWND, UINT Msg, WPARAM, LPARAM) { return Msg == WM_NCCREATE ? 1 : 0; }

LONG_PTR SetWindowLongPtrA(HWND Window, int Index, LONG_PTR Value) {
  TWindowTable& T = Table();
  std::lock_guard<std::mutex> Lock(WindowMutex());
  const auto It = T.Windows.find(Key(Window));
  if (It == T.Windows.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  TWindow& W = It->second;
  // The previous value is returned, and it may itself be 0. To tell that from a failure, a caller
  // sets the last error to 0 beforehand, as success leaves it unchanged.
  LONG_PTR Old = 0;
  switch (Index) {
    case GWLP_USERDATA:
      Old = W.UserData;
      W.UserData = Value;
      break;
    case GWLP_ID:
      Old = W.Id;
      W.Id = Value;
      break;
    case GWLP_WNDPROC:
      Old = reinterpret_cast<LONG_PTR>(W.Proc);
      // Refused before anything is stored: SendMessageA would treat a null procedure like a dead
      // handle.
      if (Value == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      // Takes effect with the next message, because SendMessageA looks the procedure up each time.
      W.Proc = reinterpret_cast<WNDPROC>(Value);
      break;
    case GWLP_HINSTANCE:
      Old = reinterpret_cast<LONG_PTR>(W.Instance);
      W.Instance = reinterpret_cast<HINSTANCE>(Value);
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
  return Old;
}

LONG_PTR GetWindowLongPtrA(HWND Window, int Index) {
  TWindowTable& T = Table();
  std::lock_guard<std::mutex> Lock(WindowMutex());
  const auto It = T.Windows.find(Key(Window));
  if (It == T.Windows.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  const TWindow& W = It->second;
  switch (Index) {
    case GWLP_USERDATA:
      return W.UserData;
    case GWLP_ID:
      return W.Id;
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(W.Proc);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(W.Instance);
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
}

std::string GetWindowTextString(HWND Window) {
  TWindowTable& T = Table();
  std::lock_guard<std::mutex> Lock(WindowMutex());
  const auto It = T.Windows.find(Key(Window));
  // Copied while the lock is held. A dead handle and a window without a name both give the empty
  // string, and the last error is not set.
  return It == T.Windows.end() ? std::string() : It->second.Name;
}

std::string GetClassNameString(HWND Window) {
  TWindowTable& T = Table();
  std::lock_guard<std::mutex> Lock(WindowMutex());
  const auto It = T.Windows.find(Key(Window));
  // The name as the class was registered, not as the caller of CreateWindowExA wrote it.
  return It == T.Windows.end() ? std::string() : It->second.ClassName;
}

}  // namespace mirsek
