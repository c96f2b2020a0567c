/*
 * Turns menu entries into the action files of several file managers and merges actions into
 * Thunar's single uca.xml. BuildActionFiles and MergeUcaXml both start with CheckProgram and
 * GroupByHandler, so a bad program path or class identifier throws before any result exists. Each
 * writer then puts its texts through the escapes its format needs, the command line first and the
 * file syntax last. The marker line and the unique-id prefix are how a later run recognises its
 * own output. Nothing is written to disk here; the callers get texts.
 */
#include "shell/ActionFormats.h"

#include <pwd.h>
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
  // The same Id goes into the Actions list and into the heading of its own group, which is how the
  // format links the two. The groups are gathered aside because the list belongs to the section
  // before them.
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
  S += "Actions=" + Actions + "\n";
  S += std::string(Mark) + "\n";
  S += "X-Mirsek-Handler=" + G.Clsid + "\n";
  S += Groups;
  return {afDolphin, "mirsek-" + ClsidStem(G.Clsid) + ".desktop", S, true};
}

// Nautilus shows a script's file name as its label and hands it every selection, so the
// script itself lets through exactly one folder. The selected paths come one per line; a
// path that holds a line end can't be told from two paths and is refused with them.
TActionFile NautilusScript(const TMenuEntry& E, const std::string& Name,
                           const std::string& Program) {
  std::string S = "#!/bin/sh\n";
  S += "# " + std::string(Mark) + "\n";
  S += "# X-Mirsek-Handler=" + E.Clsid + "\n";
  S += "# Runs only for exactly one selected folder.\n";
  S += "nl='\n'\n";
  S += "p=${NAUTILUS_SCRIPT_SELECTED_FILE_PATHS-}\n";
  // A single folder /a arrives as /a and a line end; this first case strips that one line end and
  // stops the script when there is none. For /a and /b the text left still has a line end inside,
  // so the second case stops it.
  S += "case $p in\n";
  S += "  *\"$nl\") p=${p%\"$nl\"} ;;\n";
  S += "  *) exit 0 ;;\n";
  S += "esac\n";
  S += "case $p in\n";
  S += "  /*\"$nl\"* | '' | [!/]*) exit 0 ;;\n";
  S += "esac\n";
  S += "[ -d \"$p\" ] || exit 0\n";
  S += "exec " + ShellQuote(Program) + " " + ShellQuote(InvokeOption(E)) + " -- \"$p\"\n";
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
  // The key is SelectionCount and its value is "=1", a comparison and a number.
  S += "SelectionCount==1\n";
  S += "Schemes=file;\n";
  S += "Exec=" + DesktopExec(Program, E, "%f") + "\n";
  return {afFileManagerActions, "mirsek-" + ClsidStem(E.Clsid) + "-" + Position(Pos) + ".desktop",
          S, false};
}

// Caja and PCManFM-Qt sort actions by label, which puts "Search with Mirsek and Go..." before
// "Search with Mirsek...": a menu lists a handler's entries in their own order.
TActionFile FileManagerMenu(const THandlerEntries& G) {
  std::string Items;
  // These ids must equal the file names FileManagerAction gives, without .desktop and with the
  // same positions, or the menu would name actions that don't exist.
  for (std::size_t I = 0; I < G.Entries.size(); ++I)
    Items += "mirsek-" + ClsidStem(G.Clsid) + "-" + Position(I) + ";";
  std::string S = "[Desktop Entry]\n";
  S += "Type=Menu\n";
  S += "Name=" + DesktopValue(CleanLabel(G.HandlerName)) + "\n";
  S += "ItemsList=" + Items + "\n";
  S += std::string(Mark) + "\n";
  S += "X-Mirsek-Handler=" + G.Clsid + "\n";
  return {afFileManagerActions, "mirsek-" + ClsidStem(G.Clsid) + ".desktop", S, false};
}

// ---- Thunar ----

std::string ThunarAction(const TMenuEntry& E, std::size_t Pos, const std::string& Program) {
  // Thunar runs the command through sh -c and quotes %f itself; '%' of ours is doubled.
  std::string Prog;
  // Doubling comes after ShellQuote and before XmlText: /a%b is written as '/a%%b'. The %f below
  // must stay single, as that is the code Thunar replaces.
  for (char C : ShellQuote(Program)) {
    Prog += C;
    if (C == '%') Prog += '%';
  }
  std::string S = "<action>\n";
  S += "\t<icon></icon>\n";
  S += "\t<name>" + XmlText(CleanLabel(E.Label)) + "</name>\n";
  S += "\t<submenu></submenu>\n";
  S += "\t<unique-id>" + std::string(UniqueIdPrefix) + ClsidStem(E.Clsid) + "-" + Position(Pos) +
       "</unique-id>\n";
  S += "\t<command>" + XmlText(Prog + " " + InvokeOption(E) + " -- %f") + "</command>\n";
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

// What the XML reader says of the root's children: each element's name and, for an action,
// its unique-id. The reader also proves the document well-formed.
struct TUcaChild {
  QString Name;
  QString UniqueId;
};

// Depth counts the open elements: 1 is the root, 2 one of its children, 3 a field of a child.
// Children are listed whatever their name, so that their indexes match the ranges ScanUca finds. A
// unique-id's text may come in several pieces and is joined.
std::vector<TUcaChild> ReadUcaChildren(const std::string& Existing) {
  QXmlStreamReader R(QByteArray::fromStdString(Existing));
  std::vector<TUcaChild> Children;
  int Depth = 0;
  bool InUniqueId = false;
  bool SawRoot = false;
  while (!R.atEnd()) {
    const QXmlStreamReader::TokenType T = R.readNext();
    if (T == QXmlStreamReader::StartElement) {
      ++Depth;
      if (Depth == 1) {
        if (R.name() != QLatin1String("actions")) BadUca(R, "the root element is not <actions>");
        SawRoot = true;
      } else if (Depth == 2) {
        Children.push_back({R.name().toString(), QString()});
      } else if (Depth == 3 && R.name() == QLatin1String("unique-id")) {
        InUniqueId = true;
      }
    } else if (T == QXmlStreamReader::EndElement) {
      if (Depth == 3) InUniqueId = false;
      --Depth;
    } else if ((T == QXmlStreamReader::Characters || T == QXmlStreamReader::EntityReference) &&
               InUniqueId) {
      Children.back().UniqueId += R.text();
    }
  }
  if (R.hasError()) BadUca(R, R.errorString().toStdString());
  if (!SawRoot) BadUca(R, "no <actions> element");
  return Children;
}

// Where the pieces of a well-formed uca.xml are, in bytes. Each child's range starts with the
// blank text before it, so taking it out takes its indentation with it.
struct TUcaLayout {
  std::size_t RootFrom = 0;  // the root's start tag
  std::size_t RootTo = 0;    // just after it
  bool EmptyRoot = false;    // <actions/>
  std::size_t InsertAt = 0;  // after the last child, before the blank text ahead of </actions>
  std::vector<std::pair<std::size_t, std::size_t>> Children;
};

bool IsBlank(const std::string& S, std::size_t From, std::size_t To) {
  for (std::size_t I = From; I < To; ++I)
    if (S[I] != ' ' && S[I] != '\t' && S[I] != '\r' && S[I] != '\n') return false;
  return true;
}

// The end of the markup that starts at From ('<'), just after its '>'. Only called on a
// document the reader has accepted, so every construct is complete.
std::size_t MarkupEnd(const std::string& S, std::size_t From, bool& Tag) {
  Tag = false;
  auto After = [&](const char* Close) {
    const std::size_t P = S.find(Close, From);
    return P == std::string::npos ? S.size() : P + std::strlen(Close);
  };
  if (S.compare(From, 4, "<!--") == 0) return After("-->");
  if (S.compare(From, 2, "<?") == 0) return After("?>");
  if (S.compare(From, 9, "<![CDATA[") == 0) return After("]]>");
  char Quote = 0;
  int Brackets = 0;
  Tag = S.compare(From, 2, "<!") != 0;
  // A '>' inside a quoted attribute value doesn't end a tag, and one inside the square brackets of
  // a DOCTYPE doesn't end the declaration.
  for (std::size_t I = From + 1; I < S.size(); ++I) {
    const char C = S[I];
    if (Quote != 0) {
      if (C == Quote) Quote = 0;
    } else if (C == '"' || C == '\'') {
      Quote = C;
    } else if (C == '[') {
      ++Brackets;
    } else if (C == ']') {
      --Brackets;
    } else if (C == '>' && (Tag || Brackets == 0)) {
      return I + 1;
    }
  }
  return S.size();
}

// Finds the byte ranges by counting tag depth. For <actions>, a line end, <a/>, a line end and
// </actions>, the root tag is bytes 0 to 9, the child's range is 9 to 14 and InsertAt is 14, so
// the last line end stays behind the inserted text.
TUcaLayout ScanUca(const std::string& S) {
  TUcaLayout L;
  int Depth = 0;
  std::size_t LastEnd = 0;    // end of the last markup seen at the root's level
  std::size_t ChildFrom = 0;  // start of the open child, with its blank text
  std::size_t From = S.find('<');
  while (From != std::string::npos) {
    bool Tag = false;
    const std::size_t To = MarkupEnd(S, From, Tag);
    const bool EndTag = Tag && S[From + 1] == '/';
    // To - 1 is the tag's '>', so a slash just before it marks an element with no end tag; Depth
    // must not rise for it.
    const bool Empty = Tag && !EndTag && To >= 2 && S[To - 2] == '/';
    if (EndTag) {
      --Depth;
      if (Depth == 1) {
        L.Children.emplace_back(ChildFrom, To);
        LastEnd = To;
      } else if (Depth == 0) {
        // When there is more than blank text after the last child, that text stays ahead of the
        // new actions.
        L.InsertAt = IsBlank(S, LastEnd, From) ? LastEnd : From;
        return L;
      }
    } else if (Tag) {
      if (Depth == 0) {
        L.RootFrom = From;
        L.RootTo = LastEnd = To;
        if (Empty) {
          L.EmptyRoot = true;
          L.InsertAt = To;
          return L;
        }
      } else if (Depth == 1) {
        ChildFrom = IsBlank(S, LastEnd, From) ? LastEnd : From;
        if (Empty) {
          L.Children.emplace_back(ChildFrom, To);
          LastEnd = To;
        }
      }
      if (!Empty) ++Depth;
    } else if (Depth == 1) {
      LastEnd = To;  // a comment or processing instruction between the actions stays put
    }
    From = S.find('<', To);
  }
  return L;
}

std::string FreshUca(const std::string& Ours) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>" + Ours + "\n</actions>\n";
}

}  // namespace

TBridgePaths TBridgePaths::FromEnvironment() {
  TBridgePaths P;
  P.DataHome = XdgFolder("XDG_DATA_HOME", ".local/share/");
  P.ConfigHome = XdgFolder("XDG_CONFIG_HOME", ".config/");
  const char* Dirs = std::getenv("XDG_CONFIG_DIRS");
  std::string All = Dirs != nullptr && *Dirs != 0 ? Dirs : "/etc/xdg";
  std::size_t From = 0;
  // The <= lets the loop see an empty last piece; From then steps past the size, which ends the
  // loop. Empty and relative pieces are dropped: /a::b:/c gives /a/ and /c/.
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
  for (const THandlerEntries& G : Groups) {
    // A handler with a single entry has no order to keep, so it gets no menu.
    if (G.Entries.size() > 1) Files.push_back(FileManagerMenu(G));
    for (std::size_t I = 0; I < G.Entries.size(); ++I)
      Files.push_back(FileManagerAction(*G.Entries[I], I, ShellProgram));
  }
  return Files;
}

// The marker must fill a whole line, either bare, as in the desktop files, or after "# ", as in
// the Nautilus script; a last line without a line end counts too.
bool IsOurActionFile(const std::string& Content) {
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

// Takes out the actions whose unique-id has our prefix and puts the new ones at the end of the
// root; other actions and the text around them are copied byte for byte. Repeating it therefore
// replaces instead of adding, and empty Entries only remove.
std::string MergeUcaXml(const std::string& Existing, const std::vector<TMenuEntry>& Entries,
                        const std::string& ShellProgram) {
  CheckProgram(ShellProgram);
  const std::string Ours = ThunarActions(Entries, ShellProgram);
  if (Existing.empty()) return FreshUca(Ours);
  // ScanUca looks for ASCII marks byte by byte; in UTF-8 those bytes never occur inside a longer
  // character.
  if (!IsValidUtf8(Existing)) throw EActionFormat("Thunar's uca.xml is not UTF-8 text");
  const std::vector<TUcaChild> Children = ReadUcaChildren(Existing);
  const TUcaLayout L = ScanUca(Existing);
  // The two lists are paired by index below, so with differing counts the wrong action could be
  // cut out.
  if (L.Children.size() != Children.size())
    throw EActionFormat("Thunar's uca.xml could not be taken apart into its actions");
  std::string Out;
  std::size_t At = 0;
  for (std::size_t I = 0; I < Children.size(); ++I) {
    if (Children[I].Name != QLatin1String("action") ||
        !Children[I].UniqueId.trimmed().startsWith(QLatin1String(UniqueIdPrefix)))
      continue;
    // At is the first byte not yet copied or dropped. It never passes InsertAt, since no child
    // ends after it.
    Out.append(Existing, At, L.Children[I].first - At);
    At = L.Children[I].second;
  }
  if (L.EmptyRoot) {
    // An <actions/> tag has no room for children, so it is replaced by a start and an end tag;
    // InsertAt lies just after it, and the rest is copied from there.
    Out.append(Existing, At, L.RootFrom - At);
    Out += "<actions>" + Ours + "\n</actions>";
  } else {
    Out.append(Existing, At, L.InsertAt - At);
    Out += Ours;
  }
  At = L.InsertAt;
  Out.append(Existing, At, std::string::npos);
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
