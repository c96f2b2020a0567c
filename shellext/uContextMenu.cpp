#include "shellext/uContextMenu.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/ComLibrary.h"
#include "platform/CommandObject.h"
#include "platform/DataObject.h"
#include "platform/FolderOperand.h"
#include "platform/Menu.h"
#include "platform/PathText.h"
#include "platform/Process.h"
#include "shellext/MessageBox.h"
#include "shellext/formSearchMirsek.h"

namespace mirsek {

namespace {

constexpr const char* EntrySearch = "Search with Mirsek...";
constexpr const char* EntrySearchAndGo = "Search with Mirsek and Go...";
constexpr const char* HelpSearch = "Opens Mirsek to search this folder";
constexpr const char* ErrorExecuting = "Error executing mirsek ";
constexpr const char* ErrorCaption = "Error";

constexpr const char* ShellexKey = "Folder\\shellex";
constexpr const char* HandlersKey = "Folder\\shellex\\ContextMenuHandlers";
constexpr const char* ApprovedKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved";

// Taken while the library loads, so that a later change of the host's current folder cannot
// move a library loaded by a relative path.
std::string ComputeModuleFolder() {
  std::string File = ModuleFileName(reinterpret_cast<const void*>(&ComputeModuleFolder));
  if (char* Real = ::realpath(File.c_str(), nullptr)) {
    File = Real;
    std::free(Real);
  }
  return FolderPrefix(File);
}
const std::string LoadedFolder = ComputeModuleFolder();

// The command line as the user reads it in the error box: the program and the operands after
// "--" in double quotes, the options as they are.
std::string CommandLineText(const std::vector<std::string>& Argv) {
  std::string Text = "\"" + Argv[0] + "\"";
  bool Operand = false;
  for (std::size_t I = 1; I < Argv.size(); ++I) {
    const std::string& A = Argv[I];
    Text += " ";
    Text += Operand ? "\"" + A + "\"" : A;
    if (A == "--") Operand = true;
  }
  return Text;
}

// Whether the program's parser gives back exactly this folder and these words from Args, and
// nothing else: no other option, and --run exactly when asked for.
bool ComesBackWhole(const std::vector<std::string>& Args, const std::string& Folder,
                    const std::string& Words, bool Run) {
  for (const std::string& A : Args)
    if (A.find('\0') != std::string::npos) return false;  // argv ends it there
  TCommandObject Defaults;
  TCommandObject Parsed;
  // Empty values change nothing, so an empty field afterwards means nothing was stored.
  Parsed.Directory.clear();
  ParseCommandLineWithFolder(&Parsed, Args);
  return Parsed.Directory == Folder && Parsed.Query == Words && Parsed.RunSearch == Run &&
         Parsed.Mask == Defaults.Mask && Parsed.Options == Defaults.Options &&
         Parsed.MatchMode == Defaults.MatchMode;
}

[[noreturn]] void RaiseRemovalFailure(const std::string& Key, LONG Code) {
  throw EOleRegistrationError("The registry key " + Key + " could not be removed: " +
                                  SysErrorMessage(static_cast<std::uint32_t>(Code)),
                              SELFREG_E_CLASS);
}

// A key that is already gone is no failure.
void DeleteKeyChecked(HKEY Root, const std::string& Key) {
  const LONG Code = RegDeleteKeyA(Root, Key.c_str());
  if (Code != ERROR_SUCCESS && Code != ERROR_FILE_NOT_FOUND) RaiseRemovalFailure(Key, Code);
}

// Removes Key when no other handler or key is left below it.
void DeleteKeyIfEmpty(HKEY Root, const std::string& Key) {
  HKEY Open = nullptr;
  LONG Code = RegOpenKeyExA(Root, Key.c_str(), 0, KEY_READ, &Open);
  if (Code == ERROR_FILE_NOT_FOUND) return;
  if (Code != ERROR_SUCCESS) RaiseRemovalFailure(Key, Code);
  DWORD SubKeys = 0;
  Code = RegQueryInfoKeyA(Open, &SubKeys, nullptr);
  RegCloseKey(Open);
  if (Code != ERROR_SUCCESS) RaiseRemovalFailure(Key, Code);
  if (SubKeys == 0) DeleteKeyChecked(Root, Key);
}

}  // namespace

std::string GetModuleFolder() { return LoadedFolder; }

int AskForWords(const std::string& Folder, std::string& Words) {
  if (!OnWidgetThread()) return mrCancel;
  auto Form = std::make_unique<TfrmSearch>();
  Form->LoadWordHistory(Folder);
  const int Result = Form->exec();
  if (Result == mrOk) Words = Form->GetWords();
  return Result;
}

HRESULT TContextMenu::Initialize(LPCITEMIDLIST, IDataObject* Data, HKEY) {
  return ComGuard([&]() -> HRESULT {
    FFolderPath[0] = 0;
    if (Data == nullptr) return E_INVALIDARG;
    FORMATETC Format;
    Format.cfFormat = CF_HDROP;
    Format.ptd = nullptr;
    Format.dwAspect = DVASPECT_CONTENT;
    Format.lindex = -1;
    Format.tymed = TYMED_HGLOBAL;
    STGMEDIUM Medium;
    const HRESULT Got = Data->GetData(&Format, &Medium);
    if (FAILED(Got)) return Got;
    // The medium is released on every way out, also when a step below raises.
    std::unique_ptr<STGMEDIUM, void (*)(STGMEDIUM*)> Release(&Medium, ReleaseStgMedium);
    if (Medium.tymed != TYMED_HGLOBAL || Medium.hGlobal == nullptr) return E_FAIL;
    const HDROP Drop = DropHandle(Medium.hGlobal);
    if (DragQueryFileA(Drop, 0xFFFFFFFFu, nullptr, 0) != 1) return E_FAIL;
    // A longer path would be cut into the path of another folder: refuse it instead.
    const UINT Length = DragQueryFileA(Drop, 0, nullptr, 0);
    if (Length == 0 || Length >= sizeof FFolderPath) return E_FAIL;
    if (DragQueryFileA(Drop, 0, FFolderPath, sizeof FFolderPath) != Length) {
      FFolderPath[0] = 0;
      return E_FAIL;
    }
    return S_OK;
  });
}

HRESULT TContextMenu::QueryContextMenu(HMENU Menu, UINT Index, UINT First, UINT, UINT Flags) {
  return ComGuard([&]() -> HRESULT {
    if ((Flags & 0x0F) != CMF_NORMAL && (Flags & CMF_EXPLORE) == 0) return 0;
    InsertMenuA(Menu, Index, MF_STRING | MF_BYPOSITION, First, EntrySearch);
    InsertMenuA(Menu, Index + 1, MF_STRING | MF_BYPOSITION, First + 1, EntrySearchAndGo);
    return 2;
  });
}

HRESULT TContextMenu::InvokeCommand(CMINVOKECOMMANDINFO* Info) {
  return ComGuard(
      [&]() -> HRESULT {
        if (Info == nullptr) return E_INVALIDARG;
        return Invoke(*Info);
      },
      E_FAIL);
}

HRESULT TContextMenu::Invoke(const CMINVOKECOMMANDINFO& Info) {
  if (!IS_INTRESOURCE(Info.lpVerb)) return E_FAIL;
  const WORD Offset = LOWORD(reinterpret_cast<UINT_PTR>(Info.lpVerb));
  if (Offset == 0xFFFE || Offset == 0xFFFF) return E_FAIL;
  const std::string Path(FFolderPath);
  if (Path.empty()) return E_FAIL;  // no folder was selected

  const std::string Folder = GetModuleFolder();
  std::string Words;
  if (Offset == 1) {
    std::string Asked;
    if (AskForWords(Folder, Asked) == mrOk) Words = Asked;
  }
  // "mirsek [--run] -- FOLDER [WORDS]": after "--" the program takes both byte for byte.
  const bool Run = !Words.empty();
  std::vector<std::string> Argv = {Folder + ProgramFileName};
  if (Run) Argv.push_back("--run");
  Argv.push_back("--");
  Argv.push_back(Path);
  if (Run) Argv.push_back(Words);
  const std::string Message = ErrorExecuting + CommandLineText(Argv);

  // Each text is checked on its own, so the box can name the one that does not pass.
  std::string Refused;
  if (!ComesBackWhole({"--", Path}, Path, "", false))
    Refused += "\nThe folder " + Path + " cannot be passed on mirsek's command line.";
  if (Run && !ComesBackWhole({"--run", "--", "", Words}, "", Words, true))
    Refused += "\nThe words " + Words + " cannot be passed on mirsek's command line.";
  if (Refused.empty() &&
      !ComesBackWhole(std::vector<std::string>(Argv.begin() + 1, Argv.end()), Path, Words, Run))
    Refused = "\nThe folder and the words cannot be passed together on mirsek's command line.";
  if (!Refused.empty()) {
    ShowErrorMessage(Info.hwnd, ErrorCaption, Message + Refused);
    return E_FAIL;
  }

  // The folder the program starts in: the item's path cut after its last "/".
  const std::string WorkDir = FolderPrefix(Path);
  try {
    if (WorkDir.empty()) throw EProcessStart("The folder " + Path + " has no parent folder.");
    SpawnDetached(Argv, WorkDir);
  } catch (const EProcessStart& E) {
    ShowErrorMessage(Info.hwnd, ErrorCaption, Message + "\n" + E.what());
    return E_FAIL;
  }
  return S_OK;
}

HRESULT TContextMenu::GetCommandString(UINT_PTR Offset, UINT Type, UINT*, char* Name, UINT Size) {
  return ComGuard([&]() -> HRESULT {
    if (Offset != 0) return E_INVALIDARG;
    if (Type != GCS_HELPTEXTA || Size == 0) return S_OK;
    if (Name == nullptr) return E_INVALIDARG;
    const std::size_t N = std::min<std::size_t>(std::strlen(HelpSearch), Size - 1);
    std::memcpy(Name, HelpSearch, N);
    Name[N] = 0;
    return S_OK;
  });
}

TContextMenuFactory::TContextMenuFactory(TComServer& Server)
    : TComObjectFactory(Server, &ComClass<TContextMenu>, CLSID_ContextMenu, "",
                        ContextMenuDescription, ciMultiInstance, tmApartment) {}

void TContextMenuFactory::UpdateRegistry(bool Register) {
  const std::string ClassText = GUIDToString(ClassID());
  const std::string HandlerKey = std::string(HandlersKey) + "\\" + ContextMenuHandlerName;
  if (Register) {
    TComObjectFactory::UpdateRegistry(true);
    CreateRegKey(ShellexKey, "", "");
    CreateRegKey(HandlersKey, "", "");
    CreateRegKey(HandlerKey, "", ClassText);
    // Our platform is of the NT family: the approval entry is always written.
    CreateRegKey(ApprovedKey, ClassText, ContextMenuDescription, HKEY_LOCAL_MACHINE);
    return;
  }
  DeleteKeyChecked(HKEY_CLASSES_ROOT, HandlerKey);
  DeleteKeyIfEmpty(HKEY_CLASSES_ROOT, HandlersKey);
  DeleteKeyIfEmpty(HKEY_CLASSES_ROOT, ShellexKey);
  // The factory's own entries, each removal checked; the factory's part then finds them gone.
  const std::string ClassKey = "CLSID\\" + ClassText;
  DeleteKeyChecked(HKEY_CLASSES_ROOT, ClassKey + "\\InprocServer32");
  DeleteKeyChecked(HKEY_CLASSES_ROOT, ClassKey);
  TComObjectFactory::UpdateRegistry(false);
}

}  // namespace mirsek
