// The installed file-manager actions: Exec lines split in both dialects, the three formats
// read (and what is left out), their conditions, the argument vectors they expand to, and a
// run through the fixture desktop's recording program.
#include "shell/InstalledActions.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "shell/ErrorBox.h"
#include "shell/ExecLine.h"
#include "shell/FileInfo.h"
#include "tests/support/FixtureDesktop.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using testing::FixtureDesktop;
using testing::TRecord;
using testing::TTempDir;

// An argument written back with its codes as {f}.
std::string Shown(const TExecArg& Arg) {
  // Text pieces are copied and codes put between braces, so --file=%f%% comes out as --file={f}%
  // however the splitter divides the argument into pieces.
  std::string Out;
  for (const TExecPiece& P : Arg) Out += P.Code != 0 ? std::string("{") + P.Code + "}" : P.Text;
  return Out;
}

// One line to split. Want gives the arguments as Shown writes them, so a code and the same letters
// as plain text stay distinguishable.
struct TSplitCase {
  const char* Exec;
  TExecDialect Dialect;
  std::vector<std::string> Want;  // empty: the line is broken
};

TEST(ExecLine, SplitsInBothDialects) {
  // A doubled percent sign gives one plain percent sign, also between quotes, whereas a field code
  // between quotes breaks the whole line. A tab separates as a space does, and an empty pair of
  // quotes still gives an argument, the empty string. Between the single quotes of edShellWords $1
  // stays as written, but %f there still breaks the line.
  const TSplitCase Cases[] = {
      {"foo --open %f", edDesktopEntry, {"foo", "--open", "{f}"}},
      {"  foo\t%F  ", edDesktopEntry, {"foo", "{F}"}},
      {"\"/opt/My App/app\" --title \"two  words\"",
       edDesktopEntry,
       {"/opt/My App/app", "--title", "two  words"}},
      {"foo \"a \\\"b\\\" \\$HOME \\` \\\\ c\"", edDesktopEntry, {"foo", "a \"b\" $HOME ` \\ c"}},
      {"foo \"\" x", edDesktopEntry, {"foo", "", "x"}},
      {"printf 100%% \"50%%\"", edDesktopEntry, {"printf", "100%", "50%"}},
      {"foo --file=%f%%", edDesktopEntry, {"foo", "--file={f}%"}},
      {"foo 'a b'", edDesktopEntry, {"foo", "'a", "b'"}},  // no single quotes there
      {"foo 'a b' \"c\"d\\ e", edShellWords, {"foo", "a b", "cd e"}},
      {"sh -c 'echo $1' sh %F", edShellWords, {"sh", "-c", "echo $1", "sh", "{F}"}},
      // Codes inside quotes, open quotes, nothing at all: broken.
      {"foo \"--file=%f\"", edDesktopEntry, {}},
      {"sh -c \"echo %F\"", edShellWords, {}},
      {"sh -c 'echo %f'", edShellWords, {}},
      {"foo \"open", edDesktopEntry, {}},
      {"foo 'open", edShellWords, {}},
      {"", edDesktopEntry, {}},
      {"   ", edShellWords, {}},
  };
  for (const TSplitCase& C : Cases) {
    SCOPED_TRACE(C.Exec);
    const std::optional<std::vector<TExecArg>> Args = SplitExecLine(C.Exec, C.Dialect);
    // A broken line has to give no value at all, not an empty list. It then leaves the loop turn
    // below, because there is nothing to compare.
    ASSERT_EQ(Args.has_value(), !C.Want.empty());
    if (!Args) continue;
    std::vector<std::string> Got;
    for (const TExecArg& A : *Args) Got.push_back(Shown(A));
    EXPECT_EQ(Got, C.Want);
  }
}

// Two data folders: the user's own first, then a system one.
class InstalledActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both data folders get the same four action folders, so Put can write to either without
    // making directories first.
    for (const char* Sub :
         {"kio/servicemenus", "kservices5/ServiceMenus", "file-manager/actions", "nemo/actions"}) {
      std::filesystem::create_directories(User + "/" + Sub);
      std::filesystem::create_directories(Sys + "/" + Sub);
    }
  }
  // Executable chooses mode 0755 or 0644. It matters to the service menus: with 0644 the one in
  // User is left out while the one in Sys is still read, as No X and Sys No X show below.
  void Put(const std::string& Dir, const std::string& Rel, const std::string& Text,
           bool Executable = true) {
    testing::WriteFile(Dir + "/" + Rel, Text);
    ::chmod((Dir + "/" + Rel).c_str(), Executable ? 0755 : 0644);
  }
  static std::string Kde(const std::string& Head, const std::string& Exec,
                         const std::string& Name = "K") {
    // Head lands in the main group, and its lines must end with a newline or they would run into
    // Actions=. The icon and the default name K come back later as what %i and %c expand to.
    return "[Desktop Entry]\nType=Service\n" + Head +
           "Actions=a;\n[Desktop Action a]\nName=" + Name + "\nIcon=k-icon\nExec=" + Exec + "\n";
  }
  static std::string Fma(const std::string& Profile, const std::string& Name = "F",
                         const std::string& Head = "") {
    // Head goes into the main group and Profile into the single profile p, so conditions passed in
    // Profile are tested as the profile's own and not as the action's.
    return "[Desktop Entry]\nType=Action\nName=" + Name + "\n" + Head +
           "Profiles=p;\n[X-Action-Profile p]\n" + Profile;
  }
  static std::string Nemo(const std::string& Body, const std::string& Name = "N") {
    return "[Nemo Action]\nName=" + Name + "\n" + Body;
  }
  // User stands before Sys, and that order decides which of two files with the same name is read.
  std::vector<TInstalledAction> Read() { return InstalledActions({User, Sys}); }
  std::vector<std::string> Labels(const std::vector<TInstalledAction>& Actions) {
    std::vector<std::string> Out;
    for (const TInstalledAction& A : Actions) Out.push_back(A.Label);
    return Out;
  }
  // One item per path; folders are typed inode/directory, files by name.
  static std::vector<TActionItem> Items(const std::vector<std::string>& Paths) {
    // A closing slash marks a folder and is cut off: /d/sub/ gives the path /d/sub with the type
    // inode/directory. Names ending in .png or .c get their own types and the rest text/plain, so
    // /d/README is text as well. Nothing is looked up on disk, so the paths need not exist, but
    // none may be empty because back() is called on it.
    std::vector<TActionItem> Out;
    for (const std::string& P : Paths) {
      std::string Type = "text/plain";
      if (P.back() == '/')
        Type = "inode/directory";
      else if (P.size() > 4 && P.compare(P.size() - 4, 4, ".png") == 0)
        Type = "image/png";
      else if (P.size() > 2 && P.compare(P.size() - 2, 2, ".c") == 0)
        Type = "text/x-csrc";
      Out.push_back({P.back() == '/' ? P.substr(0, P.size() - 1) : P, Type});
    }
    return Out;
  }

  // Tmp has to stay above User and Sys: members are initialised in the order of their declaration,
  // and both of them call Tmp.MakeDir.
  TTempDir Tmp;
  std::string User = Tmp.MakeDir("user"), Sys = Tmp.MakeDir("sys");
};

TEST_F(InstalledActionsTest, ReadsEachFormatAndLeavesOutWhatMustNotShow) {
  // Action b has a group of its own but is missing from Actions=a;, so it must not appear although
  // the file itself is read.
  Put(User, "kio/servicemenus/a.desktop",
      Kde("MimeType=all/all;\n", "record %f", "Kde Shown") +
          "[Desktop Action b]\nName=Not Listed\nExec=record\n");
  Put(User, "kio/servicemenus/b-noexec.desktop", Kde("MimeType=all/all;\n", "x %f", "No X"), false);
  Put(Sys, "kio/servicemenus/c-sys.desktop", Kde("MimeType=all/all;\n", "x %f", "Sys No X"), false);
  Put(User, "kio/servicemenus/d-ours.desktop",
      Kde("MimeType=all/all;\nX-Mirsek-Generated=true\n", "x %f", "Ours"));
  Put(User, "kio/servicemenus/e-hidden.desktop",
      Kde("MimeType=all/all;\nHidden=true\n", "x %f", "Hidden"));
  Put(User, "kio/servicemenus/f-quoted.desktop",
      Kde("MimeType=all/all;\n", "x \"--in=%f\"", "Quoted Code"));
  Put(User, "kio/servicemenus/g-open.desktop", Kde("MimeType=all/all;\n", "x \"%f", "Open"));
  // A list code inside a longer word is refused, since several paths cannot become part of one
  // argument. The same word with %f is accepted in the expansion test below.
  Put(User, "kio/servicemenus/h-list.desktop", Kde("MimeType=all/all;\n", "x --all=%F", "List"));
  Put(User, "kio/servicemenus/i-smb.desktop",
      Kde("MimeType=all/all;\nX-KDE-Protocols=smb;\n", "x %f", "Smb"));
  // The older folder still counts, and so does the older key: the action is read without a
  // MimeType line, from the types in ServiceTypes.
  Put(User, "kservices5/ServiceMenus/j-old.desktop",
      Kde("ServiceTypes=KonqPopupMenu/Plugin,image/png\n", "x %f", "Old Style"));
  // The user's file hides the system's of the same name.
  Put(User, "kio/servicemenus/k.desktop", Kde("MimeType=all/all;\n", "x %f", "User K"));
  Put(Sys, "kio/servicemenus/k.desktop", Kde("MimeType=all/all;\n", "x %f", "System K"));

  // b.desktop is written before a.desktop, so Alpha standing before Zeta in the result cannot come
  // from the order of writing. The first two Nemo files are set up the same way.
  Put(User, "file-manager/actions/b.desktop", Fma("Exec=x %f\n", "Zeta"));
  Put(User, "file-manager/actions/a.desktop", Fma("Exec=x %f\n", "Alpha"));
  Put(User, "file-manager/actions/c.desktop", Fma("Exec=x %f\n", "Disabled", "Enabled=false\n"));
  Put(User, "file-manager/actions/d.desktop",
      Fma("Exec=x %f\n", "Not In Menus", "TargetContext=false\n"));
  // An action with ShowIfTrue is expected to be missing even though its value here is true.
  Put(User, "file-manager/actions/e.desktop", Fma("Exec=x %f\nShowIfTrue=true\n", "If True"));
  Put(User, "file-manager/actions/f.desktop", Fma("Exec=x %f\nTryExec=/no/such/program\n", "Try"));
  Put(User, "file-manager/actions/g.desktop", Fma("Exec=x %f\nOnlyShowIn=KDE;\n", "KDE"));
  Put(User, "file-manager/actions/h.desktop",
      Fma("Exec=x %f\n", "Ours Too", "X-Mirsek-Generated=true\n"));
  Put(User, "file-manager/actions/i.desktop", Fma("Exec=x %f\nSchemes=smb;\n", "Smb Only"));

  Put(User, "nemo/actions/b.nemo_action", Nemo("Extensions=any;\nExec=x %F\n", "Nemo B"));
  Put(User, "nemo/actions/a.nemo_action", Nemo("Extensions=any;\nExec=x %F\n", "Nemo A"));
  Put(User, "nemo/actions/c.nemo_action",
      Nemo("Extensions=any;\nExec=x %F\nActive=false\n", "Inactive"));
  Put(User, "nemo/actions/d.nemo_action",
      Nemo("Extensions=any;\nExec=x %F\nConditions=desktop;\n", "Desktop"));
  Put(User, "nemo/actions/e.nemo_action",
      Nemo("Extensions=any;\nExec=x %F\nDependencies=mirsek-no-such-program;\n", "Dep"));
  // Neither Extensions nor Mimetypes is given, so the action is dropped. The file h.nemo_action
  // below shows that Mimetypes alone is enough.
  Put(User, "nemo/actions/f.nemo_action", Nemo("Exec=x %F\n", "No Filter"));
  // The code stands between the quotes of a shell word, which breaks the line as in the splitter
  // test, so a path is not pasted into text that sh would parse.
  Put(User, "nemo/actions/g.nemo_action", Nemo("Extensions=any;\nExec=sh -c 'x %F'\n", "Sh"));
  Put(User, "nemo/actions/h.nemo_action", Nemo("Mimetypes=text/plain;\nExec=x %F\n", "Mime"));

  const std::vector<TInstalledAction> All = Read();
  // The formats follow one another: service menus, file-manager actions, Nemo actions. The service
  // menus run by file name across all their folders, a, c, j, k, which puts the system's
  // c-sys.desktop before the user's j-old.desktop; by label Old Style would come before Sys No X.
  EXPECT_EQ(Labels(All), (std::vector<std::string>{"Kde Shown", "Sys No X", "Old Style", "User K",
                                                   "Alpha", "Zeta", "Nemo A", "Nemo B", "Mime"}));
  // The lines below index All[0], so an empty result has to end the test here.
  ASSERT_FALSE(All.empty());
  EXPECT_EQ(All[0].Icon, "k-icon");
  EXPECT_EQ(All[0].Format, ifServiceMenu);
  EXPECT_EQ(All[0].File, User + "/kio/servicemenus/a.desktop");
}

// Text is written to File as the one action present. A selection in Applies must then find it, and
// one in DoesNot must find nothing.
struct TApplyCase {
  const char* Name;
  std::string File;  // below a data folder
  std::string Text;
  std::vector<std::string> Applies, DoesNot;  // selections, paths joined by "|"
};

std::vector<std::string> SplitBar(const std::string& S) {
  std::vector<std::string> Out;
  std::size_t Start = 0;
  // /d/a|/d/b gives two paths, and a text without a bar gives itself as the only part. For the
  // last part Bar is npos, and substr cuts the overlong count down to what is left.
  while (true) {
    const std::size_t Bar = S.find('|', Start);
    Out.push_back(S.substr(Start, Bar - Start));
    if (Bar == std::string::npos) return Out;
    Start = Bar + 1;
  }
}

TEST_F(InstalledActionsTest, ConditionsOfEachFormat) {
  const std::string K = "kio/servicemenus/x.desktop", F = "file-manager/actions/x.desktop",
                    N = "nemo/actions/x.nemo_action";
  // SelectionCount carries its operator in the value, so SelectionCount==1 means exactly one, and
  // <3 and >1 follow the same pattern. text/plain also takes in a .c file, whose type inherits
  // from it. A folder condition ends at a path boundary: /d/in covers /d/in/x/a.txt but not
  // /d/inner/a.txt. For Nemo, s is one item and m several; the extension txt matches a.TXT but not
  // a folder that is itself called txt.
  const std::vector<TApplyCase> Cases = {
      {"kde text inherits",
       K,
       Kde("MimeType=text/plain;\n", "x %f"),
       {"/d/a.txt", "/d/a.c", "/d/a.txt|/d/b.c"},
       {"/d/a.png", "/d/sub/", "/d/a.txt|/d/a.png"}},
      {"kde all files", K, Kde("MimeType=all/allfiles;\n", "x %f"), {"/d/a.png"}, {"/d/sub/"}},
      {"kde all", K, Kde("MimeType=all/all;\n", "x %f"), {"/d/a.png", "/d/sub/"}, {}},
      {"kde media", K, Kde("MimeType=image/*;\n", "x %f"), {"/d/a.png"}, {"/d/a.txt"}},
      {"kde exclude",
       K,
       Kde("MimeType=text/plain;\nX-KDE-ExcludeMimeTypes=text/x-csrc;\n", "x %f"),
       {"/d/a.txt"},
       {"/d/a.c"}},
      {"kde counts",
       K,
       Kde("MimeType=all/all;\nX-KDE-RequiredNumberOfUrls=1;3;\n", "x %f"),
       {"/d/a", "/d/a|/d/b|/d/c"},
       {"/d/a|/d/b"}},
      {"kde max",
       K,
       Kde("MimeType=all/all;\nX-KDE-MaxNumberOfUrls=2\n", "x %F"),
       {"/d/a|/d/b"},
       {"/d/a|/d/b|/d/c"}},
      {"fma one folder",
       F,
       Fma("MimeTypes=inode/directory;\nSelectionCount==1\nExec=x %f\n"),
       {"/d/sub/"},
       {"/d/a.txt", "/d/sub/|/d/two/"}},
      {"fma basenames",
       F,
       Fma("Basenames=*.TXT;\nMatchcase=false\nExec=x %f\n"),
       {"/d/a.txt"},
       {"/d/a.png"}},
      {"fma basenames case", F, Fma("Basenames=*.TXT;\nExec=x %f\n"), {"/d/A.TXT"}, {"/d/a.txt"}},
      {"fma negation",
       F,
       Fma("MimeTypes=!image/*;\nBasenames=*;!*.c;\nExec=x %f\n"),
       {"/d/a.txt"},
       {"/d/a.png", "/d/a.c"}},
      {"fma fewer than",
       F,
       Fma("SelectionCount=<3\nExec=x %F\n"),
       {"/d/a|/d/b"},
       {"/d/a|/d/b|/d/c"}},
      {"fma more than", F, Fma("SelectionCount=>1\nExec=x %F\n"), {"/d/a|/d/b"}, {"/d/a"}},
      {"fma folders",
       F,
       Fma("Folders=/d/in;\nExec=x %f\n"),
       {"/d/in/a.txt", "/d/in/x/a.txt"},
       {"/d/out/a.txt", "/d/inner/a.txt"}},
      {"nemo one folder",
       N,
       Nemo("Extensions=dir;\nSelection=s\nExec=x %F\n"),
       {"/d/sub/"},
       {"/d/a.txt", "/d/sub/|/d/two/"}},
      {"nemo extension",
       N,
       Nemo("Extensions=txt;\nSelection=m\nExec=x %F\n"),
       {"/d/a.TXT|/d/b.txt"},
       {"/d/a.txt", "/d/a.txt.bak|/d/b.txt", "/d/txt/|/d/b.txt"}},
      {"nemo no folders",
       N,
       Nemo("Extensions=nodirs;\nSelection=any\nExec=x %F\n"),
       {"/d/a.png|/d/b"},
       {"/d/sub/"}},
      {"nemo no extension",
       N,
       Nemo("Extensions=none;\nSelection=any\nExec=x %F\n"),
       {"/d/README"},
       {"/d/a.txt"}},
      {"nemo mime or extension",
       N,
       Nemo("Extensions=md;\nMimetypes=image/*;\nSelection=any\nExec=x %F\n"),
       {"/d/a.png|/d/b.md"},
       {"/d/a.txt"}},
  };
  for (const TApplyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Put(User, C.File, C.Text);
    const std::vector<TInstalledAction> All = Read();
    // Exactly one action shows that the file was read at all. Otherwise the DoesNot selections
    // below would pass for the wrong reason.
    ASSERT_EQ(All.size(), 1u);
    for (const std::string& S : C.Applies)
      EXPECT_EQ(ActionsFor(All, Items(SplitBar(S))).size(), 1u) << S;
    for (const std::string& S : C.DoesNot)
      EXPECT_TRUE(ActionsFor(All, Items(SplitBar(S))).empty()) << S;
    // The next case may use another format's folder, and a file left behind would make Read return
    // two actions.
    std::filesystem::remove(User + "/" + C.File);
  }
}

// The first profile whose conditions hold runs.
TEST_F(InstalledActionsTest, FileManagerActionsUseTheFirstProfileThatApplies) {
  Put(User, "file-manager/actions/x.desktop",
      "[Desktop Entry]\nType=Action\nName=Two\nProfiles=img;txt;\n"
      "[X-Action-Profile img]\nMimeTypes=image/*;\nExec=view %f\n"
      "[X-Action-Profile txt]\nMimeTypes=text/*;\nExec=edit %f\n");
  const std::vector<TInstalledAction> All = Read();
  // Two profiles still make one action; which of them runs is settled later, from the selection
  // handed to ActionCommands.
  ASSERT_EQ(All.size(), 1u);
  EXPECT_EQ(ActionCommands(All[0], Items({"/d/a.png"})),
            (std::vector<std::vector<std::string>>{{"view", "/d/a.png"}}));
  EXPECT_EQ(ActionCommands(All[0], Items({"/d/a.txt"})),
            (std::vector<std::vector<std::string>>{{"edit", "/d/a.txt"}}));
  EXPECT_THROW(ActionCommands(All[0], Items({"/d/sub/"})), EShellRequest);
}

// Want holds one inner list for each run of the program, so it checks the number of runs as well
// as their arguments.
struct TExpandCase {
  const char* Name;
  std::string File, Text;
  std::vector<std::string> Paths;
  std::vector<std::vector<std::string>> Want;
};

TEST_F(InstalledActionsTest, ExpandsEachCodeIntoWholeArguments) {
  // One file name with spaces, shell operators, both kinds of quotes, a byte that is not valid
  // UTF-8 and a newline followed by a dash. It has to arrive unchanged as a single argument, or
  // within one.
  const std::string Evil = "/d/x; $(rm -rf ~) `id` | & > \"q\" 'q' \xff\n-n.txt";
  const std::string K = "kio/servicemenus/x.desktop", F = "file-manager/actions/x.desktop",
                    N = "nemo/actions/x.nemo_action";
  const std::string KFile = User + "/" + K;
  // The codes also decide how often the program runs. A service menu with %f runs for each item,
  // and with %F, or with no file code, once. The file-manager format does the same with singular
  // and plural codes, while %O adds no argument and forces one run on the first item. There %w and
  // %x split a.tar.gz into a.tar and gz, and for the name b, which has no extension, %x leaves no
  // argument. The same letter differs between formats: %c is the action's name in the first and
  // the number of items in the second.
  const std::vector<TExpandCase> Cases = {
      {"kde one per item",
       K,
       Kde("MimeType=all/all;\n", "x --open %f"),
       {"/d/a b", Evil},
       {{"x", "--open", "/d/a b"}, {"x", "--open", Evil}}},
      {"kde list",
       K,
       Kde("MimeType=all/all;\n", "x %F"),
       {"/d/a b", Evil},
       {{"x", "/d/a b", Evil}}},
      {"kde urls",
       K,
       Kde("MimeType=all/all;\n", "x %U"),
       {"/d/a b", "/d/caf\xe9"},
       {{"x", "file:///d/a%20b", "file:///d/caf%E9"}}},
      {"kde in a word",
       K,
       Kde("MimeType=all/all;\n", "x --file=%f 100%%"),
       {Evil},
       {{"x", "--file=" + Evil, "100%"}}},
      {"kde icon name file",
       K,
       Kde("MimeType=all/all;\n", "x %i %c %k %d %f"),
       {"/d/a"},
       {{"x", "--icon", "k-icon", "K", KFile, "/d/a"}}},
      {"kde no file", K, Kde("MimeType=all/all;\n", "konsole"), {"/d/a", "/d/b"}, {{"konsole"}}},
      {"fma singular each",
       F,
       Fma("Exec=x %b %d %w %x %m\n"),
       {"/d/a.tar.gz", "/e/b"},
       {{"x", "a.tar.gz", "/d", "a.tar", "gz", "text/plain"}, {"x", "b", "/e", "b", "text/plain"}}},
      {"fma plural once",
       F,
       Fma("Exec=x %c %B %F\n"),
       {"/d/a b", Evil},
       {{"x", "2", "a b", BaseName(Evil), "/d/a b", Evil}}},
      {"fma forced once", F, Fma("Exec=x %O %f %s\n"), {"/d/a", "/d/b"}, {{"x", "/d/a", "file"}}},
      {"fma uri", F, Fma("Exec=x %u\n"), {"/d/a b"}, {{"x", "file:///d/a%20b"}}},
      {"nemo once",
       N,
       Nemo("Extensions=any;\nSelection=any\nExec=x %F %P %f %e\n"),
       {"/d/a b.txt", Evil},
       {{"x", "/d/a b.txt", Evil, "/d", "a b.txt", "a b"}}},
      {"nemo urls and parent name",
       N,
       Nemo("Extensions=any;\nSelection=any\nExec=x %U %p\n"),
       {"/d/a b"},
       {{"x", "file:///d/a%20b", "d"}}},
      {"nemo own script",
       N,
       Nemo("Extensions=any;\nSelection=any\nExec=<run.sh %F>\n"),
       {"/d/a"},
       {{User + "/nemo/actions/run.sh", "/d/a"}}},
      {"nemo shell words",
       N,
       Nemo("Extensions=any;\nSelection=any\nExec=sh -c 'echo \"$@\"' sh %F\n"),
       {Evil},
       {{"sh", "-c", "echo \"$@\"", "sh", Evil}}},
  };
  for (const TExpandCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Put(User, C.File, C.Text);
    const std::vector<TInstalledAction> All = Read();
    ASSERT_EQ(All.size(), 1u);
    // The whole list is compared, so an argument split in two, joined to its neighbour or left
    // empty fails the case.
    EXPECT_EQ(ActionCommands(All[0], Items(C.Paths)), C.Want);
    std::filesystem::remove(User + "/" + C.File);
  }
}

TEST_F(InstalledActionsTest, NemoLabelsNameTheFirstItem) {
  Put(User, "nemo/actions/x.nemo_action",
      Nemo("Extensions=any;\nSelection=any\nExec=x %F\n", "Send %N to 100%"));
  const std::vector<TInstalledAction> Applies =
      ActionsFor(Read(), Items({"/d/caf\xe9.txt", "/d/b.txt"}));
  ASSERT_EQ(Applies.size(), 1u);
  // %N becomes the first item's name, in which the stray byte turns into the three bytes of
  // U+FFFD. The percent sign at the end belongs to no code and stays.
  EXPECT_EQ(Applies[0].Label, "Send caf\xef\xbf\xbd.txt to 100%");
}

// Through the fixture desktop: the installed actions for a text file, ours left out; each
// starts its program on exactly that file, beside it.
TEST(InstalledActions, RunThroughTheDesktopsFolders) {
  TTempDir Tmp;
  // The name holds quotes, an invalid byte and a star, so quoting, conversion to text or wildcard
  // expansion on the way would change what the program records.
  const std::string File = Tmp.Write("a \"b\" \xff *.txt", "text\n");
  const std::vector<TActionItem> Items = {{File, "text/plain"}};
  const std::vector<TInstalledAction> Applies = ActionsFor(Items);
  std::vector<std::string> Labels;
  for (const TInstalledAction& A : Applies) Labels.push_back(A.Label);
  // The Nemo label carries the name after a trip through text, where the invalid byte is replaced.
  // The argument checked below must still hold the original bytes.
  EXPECT_EQ(Labels,
            (std::vector<std::string>{"Show Text", "Inspect",
                                      "Nemo on " + BytesFromText(TextFromBytes(BaseName(File)))}));
  const std::vector<TInstalledAction> ForFolder =
      ActionsFor({{Tmp.Path().substr(0, Tmp.Path().size() - 1), "inode/directory"}});
  EXPECT_TRUE(ForFolder.empty());  // the generated one would apply to every item

  char Real[PATH_MAX];
  // A process reports its working directory with symbolic links resolved, so the temporary path is
  // resolved too before the two are compared.
  ASSERT_NE(::realpath(Tmp.Path().c_str(), Real), nullptr);
  // The flags stand in the order of the labels checked above, so Flags[I] belongs to Applies[I].
  const char* Flags[] = {"--service", "--fma", "--nemo"};
  ASSERT_EQ(Applies.size(), 3u);
  for (std::size_t I = 0; I < Applies.size(); ++I) {
    SCOPED_TRACE(Applies[I].Label);
    // Earlier records are cleared first, so the one record waited for belongs to this action.
    FixtureDesktop().ClearRecords();
    RunAction(Applies[I], Items);
    const std::vector<TRecord> Runs = FixtureDesktop().WaitForRecords(1);
    ASSERT_EQ(Runs.size(), 1u);
    EXPECT_EQ(Runs[0].Args, (std::vector<std::string>{Flags[I], File}));
    EXPECT_EQ(Runs[0].WorkDir, Real);
  }
}

}  // namespace
}  // namespace mirsek
