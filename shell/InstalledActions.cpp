/*
 * Turns installed action files into a list, picks from it what suits a selection and starts the
 * chosen one. InstalledActions collects the files by name, and one reader per format turns each
 * into TInstalledAction records whose Exec line is known to split. ActionsFor and ActionCommands
 * both choose a profile through ProfileFor, which tests the selection's size and then its items.
 * ActionCommands splits the Exec line again and lets TExpander replace the codes with values,
 * giving finished argument vectors that RunAction starts. Nothing is cached between calls: the
 * list lives with the caller, and the helper types hold pointers or references into the caller's
 * action and items, which must outlive them.
 */
#include "shell/InstalledActions.h"

#include <dirent.h>
#include <fnmatch.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QMimeDatabase>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

#include "platform/Process.h"
#include "shell/ErrorBox.h"
#include "shell/ExecLine.h"
#include "shell/FileInfo.h"
#include "shell/GioUtil.h"

namespace mirsek {

namespace {

// ---- Reading the files ----

struct TSource {
  const char* Folder;  // below a data folder
  TInstalledFormat Format;
  const char* Suffix;
};

// Row order matters within one data folder: a name found under kio/servicemenus is registered
// first, so the same name under kservices5/ServiceMenus is then ignored.
constexpr TSource Sources[] = {
    {"kio/servicemenus", ifServiceMenu, ".desktop"},
    {"kservices5/ServiceMenus", ifServiceMenu, ".desktop"},
    {"file-manager/actions", ifFileManagerActions, ".desktop"},
    {"nemo/actions", ifNemoAction, ".nemo_action"},
};

// One key file's values; missing keys and values that are no valid UTF-8 read as empty.
class TKeys {
 public:
  explicit TKeys(const std::string& File) : FFile(g_key_file_new()) {
    // The cause of a failed load is dropped; callers must ask Loaded() and skip the file, since
    // every getter of an unloaded file just gives its empty or default value.
    FLoaded = g_key_file_load_from_file(FFile.get(), File.c_str(), G_KEY_FILE_NONE, nullptr);
  }
  bool Loaded() const { return FLoaded; }
  bool HasGroup(const std::string& Group) const {
    return g_key_file_has_group(FFile.get(), Group.c_str());
  }
  bool Has(const std::string& Group, const char* Key) const {
    return g_key_file_has_key(FFile.get(), Group.c_str(), Key, nullptr);
  }
  std::string String(const std::string& Group, const char* Key) const {
    return Take(g_key_file_get_string(FFile.get(), Group.c_str(), Key, nullptr));
  }
  std::string Localised(const std::string& Group, const char* Key) const {
    // Passing no locale makes GLib use the current one, falling back to the untranslated value
    // when there is no matching translation.
    return Take(g_key_file_get_locale_string(FFile.get(), Group.c_str(), Key, nullptr, nullptr));
  }
  std::vector<std::string> List(const std::string& Group, const char* Key) const {
    // N starts at 0 and a missing key gives a null list, so the loop is skipped and g_strfreev
    // accepts the null. Empty items are dropped, so "a;;b;" gives a and b.
    gsize N = 0;
    char** Items = g_key_file_get_string_list(FFile.get(), Group.c_str(), Key, &N, nullptr);
    std::vector<std::string> Out;
    for (gsize I = 0; I < N; ++I)
      if (Items[I][0] != 0) Out.emplace_back(Items[I]);
    g_strfreev(Items);
    return Out;
  }
  bool Bool(const std::string& Group, const char* Key, bool Default) const {
    if (!Has(Group, Key)) return Default;
    GError* Error = nullptr;
    // GLib returns false both for a real false and for a value it cannot parse. The error tells
    // them apart, so an unreadable value counts as Default rather than as false.
    const bool Value = g_key_file_get_boolean(FFile.get(), Group.c_str(), Key, &Error);
    return gio::TakeError(Error).empty() ? Value : Default;
  }
  // Files that mirsek-shell wrote: their entries come from our handler, already loaded.
  bool Ours(const std::string& Group) const { return Bool(Group, "X-Mirsek-Generated", false); }

 private:
  static std::string Take(char* Value) {
    // Owner frees GLib's string on return, after the result has been copied into the std::string.
    const gio::TString Owner(Value);
    return Value != nullptr ? Value : "";
  }
  gio::TKeyFile FFile;
  bool FLoaded = false;
};

std::vector<std::string> Desktops() {
  std::vector<std::string> Out;
  const char* Env = std::getenv("XDG_CURRENT_DESKTOP");
  // Walks the colon-separated names without copying the whole value: "A::B" gives A and B, the
  // empty middle being skipped. The last name has no colon after it, which ends the loop; an unset
  // variable gives no names.
  std::string_view Rest = Env != nullptr ? Env : "";
  while (!Rest.empty()) {
    const std::size_t Colon = Rest.find(':');
    if (Colon != 0) Out.emplace_back(Rest.substr(0, Colon));
    if (Colon == std::string_view::npos) break;
    Rest.remove_prefix(Colon + 1);
  }
  return Out;
}

// OnlyShowIn and NotShowIn against $XDG_CURRENT_DESKTOP.
bool ShownOnThisDesktop(const TKeys& Keys, const std::string& Group) {
  const std::vector<std::string> Here = Desktops();
  auto Any = [&](const std::vector<std::string>& Names) {
    return std::any_of(Names.begin(), Names.end(), [&](const std::string& N) {
      return std::find(Here.begin(), Here.end(), N) != Here.end();
    });
  };
  // A key that is present but matches nothing, even an empty list, hides the entry, hence the Has
  // test. NotShowIn needs no such test, because an absent key gives an empty list that excludes
  // nobody.
  if (Keys.Has(Group, "OnlyShowIn") && !Any(Keys.List(Group, "OnlyShowIn"))) return false;
  return !Any(Keys.List(Group, "NotShowIn"));
}

bool ProgramExists(const std::string& Program) {
  std::string Found;
  return FindProgram(Program, Found);
}

bool IsExecutable(const std::string& File) {
  struct stat St {};
  // One execute bit is enough, whether the owner's, the group's or the others'; this does not ask
  // whether the current user may run the file. A file that cannot be examined counts as not
  // executable.
  return ::stat(File.c_str(), &St) == 0 && (St.st_mode & 0111) != 0;
}

// ---- Exec lines ----

bool IsListCode(TInstalledFormat Format, char Code) {
  // Callers must rule out code 0 (plain text) first: strchr would find the terminating zero and
  // call it a list code.
  switch (Format) {
    case ifServiceMenu:
      return Code == 'F' || Code == 'U';
    case ifFileManagerActions:
      // %O and %o are missing here on purpose: they give no arguments and only steer how often the
      // line runs, see OncePerItem.
      return std::strchr("BDFMUWX", Code) != nullptr;
    case ifNemoAction:
      return Code == 'F' || Code == 'U';
  }
  return false;
}

// Nemo's "<script %F>" names a program beside the action file.
std::string NemoExec(const std::string& Exec, bool* Local = nullptr) {
  // "<tool.sh %F>" becomes "tool.sh %F" with Local set to true; a line without both brackets comes
  // back unchanged. The length test keeps a lone "<" from being cut.
  const bool Bracketed = Exec.size() >= 2 && Exec.front() == '<' && Exec.back() == '>';
  if (Local != nullptr) *Local = Bracketed;
  return Bracketed ? Exec.substr(1, Exec.size() - 2) : Exec;
}

std::optional<std::vector<TExecArg>> SplitFor(TInstalledFormat Format, const std::string& Exec) {
  // The readers use this to refuse broken lines and ActionCommands uses it again to run them, so a
  // line is judged by the same rules at both times. Nemo lines follow shell-like word rules, the
  // other two formats the desktop entry rules.
  std::optional<std::vector<TExecArg>> Args = Format == ifNemoAction
                                                  ? SplitExecLine(NemoExec(Exec), edShellWords)
                                                  : SplitExecLine(Exec, edDesktopEntry);
  // In the check below, "--files=%F" is one argument of two pieces, text and code, and makes the
  // whole line unusable, while "--files %F" passes because %F is an argument by itself.
  if (!Args) return std::nullopt;
  // A list code stands alone: each of its items becomes a whole argument.
  for (const TExecArg& Arg : *Args)
    for (const TExecPiece& Piece : Arg)
      if (Piece.Code != 0 && IsListCode(Format, Piece.Code) && Arg.size() != 1) return std::nullopt;
  return Args;
}

// ---- The three formats ----

void ReadServiceMenu(const TKeys& Keys, const std::string& File, bool UsersOwn,
                     std::vector<TInstalledAction>& Out) {
  const std::string Main = "Desktop Entry";
  if (Keys.Ours(Main) || Keys.Bool(Main, "Hidden", false)) return;
  if (Keys.String(Main, "Type") != "Service") return;
  // KDE refuses the user's own service menus unless they are executable.
  if (UsersOwn && !IsExecutable(File)) return;
  // A menu without this key is taken to handle local files; one that has it must list "file".
  if (Keys.Has(Main, "X-KDE-Protocols")) {
    const std::vector<std::string> P = Keys.List(Main, "X-KDE-Protocols");
    if (std::find(P.begin(), P.end(), "file") == P.end()) return;
  }
  // Holds the conditions shared by the whole file; each action below gets a copy and adds its own
  // Exec.
  TActionProfile Profile;
  Profile.MimeTypes = Keys.List(Main, "MimeType");
  if (Profile.MimeTypes.empty()) {
    // Older service menus list their types among the service types, split by commas.
    for (const char* Key : {"ServiceTypes", "X-KDE-ServiceTypes"})
      for (const std::string& Item : Keys.List(Main, Key))
        for (std::size_t Start = 0, End = 0; End != std::string::npos; Start = End + 1) {
          // "A/Plugin,image/png" gives "A/Plugin", dropped for naming a plugin, then "image/png",
          // kept. On the last part End is npos: substr clips the length to the end of the item and
          // the loop condition then stops, before the wrapped Start is used.
          End = Item.find(',', Start);
          const std::string T = Item.substr(Start, End - Start);
          if (!T.empty() && T.find("Plugin") == std::string::npos) Profile.MimeTypes.push_back(T);
        }
  }
  // Without a type the menu could match nothing, because ItemMatches needs at least one matching
  // MimeType for this format.
  if (Profile.MimeTypes.empty()) return;
  Profile.ExcludeMimeTypes = Keys.List(Main, "X-KDE-ExcludeMimeTypes");
  for (const std::string& N : Keys.List(Main, "X-KDE-RequiredNumberOfUrls"))
    Profile.Counts.push_back(std::atoi(N.c_str()));
  if (Keys.Has(Main, "X-KDE-MinNumberOfUrls"))
    Profile.MinCount = std::atoi(Keys.String(Main, "X-KDE-MinNumberOfUrls").c_str());
  if (Keys.Has(Main, "X-KDE-MaxNumberOfUrls"))
    Profile.MaxCount = std::atoi(Keys.String(Main, "X-KDE-MaxNumberOfUrls").c_str());
  for (const std::string& Name : Keys.List(Main, "Actions")) {
    const std::string Group = "Desktop Action " + Name;
    // Separators and names without a group of their own are passed over, leaving the rest of the
    // menu intact.
    if (Name == "_SEPARATOR_" || !Keys.HasGroup(Group)) continue;
    TInstalledAction Action;
    Action.Format = ifServiceMenu;
    Action.File = File;
    Action.Label = Keys.Localised(Group, "Name");
    Action.Icon = Keys.String(Group, "Icon");
    TActionProfile P = Profile;
    P.Exec = Keys.String(Group, "Exec");
    // Only this action is dropped when its label is empty or its line cannot be split; its
    // siblings in the same file stay.
    if (Action.Label.empty() || !SplitFor(ifServiceMenu, P.Exec)) continue;
    Action.Profiles.push_back(std::move(P));
    Out.push_back(std::move(Action));
  }
}

// "<n", "=n", ">n": the size of the selection.
void ReadSelectionCount(const std::string& Text, TActionProfile& P) {
  // An empty or blank text leaves the profile's default range of one item or more, as does a text
  // that starts with something other than the three operators.
  std::size_t I = Text.find_first_not_of(' ');
  if (I == std::string::npos) return;
  const char Op = Text[I];
  // When the operator is the last character this points at the terminating zero, which atoi reads
  // as 0.
  const int N = std::atoi(Text.c_str() + I + 1);
  if (Op == '<') {
    // Limits are inclusive, so the strict comparisons shift by one: "<5" gives at most 4, and ">2"
    // below gives at least 3. The lower limit never drops under 1 there, as an empty selection is
    // not served.
    P.MaxCount = N - 1;
  } else if (Op == '=') {
    P.MinCount = P.MaxCount = N;
  } else if (Op == '>') {
    P.MinCount = std::max(1, N + 1);
  }
}

void ReadFileManagerAction(const TKeys& Keys, const std::string& File,
                           std::vector<TInstalledAction>& Out) {
  const std::string Main = "Desktop Entry";
  // Missing keys count as enabled and as meant for the selection's context menu, so only an
  // explicit false hides the action.
  if (Keys.Ours(Main) || Keys.Bool(Main, "Hidden", false) || !Keys.Bool(Main, "Enabled", true) ||
      !Keys.Bool(Main, "TargetContext", true))
    return;
  if (Keys.Has(Main, "Type") && Keys.String(Main, "Type") != "Action") return;
  TInstalledAction Action;
  Action.Format = ifFileManagerActions;
  Action.File = File;
  Action.Label = Keys.Localised(Main, "Name");
  Action.Icon = Keys.Localised(Main, "Icon");
  // This desktop test covers the action as a whole; the loop below repeats it for each profile,
  // which may be narrower.
  if (Action.Label.empty() || !ShownOnThisDesktop(Keys, Main)) return;
  std::vector<std::string> Groups;
  // The listed order must be kept, because ProfileFor takes the first profile that fits.
  for (const std::string& Name : Keys.List(Main, "Profiles"))
    Groups.push_back("X-Action-Profile " + Name);
  if (Groups.empty()) Groups.push_back(Main);  // an action without profiles is its own
  for (const std::string& Group : Groups) {
    // A profile that fails here or below is skipped alone, and later profiles can still make the
    // action usable.
    if (!Keys.HasGroup(Group) || !ShownOnThisDesktop(Keys, Group)) continue;
    // Conditions that would need a program run or a service asked are not tested: such a
    // profile is left out rather than shown where it may not apply.
    if (Keys.Has(Group, "ShowIfTrue") || Keys.Has(Group, "ShowIfRunning") ||
        Keys.Has(Group, "ShowIfRegistered"))
      continue;
    if (Keys.Has(Group, "TryExec") && !ProgramExists(Keys.String(Group, "TryExec"))) continue;
    // An absent key sets no limit; a present one must name "file" or "*", as the items are local
    // paths.
    if (Keys.Has(Group, "Schemes")) {
      const std::vector<std::string> S = Keys.List(Group, "Schemes");
      if (std::find(S.begin(), S.end(), "file") == S.end() &&
          std::find(S.begin(), S.end(), "*") == S.end())
        continue;
    }
    TActionProfile P;
    P.Exec = Keys.String(Group, "Exec");
    if (!SplitFor(ifFileManagerActions, P.Exec)) continue;
    P.WorkDir = Keys.String(Group, "Path");
    P.MimeTypes = Keys.List(Group, "MimeTypes");
    P.Basenames = Keys.List(Group, "Basenames");
    P.Folders = Keys.List(Group, "Folders");
    P.MatchCase = Keys.Bool(Group, "Matchcase", true);
    ReadSelectionCount(Keys.String(Group, "SelectionCount"), P);
    Action.Profiles.push_back(std::move(P));
  }
  // With no usable profile left, the action could never run, so it is not listed.
  if (!Action.Profiles.empty()) Out.push_back(std::move(Action));
}

void ReadNemoAction(const TKeys& Keys, const std::string& File,
                    std::vector<TInstalledAction>& Out) {
  const std::string Main = "Nemo Action";
  if (Keys.Ours(Main) || !Keys.Bool(Main, "Active", true)) return;
  if (Keys.Has(Main, "Conditions")) return;  // desktop, removable, exec, dbus, gsettings ...
  // All listed programs must be found; one missing program drops the action.
  for (const std::string& Program : Keys.List(Main, "Dependencies"))
    if (!ProgramExists(Program)) return;
  TInstalledAction Action;
  Action.Format = ifNemoAction;
  Action.File = File;
  Action.Label = Keys.Localised(Main, "Name");
  Action.Icon = Keys.String(Main, "Icon-Name");
  TActionProfile P;
  P.Exec = Keys.String(Main, "Exec");
  P.Extensions = Keys.List(Main, "Extensions");
  P.MimeTypes = Keys.List(Main, "Mimetypes");
  // An action that names neither extensions nor types is refused, since ItemMatches would find
  // nothing to compare an item with.
  if (Action.Label.empty() || (P.Extensions.empty() && P.MimeTypes.empty()) ||
      !SplitFor(ifNemoAction, P.Exec))
    return;
  std::string Selection = Keys.String(Main, "Selection");
  std::transform(Selection.begin(), Selection.end(), Selection.begin(),
                 [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
  // Counts gives exact sizes, MinCount and MaxCount a range, and CountFits requires both. "s"
  // allows 1, "m" allows 2 and up, "3" allows just 3, while "any" and "notnone" keep the default
  // of 1 and up. A word that is no number becomes 0, which the default minimum of 1 rules out.
  if (Selection.empty() || Selection == "s" || Selection == "single") {
    P.Counts = {1};
  } else if (Selection == "m" || Selection == "multiple") {
    P.MinCount = 2;
  } else if (Selection == "none") {
    // With MinCount still 1 no size can satisfy both limits, so such an action stays in the full
    // list but never applies.
    P.MaxCount = 0;  // the folder's background, which is no item
  } else if (Selection != "any" && Selection != "notnone") {
    P.Counts = {std::atoi(Selection.c_str())};
  }
  Action.Profiles.push_back(std::move(P));
  Out.push_back(std::move(Action));
}

// ---- Conditions ----

// A type matches a pattern it is, inherits from, or whose media type it has ("image/*").
bool TypeMatches(const QMimeType& Type, const std::string& TypeName, const std::string& Pattern) {
  if (Pattern == "all/all" || Pattern == "*" || Pattern == "*/*") return true;
  if (Pattern == "all/allfiles") return TypeName != "inode/directory";
  if (Pattern.size() > 2 && Pattern.compare(Pattern.size() - 2, 2, "/*") == 0) {
    const std::string Media = Pattern.substr(0, Pattern.size() - 1);
    if (TypeName.rfind(Media, 0) == 0) return true;
    for (const QString& Parent : Type.allAncestors())
      if (Parent.toStdString().rfind(Media, 0) == 0) return true;
    return false;
  }
  // The names are compared before the database is asked, so a type the database does not know
  // still matches its exact name.
  if (TypeName == Pattern) return true;
  return Type.isValid() && Type.inherits(QString::fromStdString(Pattern));
}

// FileManager-Actions' lists: an item must match one positive entry (any, when there are
// none) and no "!" entry.
template <class F>
bool ListMatches(const std::vector<std::string>& List, F&& Matches) {
  bool AnyPositive = false, Positive = false;
  for (const std::string& Entry : List) {
    if (!Entry.empty() && Entry[0] == '!') {
      if (Matches(Entry.substr(1))) return false;
    } else {
      AnyPositive = true;
      Positive = Positive || Matches(Entry);
    }
  }
  return !AnyPositive || Positive;
}

struct TTypedItem {
  // Points into the selection passed to Typed, which must stay alive and unchanged while this is
  // in use.
  const TActionItem* Item;
  QMimeType Type;
};

bool CountFits(const TActionProfile& P, std::size_t Count) {
  // Signed, so that it compares properly with MaxCount, where a negative value means no limit.
  const int N = static_cast<int>(Count);
  if (!P.Counts.empty() && std::find(P.Counts.begin(), P.Counts.end(), N) == P.Counts.end())
    return false;
  return N >= P.MinCount && (P.MaxCount < 0 || N <= P.MaxCount);
}

bool EndsWithNoCase(const std::string& Text, const std::string& End) {
  // Must come first: with a longer End the iterator arithmetic below would start before the
  // beginning of Text.
  if (End.size() > Text.size()) return false;
  return std::equal(End.begin(), End.end(), Text.end() - static_cast<std::ptrdiff_t>(End.size()),
                    [](char A, char B) {
                      return std::tolower(static_cast<unsigned char>(A)) ==
                             std::tolower(static_cast<unsigned char>(B));
                    });
}

bool ItemMatches(TInstalledFormat Format, const TActionProfile& P, const TTypedItem& T) {
  const std::string& TypeName = T.Item->MimeType;
  const bool IsFolder = TypeName == "inode/directory";
  auto TypeIs = [&](const std::string& Pattern) { return TypeMatches(T.Type, TypeName, Pattern); };
  const std::string Name = BaseName(T.Item->Path);
  switch (Format) {
    case ifServiceMenu:
      return std::any_of(P.MimeTypes.begin(), P.MimeTypes.end(), TypeIs) &&
             std::none_of(P.ExcludeMimeTypes.begin(), P.ExcludeMimeTypes.end(), TypeIs);
    case ifFileManagerActions: {
      // Matchcase affects the name patterns only; folder patterns are compared with case in all
      // cases.
      const int Flags = P.MatchCase ? 0 : FNM_CASEFOLD;
      const std::string Folder = FolderOf(T.Item->Path) + "/";
      return ListMatches(P.MimeTypes, TypeIs) &&
             ListMatches(P.Basenames,
                         [&](const std::string& G) {
                           return ::fnmatch(G.c_str(), Name.c_str(), Flags) == 0;
                         }) &&
             ListMatches(P.Folders, [&](const std::string& F) {
               // A folder condition holds for the items below that folder.
               std::string Pattern = F.empty() || F.back() == '/' ? F + "*" : F + "/*";
               return ::fnmatch(Pattern.c_str(), Folder.c_str(), 0) == 0;
             });
    }
    case ifNemoAction: {
      // The four words are tested before real extensions. Others are compared as an ending of the
      // name, so "tar.gz" works and "png" matches "A.PNG"; folders never match by extension.
      const bool ByExtension =
          std::any_of(P.Extensions.begin(), P.Extensions.end(), [&](const std::string& E) {
            if (E == "any") return true;
            if (E == "dir") return IsFolder;
            if (E == "nodirs") return !IsFolder;
            if (E == "none") return !IsFolder && Name.find('.') == std::string::npos;
            return !IsFolder && EndsWithNoCase(Name, "." + E);
          });
      // One of the two lists is enough, unlike FileManager-Actions, where all the conditions must
      // hold together.
      return ByExtension || std::any_of(P.MimeTypes.begin(), P.MimeTypes.end(), TypeIs);
    }
  }
  return false;
}

const TActionProfile* ProfileFor(const TInstalledAction& Action,
                                 const std::vector<TTypedItem>& Items) {
  // One profile has to fit the whole selection; items are not spread over several profiles. The
  // returned pointer refers into Action.Profiles and is valid only as long as that vector is left
  // alone.
  for (const TActionProfile& P : Action.Profiles) {
    if (!CountFits(P, Items.size())) continue;
    if (std::all_of(Items.begin(), Items.end(),
                    [&](const TTypedItem& T) { return ItemMatches(Action.Format, P, T); }))
      return &P;
  }
  return nullptr;
}

std::vector<TTypedItem> Typed(const std::vector<TActionItem>& Items) {
  QMimeDatabase Db;
  std::vector<TTypedItem> Out;
  // The address of the caller's element is stored, so the loop variable must stay a reference. An
  // unknown type name gives an invalid QMimeType, which TypeMatches allows for.
  for (const TActionItem& I : Items)
    Out.push_back({&I, Db.mimeTypeForName(QString::fromStdString(I.MimeType))});
  return Out;
}

// ---- Expansion ----

std::string StripExtension(const std::string& Name) {
  // "a.tar.gz" gives "a.tar", and Extension gives "gz". A leading dot does not start an extension:
  // ".profile" stays whole and has none.
  const std::size_t Dot = Name.rfind('.');
  return Dot == std::string::npos || Dot == 0 ? Name : Name.substr(0, Dot);
}

std::string Extension(const std::string& Name) {
  const std::size_t Dot = Name.rfind('.');
  return Dot == std::string::npos || Dot == 0 ? std::string() : Name.substr(Dot + 1);
}

std::string UserName() {
  struct passwd Pw {
  }, *Found = nullptr;
  std::vector<char> Buf(16384);
  // Success alone is not enough: the call also returns 0 when the user has no entry, leaving Found
  // null. The name lies in Buf, so it is copied into the result before Buf goes away.
  if (::getpwuid_r(::getuid(), &Pw, Buf.data(), Buf.size(), &Found) == 0 && Found != nullptr)
    return Found->pw_name;
  return {};
}

// What one code gives for an item: the item's value, and for a list code one per item.
class TExpander {
 public:
  // Keeps references only, so the action and the items must outlive the expander.
  TExpander(const TInstalledAction& Action, const std::vector<TActionItem>& Items)
      : FAction(Action), FItems(Items) {}

  // Codes that name one value, for the item First.
  std::optional<std::string> One(char Code, const TActionItem& First) const {
    const std::string& Path = First.Path;
    // The same letter differs by format: %c is the label in a service menu but the number of items
    // in FileManager-Actions. No value means that the code adds nothing to its argument.
    switch (FAction.Format) {
      case ifServiceMenu:
        switch (Code) {
          case 'f':
            return Path;
          case 'u':
            return FileUriFromBytes(Path);
          case 'c':
            return FAction.Label;
          case 'k':
            return FAction.File;
          default:
            return std::nullopt;  // deprecated or unknown: dropped
        }
      case ifFileManagerActions:
        switch (Code) {
          case 'b':
            return BaseName(Path);
          case 'c':
            return std::to_string(FItems.size());
          case 'd':
            return FolderOf(Path);
          case 'f':
            return Path;
          case 'm':
            return First.MimeType;
          case 'n':
            return UserName();
          case 's':
            return std::string("file");
          case 'u':
            return FileUriFromBytes(Path);
          case 'w':
            return StripExtension(BaseName(Path));
          case 'x':
            return Extension(BaseName(Path));
          default:
            return std::nullopt;  // %h, %p, %o, %O and unknown codes: nothing
        }
      case ifNemoAction:
        switch (Code) {
          case 'P':
            // The selection must not be empty here; ActionsFor and ActionCommands deal with that
            // case before an expander is used.
            return FolderOf(FItems.front().Path);
          case 'p':
            return BaseName(FolderOf(FItems.front().Path));
          case 'f':
          case 'N':
            return BaseName(Path);
          case 'e':
            return StripExtension(BaseName(Path));
          default:
            return std::nullopt;
        }
    }
    return std::nullopt;
  }

  // A list code: one argument per item.
  std::vector<std::string> List(char Code) const {
    std::vector<std::string> Out;
    for (const TActionItem& I : FItems) {
      // List codes are the capitals of the single ones, so one lower-case switch serves all
      // formats. Expand asks IsListCode first, which keeps out letters the format does not have.
      switch (std::tolower(static_cast<unsigned char>(Code))) {
        case 'f':
          Out.push_back(I.Path);
          break;
        case 'u':
          Out.push_back(FileUriFromBytes(I.Path));
          break;
        case 'b':
          Out.push_back(BaseName(I.Path));
          break;
        case 'd':
          Out.push_back(FolderOf(I.Path));
          break;
        case 'm':
          Out.push_back(I.MimeType);
          break;
        case 'w':
          Out.push_back(StripExtension(BaseName(I.Path)));
          break;
        case 'x':
          Out.push_back(Extension(BaseName(I.Path)));
          break;
        default:
          break;
      }
    }
    return Out;
  }

  std::vector<std::string> Expand(const std::vector<TExecArg>& Args,
                                  const TActionItem& First) const {
    std::vector<std::string> Argv;
    for (const TExecArg& Arg : Args) {
      // Paths stay separate arguments however they are spelt: "tool %F" with "/a/x y" and "/a/z"
      // gives three arguments, with no quoting needed.
      if (Arg.size() == 1 && Arg[0].Code != 0 && IsListCode(FAction.Format, Arg[0].Code)) {
        for (std::string& V : List(Arg[0].Code)) Argv.push_back(std::move(V));
        continue;
      }
      // %i stands for two arguments or, without an icon, none, so it is handled before the general
      // case, which builds exactly one.
      if (FAction.Format == ifServiceMenu && Arg.size() == 1 && Arg[0].Code == 'i') {
        if (!FAction.Icon.empty()) {
          Argv.push_back("--icon");
          Argv.push_back(FAction.Icon);
        }
        continue;
      }
      std::string Out;
      // Tells an argument emptied by its codes from one written empty. A lone code without a value
      // vanishes, "--x=" followed by such a code stays as "--x=", and an argument with no pieces
      // at all is kept as an empty one.
      bool OnlyCodes = true;
      for (const TExecPiece& Piece : Arg) {
        if (Piece.Code == 0) {
          Out += Piece.Text;
          OnlyCodes = false;
        } else if (std::optional<std::string> V = One(Piece.Code, First)) {
          Out += *V;
        }
      }
      // A code that stands for nothing takes its argument with it.
      if (!(OnlyCodes && Out.empty() && !Arg.empty())) Argv.push_back(std::move(Out));
    }
    return Argv;
  }

 private:
  const TInstalledAction& FAction;
  const std::vector<TActionItem>& FItems;
};

// Whether the line runs once for each item: it names only the first one.
bool OncePerItem(TInstalledFormat Format, const std::vector<TExecArg>& Args) {
  // For a service menu and three files, "tool %f" runs three times, while "tool %f %F" runs once
  // because %F already takes them all. In FileManager-Actions %O forces one run and wins over %o,
  // which forces one per item.
  bool Single = false, List = false, ForceOne = false, ForceEach = false;
  for (const TExecArg& Arg : Args)
    for (const TExecPiece& P : Arg) {
      if (P.Code == 0) continue;
      if (IsListCode(Format, P.Code)) List = true;
      if (Format == ifFileManagerActions) {
        ForceOne = ForceOne || P.Code == 'O';
        ForceEach = ForceEach || P.Code == 'o';
        // %c, %n and %s are left out because their values do not depend on the item, so they give
        // no reason to repeat the line.
        Single = Single || std::strchr("bdfmuwx", P.Code) != nullptr;
      } else if (Format == ifServiceMenu) {
        Single = Single || P.Code == 'f' || P.Code == 'u';
      }
    }
  if (Format == ifNemoAction || ForceOne) return false;
  return ForceEach || (Single && !List);
}

}  // namespace

std::vector<TInstalledAction> InstalledActions(const std::vector<std::string>& DataDirs) {
  // Indexed by TInstalledFormat, so its size and the loop below must follow the enum when a format
  // is added.
  std::vector<TInstalledAction> ByFormat[3];
  for (TInstalledFormat Format : {ifServiceMenu, ifFileManagerActions, ifNemoAction}) {
    // Relative name -> file: the first data folder that has a name decides it.
    std::map<std::string, std::pair<std::string, bool>> Files;
    for (std::size_t D = 0; D < DataDirs.size(); ++D) {
      for (const TSource& S : Sources) {
        if (S.Format != Format) continue;
        const std::string Folder = DataDirs[D] + "/" + S.Folder;
        DIR* Dir = ::opendir(Folder.c_str());
        if (Dir == nullptr) continue;
        while (const dirent* E = ::readdir(Dir)) {
          const std::string Name = E->d_name;
          const std::size_t Len = std::strlen(S.Suffix);
          // The name must be longer than the suffix, so a file called just ".desktop" is not
          // taken.
          if (Name.size() <= Len || Name.compare(Name.size() - Len, Len, S.Suffix) != 0) continue;
          // emplace keeps an existing entry, which is what makes the earlier folder win. The flag
          // marks the first data folder, treated as the user's own, so DataDirs must begin with
          // it.
          Files.emplace(Name, std::make_pair(Folder + "/" + Name, D == 0));
        }
        ::closedir(Dir);
      }
    }
    for (const auto& [Name, File] : Files) {
      const TKeys Keys(File.first);
      // The name was claimed before the file was read, so an unreadable or hidden file still
      // blocks its namesakes in later folders. That lets a user's copy with Hidden=true remove a
      // system-wide menu.
      if (!Keys.Loaded()) continue;
      std::vector<TInstalledAction>& Out = ByFormat[Format];
      if (Format == ifServiceMenu)
        ReadServiceMenu(Keys, File.first, File.second, Out);
      else if (Format == ifFileManagerActions)
        ReadFileManagerAction(Keys, File.first, Out);
      else
        ReadNemoAction(Keys, File.first, Out);
    }
  }
  // Labels are compared byte by byte; the stable sort leaves equal ones in the file name order
  // that the map gave them.
  std::stable_sort(
      ByFormat[ifFileManagerActions].begin(), ByFormat[ifFileManagerActions].end(),
      [](const TInstalledAction& A, const TInstalledAction& B) { return A.Label < B.Label; });
  std::vector<TInstalledAction> All;
  for (auto& List : ByFormat)
    for (TInstalledAction& A : List) All.push_back(std::move(A));
  return All;
}

std::vector<TInstalledAction> InstalledActions() {
  // The user's folder has to be first: it overrides the others and is the one whose service menus
  // need an execute bit.
  std::vector<std::string> Dirs{g_get_user_data_dir()};
  for (const char* const* D = g_get_system_data_dirs(); *D != nullptr; ++D) Dirs.emplace_back(*D);
  return InstalledActions(Dirs);
}

std::vector<TInstalledAction> ActionsFor(const std::vector<TInstalledAction>& Actions,
                                         const std::vector<TActionItem>& Items) {
  std::vector<TInstalledAction> Out;
  if (Items.empty()) return Out;
  const std::vector<TTypedItem> T = Typed(Items);
  for (const TInstalledAction& A : Actions) {
    const TActionProfile* P = ProfileFor(A, T);
    if (P == nullptr) continue;
    TInstalledAction Applies = A;
    // P points into A, not into the copy, so replacing the copy's profiles leaves it valid.
    // Keeping just the matching profile means that running the result on the same items uses that
    // one.
    Applies.Profiles = {*P};
    if (A.Format == ifNemoAction) {
      // Nemo names the first item in a label with %N (or %f).
      const std::string Name = BaseName(Items.front().Path);
      std::string Label;
      for (std::size_t I = 0; I < A.Label.size(); ++I) {
        // The bound check leaves a closing "%" as it is, and other codes are copied unchanged.
        // "Open %N" with /a/x.png first becomes "Open x.png".
        if (A.Label[I] == '%' && I + 1 < A.Label.size() &&
            (A.Label[I + 1] == 'N' || A.Label[I + 1] == 'f')) {
          Label += BytesFromText(TextFromBytes(Name));  // shown, so made valid UTF-8
          ++I;
        } else {
          Label += A.Label[I];
        }
      }
      Applies.Label = std::move(Label);
    }
    Out.push_back(std::move(Applies));
  }
  return Out;
}

std::vector<TInstalledAction> ActionsFor(const std::vector<TActionItem>& Items) {
  // Reads the folders anew on each call; a caller with several selections to test can keep the
  // list and use the other overload.
  return ActionsFor(InstalledActions(), Items);
}

std::vector<std::vector<std::string>> ActionCommands(const TInstalledAction& Action,
                                                     const std::vector<TActionItem>& Items) {
  if (Items.empty()) throw EShellRequest("No file was given to \"" + Action.Label + "\".");
  // Checked again because the action may come from the full list, or the selection may differ from
  // the one ActionsFor saw.
  const TActionProfile* P = ProfileFor(Action, Typed(Items));
  if (P == nullptr)
    throw EShellRequest("\"" + Action.Label + "\" does not apply to the selected files.");
  std::optional<std::vector<TExecArg>> Args = SplitFor(Action.Format, P->Exec);
  if (!Args) throw EShellRequest("The Exec line of " + Action.File + " cannot be read.");
  bool Local = false;
  // Called for the flag alone; SplitFor has already removed the brackets from the line it split.
  if (Action.Format == ifNemoAction) NemoExec(P->Exec, &Local);
  const TExpander Expander(Action, Items);
  std::vector<std::vector<std::string>> Commands;
  auto Add = [&](const TActionItem& First) {
    std::vector<std::string> Argv = Expander.Expand(*Args, First);
    // Happens when all arguments vanish in the expansion, for instance a line made of one code
    // without a value.
    if (Argv.empty()) throw EShellRequest("The Exec line of " + Action.File + " names no program.");
    // A bare name is looked for beside the action file: "<tool.sh %F>" read from /a/x.nemo_action
    // runs /a/tool.sh. A program given with a slash is left as written.
    if (Local && Argv[0].find('/') == std::string::npos)
      Argv[0] = FolderOf(Action.File) + "/" + Argv[0];
    Commands.push_back(std::move(Argv));
  };
  if (OncePerItem(Action.Format, *Args))
    for (const TActionItem& Item : Items) Add(Item);
  else
    Add(Items.front());
  return Commands;
}

void RunAction(const TInstalledAction& Action, const std::vector<TActionItem>& Items) {
  // Must come first: it raises on an empty selection, which Items.front() below relies on, and it
  // builds all the commands before one is started, so a broken line starts nothing.
  const std::vector<std::vector<std::string>> Commands = ActionCommands(Action, Items);
  const TActionProfile* P = ProfileFor(Action, Typed(Items));
  std::string Folder = FolderOf(Items.front().Path);
  if (P != nullptr && !P->WorkDir.empty()) {
    // FileManager-Actions' Path may name the folder through the codes too (%d).
    std::optional<std::vector<TExecArg>> Dir = SplitExecLine(P->WorkDir, edDesktopEntry);
    // Path counts only if it splits into one argument that expands to one non-empty value;
    // otherwise the first item's folder stays. "%d" gives the first item's folder, also when the
    // line runs once per item.
    if (Dir && Dir->size() == 1) {
      const std::vector<std::string> D = TExpander(Action, Items).Expand(*Dir, Items.front());
      if (D.size() == 1 && !D[0].empty()) Folder = D[0];
    }
  }
  // All runs share one folder. If one cannot be started, the exception leaves the earlier ones
  // running and the later ones unstarted.
  for (const std::vector<std::string>& Argv : Commands) SpawnDetached(Argv, Folder);
}

}  // namespace mirsek
