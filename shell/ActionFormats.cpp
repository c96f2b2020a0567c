#include "shell/ActionFormats.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <QXmlStreamReader>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/Utf8.h"

namespace mirsek {

namespace {

constexpr const char* Mark = "X-Mirsek-Generated=true";
constexpr const char* UniqueIdPrefix = "mirsek-";
constexpr const char* FileKey = "X-Mirsek-File=";

std::string WithSlash(std::string S) {
  if (S.empty() || S.back() != '/') S += '/';
  return S;
}

// HOME counts only as an absolute path; otherwise the user database is asked, and the root folder
// is the last resort.
std::string HomeFolder() {
  const char* Home = std::getenv("HOME");
  if (Home != nullptr && *Home == '/') return WithSlash(Home);
  const passwd* Pw = ::getpwuid(::getuid());
  return WithSlash(Pw != nullptr && Pw->pw_dir != nullptr ? Pw->pw_dir : "/");
}

// A base-directory variable counts only when it holds an absolute path.
std::string XdgFolder(const char* Name, const char* Fallback) {
  const char* V = std::getenv(Name);
  if (V != nullptr && *V == '/') return WithSlash(V);
  return HomeFolder() + Fallback;
}

// The absolute folders of a ":"-separated list such as $PATH, each with a trailing "/";
// Fallback when the variable is unset or empty.
std::vector<std::string> PathList(const char* Value, const char* Fallback) {
  const std::string All = Value != nullptr && *Value != 0 ? Value : Fallback;
  std::vector<std::string> Folders;
  std::size_t From = 0;
  while (From <= All.size()) {
    std::size_t To = All.find(':', From);
    if (To == std::string::npos) To = All.size();
    const std::string D = All.substr(From, To - From);
    if (!D.empty() && D[0] == '/') Folders.push_back(WithSlash(D));
    From = To + 1;
  }
  return Folders;
}

// The length of the well-formed UTF-8 sequence at I (its code point in Cp), or 0.
std::size_t Utf8Sequence(const std::string& S, std::size_t I, std::uint32_t& Cp) {
  return Utf8SequenceLength(std::string_view(S).substr(I), &Cp);
}

// Lower-case hex digits and dashes: a file-name part for a CLSID.
std::string ClsidStem(const std::string& Clsid) {
  std::string S;
  for (char C : Clsid) {
    if (C == '{' || C == '}') continue;
    S += AsciiLower(C);
  }
  return S;
}

// Three digits keep the order of a handler's entries where names are compared as text.
std::string Position(std::size_t N) {
  char Buf[24];  // room for any size_t
  std::snprintf(Buf, sizeof Buf, "%03zu", N);
  return Buf;
}

// The option goes unquoted into the Exec lines and Thunar's command. That rests on GroupByHandler,
// which lets through only identifiers made of braces, dashes and hex digits.
std::string InvokeOption(const TMenuEntry& E) {
  return "--invoke=" + E.Clsid + "," + std::to_string(E.Offset);
}

// The Exec value of the desktop-entry formats; FieldCode is the format's code for one path.
std::string DesktopExec(const std::string& Program, const TMenuEntry& E, const char* FieldCode) {
  // Two layers of escaping, in this order: DesktopExecArgument quotes the program for the Exec
  // rules, then DesktopValue escapes the whole value for the file. The path /a$b becomes "/a\$b"
  // and then "/a\\$b" in the file.
  return DesktopValue(DesktopExecArgument(Program) + " " + InvokeOption(E) + " -- " + FieldCode);
}

// An item of a desktop-entry list value (Nemo's Dependencies): ";" escaped as well.
std::string DesktopListItem(const std::string& Item) {
  std::string S;
  for (char C : DesktopValue(Item)) {
    if (C == ';') S += '\\';
    S += C;
  }
  return S + ";";
}

// Shell text that tells the user, by a notification or, where none can be shown (no such
// program, or no notification service), a dialog, that mirsek-shell ($p) is gone; Hint (shell
// text in double quotes) says what to do.
std::string GoneMessage(const std::string& Hint) {
  return "m=\"Mirsek is not installed any more ($p is missing). " + Hint +
         "\"; notify-send -a Mirsek -i dialog-error Mirsek \"$m\" 2>/dev/null || zenity --error "
         "--no-markup --title=Mirsek --text=\"$m\" 2>/dev/null || :";
}

void CheckProgram(const std::string& Program) {
  // Read as unsigned, so that bytes of UTF-8 text from 0x80 up don't compare as negative and get
  // refused. A line end in the path would otherwise start a new line in the desktop files.
  for (unsigned char C : Program)
    if (C < 0x20 || C == 0x7F)
      throw EActionFormat(
          "The path of mirsek-shell holds a control character and can't be "
          "written into a file manager's action: " +
          Program);
}

// A handler's entries, in menu order, with their position within the handler.
struct THandlerEntries {
  std::string Clsid;
  std::string HandlerName;
  std::vector<const TMenuEntry*> Entries;
};

// Groups come in the order their handlers first appear, and entries of one handler join its group
// even when others lie between them. The groups hold pointers into Entries, so that vector must
// outlive them and stay unchanged.
std::vector<THandlerEntries> GroupByHandler(const std::vector<TMenuEntry>& Entries) {
  std::vector<THandlerEntries> Groups;
  for (const TMenuEntry& E : Entries) {
    if (!IsGuidText(E.Clsid))
      throw EActionFormat("Not a class identifier: " + E.Clsid + " (handler " + E.HandlerName +
                          ")");
    THandlerEntries* G = nullptr;
    for (THandlerEntries& Each : Groups)
      if (Each.Clsid == E.Clsid) G = &Each;
    if (G == nullptr) G = &Groups.emplace_back(THandlerEntries{E.Clsid, E.HandlerName, {}});
    G->Entries.push_back(&E);
  }
  return Groups;
}

TActionFile DolphinServiceMenu(const THandlerEntries& G, const std::string& Program) {
  std::string Actions;
  std::string Groups;
  for (std::size_t I = 0; I < G.Entries.size(); ++I) {
    const std::string Id = "mirsek" + Position(I);
    Actions += Id + ";";
    Groups += "\n[Desktop Action " + Id + "]\n";
    Groups += "Name=" + DesktopValue(CleanLabel(G.Entries[I]->Label)) + "\n";
    Groups += "Exec=" + DesktopExec(Program, *G.Entries[I], "%f") + "\n";
  }
  std::string S = "[Desktop Entry]\n";
  S += "Type=Service\n";
  S += "Name=" + DesktopValue(CleanLabel(G.HandlerName)) + "\n";
  S += "MimeType=inode/directory;\n";
  S += "X-KDE-Priority=TopLevel\n";
  S += "X-KDE-RequiredNumberOfUrls=1\n";
  S += "X-KDE-Protocols=file\n";
  S += "TryExec=" + DesktopValue(Program) + "\n";
  S += "Actions=" + Actions + "\n";
  S += std::string(Mark) + "\n";
  S += "X-Mirsek-Handler=" + G.Clsid + "\n";
  S += Groups;
  return {afDolphin, "mirsek-" + ClsidStem(G.Clsid) + ".desktop", S, true};
}

// Nautilus shows a script's file name as its label and hands it every selection, so the
// script itself lets through exactly one folder. The selected paths come one per line; a
// path that holds a line end can't be told from two paths and is refused with them. The
// script names itself, so that a copy under another name is not taken for ours.
TActionFile NautilusScript(const TMenuEntry& E, const std::string& Name,
                           const std::string& Program) {
  std::string S = "#!/bin/sh\n";
  S += "# " + std::string(Mark) + "\n";
  S += "# X-Mirsek-Handler=" + E.Clsid + "\n";
  S += "# " + std::string(FileKey) + Name + "\n";
  S += "# Runs only for exactly one selected folder.\n";
  S += "nl='\n'\n";
  S += "p=${NAUTILUS_SCRIPT_SELECTED_FILE_PATHS-}\n";
  S += "case $p in\n";
  S += "  *\"$nl\") p=${p%\"$nl\"} ;;\n";
  S += "  *) exit 0 ;;\n";
  S += "esac\n";
  S += "case $p in\n";
  S += "  /*\"$nl\"* | '' | [!/]*) exit 0 ;;\n";
  S += "esac\n";
  S += "[ -d \"$p\" ] || exit 0\n";
  S += "f=$p\n";
  S += "p=" + ShellQuote(Program) + "\n";
  S += "if [ ! -x \"$p\" ]; then\n";
  S += "  " + GoneMessage("Remove this script from ${0%/*}/.") + "\n";
  S += "  exit 0\n";
  S += "fi\n";
  S += "exec \"$p\" " + ShellQuote(InvokeOption(E)) + " -- \"$f\"\n";
  return {afNautilus, Name, S, true};
}

// The file name Nautilus shows: the label, with what a file name can't hold replaced.
std::string ScriptName(const std::string& Label, std::set<std::string>& Taken) {
  std::string Base = CleanLabel(Label);
  for (char& C : Base)
    if (C == '/') C = '-';
  if (!Base.empty() && Base[0] == '.') Base[0] = '_';
  if (Base.empty()) Base = "_";
  std::string Name = Base;
  // insert refuses a name already taken, so two labels "Open" give "Open" and "Open (2)". Taken
  // spans all handlers, since a script's name carries no class identifier.
  for (int N = 2; !Taken.insert(Name).second; ++N) Name = Base + " (" + std::to_string(N) + ")";
  return Name;
}

TActionFile NemoAction(const TMenuEntry& E, std::size_t Pos, const std::string& Program) {
  std::string S = "[Nemo Action]\n";
  S += "Name=" + DesktopValue(CleanLabel(E.Label)) + "\n";
  S += "Exec=" + DesktopExec(Program, E, "%F") + "\n";
  S += "Selection=s\n";
  S += "Extensions=dir;\n";
  S += "Dependencies=" + DesktopListItem(Program) + "\n";
  S += std::string(Mark) + "\n";
  S += "X-Mirsek-Handler=" + E.Clsid + "\n";
  return {afNemo, "mirsek-" + ClsidStem(E.Clsid) + "-" + Position(Pos) + ".nemo_action", S, false};
}

TActionFile FileManagerAction(const TMenuEntry& E, std::size_t Pos, const std::string& Program) {
  std::string S = "[Desktop Entry]\n";
  S += "Type=Action\n";
  S += "Name=" + DesktopValue(CleanLabel(E.Label)) + "\n";
  S += "Profiles=folder;\n";
  S += std::string(Mark) + "\n";
  S += "X-Mirsek-Handler=" + E.Clsid + "\n";
  S += "\n[X-Action-Profile folder]\n";
  S += "MimeTypes=inode/directory;\n";
  S += "SelectionCount==1\n";
  S += "Schemes=file;\n";
  S += "TryExec=" + DesktopValue(Program) + "\n";
  S += "Exec=" + DesktopExec(Program, E, "%f") + "\n";
  return {afFileManagerActions, "mirsek-" + ClsidStem(E.Clsid) + "-" + Position(Pos) + ".desktop",
          S, false};
}

// A Python text literal of UTF-8 text, in ASCII.
std::string PythonText(const std::string& Text) {
  std::string S = "'";
  std::size_t I = 0;
  while (I < Text.size()) {
    std::uint32_t Cp = 0;
    std::size_t Len = Utf8Sequence(Text, I, Cp);
    if (Len == 0) {
      Cp = 0xFFFD;
      Len = 1;
    }
    char Buf[16];
    if (Cp == '\\' || Cp == '\'')
      (S += '\\') += static_cast<char>(Cp);
    else if (Cp >= 0x20 && Cp < 0x7F)
      S += static_cast<char>(Cp);
    else {
      std::snprintf(Buf, sizeof Buf, Cp > 0xFFFF ? "\\U%08X" : "\\u%04X", Cp);
      S += Buf;
    }
    I += Len;
  }
  return S + "'";
}

// A Python bytes literal: a path keeps its bytes, UTF-8 or not.
std::string PythonBytes(const std::string& Bytes) {
  std::string S = "b'";
  for (unsigned char C : Bytes) {
    char Buf[8];
    if (C == '\\' || C == '\'') {
      S += '\\';
      S += static_cast<char>(C);
    } else if (C >= 0x20 && C < 0x7F) {
      S += static_cast<char>(C);
    } else {
      std::snprintf(Buf, sizeof Buf, "\\x%02x", C);
      S += Buf;
    }
  }
  return S + "'";
}

// Where python3-nautilus is there, a menu provider puts a handler's entries into the folder
// menu itself (scripts stand under Scripts). It offers them for one local folder, and only
// while mirsek-shell is there; the program gets an argument vector, never a shell line.
TActionFile NautilusExtension(const THandlerEntries& G, const std::string& Program) {
  const std::string Stem = ClsidStem(G.Clsid);
  std::string Class = "MirsekFolderMenu_" + Stem;
  for (char& C : Class)
    if (C == '-') C = '_';
  std::string Entries;
  for (std::size_t I = 0; I < G.Entries.size(); ++I)
    Entries += "    (" + PythonText(Position(I)) + ", " +
               PythonText(CleanLabel(G.Entries[I]->Label)) + ", " +
               PythonBytes(InvokeOption(*G.Entries[I])) + "),\n";
  std::string S = "# " + std::string(Mark) + "\n";
  S += "# X-Mirsek-Handler=" + G.Clsid + "\n";
  S += "# Written by mirsek-shell --refresh for " + CleanLabel(G.HandlerName) + ".\n";
  S += "import os\n";
  S += "import subprocess\n\n";
  S += "import gi\n\n";
  S += "try:\n";
  S += "    gi.require_version(\"Nautilus\", \"4.0\")\n";
  S += "except ValueError:\n";
  S += "    gi.require_version(\"Nautilus\", \"3.0\")\n";
  S += "from gi.repository import GLib, GObject, Nautilus  # noqa: E402\n\n";
  S += "PROGRAM = " + PythonBytes(Program) + "\n";
  S += "ENTRIES = [\n" + Entries + "]\n\n\n";
  S += "class " + Class + "(GObject.GObject, Nautilus.MenuProvider):\n";
  S += "    def get_file_items(self, *args):\n";
  S += "        files = args[-1]  # Nautilus 3 passes the window first\n";
  S += "        if len(files) != 1 or not os.access(PROGRAM, os.X_OK):\n";
  S += "            return []\n";
  S += "        folder = files[0]\n";
  S += "        if not folder.is_directory() or folder.get_uri_scheme() != \"file\":\n";
  S += "            return []\n";
  S += "        path = folder.get_location().get_path()\n";
  S += "        if not path:\n";
  S += "            return []\n";
  S += "        items = []\n";
  S += "        for position, label, option in ENTRIES:\n";
  S += "            item = Nautilus.MenuItem(name=\"Mirsek::" + Stem +
       "-\" + position, label=label)\n";
  S += "            item.connect(\"activate\", self._run, option, os.fsencode(path))\n";
  S += "            items.append(item)\n";
  S += "        return items\n\n";
  S += "    def _run(self, item, option, path):\n";
  S += "        child = subprocess.Popen([PROGRAM, option, b\"--\", path], "
       "stdin=subprocess.DEVNULL, start_new_session=True)\n";
  S += "        GLib.child_watch_add(GLib.PRIORITY_DEFAULT, child.pid, lambda *_: child.wait())\n";
  return {afNautilusPython, "mirsek-" + Stem + ".py", S, false};
}

// ---- Thunar ----

// Thunar runs the command through sh -c and puts %f in, shell-quoted, itself: the path is
// only ever that one word. The rest is our own text, with its '%' doubled.
std::string ThunarCommand(const TMenuEntry& E, const std::string& Program) {
  auto Percent = [](const std::string& Text) {
    std::string S;
    for (char C : Text) {
      S += C;
      if (C == '%') S += '%';
    }
    return S;
  };
  return Percent("p=" + ShellQuote(Program) + "; if [ -x \"$p\" ]; then exec \"$p\" " +
                 ShellQuote(InvokeOption(E)) + " -- ") +
         "%f" +
         Percent("; fi; " +
                 GoneMessage("Remove its entries in Thunar: Edit > Configure custom actions."));
}

std::string ThunarAction(const TMenuEntry& E, std::size_t Pos, const std::string& Program) {
  std::string S = "<action>\n";
  S += "\t<icon></icon>\n";
  S += "\t<name>" + XmlText(CleanLabel(E.Label)) + "</name>\n";
  S += "\t<submenu></submenu>\n";
  S += "\t<unique-id>" + std::string(UniqueIdPrefix) + ClsidStem(E.Clsid) + "-" + Position(Pos) +
       "</unique-id>\n";
  S += "\t<command>" + XmlText(ThunarCommand(E, Program)) + "</command>\n";
  S += "\t<description></description>\n";
  S += "\t<range>1</range>\n";
  S += "\t<patterns>*</patterns>\n";
  S += "\t<directories/>\n";
  S += "</action>";
  return S;
}

std::string ThunarActions(const std::vector<TMenuEntry>& Entries, const std::string& Program) {
  std::string S;
  for (const THandlerEntries& G : GroupByHandler(Entries))
    for (std::size_t I = 0; I < G.Entries.size(); ++I)
      S += "\n" + ThunarAction(*G.Entries[I], I, Program);
  return S;
}

[[noreturn]] void BadUca(const QXmlStreamReader& R, const std::string& Why) {
  throw EActionFormat("Thunar's uca.xml does not parse (line " + std::to_string(R.lineNumber()) +
                      "): " + Why);
}

// A well-formed uca.xml as the XML reader takes it apart, with the places of its pieces in
// bytes, taken from the reader's own positions: no markup is looked for by hand, so nothing in
// a DOCTYPE, a comment or a CDATA section can mislead it. Each child's range starts after the
// markup or text before it, so taking it out takes its indentation with it.
struct TUcaChild {
  QString Name;
  QString UniqueId;
  std::size_t From = 0;
  std::size_t To = 0;
};

struct TUcaLayout {
  std::size_t RootFrom = 0;  // the root's start tag
  bool EmptyRoot = false;    // <actions/>
  std::size_t InsertAt = 0;  // after the last markup inside the root, before </actions>
  std::vector<TUcaChild> Children;
};

// The byte offset of each character offset of the reader: it counts UTF-16 units of the
// text after a byte order mark.
std::vector<std::size_t> ByteOffsets(const std::string& S) {
  std::size_t I = S.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  std::vector<std::size_t> At;
  At.reserve(S.size() + 1);
  while (I < S.size()) {
    std::uint32_t Cp = 0;
    std::size_t Len = Utf8Sequence(S, I, Cp);
    if (Len == 0) Len = 1;  // not reached: the text was checked to be UTF-8
    At.push_back(I);
    if (Cp > 0xFFFF) At.push_back(I);
    I += Len;
  }
  At.push_back(S.size());
  return At;
}

// The end of the text between two pieces of markup without its trailing blanks: a child
// starts there, with the blanks ahead of it, and a text of the user's stays before it.
std::size_t TextEnd(const std::string& S, std::size_t From, std::size_t To) {
  while (To > From &&
         (S[To - 1] == ' ' || S[To - 1] == '\t' || S[To - 1] == '\r' || S[To - 1] == '\n'))
    --To;
  return To;
}

TUcaLayout ReadUca(const std::string& S) {
  QXmlStreamReader R(QByteArray::fromStdString(S));
  const std::vector<std::size_t> Bytes = ByteOffsets(S);
  const auto Here = [&]() -> std::size_t {
    const auto Offset = static_cast<std::size_t>(R.characterOffset());
    if (Offset >= Bytes.size()) BadUca(R, "the reader lost its place");
    return Bytes[Offset];
  };
  TUcaLayout L;
  int Depth = 0;
  bool InUniqueId = false;
  bool SawRoot = false;
  std::size_t LastEnd = 0;  // the end of the last markup inside the root, at its level
  while (!R.atEnd()) {
    const QXmlStreamReader::TokenType T = R.readNext();
    if (T == QXmlStreamReader::StartElement) {
      ++Depth;
      if (Depth == 1) {
        if (SawRoot || R.name() != QLatin1String("actions"))
          BadUca(R, "the root element is not <actions>");
        SawRoot = true;
        LastEnd = Here();
        // The start tag ends here; it starts at its '<', the last one before (an attribute
        // value holds none).
        L.RootFrom = S.rfind('<', LastEnd - 1);
      } else if (Depth == 2) {
        L.Children.push_back(
            {R.name().toString(), QString(), TextEnd(S, LastEnd, S.rfind('<', Here() - 1)), 0});
      } else if (Depth == 3 && R.name() == QLatin1String("unique-id")) {
        InUniqueId = true;
      }
    } else if (T == QXmlStreamReader::EndElement) {
      if (Depth == 3) InUniqueId = false;
      if (Depth == 2) L.Children.back().To = LastEnd = Here();
      if (Depth == 1) {
        const std::size_t End = Here();
        L.EmptyRoot = End == LastEnd;
        // The end tag starts at its "</".
        L.InsertAt = L.EmptyRoot ? End : TextEnd(S, LastEnd, S.rfind("</", End - 1));
      }
      --Depth;
    } else if (Depth == 1 &&
               (T == QXmlStreamReader::Comment || T == QXmlStreamReader::ProcessingInstruction)) {
      LastEnd = Here();  // a comment or processing instruction between the actions stays put
    } else if ((T == QXmlStreamReader::Characters || T == QXmlStreamReader::EntityReference) &&
               InUniqueId) {
      L.Children.back().UniqueId += R.text();
    }
  }
  if (R.hasError()) BadUca(R, R.errorString().toStdString());
  if (!SawRoot) BadUca(R, "no <actions> element");
  return L;
}

bool IsOurs(const TUcaChild& C) {
  return C.Name == QLatin1String("action") &&
         C.UniqueId.trimmed().startsWith(QLatin1String(UniqueIdPrefix));
}

// What must come back from a merged file: everything before the root and the user's
// children, byte for byte and in order.
struct TUcaUsers {
  std::string Prolog;
  std::vector<std::string> Children;
  std::size_t Ours = 0;
  bool operator==(const TUcaUsers&) const = default;
};

// The text with our children taken out.
std::string WithoutOurs(const std::string& S, const TUcaLayout& L) {
  std::string Out;
  std::size_t At = 0;
  for (const TUcaChild& C : L.Children) {
    if (!IsOurs(C)) continue;
    Out.append(S, At, C.From - At);
    At = C.To;
  }
  return Out.append(S, At, std::string::npos);
}

TUcaUsers UsersPart(const std::string& S, const TUcaLayout& L) {
  TUcaUsers U;
  U.Prolog = S.substr(0, L.RootFrom);
  for (const TUcaChild& C : L.Children) {
    if (IsOurs(C)) {
      ++U.Ours;
      continue;
    }
    // Without the blank text ahead of it, which may change where ours were taken out.
    const std::size_t From = S.find('<', C.From);
    U.Children.push_back(S.substr(From, C.To - From));
  }
  return U;
}

std::string FreshUca(const std::string& Ours) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>" + Ours + "\n</actions>\n";
}

}  // namespace

TInstalledFileManagers TInstalledFileManagers::All() {
  TInstalledFileManagers I;
  I.Dolphin = I.Nautilus = I.NautilusPython = I.Nemo = I.Thunar = I.FileManagerActions = true;
  return I;
}

TInstalledFileManagers TInstalledFileManagers::FromEnvironment() {
  const std::vector<std::string> Bin =
      PathList(std::getenv("PATH"), "/usr/local/bin:/usr/bin:/bin");
  const std::vector<std::string> Data =
      PathList(std::getenv("XDG_DATA_DIRS"), "/usr/local/share:/usr/share");
  // A program that can be run, or the file manager's folder among the data folders.
  const auto There = [&](const char* Program, const char* DataFolder) {
    struct stat St {};
    for (const std::string& D : Bin)
      if (Program != nullptr && ::stat((D + Program).c_str(), &St) == 0 && S_ISREG(St.st_mode) &&
          ::access((D + Program).c_str(), X_OK) == 0)
        return true;
    for (const std::string& D : Data)
      if (::stat((D + DataFolder).c_str(), &St) == 0 && S_ISDIR(St.st_mode)) return true;
    return false;
  };
  TInstalledFileManagers I;
  I.Dolphin = There("dolphin", "dolphin");
  I.Nautilus = There("nautilus", "nautilus");
  I.NautilusPython = I.Nautilus && There(nullptr, "nautilus-python");
  I.Nemo = There("nemo", "nemo");
  I.Thunar = There("thunar", "Thunar");
  I.FileManagerActions = There("caja", "caja") || There("pcmanfm-qt", "pcmanfm-qt");
  return I;
}

bool TInstalledFileManagers::Reads(TActionFormat Format) const {
  switch (Format) {
    case afDolphin:
      return Dolphin;
    case afNautilus:
      return Nautilus && !NautilusPython;
    case afNautilusPython:
      return Nautilus && NautilusPython;
    case afNemo:
      return Nemo;
    case afFileManagerActions:
      return FileManagerActions;
  }
  return false;
}

TBridgePaths TBridgePaths::FromEnvironment() {
  TBridgePaths P;
  P.Installed = TInstalledFileManagers::FromEnvironment();
  P.DataHome = XdgFolder("XDG_DATA_HOME", ".local/share/");
  P.ConfigHome = XdgFolder("XDG_CONFIG_HOME", ".config/");
  const char* Dirs = std::getenv("XDG_CONFIG_DIRS");
  std::string All = Dirs != nullptr && *Dirs != 0 ? Dirs : "/etc/xdg";
  std::size_t From = 0;
  while (From <= All.size()) {
    std::size_t To = All.find(':', From);
    if (To == std::string::npos) To = All.size();
    std::string D = All.substr(From, To - From);
    if (!D.empty() && D[0] == '/') P.ConfigDirs.push_back(WithSlash(D));
    From = To + 1;
  }
  return P;
}

std::string TBridgePaths::Folder(TActionFormat Format) const {
  switch (Format) {
    case afDolphin:
      return DataHome + "kio/servicemenus/";
    case afNautilus:
      return DataHome + "nautilus/scripts/";
    case afNemo:
      return DataHome + "nemo/actions/";
    case afFileManagerActions:
      return DataHome + "file-manager/actions/";
    case afNautilusPython:
      return DataHome + "nautilus-python/extensions/";
  }
  return DataHome;
}

// Hex digits pass in either case, and the braces are required.
bool IsGuidText(const std::string& Text) {
  static constexpr const char* Form = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
  if (Text.size() != 38) return false;
  for (std::size_t I = 0; I < Text.size(); ++I) {
    const char C = Text[I];
    if (Form[I] != 'X') {
      if (C != Form[I]) return false;
    } else if (!((C >= '0' && C <= '9') || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F'))) {
      return false;
    }
  }
  return true;
}

std::vector<TActionFile> BuildActionFiles(const std::vector<TMenuEntry>& Entries,
                                          const std::string& ShellProgram) {
  CheckProgram(ShellProgram);
  const std::vector<THandlerEntries> Groups = GroupByHandler(Entries);
  std::vector<TActionFile> Files;
  for (const THandlerEntries& G : Groups) Files.push_back(DolphinServiceMenu(G, ShellProgram));
  std::set<std::string> ScriptNames;
  for (const THandlerEntries& G : Groups)
    for (const TMenuEntry* E : G.Entries)
      Files.push_back(NautilusScript(*E, ScriptName(E->Label, ScriptNames), ShellProgram));
  for (const THandlerEntries& G : Groups)
    for (std::size_t I = 0; I < G.Entries.size(); ++I)
      Files.push_back(NemoAction(*G.Entries[I], I, ShellProgram));
  for (const THandlerEntries& G : Groups)
    for (std::size_t I = 0; I < G.Entries.size(); ++I)
      Files.push_back(FileManagerAction(*G.Entries[I], I, ShellProgram));
  for (const THandlerEntries& G : Groups) Files.push_back(NautilusExtension(G, ShellProgram));
  return Files;
}

bool HasOurMark(const std::string& Content) {
  const std::string M = Mark;
  std::size_t From = 0;
  while (From < Content.size()) {
    std::size_t To = Content.find('\n', From);
    if (To == std::string::npos) To = Content.size();
    const std::string_view Line(Content.data() + From, To - From);
    if (Line == M || Line == "# " + M) return true;
    From = To + 1;
  }
  return false;
}

bool IsOurActionFile(TActionFormat Format, const std::string& Name, const std::string& Content) {
  const std::string M = Mark;
  bool Marked = false;
  std::string OwnName;
  bool Named = false;
  std::size_t From = 0;
  while (From < Content.size()) {
    std::size_t To = Content.find('\n', From);
    if (To == std::string::npos) To = Content.size();
    const std::string_view Line(Content.data() + From, To - From);
    if (Line == M || Line == "# " + M) Marked = true;
    const std::string Key = std::string("# ") + FileKey;
    if (!Named && Line.substr(0, Key.size()) == Key) {
      OwnName = Line.substr(Key.size());
      Named = true;
    }
    From = To + 1;
  }
  if (!Marked) return false;
  if (Format == afNautilus) return Named && OwnName == Name;
  // "mirsek-", a CLSID's stem, then what the format adds.
  const std::string_view N(Name);
  const std::string_view Prefix(UniqueIdPrefix);
  if (N.substr(0, Prefix.size()) != Prefix || N.size() < Prefix.size() + 36) return false;
  const std::string_view Stem = N.substr(Prefix.size(), 36);
  for (std::size_t I = 0; I < Stem.size(); ++I) {
    const char C = Stem[I];
    const bool Dash = I == 8 || I == 13 || I == 18 || I == 23;
    if (Dash ? C != '-' : !((C >= '0' && C <= '9') || (C >= 'a' && C <= 'f'))) return false;
  }
  std::string_view Rest = N.substr(Prefix.size() + 36);
  const auto Ends = [&](std::string_view Suffix) {
    if (Rest.size() < Suffix.size() || Rest.substr(Rest.size() - Suffix.size()) != Suffix)
      return false;
    Rest.remove_suffix(Suffix.size());
    return true;
  };
  const auto Numbered = [&] {  // "-" and three or more digits
    return Rest.size() >= 4 && Rest[0] == '-' &&
           Rest.find_first_not_of("0123456789", 1) == std::string_view::npos;
  };
  switch (Format) {
    case afDolphin:
      return Ends(".desktop") && Rest.empty();
    case afNautilusPython:
      return Ends(".py") && Rest.empty();
    case afNemo:
      return Ends(".nemo_action") && Numbered();
    case afFileManagerActions:  // without a number: the submenu older versions wrote
      return Ends(".desktop") && (Rest.empty() || Numbered());
    case afNautilus:
      break;
  }
  return false;
}

std::string MergeUcaXml(const std::string& Existing, const std::vector<TMenuEntry>& Entries,
                        const std::string& ShellProgram) {
  CheckProgram(ShellProgram);
  const std::string Ours = ThunarActions(Entries, ShellProgram);
  if (Existing.empty()) return FreshUca(Ours);
  if (!IsValidUtf8(Existing)) throw EActionFormat("Thunar's uca.xml is not UTF-8 text");
  const TUcaLayout L = ReadUca(Existing);
  std::string Out;
  std::size_t At = 0;
  for (const TUcaChild& C : L.Children) {
    if (!IsOurs(C)) continue;
    Out.append(Existing, At, C.From - At);
    At = C.To;
  }
  if (L.EmptyRoot) {
    Out.append(Existing, At, L.RootFrom - At);
    Out += "<actions>" + Ours + "\n</actions>";
  } else {
    Out.append(Existing, At, L.InsertAt - At);
    Out += Ours;
  }
  At = L.InsertAt;
  Out.append(Existing, At, std::string::npos);
  // The result must read back as the user's file with ours in the place of the old ones.
  TUcaUsers Want = UsersPart(Existing, L);
  Want.Ours = Entries.size();
  bool Whole = false;
  try {
    const TUcaLayout Back = ReadUca(Out);
    Whole = UsersPart(Out, Back) == Want &&
            (L.EmptyRoot || WithoutOurs(Out, Back) == WithoutOurs(Existing, L));
  } catch (const EActionFormat&) {
    Whole = false;
  }
  if (!Whole)
    throw EActionFormat(
        "Thunar's uca.xml could not be merged with the user's actions kept as they are");
  return Out;
}

// Inside the double quotes of an Exec argument these four characters need a backslash, and % is
// doubled so that it isn't read as a field code: a$b% gives "a\$b%%".
std::string DesktopExecArgument(const std::string& Arg) {
  std::string S = "\"";
  for (char C : Arg) {
    if (C == '"' || C == '`' || C == '$' || C == '\\') S += '\\';
    S += C;
    if (C == '%') S += '%';
  }
  return S + "\"";
}

// A leading space is written as \s because readers drop blanks after the equals sign; a second
// space no longer leads and stays as it is. Line ends aren't handled here: callers in this file
// pass text that CleanLabel or CheckProgram has dealt with.
std::string DesktopValue(const std::string& Value) {
  std::string S;
  for (std::size_t I = 0; I < Value.size(); ++I) {
    const char C = Value[I];
    if (C == '\\')
      S += "\\\\";
    else if (C == ' ' && I == 0)
      S += "\\s";
    else
      S += C;
  }
  return S;
}

// Inside single quotes the shell takes everything literally except the quote itself, so a quote
// closes the string, adds an escaped one and opens it again: a'b becomes 'a'\''b'.
std::string ShellQuote(const std::string& Arg) {
  std::string S = "'";
  for (char C : Arg) {
    if (C == '\'')
      S += "'\\''";
    else
      S += C;
  }
  return S + "'";
}

// Meant for element text: quotes stay as they are, so the result doesn't fit an attribute value.
std::string XmlText(const std::string& Text) {
  std::string S;
  for (char C : Text) {
    if (C == '&')
      S += "&amp;";
    else if (C == '<')
      S += "&lt;";
    else if (C == '>')
      S += "&gt;";
    else
      S += C;
  }
  return S;
}

// Gives one line of valid UTF-8. Control characters, U+007F to U+009F included, become spaces, so
// a line end in a label can't start a new key in a desktop file.
std::string CleanLabel(const std::string& Label) {
  std::string S;
  std::size_t I = 0;
  while (I < Label.size()) {
    std::uint32_t Cp = 0;
    const std::size_t Len = Utf8Sequence(Label, I, Cp);
    if (Len == 0) {
      // U+FFFD takes the place of a single bad byte; the next byte is tried afresh, so good text
      // after it survives.
      S += "\xEF\xBF\xBD";
      ++I;
      continue;
    }
    if (Cp < 0x20 || (Cp >= 0x7F && Cp <= 0x9F))
      S += ' ';
    else
      S.append(Label, I, Len);
    I += Len;
  }
  return S;
}

}  // namespace mirsek
