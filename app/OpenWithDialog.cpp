/*
 * Finds the applications that can open a file and starts the chosen one as an independent process.
 * ApplicationsForMimeType reads the desktop entries through ReadDesktopEntry, ranks them by the
 * mimeapps.list files and returns them best first. The dialog shows that list row by row; Launch
 * turns the row's Exec line into arguments with ExpandDesktopExec and passes them to
 * SpawnDetached. A program picked by hand skips the entry and goes to SpawnDetached directly. The
 * helpers treat missing files, keys and variables as empty, so errors surface just when a program
 * is started.
 */
#include "app/OpenWithDialog.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "app/ShellRequests.h"

// Handed to execve, so the started program gets this process's environment.
extern char** environ;

namespace mirsek {

namespace {

// An unset variable and an empty one look the same to callers, which then use their defaults.
std::string Env(const char* Name) {
  const char* Value = std::getenv(Name);
  return Value ? Value : "";
}

// Drops empty parts: "a::b" split at ':' gives "a" and "b". XdgDirs relies on this when it looks
// at the first character of each part.
std::vector<std::string> SplitOn(const std::string& Text, char Sep) {
  std::vector<std::string> Parts;
  std::size_t Start = 0;
  while (Start <= Text.size()) {
    std::size_t End = Text.find(Sep, Start);
    if (End == std::string::npos) End = Text.size();
    if (End > Start) Parts.push_back(Text.substr(Start, End - Start));
    // After the last part Start becomes size + 1, which ends the loop; a Start equal to the size
    // still runs once and adds nothing.
    Start = End + 1;
  }
  return Parts;
}

// XDG base directories; relative values are invalid there and ignored.
std::string XdgHome(const char* Var, const char* Default) {
  std::string Value = Env(Var);
  if (!Value.empty() && Value[0] == '/') return Value;
  return Env("HOME") + Default;
}

std::vector<std::string> XdgDirs(const char* Var, const char* Default) {
  // The default applies when the variable is empty, not when its elements are all relative; in
  // that case the result is an empty list.
  std::string Value = Env(Var);
  std::vector<std::string> Dirs;
  for (std::string& Dir : SplitOn(Value.empty() ? Default : Value, ':'))
    if (Dir[0] == '/') Dirs.push_back(std::move(Dir));
  return Dirs;
}

// Group name -> key -> raw value; the first of a repeated key counts.
using TKeyFile = std::map<std::string, std::map<std::string, std::string>>;

// A file that cannot be opened gives an empty result, because the first getline fails. Values stay
// raw, since how they are unescaped depends on whether the key holds a string or a list.
TKeyFile ReadKeyFile(const std::string& File) {
  TKeyFile Groups;
  std::ifstream In(File, std::ios::binary);
  std::string Line;
  std::map<std::string, std::string>* Group = nullptr;
  while (std::getline(In, Line)) {
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
    if (Line.empty() || Line[0] == '#') continue;
    if (Line[0] == '[') {
      std::size_t Close = Line.find(']');
      // The pointer stays valid while more groups are added, as std::map does not move its
      // elements. A header without "]" sets it to null, so the lines below it are skipped instead
      // of joining the previous group.
      Group = Close == std::string::npos ? nullptr : &Groups[Line.substr(1, Close - 1)];
      continue;
    }
    std::size_t Eq = Line.find('=');
    if (!Group || Eq == std::string::npos) continue;
    std::string Key = Line.substr(0, Eq);
    while (!Key.empty() && Key.back() == ' ') Key.pop_back();
    // Spaces around "=" do not count: "Name = Foo" gives the key "Name" and the value "Foo".
    // Spaces at the end of the value are kept.
    std::size_t ValueStart = Line.find_first_not_of(' ', Eq + 1);
    Group->emplace(Key, ValueStart == std::string::npos ? "" : Line.substr(ValueStart));
  }
  return Groups;
}

// A missing group, a missing key and an empty value all give an empty string; callers do not tell
// them apart.
std::string GetKey(const TKeyFile& Groups, const std::string& Group, const std::string& Key) {
  auto G = Groups.find(Group);
  if (G == Groups.end()) return {};
  auto K = G->second.find(Key);
  return K == G->second.end() ? std::string() : K->second;
}

// The escapes of a string value: \s \n \t \r \\ (and \; when the value is a list).
std::string UnescapeValue(std::string_view Raw, bool List = false) {
  std::string Out;
  for (std::size_t I = 0; I < Raw.size(); ++I) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (Raw[I] != '\\' || I + 1 == Raw.size()) {
      Out += Raw[I];
      continue;
    }
    char Next = Raw[++I];
    switch (Next) {
      case 's':
        Out += ' ';
        break;
      case 'n':
        Out += '\n';
        break;
      case 't':
        Out += '\t';
        break;
      case 'r':
        Out += '\r';
        break;
      case '\\':
        Out += '\\';
        break;
      case ';':
        // Outside a list "\;" has no meaning of its own, so both characters stay.
        Out += List ? ";" : "\\;";
        break;
      default:
        // Unknown escapes keep their backslash. In an Exec line it can still matter to
        // SplitDesktopExec, which reads the text next.
        Out += '\\';
        Out += Next;
    }
  }
  return Out;
}

// Splits first and unescapes afterwards: escape pairs are copied whole, so an escaped ";" does not
// end an item. "a\;b;c;" becomes "a;b" and "c", and empty items are dropped.
std::vector<std::string> UnescapeList(std::string_view Raw) {
  std::vector<std::string> Items;
  std::string Item;
  for (std::size_t I = 0; I < Raw.size(); ++I) {
    if (Raw[I] == '\\' && I + 1 < Raw.size()) {
      Item += Raw[I];
      Item += Raw[++I];
    } else if (Raw[I] == ';') {
      if (!Item.empty()) Items.push_back(UnescapeValue(Item, true));
      Item.clear();
    } else {
      Item += Raw[I];
    }
  }
  if (!Item.empty()) Items.push_back(UnescapeValue(Item, true));
  return Items;
}

// The file type is checked as well because a folder can also pass the X_OK test. stat follows
// symbolic links, so a link to a program counts.
bool IsExecutableFile(const std::string& File) {
  struct stat St {};
  return ::stat(File.c_str(), &St) == 0 && S_ISREG(St.st_mode) && ::access(File.c_str(), X_OK) == 0;
}

// An empty PATH element would mean the current folder; it is skipped on purpose.
bool FindProgram(const std::string& Program, std::string& Found) {
  // A name with a slash is taken as a path and PATH is not searched. Found is set even when the
  // result is false.
  if (Program.find('/') != std::string::npos) {
    Found = Program;
    return IsExecutableFile(Program);
  }
  std::string Path = Env("PATH");
  for (const std::string& Dir :
       SplitOn(Path.empty() ? "/usr/local/bin:/usr/bin:/bin" : Path, ':')) {
    std::string Candidate = Dir + "/" + Program;
    // A file of the right name that cannot be executed does not stop the search; later folders are
    // still tried.
    if (IsExecutableFile(Candidate)) {
      Found = Candidate;
      return true;
    }
  }
  return false;
}

// "/a.txt" gives "/" and not an empty string, while a name without a slash gives an empty one,
// which SpawnDetached takes as no change of folder.
std::string FolderOf(const std::string& Path) {
  std::size_t Slash = Path.rfind('/');
  if (Slash == std::string::npos) return {};
  return Slash == 0 ? "/" : Path.substr(0, Slash);
}

std::string BaseName(const std::string& Path) {
  std::size_t Slash = Path.rfind('/');
  return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

// Every mimeapps.list in falling precedence, desktop-specific ones before the general one.
std::vector<std::string> MimeAppsFiles() {
  // Names are lowered for the file name, so "GNOME" leads to gnome-mimeapps.list. Several desktops
  // keep the order they have in the variable.
  std::vector<std::string> Desktops;
  for (std::string D : SplitOn(Env("XDG_CURRENT_DESKTOP"), ':')) {
    std::transform(D.begin(), D.end(), D.begin(),
                   [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
    Desktops.push_back(D);
  }
  // Configuration folders come before data folders, and the user's own before the system's. The
  // order decides which default application is listed first.
  std::vector<std::string> Dirs{XdgHome("XDG_CONFIG_HOME", "/.config")};
  for (const std::string& D : XdgDirs("XDG_CONFIG_DIRS", "/etc/xdg")) Dirs.push_back(D);
  Dirs.push_back(XdgHome("XDG_DATA_HOME", "/.local/share") + "/applications");
  for (const std::string& D : XdgDirs("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
    Dirs.push_back(D + "/applications");
  std::vector<std::string> Files;
  for (const std::string& Dir : Dirs) {
    for (const std::string& D : Desktops) Files.push_back(Dir + "/" + D + "-mimeapps.list");
    Files.push_back(Dir + "/mimeapps.list");
  }
  return Files;
}

}  // namespace

// Returns false for entries that are unsuitable or cannot run; App may be partly filled by then.
// The caller sets App.Id beforehand, because it is the fallback for a missing Name.
bool ReadDesktopEntry(const std::string& File, TDesktopApp& App) {
  const TKeyFile Groups = ReadKeyFile(File);
  auto Key = [&](const char* Name) { return GetKey(Groups, "Desktop Entry", Name); };
  auto IsTrue = [&](const char* Name) { return Key(Name) == "true"; };
  if (Key("Type") != "Application" || IsTrue("Hidden") || IsTrue("Terminal")) return false;
  App.File = File;
  App.Name = UnescapeValue(Key("Name"));
  // Exec is escaped on two levels and this removes the outer one. A raw "a\\$b" within quotes
  // becomes "a\$b" here, and SplitDesktopExec then turns it into a$b.
  App.Exec = UnescapeValue(Key("Exec"));
  App.Icon = UnescapeValue(Key("Icon"));
  App.Path = UnescapeValue(Key("Path"));
  App.MimeTypes = UnescapeList(Key("MimeType"));
  if (App.Exec.empty()) return false;
  std::string TryExec = UnescapeValue(Key("TryExec")), Found;
  // TryExec names a program whose absence means that the application is not installed.
  if (!TryExec.empty() && !FindProgram(TryExec, Found)) return false;
  if (App.Name.empty()) App.Name = App.Id.empty() ? BaseName(File) : App.Id;
  return true;
}

std::vector<TDesktopApp> ApplicationsForMimeType(const QString& MimeType) {
  // Every application entry by desktop file ID; the first folder that has an ID decides it,
  // even when that entry is hidden or unusable.
  std::map<std::string, TDesktopApp> ById;
  // Keeps folder precedence and then path order, which the map above would lose by sorting on the
  // ID.
  std::vector<std::string> Order;
  std::set<std::string> Seen;
  std::vector<std::string> DataDirs{XdgHome("XDG_DATA_HOME", "/.local/share")};
  for (const std::string& D : XdgDirs("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
    DataDirs.push_back(D);
  for (const std::string& Dir : DataDirs) {
    namespace fs = std::filesystem;
    const fs::path Root = fs::path(Dir) / "applications";
    std::vector<std::string> Rel;
    std::error_code Ec;
    // Errors go to Ec, not to exceptions: a data folder without "applications" just ends the loop
    // at once.
    for (fs::recursive_directory_iterator
             It(Root, fs::directory_options::skip_permission_denied, Ec),
         End;
         !Ec && It != End; It.increment(Ec)) {
      if (It->path().extension() == ".desktop" && !It->is_directory(Ec))
        Rel.push_back(It->path().lexically_relative(Root).string());
    }
    // Directory iteration has no defined order, so sorting makes the result the same from run to
    // run.
    std::sort(Rel.begin(), Rel.end());
    for (const std::string& R : Rel) {
      std::string Id = R;
      // The ID contains the subfolder: "kde/foo.desktop" becomes "kde-foo.desktop", the form used
      // in mimeapps.list.
      std::replace(Id.begin(), Id.end(), '/', '-');
      if (!Seen.insert(Id).second) continue;
      TDesktopApp App;
      App.Id = Id;
      if (ReadDesktopEntry((Root / R).string(), App)) {
        Order.push_back(Id);
        ById.emplace(Id, std::move(App));
      }
    }
  }

  // The type itself first, then its parents (text/plain for a C source, and so on).
  QMimeDatabase Db;
  const QMimeType Type = Db.mimeTypeForName(MimeType);
  std::vector<std::set<std::string>> Types;
  // Aliases are included because entries and lists may use an older name of the type. A type
  // unknown to the database keeps the name it was asked by, so associations for it still match.
  auto AddType = [&](const QMimeType& T, const QString& Fallback) {
    std::set<std::string> Names{(T.isValid() ? T.name() : Fallback).toStdString()};
    for (const QString& A : T.aliases()) Names.insert(A.toStdString());
    Types.push_back(std::move(Names));
  };
  AddType(Type, MimeType);
  for (const QString& Parent : Type.allAncestors()) AddType(Db.mimeTypeForName(Parent), Parent);

  std::vector<TKeyFile> MimeApps;
  for (const std::string& F : MimeAppsFiles()) MimeApps.push_back(ReadKeyFile(F));

  std::vector<TDesktopApp> Result;
  std::set<std::string> Listed;
  // Adds an application once, at its first and therefore best position. IDs without a usable entry
  // are passed over.
  auto Take = [&](const std::string& Id, const std::set<std::string>& Removed) {
    auto It = ById.find(Id);
    if (It != ById.end() && !Removed.count(Id) && Listed.insert(Id).second)
      Result.push_back(It->second);
  };
  for (const std::set<std::string>& Names : Types) {
    // A removal in one file cancels the associations of the files below it and of the
    // entries' own MimeType keys.
    std::set<std::string> Removed;
    std::vector<std::string> Defaults, Added;
    for (const TKeyFile& File : MimeApps) {
      for (const std::string& Name : Names) {
        for (const std::string& Id : UnescapeList(GetKey(File, "Default Applications", Name)))
          if (!Removed.count(Id)) Defaults.push_back(Id);
        for (const std::string& Id : UnescapeList(GetKey(File, "Added Associations", Name)))
          if (!Removed.count(Id)) Added.push_back(Id);
      }
      // Runs after the file's own defaults and additions were collected, so a removal affects the
      // files that follow and not the one it stands in.
      for (const std::string& Name : Names)
        for (const std::string& Id : UnescapeList(GetKey(File, "Removed Associations", Name)))
          Removed.insert(Id);
    }
    // The empty set is deliberate: removals were applied while collecting. Passing Removed here
    // would also drop a default because a lower-ranking file removes it.
    for (const std::string& Id : Defaults) Take(Id, {});
    for (const std::string& Id : Added) Take(Id, {});
    for (const std::string& Id : Order) {
      // Order holds just IDs that were put into the map, so this lookup does not create entries.
      const std::vector<std::string>& Mimes = ById[Id].MimeTypes;
      if (std::any_of(Mimes.begin(), Mimes.end(),
                      [&](const std::string& M) { return Names.count(M) > 0; }))
        Take(Id, Removed);
    }
  }
  return Result;
}

bool SplitDesktopExec(std::string_view Exec, std::vector<std::string>& Args) {
  Args.clear();
  std::string Arg;
  // InArg is kept apart from Arg so that an empty pair of quotes still gives an argument: app "a
  // b" "" has three. Quotes may also open inside a word, as in a"b c"d, which gives ab cd.
  bool InArg = false, InQuote = false;
  for (std::size_t I = 0; I < Exec.size(); ++I) {
    const char C = Exec[I];
    if (InQuote) {
      if (C == '"') {
        InQuote = false;
      } else if (C == '\\' && I + 1 < Exec.size() &&
                 std::strchr("\"`$\\", Exec[I + 1]) != nullptr) {
        Arg += Exec[++I];
      } else {
        // Inside quotes a backslash before any other character is literal and stays.
        Arg += C;
      }
    } else if (C == ' ' || C == '\t' || C == '\n') {
      if (InArg) Args.push_back(std::move(Arg));
      Arg.clear();
      InArg = false;
    } else if (C == '"') {
      InQuote = InArg = true;
    } else if (C == '\\' && I + 1 < Exec.size()) {
      // Reserved characters must be quoted; a backslash outside quotes is taken leniently as
      // escaping the next one.
      Arg += Exec[++I];
      InArg = true;
    } else {
      Arg += C;
      InArg = true;
    }
  }
  // An unclosed quote fails the whole line; Args may already hold the words before it, so callers
  // must go by the result.
  if (InQuote) return false;
  if (InArg) Args.push_back(std::move(Arg));
  return !Args.empty();
}

bool ExpandDesktopExec(const TDesktopApp& App, const std::string& Path,
                       std::vector<std::string>& Argv) {
  Argv.clear();
  std::vector<std::string> Args;
  // Codes are expanded after splitting, so a path with spaces remains one argument and quotes in
  // it have no effect.
  if (!SplitDesktopExec(App.Exec, Args)) return false;
  const std::string Url = FileUrlFromBytes(Path).toEncoded().toStdString();
  bool HadFile = false;
  for (const std::string& Arg : Args) {
    // Codes standing alone: the file list codes get our one file; %i may become two.
    if (Arg == "%f" || Arg == "%F" || Arg == "%u" || Arg == "%U") {
      Argv.push_back(Arg[1] == 'f' || Arg[1] == 'F' ? Path : Url);
      HadFile = true;
      continue;
    }
    if (Arg == "%i") {
      if (!App.Icon.empty()) {
        Argv.push_back("--icon");
        Argv.push_back(App.Icon);
      }
      continue;
    }
    std::string Out;
    bool HadCode = false;
    for (std::size_t I = 0; I < Arg.size(); ++I) {
      if (Arg[I] != '%') {
        Out += Arg[I];
        continue;
      }
      // A single "%" at the end of a word is dropped: "50%" becomes "50", while "50%%" gives
      // "50%".
      if (I + 1 == Arg.size()) break;
      const char Code = Arg[++I];
      // Remembers that a code stood here, so a word that expands to nothing can be left out below.
      // An argument that was written as empty quotes has no code and is kept.
      HadCode = HadCode || Code != '%';
      switch (Code) {
        case '%':
          Out += '%';
          break;
        case 'f':
        case 'F':
          Out += Path;
          HadFile = true;
          break;
        case 'u':
        case 'U':
          Out += Url;
          HadFile = true;
          break;
        case 'c':
          Out += App.Name;
          break;
        case 'k':
          Out += App.File;
          break;
        default:
          break;  // deprecated or unknown codes, and %i inside a word
      }
    }
    if (!(HadCode && Out.empty())) Argv.push_back(std::move(Out));
  }
  if (Argv.empty()) return false;
  // An Exec line without a file code still gets the file, as its last argument.
  if (!HadFile) Argv.push_back(Path);
  return true;
}

// Returns once the program has been started or has failed to start; it does not wait for it to
// finish. On false, Error holds a text for the user.
bool SpawnDetached(const std::vector<std::string>& Argv, const std::string& WorkDir,
                   std::string& Error) {
  if (Argv.empty()) {
    Error = "No program was given.";
    return false;
  }
  std::string Program;
  // Resolved before the fork because execve does not search PATH and the search allocates memory.
  if (!FindProgram(Argv[0], Program)) {
    Error = "The program \"" + Argv[0] + "\" was not found.";
    return false;
  }
  // Everything the children need is made here: between fork and exec only async-signal-safe
  // calls are allowed.
  std::vector<char*> CArgv;
  // The pointers refer to Argv's strings, which outlive the call. execve wants non-const pointers,
  // hence the cast.
  for (const std::string& A : Argv) CArgv.push_back(const_cast<char*>(A.c_str()));
  CArgv.push_back(nullptr);
  const char* Dir = WorkDir.empty() ? nullptr : WorkDir.c_str();
  int Pipe[2];
  // O_CLOEXEC is what signals success: a working execve closes the write end, and the parent then
  // reads zero bytes.
  if (::pipe2(Pipe, O_CLOEXEC) != 0) {
    Error = std::strerror(errno);
    return false;
  }
  const pid_t Child = ::fork();
  if (Child < 0) {
    Error = std::strerror(errno);
    ::close(Pipe[0]);
    ::close(Pipe[1]);
    return false;
  }
  if (Child == 0) {
    // The middle child leaves at once, so the program is nobody's child of ours and leaves
    // no zombie behind; the pipe carries an exec failure back.
    ::setsid();
    const pid_t Grandchild = ::fork();
    if (Grandchild == 0) {
      // The signal mask and ignored signals survive execve, so the program would otherwise start
      // with this process's settings.
      sigset_t None;
      sigemptyset(&None);
      ::sigprocmask(SIG_SETMASK, &None, nullptr);
      struct sigaction Dfl {};
      Dfl.sa_handler = SIG_DFL;
      ::sigaction(SIGPIPE, &Dfl, nullptr);
      // A folder that cannot be entered is no failure; the program then starts in the current one.
      if (Dir) (void)::chdir(Dir);
      ::execve(Program.c_str(), CArgv.data(), environ);
    }
    // Reached by the middle child, and by the grandchild when execve returns. If the second fork
    // fails, Grandchild is -1 and its error is sent in the same way. _exit is used so that buffers
    // and exit handlers copied from the parent are not run.
    int Err = errno;
    if (Grandchild > 0) ::_exit(0);
    (void)!::write(Pipe[1], &Err, sizeof Err);
    ::_exit(127);
  }
  ::close(Pipe[1]);
  int Status = 0;
  // Collects the middle child, which exits at once; a signal during the wait just repeats it.
  while (::waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
  }
  int Err = 0;
  // The read ends because the parent has closed its own write end; with it open, a successful
  // start would block here forever.
  ssize_t Got;
  while ((Got = ::read(Pipe[0], &Err, sizeof Err)) < 0 && errno == EINTR) {
  }
  ::close(Pipe[0]);
  // A write this small to a pipe is not split, so the parent gets either the whole error number or
  // nothing.
  if (Got == static_cast<ssize_t>(sizeof Err)) {
    Error = "\"" + Program + "\" could not be started: " + std::strerror(Err);
    return false;
  }
  return true;
}

TOpenWithDialog::TOpenWithDialog(QWidget* Parent, std::string Path, std::vector<TDesktopApp> Apps)
    : QDialog(Parent), FPath(std::move(Path)), FApps(std::move(Apps)) {
  setObjectName("OpenWithDialog");
  // The dialog deletes itself when closed, so it has to be created with new and must not be used
  // after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Open With");
  // Path was moved into the member above, so the rest of the constructor reads FPath.
  const QString Name = QString::fromUtf8(BaseName(FPath));
  auto* Layout = new QVBoxLayout(this);
  auto* Prompt = new QLabel(this);
  Prompt->setObjectName("lblPrompt");
  const QMimeType Type = MimeTypeOfFile(FPath);
  if (FApps.empty())
    Prompt->setText(QString("No application is registered for %1 (%2). Choose a program:")
                        .arg(Type.comment(), Type.name()));
  else
    Prompt->setText(QString("Choose the program to open \"%1\" with:").arg(Name));
  Prompt->setWordWrap(true);
  Layout->addWidget(Prompt);

  FList = new QListWidget(this);
  FList->setObjectName("lstApplications");
  for (const TDesktopApp& App : FApps) {
    const QString Icon = QString::fromUtf8(App.Icon);
    // An icon is either an absolute path or a theme name; when neither gives a picture, a general
    // program icon is shown.
    QIcon Pic = Icon.startsWith('/') ? QIcon(Icon) : QIcon::fromTheme(Icon);
    if (Pic.isNull()) Pic = QIcon::fromTheme("application-x-executable");
    // Items are appended in the order of FApps, so a row number is also the index that Launch
    // uses. Sorting the list would break this.
    auto* Item = new QListWidgetItem(Pic, QString::fromUtf8(App.Name), FList);
    Item->setToolTip(QString::fromUtf8(App.Exec));
  }
  if (!FApps.empty()) FList->setCurrentRow(0);
  Layout->addWidget(FList);

  auto* Buttons = new QDialogButtonBox(this);
  QPushButton* Open = Buttons->addButton("Open", QDialogButtonBox::AcceptRole);
  Open->setObjectName("btnOpen");
  Open->setDefault(true);
  // With no applications there is nothing to open, which leaves "Other..." as the way on.
  Open->setEnabled(!FApps.empty());
  QPushButton* Other = Buttons->addButton("Other...", QDialogButtonBox::ActionRole);
  Other->setObjectName("btnOther");
  QPushButton* Cancel = Buttons->addButton(QDialogButtonBox::Cancel);
  Cancel->setObjectName("btnCancel");
  Layout->addWidget(Buttons);

  connect(Open, &QPushButton::clicked, this, &TOpenWithDialog::OpenSelected);
  connect(Other, &QPushButton::clicked, this, &TOpenWithDialog::ChooseOther);
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FList, &QListWidget::itemActivated, this, &TOpenWithDialog::OpenSelected);
  resize(420, 360);
}

// Row is -1 when nothing is selected, so it is checked before it becomes an index.
bool TOpenWithDialog::Launch(int Row, std::string& Error) {
  if (Row < 0 || Row >= static_cast<int>(FApps.size())) {
    Error = "No application is selected.";
    return false;
  }
  const TDesktopApp& App = FApps[static_cast<std::size_t>(Row)];
  std::vector<std::string> Argv;
  if (!ExpandDesktopExec(App, FPath, Argv)) {
    Error = "The desktop entry " + App.File + " has an Exec line that cannot be read.";
    return false;
  }
  // Without a Path key in the entry, the program starts in the folder of the file.
  return SpawnDetached(Argv, App.Path.empty() ? FolderOf(FPath) : App.Path, Error);
}

// A failed start leaves the dialog open, so another program can be chosen.
void TOpenWithDialog::OpenSelected() {
  std::string Error;
  if (Launch(FList->currentRow(), Error))
    accept();
  else
    QMessageBox::warning(this, "Mirsek", QString::fromUtf8(Error));
}

void TOpenWithDialog::ChooseOther() {
  const QString Program = QFileDialog::getOpenFileName(this, "Choose a program", "/usr/bin");
  // An empty name means the file dialog was cancelled, which is no error.
  if (Program.isEmpty()) return;
  std::string Error;
  // There is no Exec line to expand here; the program gets the file as its one argument.
  // encodeName turns the chosen name into the bytes the file system uses.
  if (SpawnDetached({QFile::encodeName(Program).toStdString(), FPath}, FolderOf(FPath), Error))
    accept();
  else
    QMessageBox::warning(this, "Mirsek", QString::fromUtf8(Error));
}

}  // namespace mirsek
