/*
 * Builds action files and merged uca.xml texts from small sets of menu entries, then checks them
 * with the kinds of reader that consume them: GLib's key-file and argv parsers, QXmlStreamReader,
 * xmllint, desktop-file-validate, /bin/sh and python3. Where a command has to be run, a script
 * that records its arguments takes the place of mirsek-shell, and the test compares the log with
 * the arguments expected. Several tests pick files by position, so they rely on BuildActionFiles
 * giving Dolphin's files first, then Nautilus scripts, Nemo, FileManager-Actions and the Nautilus
 * extension. The command-line tools used must be installed, and tests that set the Nautilus
 * selection variable change the environment of the whole test process.
 */
#include "shell/ActionFormats.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QXmlStreamReader>
#include <cstdio>
#include <filesystem>

#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using testing::ReadFile;
using testing::TTempDir;

// Upper case and braced here, while file names and unique-ids carry the same digits in lower case
// without braces; the tests spell out both forms.
const std::string Ours = "{5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4}";
// Sorts before Ours, so an expected list with Ours in front shows that handlers keep the order of
// the entries and are not sorted by CLSID.
const std::string Theirs = "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";
// Nothing has to exist at this path: building the texts never looks at the disk, and the tests
// that run a command use a path of their own.
const std::string Program = "/opt/mirsek/bin/mirsek-shell";

std::vector<TMenuEntry> TwoHandlers() {
  // Offset 7 on the only entry of the second handler keeps two numbers apart: its files are
  // numbered -000, counting within the handler, while its command says ",7". Its label holds "&"
  // and "<", which XML must escape and the key files must leave alone.
  return {{Ours, "ContMenu", 0, "Search with Mirsek..."},
          {Ours, "ContMenu", 1, "Search with Mirsek and Go..."},
          {Theirs, "Other", 7, "Count & <measure>"}};
}

// Runs a command line through the shell; its standard output and exit status.
std::string RunShell(const std::string& Command, int* Status = nullptr) {
  // popen runs the line through sh -c and catches standard output only, so callers who want error
  // messages too add 2>&1 themselves.
  std::string Out;
  FILE* P = ::popen(Command.c_str(), "r");
  char Buf[4096];
  for (std::size_t N; (N = std::fread(Buf, 1, sizeof Buf, P)) > 0;) Out.append(Buf, N);
  const int S = ::pclose(P);
  // WEXITSTATUS means something only after a normal exit; a shell ended by a signal gives -1,
  // which no exit status can equal.
  if (Status != nullptr) *Status = WIFEXITED(S) ? WEXITSTATUS(S) : -1;
  return Out;
}

// The value of a key as GLib's key-file reader (used by the GTK file managers) reads it.
std::string KeyFileValue(const std::string& Content, const char* Group, const char* Key) {
  // Gives the value with the key file's escapes undone. The two marker texts tell a file that GLib
  // can't parse from one that merely lacks the key, so a failed comparison shows which of the two
  // it was.
  GKeyFile* F = g_key_file_new();
  GError* Err = nullptr;
  std::string V = "<unparsed>";
  if (g_key_file_load_from_data(F, Content.data(), Content.size(), G_KEY_FILE_NONE, &Err)) {
    gchar* S = g_key_file_get_string(F, Group, Key, nullptr);
    V = S != nullptr ? S : "<missing>";
    g_free(S);
  }
  // Does nothing when the load went well, since Err is then still null.
  g_clear_error(&Err);
  g_key_file_free(F);
  return V;
}

// An Exec line split as the desktop-entry rules (and g_shell_parse_argv) split it.
std::vector<std::string> SplitCommand(const std::string& Line) {
  // Stays empty when the line has an open quote or no words, so a comparison with the expected
  // arguments fails instead of reading a null list.
  std::vector<std::string> Argv;
  gchar** V = nullptr;
  if (g_shell_parse_argv(Line.c_str(), nullptr, &V, nullptr)) {
    for (gchar** P = V; *P != nullptr; ++P) Argv.emplace_back(*P);
    g_strfreev(V);
  }
  return Argv;
}

// The pointer leads into Files, so it holds only as long as that vector lives unchanged. Null
// means no such file, which callers check with ASSERT_NE before they use it.
const TActionFile* FindFile(const std::vector<TActionFile>& Files, TActionFormat Format,
                            const std::string& Name) {
  for (const TActionFile& F : Files)
    if (F.Format == Format && F.Name == Name) return &F;
  return nullptr;
}

TEST(ActionFormats, EachFormatGetsEveryEntryWithNamesThatKeepTheMenuOrder) {
  const std::vector<TActionFile> Files = BuildActionFiles(TwoHandlers(), Program);
  const std::string Stem = "mirsek-5a3c7e94-2b6d-4f18-9c05-d7e2a61b38f4";
  const std::string Other = "mirsek-0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
  // The whole result in order. Dolphin and the Nautilus extension get one file per handler, the
  // other three formats one per entry: 2 + 3 + 3 + 3 + 2 = 13 files. Scripts and service menus are
  // executable, the rest are not.
  struct {
    TActionFormat Format;
    std::string Name;
    bool Executable;
  } const Expected[] = {
      {afDolphin, Stem + ".desktop", true},
      {afDolphin, Other + ".desktop", true},
      {afNautilus, "Search with Mirsek...", true},
      {afNautilus, "Search with Mirsek and Go...", true},
      {afNautilus, "Count & <measure>", true},
      {afNemo, Stem + "-000.nemo_action", false},
      {afNemo, Stem + "-001.nemo_action", false},
      {afNemo, Other + "-000.nemo_action", false},
      {afFileManagerActions, Stem + "-000.desktop", false},
      {afFileManagerActions, Stem + "-001.desktop", false},
      {afFileManagerActions, Other + "-000.desktop", false},
      {afNautilusPython, Stem + ".py", false},
      {afNautilusPython, Other + ".py", false},
  };
  // Has to stop the test on a mismatch: the loop below indexes Expected with positions from Files.
  ASSERT_EQ(Files.size(), std::size(Expected));
  for (std::size_t I = 0; I < Files.size(); ++I) {
    SCOPED_TRACE(Expected[I].Name);
    EXPECT_EQ(Files[I].Format, Expected[I].Format);
    EXPECT_EQ(Files[I].Name, Expected[I].Name);
    EXPECT_EQ(Files[I].Executable, Expected[I].Executable);
    EXPECT_TRUE(IsOurActionFile(Files[I].Format, Files[I].Name, Files[I].Content));
  }
  // Nemo lists actions by file name: the handler's first entry first.
  EXPECT_LT(Files[5].Name, Files[6].Name);
}

// Caja and PCManFM-Qt show the entries in the folder menu itself, as the other file managers
// do: no submenu named after the handler.
TEST(ActionFormats, FileManagerActionsStandAtTheTopLevel) {
  const std::vector<TActionFile> Files = BuildActionFiles(TwoHandlers(), Program);
  // Counted so that the test can't pass by finding no file of the format at all. Three entries
  // must give exactly three files, without a further one for a menu.
  int Actions = 0;
  for (const TActionFile& F : Files) {
    if (F.Format != afFileManagerActions) continue;
    SCOPED_TRACE(F.Name);
    EXPECT_EQ(KeyFileValue(F.Content, "Desktop Entry", "Type"), "Action");
    EXPECT_EQ(F.Content.find("ItemsList"), std::string::npos);
    ++Actions;
  }
  EXPECT_EQ(Actions, 3);
}

TEST(ActionFormats, DolphinServiceMenuKeepsBothEntriesInOneFileInOrder) {
  const std::vector<TActionFile> Files = BuildActionFiles(TwoHandlers(), Program);
  // Pinned byte for byte, so a change of any key or of the order shows here. The Actions key lists
  // the entries in menu order and each name must match a "Desktop Action" group below it. TryExec
  // takes the plain path, Exec the quoted one.
  EXPECT_EQ(Files[0].Content,
            "[Desktop Entry]\n"
            "Type=Service\n"
            "Name=ContMenu\n"
            "MimeType=inode/directory;\n"
            "X-KDE-Priority=TopLevel\n"
            "X-KDE-RequiredNumberOfUrls=1\n"
            "X-KDE-Protocols=file\n"
            "TryExec=/opt/mirsek/bin/mirsek-shell\n"
            "Actions=mirsek000;mirsek001;\n"
            "X-Mirsek-Generated=true\n"
            "X-Mirsek-Handler={5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4}\n"
            "\n[Desktop Action mirsek000]\n"
            "Name=Search with Mirsek...\n"
            "Exec=\"/opt/mirsek/bin/mirsek-shell\" "
            "--invoke={5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4},0 -- %f\n"
            "\n[Desktop Action mirsek001]\n"
            "Name=Search with Mirsek and Go...\n"
            "Exec=\"/opt/mirsek/bin/mirsek-shell\" "
            "--invoke={5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4},1 -- %f\n");
}

TEST(ActionFormats, FileManagerActionsAndNemoLimitToOneFolder) {
  const std::vector<TActionFile> Files = BuildActionFiles(TwoHandlers(), Program);
  const TActionFile* Fma = FindFile(Files, afFileManagerActions,
                                    "mirsek-0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0-000.desktop");
  ASSERT_NE(Fma, nullptr);
  const char* Profile = "X-Action-Profile folder";
  EXPECT_EQ(KeyFileValue(Fma->Content, "Desktop Entry", "Type"), "Action");
  EXPECT_EQ(KeyFileValue(Fma->Content, "Desktop Entry", "Name"), "Count & <measure>");
  EXPECT_EQ(KeyFileValue(Fma->Content, "Desktop Entry", "Profiles"), "folder;");
  EXPECT_EQ(KeyFileValue(Fma->Content, Profile, "MimeTypes"), "inode/directory;");
  EXPECT_EQ(KeyFileValue(Fma->Content, Profile, "SelectionCount"), "=1");
  EXPECT_EQ(KeyFileValue(Fma->Content, Profile, "Schemes"), "file;");
  EXPECT_EQ(KeyFileValue(Fma->Content, Profile, "TryExec"), Program);
  // Compared after splitting, so the test doesn't depend on how the program is quoted. %f has to
  // come out as a word of its own, because the file manager puts the path in its place.
  EXPECT_EQ(SplitCommand(KeyFileValue(Fma->Content, Profile, "Exec")),
            (std::vector<std::string>{Program, "--invoke=" + Theirs + ",7", "--", "%f"}));

  const TActionFile* Nemo =
      FindFile(Files, afNemo, "mirsek-5a3c7e94-2b6d-4f18-9c05-d7e2a61b38f4-001.nemo_action");
  ASSERT_NE(Nemo, nullptr);
  EXPECT_EQ(KeyFileValue(Nemo->Content, "Nemo Action", "Name"), "Search with Mirsek and Go...");
  // "s" is Nemo's word for a single selected item, and "dir" in Extensions limits the action to
  // folders; both are needed to get one folder.
  EXPECT_EQ(KeyFileValue(Nemo->Content, "Nemo Action", "Selection"), "s");
  EXPECT_EQ(KeyFileValue(Nemo->Content, "Nemo Action", "Extensions"), "dir;");
  EXPECT_EQ(KeyFileValue(Nemo->Content, "Nemo Action", "Dependencies"), Program + ";");
  EXPECT_EQ(SplitCommand(KeyFileValue(Nemo->Content, "Nemo Action", "Exec")),
            (std::vector<std::string>{Program, "--invoke=" + Ours + ",1", "--", "%F"}));
}

// desktop-file-validate knows the desktop-entry keys only: these complaints are about the
// service-menu and FileManager-Actions keys the file managers read, nothing else may appear.
TEST(ActionFormats, DesktopFilesPassTheValidatorSaveForTheFormatsOwnKeys) {
  TTempDir Dir;
  const std::vector<TActionFile> Files = BuildActionFiles(TwoHandlers(), Program);
  // Compared as whole lines once the path in front is cut off. The validator's exit status is not
  // looked at, because these expected complaints already count as errors.
  const std::vector<std::string> Known = {
      "error: key \"MimeType\" is present in group \"Desktop Entry\", but the type is "
      "\"Service\" while this key is only valid for type \"Application\"",
      "error: key \"Actions\" is present in group \"Desktop Entry\", but the type is "
      "\"Service\" while this key is only valid for type \"Application\"",
      "error: key \"TryExec\" is present in group \"Desktop Entry\", but the type is "
      "\"Service\" while this key is only valid for type \"Application\"",
      "error: value \"Action\" for key \"Type\" in group \"Desktop Entry\" is not a registered "
      "type value (\"Application\", \"Link\" and \"Directory\")",
      "error: file contains key \"Profiles\" in group \"Desktop Entry\", but keys extending the "
      "format should start with \"X-\"",
      "error: value \"Menu\" for key \"Type\" in group \"Desktop Entry\" is not a registered "
      "type value (\"Application\", \"Link\" and \"Directory\")",
      "error: file contains key \"ItemsList\" in group \"Desktop Entry\", but keys extending the "
      "format should start with \"X-\"",
  };
  int Checked = 0;
  for (const TActionFile& F : Files) {
    if (F.Format != afDolphin && F.Format != afFileManagerActions) continue;
    const std::string Path = Dir.Write(F.Name, F.Content);
    // With 2>&1 a missing validator doesn't go unnoticed: the shell's message lands in Out and
    // fails the check for the path in front of each line.
    const std::string Out = RunShell("desktop-file-validate '" + Path + "' 2>&1");
    std::size_t From = 0;
    while (From < Out.size()) {
      std::size_t To = Out.find('\n', From);
      if (To == std::string::npos) To = Out.size();
      std::string Line = Out.substr(From, To - From);
      // Steps over the line end. After a last line without one, From becomes Out.size() + 1, which
      // ends the loop just as well.
      From = To + 1;
      ASSERT_EQ(Line.rfind(Path + ": ", 0), 0u) << Line;
      Line.erase(0, Path.size() + 2);
      EXPECT_NE(std::find(Known.begin(), Known.end(), Line), Known.end()) << F.Name << ": " << Line;
    }
    ++Checked;
  }
  // Two service menus, one per handler, and three FileManager-Actions files, one per entry.
  EXPECT_EQ(Checked, 5);
}

TEST(ActionFormats, ExecArgumentsSurviveTheDesktopAndShellRules) {
  // Each path carries characters that some reader treats specially: blanks and quotes, the
  // backslash that both the key file and the quoting use, shell operators, "%" for field codes,
  // and ";" which separates the items of a key-file list.
  const std::string Paths[] = {
      "/opt/my programs/mirsek-shell", "/opt/a 'b' \"c\" $d/mirsek-shell",
      "/opt/back\\slash/mirsek-shell", "/opt/`tick`;&|<>*?#()~/mirsek-shell",
      "/opt/100%/mirsek-shell",        "/opt/semi;colon/mirsek-shell",
  };
  for (const std::string& P : Paths) {
    SCOPED_TRACE(P);
    const TMenuEntry E{Ours, "ContMenu", 1, "x"};
    const std::vector<TActionFile> Files = BuildActionFiles({E}, P);
    // The desktop-entry value unescaped, then split; '%' is doubled for the field codes.
    std::vector<std::string> Argv =
        SplitCommand(KeyFileValue(Files[0].Content, "Desktop Action mirsek000", "Exec"));
    // Program, --invoke, "--" and %f. The check must come before Argv[0] is read, as SplitCommand
    // returns nothing for a line it can't split.
    ASSERT_EQ(Argv.size(), 4u);
    std::string Unpercent;
    // Takes one "%" for each pair by skipping the character after it: "/opt/100%%/mirsek-shell"
    // becomes "/opt/100%/mirsek-shell". Had the "%" not been doubled, the "/" after it would be
    // swallowed and the comparison below would fail.
    for (std::size_t I = 0; I < Argv[0].size(); ++I) {
      Unpercent += Argv[0][I];
      if (Argv[0][I] == '%') ++I;
    }
    EXPECT_EQ(Unpercent, P);
    EXPECT_EQ(SplitCommand(ShellQuote(P)), std::vector<std::string>{P});
    // The conditions on the program name it exactly, as the file managers read them.
    EXPECT_EQ(KeyFileValue(Files[0].Content, "Desktop Entry", "TryExec"), P);
    const TActionFile* Nemo = nullptr;
    for (const TActionFile& F : Files)
      if (F.Format == afNemo) Nemo = &F;
    ASSERT_NE(Nemo, nullptr);
    // Dependencies is a list, so it is read with GLib's list function, which splits at ";" and
    // undoes an escaped one; KeyFileValue would return the value in one piece and hide a wrong
    // split.
    GKeyFile* Key = g_key_file_new();
    ASSERT_TRUE(g_key_file_load_from_data(Key, Nemo->Content.data(), Nemo->Content.size(),
                                          G_KEY_FILE_NONE, nullptr));
    gchar** List = g_key_file_get_string_list(Key, "Nemo Action", "Dependencies", nullptr, nullptr);
    ASSERT_NE(List, nullptr);
    EXPECT_EQ(List[0], P);
    // The list must end after one item. An unescaped "/opt/semi;colon/mirsek-shell" would give
    // "/opt/semi" and "colon/mirsek-shell", and the action would wait for two programs that don't
    // exist.
    EXPECT_EQ(List[1], nullptr);
    g_strfreev(List);
    g_key_file_free(Key);
  }
  // A line end would break the Exec line in two, so the build fails as a whole and returns no
  // files.
  EXPECT_THROW(BuildActionFiles({{Ours, "ContMenu", 0, "x"}}, "/opt/line\nend/mirsek-shell"),
               EActionFormat);
  EXPECT_THROW(BuildActionFiles({{"{not-a-guid}", "Bad", 0, "x"}}, Program), EActionFormat);
}

// The Nautilus script: a recording program stands in for mirsek-shell.
TEST(ActionFormats, NautilusScriptRunsOnlyForExactlyOneFolder) {
  TTempDir Dir;
  const std::string Log = Dir / "log";
  // Puts each argument in brackets, so the log shows where one ends: a folder "a b" passed whole
  // reads [a b], passed in two parts [a][b].
  const std::string Recorder =
      Dir.Write("record", "#!/bin/sh\nfor a; do printf '[%s]' \"$a\"; done >> '" + Log + "'\n");
  ::chmod(Recorder.c_str(), 0755);
  const std::string Odd = Dir.MakeDir("a 'b' \"c\" $d");
  const std::string Plain = Dir.MakeDir("plain");
  // Nautilus separates the selected paths with line ends, so this one folder arrives looking like
  // two lines, ".../two" and "lines".
  const std::string Newline = Dir.MakeDir("two\nlines");
  const std::string File = Dir.Write("file.txt", "x");
  // A single entry gives one service menu at 0 and its script at 1; the assertion below guards the
  // position.
  const TActionFile Script =
      BuildActionFiles({{Ours, "ContMenu", 1, "Search with Mirsek and Go..."}}, Recorder)[1];
  ASSERT_EQ(Script.Format, afNautilus);
  const std::string ScriptPath = Dir.Write("script", Script.Content);
  // An empty Expected means that the program was not started. The script insists on one absolute
  // path of a folder closed by a line end, so the same path without the line end is turned down as
  // well.
  struct {
    const char* What;
    std::string Selection;
    std::string Expected;
  } const Cases[] = {
      {"one folder", Plain + "\n", "[--invoke=" + Ours + ",1][--][" + Plain + "]"},
      {"blanks, quotes and $", Odd + "\n", "[--invoke=" + Ours + ",1][--][" + Odd + "]"},
      {"two folders", Plain + "\n" + Odd + "\n", ""},
      {"a file", File + "\n", ""},
      {"nothing", "", ""},
      {"a path with a line end", Newline + "\n", ""},
      {"no trailing line end", Plain, ""},
      {"a relative path", "plain\n", ""},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    // The recorder appends, so the log of the case before has to go first.
    std::remove(Log.c_str());
    ::setenv("NAUTILUS_SCRIPT_SELECTED_FILE_PATHS", C.Selection.c_str(), 1);
    int Status = -1;
    // The change of folder gives the relative case its point: "plain" does exist in the current
    // folder there, and still must not be accepted.
    RunShell("cd '" + Dir.Path() + "' && sh '" + ScriptPath + "'", &Status);
    // Turning a selection down is not an error; the script ends with 0 either way.
    EXPECT_EQ(Status, 0);
    EXPECT_EQ(ReadFile(Log), C.Expected);
  }
  ::unsetenv("NAUTILUS_SCRIPT_SELECTED_FILE_PATHS");
  // Run with the variable not set at all. The last case above expects an empty log, so anything
  // found now would come from this run.
  RunShell("sh '" + ScriptPath + "'");
  EXPECT_EQ(ReadFile(Log), "");
}

TEST(ActionFormats, ScriptNamesAreFileNamesAndUnique) {
  const std::vector<TActionFile> Files = BuildActionFiles(
      {{Ours, "A", 0, "a/b"}, {Ours, "A", 1, ".hidden"}, {Theirs, "B", 0, "a/b"}}, Program);
  std::vector<std::string> Names;
  for (const TActionFile& F : Files)
    if (F.Format == afNautilus) Names.push_back(F.Name);
  // "/" can't stand in a file name and a leading "." would hide the script, so both are replaced.
  // All scripts share one folder, so the second "a/b" gets a number although it belongs to another
  // handler.
  EXPECT_EQ(Names, (std::vector<std::string>{"a-b", "_hidden", "a-b (2)"}));
}

TEST(ActionFormats, LabelsAreCleanedToOneLineOfUtf8) {
  // Each byte that can't be part of valid UTF-8 is replaced by itself: the overlong pair gives two
  // U+FFFD, the encoded surrogate three. A control character written in two bytes, such as U+0085,
  // is valid and becomes one blank.
  struct {
    std::string In, Out;
  } const Cases[] = {
      {"plain", "plain"},
      {"tab\tand\nline", "tab and line"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
      {"cut \xC3", "cut \xEF\xBF\xBD"},
      {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"c1 \xC2\x85", "c1  "},
  };
  for (const auto& C : Cases) EXPECT_EQ(CleanLabel(C.In), C.Out) << C.In;
  // The leading blank becomes "\s", because key-file readers drop blanks after the "=", and the
  // one backslash at the end becomes two.
  EXPECT_EQ(DesktopValue(" lead\\"), "\\slead\\\\");
}

TEST(ActionFormats, GuidTextIsTheBracedFormOnly) {
  EXPECT_TRUE(IsGuidText(Ours));
  // Lower case passes too, although menu entries carry upper case.
  EXPECT_TRUE(IsGuidText("{5a3c7e94-2b6d-4f18-9c05-d7e2a61b38f4}"));
  // Each text misses the form in one way: no braces, eleven digits in the last group, a letter
  // that is no hex digit, a blank for a dash, something after the closing brace, nothing at all.
  // The ";" after the brace matters because the CLSID goes into command lines.
  for (const char* Bad :
       {"5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4", "{5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F}",
        "{5A3C7E94-2B6D-4F18-9C05-D7E2A61B38FG}", "{5A3C7E94 2B6D-4F18-9C05-D7E2A61B38F4}",
        "{5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4};", ""})
    EXPECT_FALSE(IsGuidText(Bad)) << Bad;
}

// ---- Thunar's uca.xml ----

const std::string UserUca =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<actions>\n"
    "<action>\n"
    "\t<icon>utilities-terminal</icon>\n"
    "\t<name>Open Terminal Here &amp; there</name>\n"
    "\t<submenu></submenu>\n"
    "\t<unique-id>1646051221373370-1</unique-id>\n"
    "\t<command>exo-open --working-directory %f --launch TerminalEmulator</command>\n"
    "\t<description>Example for a custom action</description>\n"
    "\t<range></range>\n"
    "\t<patterns>*</patterns>\n"
    "\t<startup-notify/>\n"
    "\t<directories/>\n"
    "</action>\n"
    "<!-- the user's note -->\n"
    "<action><name>Second</name><unique-id>2</unique-id><command>true</command>"
    "<patterns>*</patterns><x-unknown a=\"1\">kept</x-unknown></action>\n"
    "</actions>\n";

// The parts of one <action> that the tests compare, with XML escapes undone. An element that is
// absent and one that is empty both leave an empty string.
struct TUcaAction {
  std::string Name, UniqueId, Command, Range;
  bool Directories = false;
};

// Reads the actions in document order with a parser, so the tests see what an XML reader gets and
// not how the text was written. Relies on <directories> standing inside an <action>, since it is
// noted on the last action added.
std::vector<TUcaAction> ReadUca(const std::string& Xml) {
  std::vector<TUcaAction> Actions;
  QXmlStreamReader R(QByteArray::fromStdString(Xml));
  // The element whose text is being read. It is cleared at every end tag, so the line end and tab
  // between </name> and the next element are not added to Name.
  QString Element;
  while (!R.atEnd()) {
    R.readNext();
    if (R.isStartElement()) {
      Element = R.name().toString();
      if (Element == "action") Actions.emplace_back();
      if (Element == "directories") Actions.back().Directories = true;
    } else if (R.isCharacters() && !Actions.empty()) {
      // Appended and not assigned, because a parser may hand over the text of one element in
      // several pieces.
      const std::string T = R.text().toString().toStdString();
      if (Element == "name") Actions.back().Name += T;
      if (Element == "unique-id") Actions.back().UniqueId += T;
      if (Element == "command") Actions.back().Command += T;
      if (Element == "range") Actions.back().Range += T;
    } else if (R.isEndElement()) {
      Element.clear();
    }
  }
  // EXPECT and not ASSERT, as ASSERT can't be used in a function that returns a value; the caller
  // still gets the actions read up to the error.
  EXPECT_FALSE(R.hasError()) << R.errorString().toStdString();
  return Actions;
}

// A second opinion from a parser other than Qt's. A missing xmllint counts as a refusal, since the
// shell then ends with a status other than 0.
bool XmlLintAccepts(const std::string& Xml) {
  TTempDir Dir;
  int Status = -1;
  RunShell("xmllint --noout '" + Dir.Write("uca.xml", Xml) + "' 2>&1", &Status);
  return Status == 0;
}

TEST(ActionFormats, UcaMergeKeepsTheUsersActionsByteForByteAndAddsOurs) {
  const std::string Merged = MergeUcaXml(UserUca, TwoHandlers(), Program);
  // Everything of the user's, up to the end tag, stays as it was.
  const std::size_t End = UserUca.rfind("\n</actions>");
  EXPECT_EQ(Merged.substr(0, End), UserUca.substr(0, End));
  // Twelve characters: a line end, the ten of "</actions>" and a line end.
  EXPECT_EQ(Merged.substr(Merged.size() - 12), "\n</actions>\n");
  EXPECT_TRUE(XmlLintAccepts(Merged));
  const std::vector<TUcaAction> A = ReadUca(Merged);
  // The user's two actions and our three, in that order, so ours start at A[2].
  ASSERT_EQ(A.size(), 5u);
  EXPECT_EQ(A[1].Name, "Second");
  EXPECT_EQ(A[2].Name, "Search with Mirsek...");
  EXPECT_EQ(A[2].UniqueId, "mirsek-5a3c7e94-2b6d-4f18-9c05-d7e2a61b38f4-000");
  EXPECT_EQ(A[2].Range, "1");
  EXPECT_TRUE(A[2].Directories);
  EXPECT_EQ(A[3].Name, "Search with Mirsek and Go...");
  EXPECT_EQ(A[4].Name, "Count & <measure>");
  // Thunar quotes %f itself and runs the line through sh -c (what it runs: below).
  EXPECT_NE(A[3].Command.find("'--invoke=" + Ours + ",1' -- %f;"), std::string::npos)
      << A[3].Command;

  // Again: not one byte changes. Without entries: the user's file comes back exactly.
  EXPECT_EQ(MergeUcaXml(Merged, TwoHandlers(), Program), Merged);
  EXPECT_EQ(MergeUcaXml(Merged, {}, Program), UserUca);
  // The second handler gone: its action goes, ours stay.
  const std::vector<TUcaAction> B =
      ReadUca(MergeUcaXml(Merged, {TwoHandlers()[0], TwoHandlers()[1]}, Program));
  ASSERT_EQ(B.size(), 4u);
  EXPECT_EQ(B[3].Name, "Search with Mirsek and Go...");
}

TEST(ActionFormats, UcaMergeFindsOursAnywhereAndStartsFilesThatDoNotExist) {
  // Thunar's own editor may have put a user's action after ours.
  const std::string Ours1 = MergeUcaXml(UserUca, TwoHandlers(), Program);
  // Cuts the last 11 characters, "</actions>" and its line end, and puts another action and a new
  // end tag there. Ours now stand in the middle, between "Second" and "Later".
  const std::string Shuffled =
      Ours1.substr(0, Ours1.size() - 11) +
      "\n<action><name>Later</name><unique-id>3</unique-id></action>\n</actions>\n";
  const std::vector<TUcaAction> A = ReadUca(MergeUcaXml(Shuffled, TwoHandlers(), Program));
  ASSERT_EQ(A.size(), 6u);
  // Ours were taken out of the middle and added again at the end, so "Later" moves up to the third
  // place.
  EXPECT_EQ(A[2].Name, "Later");
  EXPECT_EQ(A[3].Name, "Search with Mirsek...");

  for (const std::string& Start : {std::string(), std::string("<actions/>"),
                                   std::string("<?xml version=\"1.0\"?>\n<actions></actions>")}) {
    SCOPED_TRACE(Start);
    const std::string M = MergeUcaXml(Start, TwoHandlers(), Program);
    EXPECT_TRUE(XmlLintAccepts(M)) << M;
    EXPECT_EQ(ReadUca(M).size(), 3u);
    // Holds for files started by the merge too: what the first merge writes is already in the form
    // that the second one would give.
    EXPECT_EQ(MergeUcaXml(M, TwoHandlers(), Program), M);
  }
}

// Files a user or another tool may have written: whatever their prolog and markup hold, ours
// go inside <actions>, the rest comes back byte for byte, and without ours the file is as it
// was.
TEST(ActionFormats, UcaMergeGoesByTheParserWhateverTheMarkupHolds) {
  const std::string Action =
      "<action><name>Mine</name><unique-id>1-1</unique-id><command>x %f</command></action>";
  // Each text misleads a plain search for tags or brackets: an open "[" in a DOCTYPE comment, "]>"
  // inside an entity, ">" in an attribute, end tags in comments and CDATA, blanks within the tags.
  // The byte order mark, CRLF and the four-byte character make positions counted in characters
  // differ from positions in bytes.
  const std::string Cases[] = {
      "<?xml version=\"1.0\"?>\n<!DOCTYPE actions [\n<!-- a [ in a comment -->\n]>\n<actions>\n" +
          Action + "\n</actions>\n",
      "<!DOCTYPE actions [ <!ENTITY e \"]>\"> <!-- ] --> ]>\n<actions>" + Action + "</actions>",
      "<?xml version=\"1.0\"?>\n<?pi a > b?>\n<!-- <actions> -->\n<actions note=\"a>b\">\n" +
          Action + "\n<!-- </actions> [ -->\n</actions>\n",
      "<actions>\n<action><name><![CDATA[</action></actions>]]></name>"
      "<unique-id>2</unique-id></action>\n</actions>\n",
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<actions>\r\n<action><name>"
      "\xF0\x9F\x98\x80 caf\xC3\xA9</name><unique-id>3</unique-id></action>\r\n</actions>\r\n",
      "<actions>\n" + Action + "\ntext of the user's\n</actions>\n",
      "<!DOCTYPE actions [\n<!-- [[ -->\n]>\n<actions/>\n",
      "<actions >" + Action + "</actions >",
  };
  for (const std::string& User : Cases) {
    SCOPED_TRACE(User);
    std::string Merged;
    ASSERT_NO_THROW(Merged = MergeUcaXml(User, TwoHandlers(), Program));
    EXPECT_TRUE(XmlLintAccepts(Merged)) << Merged;
    // Where the root tag starts. When the text opens with the root, nothing is found and npos + 1
    // wraps to 0, so the comparison of the prolog below is one of two empty strings.
    const std::size_t Root = User.find("\n<actions") + 1;
    // Ours come after the user's own, inside the root.
    const std::vector<TUcaAction> A = ReadUca(Merged);
    ASSERT_GE(A.size(), 3u);
    // Counted from the end, because the number of the user's own actions differs from case to case
    // and is zero for <actions/>.
    EXPECT_EQ(A[A.size() - 3].Name, "Search with Mirsek...");
    EXPECT_EQ(A.back().Name, "Count & <measure>");
    EXPECT_EQ(Merged.substr(0, Root), User.substr(0, Root));
    EXPECT_EQ(MergeUcaXml(Merged, TwoHandlers(), Program), Merged);
    // A self-closed root must be opened to take our actions and stays open when they go, so that
    // one case comes back as an empty pair of tags; the others come back unchanged.
    EXPECT_EQ(MergeUcaXml(Merged, {}, Program),
              User.find("<actions/>") != std::string::npos
                  ? User.substr(0, User.find("<actions/>")) + "<actions>\n</actions>\n"
                  : User);
  }
}

TEST(ActionFormats, UcaThatDoesNotParseIsRefused) {
  // An element left open, a text cut short, another root element, no markup, a Latin-1 byte in
  // what must be UTF-8, and two roots. Each raises, so the caller gets no text that could take the
  // place of the user's file.
  const std::string Bad[] = {
      "<actions><action><name>x</name></actions>",
      "<?xml version=\"1.0\"?>\n<actions>\n<action>",
      "<menu><action/></menu>",
      "not xml at all",
      "<actions><action><name>caf\xE9</name></action></actions>",
      "<actions></actions><actions></actions>",
  };
  for (const std::string& B : Bad) {
    SCOPED_TRACE(B);
    EXPECT_THROW(MergeUcaXml(B, TwoHandlers(), Program), EActionFormat);
  }
}

// Recording stand-ins for mirsek-shell and for notify-send in Dir: each call appends its
// argument count and arguments, NUL-separated, to its log.
struct TRecorders {
  // Keeps paths only; the scripts and logs live in Dir, which must outlast this object. Bin gets
  // nothing but notify-send, so a test that sets PATH to it decides which programs a command can
  // find by name.
  explicit TRecorders(const TTempDir& Dir)
      : Program(Dir / "record"),
        Log(Dir / "log"),
        Bin(Dir.MakeDir("bin") + "/"),
        Notified(Dir / "notified") {
    Script(Program, Log);
    Script(Bin + "notify-send", Notified);
  }
  static void Script(const std::string& Path, const std::string& Log) {
    // printf repeats its format for each argument, so a call with "--" and "a b" is logged as 2,
    // "--" and "a b", each closed by a NUL. No argument can hold a NUL, which makes this form fit
    // for any folder name. Appending keeps the calls in order.
    testing::WriteFile(Path, "#!/bin/sh\nprintf '%s\\0' \"$#\" \"$@\" >> '" + Log + "'\n");
    ::chmod(Path.c_str(), 0755);
  }
  // The calls in a log, each its arguments.
  static std::vector<std::vector<std::string>> Calls(const std::string& Log) {
    // Splits the log at the NULs first, then uses the counts to cut the fields into calls.
    const std::string Bytes = ReadFile(Log);
    std::vector<std::string> Fields;
    for (std::size_t At = 0; At < Bytes.size();) {
      const std::size_t End = Bytes.find('\0', At);
      Fields.push_back(Bytes.substr(At, End - At));
      At = End == std::string::npos ? Bytes.size() : End + 1;
    }
    std::vector<std::vector<std::string>> Out;
    for (std::size_t I = 0; I < Fields.size();) {
      const std::size_t N = std::stoul(Fields[I]);
      Out.emplace_back(Fields.begin() + static_cast<long>(I) + 1,
                       Fields.begin() + static_cast<long>(I + 1 + N));
      I += N + 1;
    }
    return Out;
  }
  // Log belongs to Program and Notified to notify-send. Bin ends in "/", so a file name can be
  // added to it directly.
  std::string Program, Log, Bin, Notified;
};

// A Python bytes literal of any bytes, for the driver scripts.
std::string PythonBytesForTest(const std::string& Bytes) {
  std::string S = "b'";
  // Writing every byte as \xNN leaves no quotes or backslashes to escape. The unsigned type
  // matters: a negative char would print as ffffffe9 and not as e9.
  for (unsigned char C : Bytes) {
    char Buf[8];
    std::snprintf(Buf, sizeof Buf, "\\x%02x", C);
    S += Buf;
  }
  return S + "'";
}

// What Thunar does with a command: %f becomes the path, shell-quoted, %% a '%'.
std::string ThunarExpand(const std::string& Command, const std::string& Path) {
  std::string S;
  for (std::size_t I = 0; I < Command.size(); ++I) {
    // A "%" at the very end has nothing after it and is copied as it is; one followed by a
    // character other than "f" or "%" disappears with that character.
    if (Command[I] == '%' && I + 1 < Command.size()) {
      ++I;
      // The path goes straight to the result and is not scanned again, so a folder named "%f"
      // stays "%f".
      if (Command[I] == 'f') S += ShellQuote(Path);
      if (Command[I] == '%') S += '%';
      continue;
    }
    S += Command[I];
  }
  return S;
}

// Goes through a whole merge and reads the command back, so it is the text after XML unescaping,
// as a reader of uca.xml gets it. An Index past the last action throws.
std::string ThunarCommandOf(const std::vector<TMenuEntry>& Entries, const std::string& Program,
                            std::size_t Index = 0) {
  return ReadUca(MergeUcaXml("", Entries, Program)).at(Index).Command;
}

// Every byte but NUL and "/" in a folder's name, and names shells and option parsers take
// apart: Thunar's command hands each to mirsek-shell as one argument, unchanged.
TEST(ActionFormats, ThunarsCommandPassesEveryFolderNameWhole) {
  TTempDir Dir;
  const TRecorders R(Dir);
  std::vector<std::string> Names;
  // 254 bytes in three names each: alone, in the middle and at the end, and doubled in front of
  // "-x". That covers characters that matter only at the start or the end of a word, or only in
  // pairs.
  for (int B = 1; B < 256; ++B) {
    if (B == '/') continue;
    const std::string C(1, static_cast<char>(B));
    Names.push_back("/tmp/" + C);
    Names.push_back("/tmp/a" + C + "b" + C);
    Names.push_back("/tmp/" + C + C + "-x");
  }
  for (const char* Odd : {"/tmp/$(id)", "/tmp/`id`", "/tmp/'; touch /tmp/x; '", "/tmp/%f %F %%",
                          "/tmp/a\nb", "/tmp/--run", "/tmp/ lead", "/tmp/trail ", "/tmp/\"q\"",
                          "/tmp/back\\", "/tmp/*?[a]", "/tmp/~", "/tmp/#", "/tmp/${HOME}",
                          "/tmp/a--qry=b", "-x", "/tmp/\xE9t\xE9", "/tmp/\\'\\\"$\\`"})
    Names.push_back(Odd);
  // Also a program path with a blank, a quote and a '%'.
  const std::string Odd = Dir.MakeDir("it's 100%") + "/mirsek-shell";
  TRecorders::Script(Odd, R.Log);
  // Both programs write to the same log, so it is emptied for each. The second path checks that
  // the quote is escaped for the shell and the "%" doubled for Thunar.
  for (const std::string& Program : {R.Program, Odd}) {
    SCOPED_TRACE(Program);
    std::remove(R.Log.c_str());
    const std::string Command =
        ThunarCommandOf({{Ours, "ContMenu", 1, "Search with Mirsek and Go..."}}, Program);
    std::string Batch;
    // One shell runs all the commands, which saves a process start for each of the hundreds of
    // names. The parentheses give each command a subshell, so nothing that one does to its shell,
    // an exit included, reaches the next.
    for (const std::string& N : Names) Batch += "(" + ThunarExpand(Command, N) + ")\n";
    int Status = -1;
    RunShell("PATH='" + R.Bin + "' /bin/sh '" + Dir.Write("batch", Batch) + "'", &Status);
    EXPECT_EQ(Status, 0);
    const auto Calls = TRecorders::Calls(R.Log);
    // Guards the loop below and also shows that no name made the command run twice or not at all;
    // the exit status checked above is only that of the last line.
    ASSERT_EQ(Calls.size(), Names.size());
    for (std::size_t I = 0; I < Names.size(); ++I)
      EXPECT_EQ(Calls[I], (std::vector<std::string>{"--invoke=" + Ours + ",1", "--", Names[I]}))
          << Names[I];
  }
  // The message is for a missing program only, and both programs are there.
  EXPECT_TRUE(ReadFile(R.Notified).empty());
}

// Thunar's actions and Nautilus' scripts have no condition on the program: once it is gone,
// they say so instead of doing nothing, and never run anything of the folder's name.
TEST(ActionFormats, EntriesWithoutAConditionSayThatTheProgramIsGone) {
  TTempDir Dir;
  const TRecorders R(Dir);
  const std::string Gone = Dir / "removed/mirsek-shell";
  // If any shell took the name for code, it would create "pwned" in the current folder. The runs
  // below that change to Dir make sure the check for it looks in the right place.
  const std::string Folder = Dir.MakeDir("a $(touch pwned) 'b'");
  const TMenuEntry Entry{Ours, "ContMenu", 0, "Search with Mirsek..."};
  int Status = -1;
  // Quoted once more for the shell that popen starts, so that the inner sh -c receives the
  // expanded command as one argument, the way Thunar runs it.
  RunShell("cd '" + Dir.Path() + "' && PATH='" + R.Bin + "' /bin/sh -c " +
               ShellQuote(ThunarExpand(ThunarCommandOf({Entry}, Gone), Folder)),
           &Status);
  EXPECT_EQ(Status, 0);
  const TActionFile Script = BuildActionFiles({Entry}, Gone)[1];
  ASSERT_EQ(Script.Format, afNautilus);
  // The message must name the folder that the script lies in. BuildActionFiles is not told that
  // folder, so the script has to find it out from the path it was started with.
  const std::string ScriptPath = Dir.Write("Search with Mirsek...", Script.Content);
  ::setenv("NAUTILUS_SCRIPT_SELECTED_FILE_PATHS", (Folder + "\n").c_str(), 1);
  RunShell("cd '" + Dir.Path() + "' && PATH='" + R.Bin + "' /bin/sh '" + ScriptPath + "'", &Status);
  ::unsetenv("NAUTILUS_SCRIPT_SELECTED_FILE_PATHS");
  EXPECT_EQ(Status, 0);
  const auto Calls = TRecorders::Calls(R.Notified);
  // One message from Thunar's command and one from the script, in the order they were run.
  ASSERT_EQ(Calls.size(), 2u);
  const std::string Missing = "Mirsek is not installed any more (" + Gone + " is missing). ";
  EXPECT_EQ(Calls[0], (std::vector<std::string>{
                          "-a", "Mirsek", "-i", "dialog-error", "Mirsek",
                          Missing + "Remove its entries in Thunar: Edit > Configure custom "
                                    "actions."}));
  EXPECT_EQ(Calls[1],
            (std::vector<std::string>{"-a", "Mirsek", "-i", "dialog-error", "Mirsek",
                                      Missing + "Remove this script from " + Dir.Path() + "."}));
  EXPECT_FALSE(std::filesystem::exists(Dir / "pwned"));
  // Where notify-send is missing or fails (no notification service), zenity shows it; with
  // neither, nothing happens.
  testing::WriteFile(R.Bin + "notify-send", "#!/bin/sh\nexit 1\n");
  // zenity writes to the same log as notify-send did, so the calls add up: two so far, the third
  // with a failing notify-send, the fourth with none.
  TRecorders::Script(R.Bin + "zenity", R.Notified);
  RunShell("PATH='" + R.Bin + "' /bin/sh -c " +
               ShellQuote(ThunarExpand(ThunarCommandOf({Entry}, Gone), Folder)),
           &Status);
  ASSERT_EQ(TRecorders::Calls(R.Notified).size(), 3u);
  EXPECT_EQ(TRecorders::Calls(R.Notified)[2][0], "--error");
  std::filesystem::remove(R.Bin + "notify-send");
  RunShell("PATH='" + R.Bin + "' /bin/sh -c " +
               ShellQuote(ThunarExpand(ThunarCommandOf({Entry}, Gone), Folder)),
           &Status);
  const auto Zenity = TRecorders::Calls(R.Notified);
  ASSERT_EQ(Zenity.size(), 4u);
  EXPECT_EQ(Zenity[3][0], "--error");
  // Neither program is left now. The command must still end with 0 and not pass on the shell's
  // "not found" status.
  std::filesystem::remove(R.Bin + "zenity");
  RunShell("PATH='" + R.Bin + "' /bin/sh -c " +
               ShellQuote(ThunarExpand(ThunarCommandOf({Entry}, Gone), Folder)),
           &Status);
  EXPECT_EQ(Status, 0);
  EXPECT_TRUE(ReadFile(R.Log).empty());
}

// Only files under the names we give them are ours: a user's copy of one, renamed, is theirs.
TEST(ActionFormats, OnlyOurNamesWithOurMarkAreOurs) {
  const std::string Stem = "mirsek-5a3c7e94-2b6d-4f18-9c05-d7e2a61b38f4";
  const std::string Marked = "[Desktop Entry]\nX-Mirsek-Generated=true\n";
  const std::string Script = "#!/bin/sh\n# X-Mirsek-Generated=true\n# X-Mirsek-File=Search\n";
  // The name must match whole: the CLSID in lower case, and for Nemo a number of at least three
  // digits, so -000 and -1000 pass and -00 doesn't. FileManager-Actions files pass with or without
  // a number. A script is ours only when its X-Mirsek-File line equals its file name, so the same
  // bytes under "Search (mine)" are not.
  struct {
    TActionFormat Format;
    std::string Name, Content;
    bool Ours;
  } const Cases[] = {
      {afDolphin, Stem + ".desktop", Marked, true},
      {afDolphin, Stem + ".desktop", "[Desktop Entry]\n", false},
      {afDolphin, "my-search.desktop", Marked, false},
      {afDolphin, Stem + " (copy).desktop", Marked, false},
      {afDolphin, "mirsek-5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4.desktop", Marked, false},
      {afDolphin, Stem + ".desktop~", Marked, false},
      {afNemo, Stem + "-000.nemo_action", Marked, true},
      {afNemo, Stem + "-1000.nemo_action", Marked, true},
      {afNemo, Stem + ".nemo_action", Marked, false},
      {afNemo, Stem + "-00.nemo_action", Marked, false},
      {afNemo, Stem + "-000-mine.nemo_action", Marked, false},
      {afFileManagerActions, Stem + "-001.desktop", Marked, true},
      {afFileManagerActions, Stem + ".desktop", Marked, true},
      {afFileManagerActions, "copy-" + Stem + "-001.desktop", Marked, false},
      {afNautilusPython, Stem + ".py", "# X-Mirsek-Generated=true\n", true},
      {afNautilusPython, "mine.py", "# X-Mirsek-Generated=true\n", false},
      {afNautilus, "Search", Script, true},
      {afNautilus, "Search (mine)", Script, false},
      {afNautilus, "Search", "#!/bin/sh\n# X-Mirsek-Generated=true\n", false},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(IsOurActionFile(C.Format, C.Name, C.Content), C.Ours) << C.Format << " " << C.Name;
  // Ties the check to the writer: if the names or marks that BuildActionFiles gives change without
  // IsOurActionFile following, a refresh would no longer find its own files.
  for (const TActionFile& F : BuildActionFiles(TwoHandlers(), Program)) {
    EXPECT_TRUE(IsOurActionFile(F.Format, F.Name, F.Content)) << F.Name;
    EXPECT_FALSE(IsOurActionFile(F.Format, "copy of " + F.Name, F.Content)) << F.Name;
  }
}

// The Nautilus extension in Python, with stand-ins for Nautilus' modules: entries for one
// local folder while the program is there, and the program started with the path's bytes.
TEST(ActionFormats, TheNautilusExtensionOffersTheEntriesForOneLocalFolder) {
  TTempDir Dir;
  const TRecorders R(Dir);
  // A small package named gi, which the driver puts first on Python's path, so the extension
  // imports it and no Nautilus or GTK is needed.
  std::filesystem::create_directories(Dir / "gi/repository");
  testing::WriteFile(Dir / "gi/__init__.py", "def require_version(name, version):\n    pass\n");
  // MenuItem keeps the connected handlers, so the driver can call one as a click would, and
  // child_watch_add keeps the callbacks in "watched" for the same purpose.
  testing::WriteFile(
      Dir / "gi/repository/__init__.py",
      "import types\n"
      "class GObjectBase: pass\n"
      "class MenuProvider: pass\n"
      "class MenuItem:\n"
      "    def __init__(self, name, label):\n"
      "        self.name, self.label, self.handlers = name, label, []\n"
      "    def connect(self, signal, fn, *args):\n"
      "        self.handlers.append((fn, args))\n"
      "watched = []\n"
      "GObject = types.SimpleNamespace(GObject=GObjectBase)\n"
      "Nautilus = types.SimpleNamespace(MenuProvider=MenuProvider, MenuItem=MenuItem)\n"
      "GLib = types.SimpleNamespace(PRIORITY_DEFAULT=0,\n"
      "    child_watch_add=lambda prio, pid, fn: watched.append(fn))\n");
  // The lone \xE9 is not valid UTF-8, so the name survives only if the extension turns Python's
  // text back into the very bytes that os.fsdecode was given.
  const std::string Folder = Dir.MakeDir("caf\xE9 'a' \"b\" $(x)");
  const std::string Missing = Dir / "missing/mirsek-shell";
  for (const std::string& Program : {R.Program, Missing}) {
    SCOPED_TRACE(Program);
    // The second label has quotes and a two-byte character, which must come through the Python
    // source unchanged.
    const std::vector<TActionFile> Files = BuildActionFiles(
        {{Ours, "ContMenu", 0, "Search with Mirsek..."}, {Ours, "ContMenu", 1, "caf\xC3\xA9 'Go'"}},
        Program);
    // The extension's files come last, and one handler gives exactly one.
    const TActionFile& Ext = Files.back();
    ASSERT_EQ(Ext.Format, afNautilusPython);
    const std::string Module = Dir.Write(Ext.Name, Ext.Content);
    // Loads the extension from its file and asks it for entries. Two folders, a file, another
    // scheme, a location without a local path and an empty selection must each give none; one
    // folder gives the entries, with or without a window in front. Then it activates the second
    // entry and calls the first callback handed to child_watch_add.
    const std::string Driver = Dir.Write(
        "driver.py",
        "import os, runpy, sys, types\n"
        "sys.path.insert(0, " +
            ShellQuote(Dir.Path()) +
            ")\n"
            "import gi.repository\n"
            "ext = types.SimpleNamespace(**runpy.run_path(" +
            ShellQuote(Module) +
            ", run_name='ext'))\n"
            "provider = ext.MirsekFolderMenu_5a3c7e94_2b6d_4f18_9c05_d7e2a61b38f4()\n"
            "def info(path, directory=True, scheme='file'):\n"
            "    return types.SimpleNamespace(is_directory=lambda: directory,\n"
            "        get_uri_scheme=lambda: scheme,\n"
            "        get_location=lambda: types.SimpleNamespace(get_path=lambda: path))\n"
            "one = info(os.fsdecode(" +
            PythonBytesForTest(Folder) +
            "))\n"
            "for files in ([one, one], [info('/x', directory=False)], [info('/x', "
            "scheme='sftp')],\n"
            "              [info(None)], []):\n"
            "    assert provider.get_file_items(files) == [], files\n"
            "items = provider.get_file_items([one])\n"
            "print(len(items))\n"
            "items3 = provider.get_file_items('window', [one])\n"  // Nautilus 3 passes the window
            "assert [i.name for i in items3] == [i.name for i in items]\n"
            "for item in items:\n"
            "    print(item.name + '|' + item.label)\n"
            "if items:\n"
            "    fn, args = items[1].handlers[0]\n"
            "    fn(items[1], *args)\n"
            "    gi.repository.watched[0]()\n");
    // -B keeps Python from writing bytecode caches. The error output is caught as well, so a
    // failed assert in the driver shows in the test's message.
    int Status = -1;
    const std::string Out = RunShell("python3 -B '" + Driver + "' 2>&1", &Status);
    EXPECT_EQ(Status, 0) << Out;
    if (Program == R.Program) {
      EXPECT_EQ(Out,
                "2\n"
                "Mirsek::5a3c7e94-2b6d-4f18-9c05-d7e2a61b38f4-000|Search with Mirsek...\n"
                "Mirsek::5a3c7e94-2b6d-4f18-9c05-d7e2a61b38f4-001|caf\xC3\xA9 'Go'\n");
      // One call only, with the offset of the second entry, though the entries were asked for
      // twice: building them must not start the program.
      EXPECT_EQ(TRecorders::Calls(R.Log),
                (std::vector<std::vector<std::string>>{{"--invoke=" + Ours + ",1", "--", Folder}}));
    } else {
      EXPECT_EQ(Out, "0\n");  // the program gone: no entries
    }
  }
}

}  // namespace
}  // namespace mirsek
