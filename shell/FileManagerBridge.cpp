/*
 * Carries the menu entries of registered folder handlers over to the Linux file managers, and runs
 * a handler when such an entry is chosen. A refresh reads the handlers from the registry store,
 * loads each one through COM, has it fill a menu for a sample folder, and turns the items into
 * action files and Thunar's uca.xml. An entry is known by its handler's CLSID and its offset in
 * the menu, and InvokeHandler rebuilds the menu for the real path before using that offset. Errors
 * travel as EBridge, and the Run functions turn them into exit codes.
 */
#include "shell/FileManagerBridge.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iostream>
#include <optional>
#include <set>

#include "platform/Com.h"
#include "platform/ComLibrary.h"
#include "platform/DataObject.h"
#include "platform/IniFile.h"
#include "platform/Menu.h"
#include "platform/Registry.h"
#include "platform/RegistryStore.h"
#include "platform/WinError.h"

namespace mirsek {

namespace {

// The identifiers handed to QueryContextMenu; an entry's offset is its identifier - First.
constexpr UINT FirstCommand = 1;
// Together with FirstCommand this bounds the identifiers a handler may use; AskHandler ignores
// items outside the range.
constexpr UINT LastCommand = 0x7FFF;
// Our files are small; anything bigger in those folders is not one of them.
constexpr off_t MaxActionFileSize = 1 << 20;
// The registry store gets a far higher limit than the action files, 1 GiB against 1 MiB, since a
// store refused for its size stops the refresh.
constexpr off_t MaxStoreSize = off_t(1) << 30;

// Searched in this order; a handler found under both keeps the name it has under the first.
const char* const HandlerRoots[] = {"Folder\\shellex\\ContextMenuHandlers",
                                    "Directory\\shellex\\ContextMenuHandlers"};

// The system's text with the number after it, or the number alone when there is no text. The
// number is ten characters, so the buffer has room to spare.
std::string CodeText(HRESULT Hr) {
  char Buf[16];
  std::snprintf(Buf, sizeof Buf, "0x%08X", static_cast<unsigned>(Hr));
  std::string Text = SysErrorMessage(static_cast<std::uint32_t>(Hr));
  return Text.empty() ? std::string(Buf) : Text + " (" + Buf + ")";
}

std::string HandlerTitle(const TFolderHandler& H) { return "handler " + H.Name + " " + H.Clsid; }

std::optional<std::string> ReadFileBytes(const std::string& Path, off_t MaxSize, bool FollowLink);

// The store is read whole first: one that does not parse must stop the refresh, not read as
// "no handlers", which would remove every file of ours.
void CheckStore() {
  const std::string File = RegistryFile();
  if (File.empty()) throw EBridge("There is no home folder for the registry store.");
  struct stat St {};
  // Only a missing file counts as an empty registry. Any other failure goes on to the read below,
  // which reports it.
  if (::stat(File.c_str(), &St) != 0 && errno == ENOENT) return;  // nothing registered yet
  const std::optional<std::string> Text = ReadFileBytes(File, MaxStoreSize, true);
  if (!Text) throw EBridge("The registry store " + File + " can't be read.");
  TRegStore Store;
  std::string Error;
  if (!ParseRegistryText(*Text, Store, Error))
    throw EBridge("The registry store " + File + " does not parse (" + Error +
                  "); no file manager's file was changed.");
}

bool IsDirectory(const std::string& Path) {
  struct stat St {};
  return ::stat(Path.c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}

// Creates Folder and its missing parents (0700, as the base-directory rules ask).
bool MakeFolders(const std::string& Folder) {
  // Starts after the root slash and creates the part before each later one, so Folder must end in
  // a slash: "/a/b/" creates /a and /a/b, while "/a/b" would create just /a.
  for (std::size_t P = Folder.find('/', 1); P != std::string::npos; P = Folder.find('/', P + 1)) {
    const std::string Part = Folder.substr(0, P);
    if (::mkdir(Part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  // EEXIST is also what mkdir says for a plain file of that name, hence the final check.
  return IsDirectory(Folder);
}

// The bytes of a regular file of at most MaxSize bytes; none otherwise. A link is followed
// only when asked.
std::optional<std::string> ReadFileBytes(const std::string& Path, off_t MaxSize, bool FollowLink) {
  // O_NONBLOCK keeps the open from waiting on a FIFO. Type and size are then checked on the
  // descriptor, so they belong to the very file that is read.
  const int Fd =
      ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (FollowLink ? 0 : O_NOFOLLOW));
  if (Fd < 0) return std::nullopt;
  struct stat St {};
  std::optional<std::string> Out;
  if (::fstat(Fd, &St) == 0 && S_ISREG(St.st_mode) && St.st_size <= MaxSize) {
    std::string S(static_cast<std::size_t>(St.st_size), '\0');
    std::size_t Got = 0;
    // read may deliver less than asked for, so it is repeated until the size seen by fstat is
    // reached. A file that has shrunk since gives a shorter string.
    while (Got < S.size()) {
      const ssize_t N = ::read(Fd, S.data() + Got, S.size() - Got);
      if (N <= 0) break;
      Got += static_cast<std::size_t>(N);
    }
    S.resize(Got);
    Out = std::move(S);
  }
  ::close(Fd);
  return Out;
}

std::optional<std::string> ReadSmallFile(const std::string& Path) {
  return ReadFileBytes(Path, MaxActionFileSize, false);
}

// The names of ours in Folder.
std::set<std::string> OurFiles(TActionFormat Format, const std::string& Folder) {
  std::set<std::string> Names;
  DIR* D = ::opendir(Folder.c_str());
  // A folder that isn't there simply holds none of ours.
  if (D == nullptr) return Names;
  while (const dirent* E = ::readdir(D)) {
    const std::string Name = E->d_name;
    if (Name == "." || Name == "..") continue;
    // The name is appended as it is, so Folder must end in a slash.
    const std::optional<std::string> Content = ReadSmallFile(Folder + Name);
    if (Content && IsOurActionFile(Format, Name, *Content)) Names.insert(Name);
  }
  ::closedir(D);
  return Names;
}

// Python leaves a compiled copy of an extension beside it; it goes with the extension.
void RemoveCompiled(const std::string& Folder, const std::string& Name) {
  const std::string Cache = Folder + "__pycache__/";
  // The dot belongs to the prefix: for "ab.py" it is "ab.", which leaves the compiled copy of
  // "abc.py" alone.
  const std::string Module = Name.substr(0, Name.rfind('.')) + ".";
  DIR* D = ::opendir(Cache.c_str());
  if (D == nullptr) return;
  // Names are gathered first and removed after closedir, so the folder doesn't change while it is
  // being read.
  std::vector<std::string> Gone;
  while (const dirent* E = ::readdir(D)) {
    const std::string N = E->d_name;
    if (N.rfind(Module, 0) == 0 && N.size() > 4 && N.compare(N.size() - 4, 4, ".pyc") == 0)
      Gone.push_back(N);
  }
  ::closedir(D);
  for (const std::string& N : Gone) ::unlink((Cache + N).c_str());
  ::rmdir(Cache.c_str());  // only when nothing else is left in it
}

// Collects what went wrong so that one file's failure doesn't keep the others from being written.
// Throw, called once at the end, raises all of it as a single EBridge and does nothing when the
// list is empty.
class TFailures {
 public:
  void Add(std::string Message) { FList.push_back(std::move(Message)); }
  void Throw() const {
    if (FList.empty()) return;
    std::string S = "The file managers' menus could not be brought up to date:";
    for (const std::string& M : FList) S += "\n  " + M;
    throw EBridge(S);
  }

 private:
  std::vector<std::string> FList;
};

// Writes Format's files where its file manager is there; where it is not, ours go.
void WriteFormat(TActionFormat Format, const std::vector<TActionFile>& Files,
                 const TBridgePaths& Paths, TFailures& Failures) {
  const std::string Folder = Paths.Folder(Format);
  const bool Wanted = Paths.Installed.Reads(Format);
  // Begins as everything of ours in the folder. Names that are still wanted are taken out below,
  // and whatever is left gets removed.
  std::set<std::string> Stale = OurFiles(Format, Folder);
  for (const TActionFile& F : Files) {
    if (F.Format != Format) continue;
    const std::string Path = Folder + F.Name;
    struct stat St {};
    // lstat sees a symbolic link itself. ReadSmallFile refuses links, so a link at one of our
    // names counts as not ours and stays as it is.
    const bool Exists = ::lstat(Path.c_str(), &St) == 0;
    // At a name we write, our mark is enough: older versions wrote scripts that don't name
    // themselves.
    const std::optional<std::string> Old = Exists ? ReadSmallFile(Path) : std::nullopt;
    const bool Ours = Old && HasOurMark(*Old);
    if (!Wanted) {
      // Our mark is a weaker test than the one in OurFiles, so this may add a file that the scan
      // passed over.
      if (Ours) Stale.insert(F.Name);
      continue;
    }
    // Done before any step that can fail: when the new version can't be written, the old file
    // isn't removed as stale.
    Stale.erase(F.Name);
    const mode_t Mode = F.Executable ? 0755 : 0644;
    if (Exists) {
      if (!Ours) {
        Failures.Add(Path + " is not ours and was left alone");
        continue;
      }
      // The permissions are compared as well, so right contents with wrong bits are written again,
      // while a file that is right in both keeps its timestamps.
      if (*Old == F.Content && (St.st_mode & 07777) == Mode) continue;
    }
    if (!MakeFolders(Folder)) {
      Failures.Add(Folder + ": " + std::strerror(errno));
      continue;
    }
    if (!SaveFileAtomic(Path, F.Content) || ::chmod(Path.c_str(), Mode) != 0)
      Failures.Add(Path + ": could not be written");
  }
  for (const std::string& Name : Stale) {
    // A file that has already gone counts as removed, and its compiled copies are still cleared.
    if (::unlink((Folder + Name).c_str()) != 0 && errno != ENOENT)
      Failures.Add(Folder + Name + ": could not be removed: " + std::strerror(errno));
    else if (Format == afNautilusPython)
      RemoveCompiled(Folder, Name);
  }
}

// Thunar reads the first uca.xml it finds: a new per-user file starts from the system's, so
// its actions don't vanish for the user when ours arrive.
std::string UcaSeed(const TBridgePaths& Paths) {
  // The first file that can be read decides. If it can't be merged, the seed is empty and later
  // folders aren't tried.
  for (const std::string& Dir : Paths.ConfigDirs) {
    const std::optional<std::string> S =
        ReadFileBytes(Dir + "Thunar/uca.xml", MaxActionFileSize, true);
    if (!S) continue;
    // A trial merge without entries, its result dropped: it shows by throwing whether this text
    // can serve as a base.
    try {
      (void)MergeUcaXml(*S, {}, "/");
      return *S;
    } catch (const EActionFormat&) {
      return std::string();
    }
  }
  return std::string();
}

void WriteUca(const std::vector<TMenuEntry>& Wanted, const std::string& Program,
              const TBridgePaths& Paths, TFailures& Failures) {
  // Without Thunar, ours leave a uca.xml that is there, and none is made.
  const std::vector<TMenuEntry> Entries =
      Paths.Installed.Thunar ? Wanted : std::vector<TMenuEntry>();
  const std::string Path = Paths.UcaXml();
  std::string Existing;
  struct stat St {};
  const bool Exists = ::stat(Path.c_str(), &St) == 0;
  if (Exists) {
    // Thunar follows a link, and so does the replacement.
    const std::optional<std::string> S = ReadFileBytes(Path, MaxActionFileSize, true);
    if (!S) {
      Failures.Add(Path + " is not a regular file that can be read; it was left alone");
      return;
    }
    Existing = *S;
  } else {
    // Nothing to add and no file to clean: creating one would only hide the system's actions.
    if (Entries.empty()) return;
    Existing = UcaSeed(Paths);
  }
  std::string Merged;
  try {
    // Our entries are merged into the user's own file rather than replacing it. When the text
    // can't be merged, the failure is recorded and the file isn't written.
    Merged = MergeUcaXml(Existing, Entries, Program);
  } catch (const EActionFormat& E) {
    Failures.Add(Path + ": " + E.what() + "; it was left alone");
    return;
  }
  // Skips the write when the merge changed nothing.
  if (Exists && Merged == Existing) return;
  if (!MakeFolders(Paths.ConfigHome + "Thunar/")) {
    Failures.Add(Paths.ConfigHome + "Thunar/: " + std::strerror(errno));
    return;
  }
  if (!SaveFileAtomic(Path, Merged)) Failures.Add(Path + ": could not be written");
}

std::string ProgramFile() {
  char Buf[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t N = ::readlink("/proc/self/exe", Buf, sizeof Buf - 1);
  if (N <= 0) throw EBridge("The path of mirsek-shell can't be found (/proc/self/exe)");
  return std::string(Buf, static_cast<std::size_t>(N));
}

// The sample folder that handlers are asked about during a refresh. A HOME that is unset, relative
// or not a folder gives "/"; trailing slashes are cut, but a lone "/" stays.
std::string HomeOrRoot() {
  const char* Home = std::getenv("HOME");
  if (Home == nullptr || *Home != '/' || !IsDirectory(Home)) return "/";
  std::string H = Home;
  while (H.size() > 1 && H.back() == '/') H.pop_back();
  return H;
}

// A handler created, initialized for one path and its menu built, as Explorer does it.
struct TLoadedHandler {
  TComPtr<IContextMenu> Menu;
  HMENU Popup = nullptr;
  // On success its code part is one more than the highest offset the handler used, which
  // InvokeHandler takes as the limit for an offset.
  HRESULT Query = S_OK;

  // The steps depend on each other: the object must be initialized with the path before its menu
  // is asked for, since the entries may depend on that path. COM must already be initialized, so a
  // TComSession has to exist first.
  TLoadedHandler(const TFolderHandler& H, const std::string& Path) {
    GUID Clsid;
    if (!TryStringToGUID(H.Clsid, Clsid)) throw EBridge("Not a class identifier: " + H.Clsid);
    TComPtr<IShellExtInit> Init;
    HRESULT Hr = CoCreateInstance(Clsid, nullptr, CLSCTX_INPROC_SERVER, IShellExtInit::Iid(),
                                  Init.PutVoid());
    if (FAILED(Hr)) throw EBridge(HandlerTitle(H) + " can't be created: " + CodeText(Hr));
    TComPtr<IDataObject> Data(CreateDropListDataObject({Path}));
    if (!Data) throw EBridge("The path can't be handed to a handler: " + Path);
    Hr = Init->Initialize(nullptr, Data.Get(), nullptr);
    if (FAILED(Hr)) throw EBridge(HandlerTitle(H) + " refused " + Path + ": " + CodeText(Hr));
    // The same object seen through its second interface, so the menu knows the path given to
    // Initialize.
    Menu = Init.As<IContextMenu>();
    if (!Menu) throw EBridge(HandlerTitle(H) + " has no context menu");
    Popup = CreatePopupMenu();
    Query = Menu->QueryContextMenu(Popup, 0, FirstCommand, LastCommand, CMF_NORMAL);
    if (FAILED(Query))
      throw EBridge(HandlerTitle(H) + " gave no menu for " + Path + ": " + CodeText(Query));
  }
  ~TLoadedHandler() {
    // Runs before the members are released, so the handler still exists while its menu is
    // destroyed.
    if (Popup != nullptr) DestroyMenu(Popup);
  }
  TLoadedHandler(const TLoadedHandler&) = delete;
  TLoadedHandler& operator=(const TLoadedHandler&) = delete;
};

// Each handler's library goes when the handler does, also when a step threw.
struct TComSession {
  TComSession() { CoInitialize(nullptr); }
  ~TComSession() { CoUninitialize(); }
};

}  // namespace

std::vector<TFolderHandler> RegisteredFolderHandlers() {
  // Must come before the first registry read, so that a damaged store throws here instead of
  // giving an empty list.
  CheckStore();
  std::vector<TFolderHandler> Handlers;
  std::set<std::string> Seen;
  for (const char* Root : HandlerRoots) {
    for (const std::string& Name : RegSubKeyNames(HKEY_CLASSES_ROOT, Root)) {
      // Windows takes a key named by a CLSID when its default value is empty.
      std::string Value = RegReadString(HKEY_CLASSES_ROOT, std::string(Root) + "\\" + Name, "")
                              .value_or(std::string());
      if (Value.empty()) Value = Name;
      GUID G;
      if (!TryStringToGUID(Value, G)) continue;
      // Writing the parsed GUID back gives a single spelling, so a class registered in different
      // letter case is still recognized as a duplicate.
      const std::string Clsid = GUIDToString(G);
      if (!Seen.insert(Clsid).second) continue;
      Handlers.push_back(
          {Clsid, Name, RegReadString(HKEY_CLASSES_ROOT, "CLSID\\" + Clsid, "").value_or("")});
    }
  }
  return Handlers;
}

// Lists the handler's plain entries for Folder. Separators and submenus are left out, and so is
// whatever a submenu contains.
std::vector<TMenuEntry> AskHandler(const TFolderHandler& Handler, const std::string& Folder) {
  TLoadedHandler L(Handler, Folder);
  std::vector<TMenuEntry> Entries;
  for (const TMenuItemView& Item : GetMenuItems(L.Popup)) {
    if (Item.IsSeparator() || Item.SubMenu != nullptr) continue;
    // Also keeps the unsigned subtraction below from wrapping: identifier 0 would turn into a huge
    // offset, while 1 gives offset 0 and 3 gives offset 2.
    if (Item.Id < FirstCommand || Item.Id > LastCommand) continue;
    Entries.push_back({Handler.Clsid,
                       Handler.Description.empty() ? Handler.Name : Handler.Description,
                       Item.Id - FirstCommand, Item.Text});
  }
  return Entries;
}

void WriteActionFiles(const std::vector<TMenuEntry>& Entries, const std::string& ShellProgram,
                      const TBridgePaths& Paths) {
  std::vector<TActionFile> Files;
  try {
    // All contents are built before the first write, so entries that can't be expressed stop the
    // call with no file touched.
    Files = BuildActionFiles(Entries, ShellProgram);
  } catch (const EActionFormat& E) {
    throw EBridge(E.what());
  }
  TFailures Failures;
  for (TActionFormat Format : ActionFormats) WriteFormat(Format, Files, Paths, Failures);
  WriteUca(Entries, ShellProgram, Paths, Failures);
  // Comes last, so each format and uca.xml have had their turn before the failures are raised.
  Failures.Throw();
}

void RefreshFileManagers(const std::string& ShellProgram, const TBridgePaths& Paths,
                         std::vector<std::string>& Warnings) {
  const std::vector<TFolderHandler> Handlers = RegisteredFolderHandlers();
  std::vector<TMenuEntry> Entries;
  {
    // Declared ahead of the handlers, and thus destroyed after them; the block ends the session
    // before any file is written.
    TComSession Com;
    const std::string Folder = HomeOrRoot();
    for (const TFolderHandler& H : Handlers) {
      try {
        for (TMenuEntry& E : AskHandler(H, Folder)) Entries.push_back(std::move(E));
      } catch (const EBridge& E) {
        // A handler that fails costs its own entries and a warning; the remaining handlers are
        // still asked.
        Warnings.push_back(E.what());
      }
    }
  }
  WriteActionFiles(Entries, ShellProgram, Paths);
}

void UnregisterFileManagers(const TBridgePaths& Paths) {
  // Removal takes the same path as writing, with no entries and a default TInstalledFileManagers.
  // The registry isn't read here, so a store that doesn't parse can't block it.
  TBridgePaths None = Paths;
  None.Installed = TInstalledFileManagers();
  WriteActionFiles({}, std::string(), None);
}

void InvokeHandler(const std::string& Target, const std::string& Path) {
  const std::size_t Comma = Target.find(',');
  const std::string Clsid = Target.substr(0, Comma);
  const std::string OffsetText = Comma == std::string::npos ? "" : Target.substr(Comma + 1);
  std::int32_t Offset = -1;
  // "{CLSID},3" gives offset 3. A missing comma leaves OffsetText empty and is refused, and the
  // digits-only test turns down signs and blanks. The limit is 0xFFFF because a larger number,
  // passed as lpVerb, would be taken for a pointer to a verb's name.
  if (!IsGuidText(Clsid) || OffsetText.empty() ||
      OffsetText.find_first_not_of("0123456789") != std::string::npos ||
      !TryStrToInt(OffsetText, Offset) || Offset > 0xFFFF)
    throw EBridge("--invoke wants {CLSID},OFFSET, not " + Target);
  if (Path.empty()) throw EBridge("--invoke wants one path after --");
  std::string Abs = Path;
  if (Abs[0] != '/') {
    char Cwd[PATH_MAX];
    if (::getcwd(Cwd, sizeof Cwd) == nullptr) throw EBridge("The current folder is gone");
    // A relative path is joined to the current folder as it is, so "a/b" in /home becomes
    // /home/a/b, and any ".." stays in it.
    Abs = std::string(Cwd) + "/" + Path;
  }
  TComSession Com;
  const TFolderHandler H{Clsid, Clsid, ""};
  TLoadedHandler L(H, Abs);
  // If the handler reports 3 for this path, offsets 0 to 2 pass. The menu is built anew here and
  // may be shorter than the one seen at the refresh.
  if (static_cast<UINT>(Offset) >= HRESULT_CODE(L.Query))
    throw EBridge(HandlerTitle(H) + " has no entry at offset " + OffsetText + " for " + Abs);
  CMINVOKECOMMANDINFO Info;
  Info.lpVerb = MAKEINTRESOURCEA(static_cast<UINT_PTR>(Offset));
  Info.nShow = SW_SHOWNORMAL;
  const HRESULT Hr = L.Menu->InvokeCommand(&Info);
  if (FAILED(Hr))
    throw EBridge(HandlerTitle(H) + " failed the command at offset " + OffsetText + " for " + Abs +
                  ": " + CodeText(Hr));
}

// Returns 0 on success and 2 on an exception. Warnings about single handlers go to stderr without
// changing the result.
int RunRefresh() {
  try {
    std::vector<std::string> Warnings;
    RefreshFileManagers(ProgramFile(), TBridgePaths::FromEnvironment(), Warnings);
    for (const std::string& W : Warnings) std::cerr << "mirsek-shell: " << W << "\n";
    return 0;
  } catch (const std::exception& E) {
    std::cerr << "mirsek-shell: " << E.what() << "\n";
    return 2;
  }
}

int RunUnregisterAll() {
  try {
    UnregisterFileManagers(TBridgePaths::FromEnvironment());
    return 0;
  } catch (const std::exception& E) {
    std::cerr << "mirsek-shell: " << E.what() << "\n";
    return 2;
  }
}

int RunInvoke(const std::string& Target, const std::vector<std::string>& Args) {
  try {
    // Args must be exactly "--" and the path; the separator lets a path begin with a dash.
    if (Args.size() != 2 || Args[0] != "--")
      throw EBridge("usage: mirsek-shell --invoke={CLSID},OFFSET -- PATH");
    // A handler may show a dialog (the words dialog does): it needs the application object.
    static int Argc = 1;
    // Static because QApplication keeps referring to its argc and argv for as long as it exists.
    static char Name[] = "mirsek-shell";
    static char* Argv[] = {Name, nullptr};
    std::optional<QApplication> App;
    // Qt allows a single application object, so one that is already there is used.
    if (QCoreApplication::instance() == nullptr) App.emplace(Argc, Argv);
    InvokeHandler(Target, Args[1]);
    return 0;
  } catch (const std::exception& E) {
    std::cerr << "mirsek-shell: " << E.what() << "\n";
    return 2;
  }
}

}  // namespace mirsek
