/*
 * Runs a file search on its worker thread over real folders and checks the rows, counts, status
 * texts and call order it hands over. A test usually builds a tree in a temporary folder, points a
 * search and a recorder at each other, starts the search, waits for it and then compares what was
 * recorded with a written list or with an independent walk of the same tree. The rest call the
 * helpers around the search directly: row texts, date keys, status panels, the start folder check,
 * the locked file check and the default thread count. Some tests change state of the whole process
 * (working folder, descriptor limit, processor affinity, TZ, FormatSettings) and put it back, so
 * those must not overlap with other work in the process.
 */
#include "engine/uFindThread.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed with everything in it.
class TTempDir {
 public:
  TTempDir() {
    const char* Base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. Without that the template would begin at "/mirsek-thread-"
    // and the folder would be made in the root.
    std::string Templ =
        std::string(Base != nullptr && *Base != '\0' ? Base : "/tmp") + "/mirsek-thread-XXXXXX";
    // mkdtemp writes the chosen name over the XXXXXX in the buffer it is given, so Templ holds the
    // real path only after this call.
    if (mkdtemp(Templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    FPath = Templ;
  }
  ~TTempDir() {
    std::error_code Ec;
    // Folders made unreadable by a test must be opened up again before they can be removed.
    for (auto It = fs::recursive_directory_iterator(
             FPath, fs::directory_options::skip_permission_denied, Ec);
         !Ec && It != fs::recursive_directory_iterator(); It.increment(Ec)) {
      // Runs before increment tries to enter the folder, so a shut folder is open by the time the
      // walk goes in. is_directory follows links and so does chmod, hence the second check: a link
      // must not lead to a mode change on its target.
      if (It->is_directory(Ec) && !It->is_symlink(Ec)) chmod(It->path().c_str(), 0755);
    }
    chmod(FPath.c_str(), 0755);
    // Locked paths are opened again by name as well, which does not depend on the walk having
    // reached them.
    for (const std::string& P : FLocked) chmod(P.c_str(), 0755);
    fs::remove_all(FPath, Ec);
  }
  const std::string& Path() const { return FPath; }
  std::string operator/(const std::string& Rel) const { return FPath + "/" + Rel; }
  // Takes the full path, not one relative to the folder. The path is noted before its mode is
  // cleared, so the destructor knows what to open again. Anything that goes inside a folder has to
  // be written before the folder is locked.
  void Lock(const std::string& P) {
    FLocked.push_back(P);
    chmod(P.c_str(), 0);
  }

 private:
  std::string FPath;
  std::vector<std::string> FLocked;
};

// Returns void because the ASSERT macros leave a function with a plain return. They leave only
// this helper: the calling test goes on with the failure recorded.
void WriteFile(const std::string& Path, const std::string& Content) {
  const int Fd = open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(Fd, 0) << Path;
  ASSERT_EQ(write(Fd, Content.data(), Content.size()), static_cast<ssize_t>(Content.size()));
  close(Fd);
}

void MakeDir(const std::string& Path) { ASSERT_EQ(mkdir(Path.c_str(), 0755), 0) << Path; }

// An AF_UNIX socket bound at Path; the descriptor stays open for the test's length.
int BindSocket(const std::string& Path) {
  const int Fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un Addr{};
  Addr.sun_family = AF_UNIX;
  // One byte less than the array is copied, and the zeroed Addr supplies the terminator. Path has
  // to fit in sun_path, which is much shorter than an ordinary path may be.
  std::strncpy(Addr.sun_path, Path.c_str(), sizeof(Addr.sun_path) - 1);
  if (Fd < 0 || bind(Fd, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr)) != 0) return -1;
  return Fd;
}

// Plays the window and the result list, recording what the search hands over.
class TRecorder : public TResultList, public TSearchWindow {
 public:
  // The row is stored before the throw, so a test that makes the list fail still sees the row that
  // caused it.
  void AddResultRow(const TResultRow& Row) override {
    EXPECT_EQ(SearchDoneCount, 0) << "a row after SearchDone";
    Rows.push_back(Row);
    if (ThrowOnRow) throw Exception("the list is full");
  }
  // The count goes up before the hook runs, so OnStatus(10) is called from inside the tenth
  // status. Tests use that to stop or pause the search at an exact point, while the search is
  // still in the hand-over.
  void UpdateStatus(const TVoSearchThread& Search) override {
    EXPECT_EQ(SearchDoneCount, 0) << "a status after SearchDone";
    ++StatusCount;
    LastStatus = Search.StatusText;
    if (OnStatus) OnStatus(StatusCount.load());
  }
  void StartAnimation(const TVoSearchThread&) override {
    ++AnimationCount;
    AnimationOnMain = TThread::IsMainThread();
  }
  // Keeps the error as it reads at the moment of the call, so a test can tell that the message was
  // set before SearchDone and not after it.
  void SearchDone(const TVoSearchThread& Search) override {
    ++SearchDoneCount;
    DoneOnMain = TThread::IsMainThread();
    DoneError = Search.ErrorMessage;
  }

  // SubItems[0] is the folder with its closing slash, so joining it to the caption gives a full
  // path. The order is the order of arrival; tests that do not care about order sort the result.
  std::vector<std::string> Paths() const {
    std::vector<std::string> Out;
    for (const TResultRow& R : Rows) Out.push_back(R.SubItems[0] + R.Caption);
    return Out;
  }

  std::vector<TResultRow> Rows;
  std::atomic<int> StatusCount{0};
  std::string LastStatus;
  std::function<void(int)> OnStatus;
  bool ThrowOnRow = false;
  int AnimationCount = 0;
  bool AnimationOnMain = false;
  int SearchDoneCount = 0;
  bool DoneOnMain = false;
  std::string DoneError;
};

// Rec comes before Thread on purpose: members are destroyed in reverse order, so the recorder
// outlives the thread that points to it. The same recorder serves as list and window. The object
// holds pointers into itself and must stay where it was built.
struct TSearch {
  TRecorder Rec;
  TVoSearchThread Thread;

  explicit TSearch(const std::string& Folder, const std::string& Mask = "*.*",
                   bool Recursive = true, const std::string& Words = "") {
    Thread.Folder = Folder;
    Thread.Mask = Mask;
    Thread.Recursive = Recursive;
    Thread.SearchWords = Words;
    Thread.ListView = &Rec;
    Thread.Window = &Rec;
  }
  // Returns once the search is over, SearchDone included, so the fields can be read without
  // further waiting. Hand-overs that belong to the main thread have to run while this thread is
  // inside WaitFor.
  void Run() {
    Thread.Resume();
    Thread.WaitFor();
  }
};

// Names come unsorted and include "." and "..". A folder that cannot be opened gives an empty
// list, not an error.
std::vector<std::string> ReadDirOrder(const std::string& Dir) {
  std::vector<std::string> Names;
  if (DIR* D = opendir(Dir.c_str())) {
    while (dirent* E = readdir(D)) Names.emplace_back(E->d_name);
    closedir(D);
  }
  return Names;
}

// What the walk must give, worked out independently: the mask-matching entries of a folder in
// readdir order (regular files that open are found), then each real subfolder, depth first.
void ModelWalk(const std::string& D, const std::string& Mask, std::vector<std::string>& Found,
               std::int64_t& Counted, std::int64_t& Folders) {
  // D must end with a slash, since names are appended to it directly. The three results are added
  // to, not reset, so the caller starts them at empty and zero.
  ++Folders;
  const std::vector<std::string> Names = ReadDirOrder(D);
  for (const std::string& N : Names) {
    // The mask decides only what is counted and found. Subfolders are entered in the second loop
    // whatever their names, so "*.txt" still reaches sub/deep/d.txt.
    if (!MatchesMask(N, Mask)) continue;
    ++Counted;
    struct stat St;
    const std::string P = D + N;
    // stat follows links, so a link to a regular file is found and a dangling one is not. The
    // S_ISREG check leaves out folders, FIFOs and sockets, though all of them were counted just
    // above.
    if (stat(P.c_str(), &St) == 0 && S_ISREG(St.st_mode) && access(P.c_str(), R_OK) == 0) {
      Found.push_back(P);
    }
  }
  // A second pass over the same names puts a folder's own files before those of its subfolders.
  for (const std::string& N : Names) {
    struct stat St;
    if (N == "." || N == "..") continue;
    // lstat does not follow links, so a link to a folder is not entered. With stat, a link such as
    // sub/up, which leads back to its parent's parent folder, would send the walk round in
    // circles.
    if (lstat((D + N).c_str(), &St) == 0 && S_ISDIR(St.st_mode)) {
      ModelWalk(D + N + "/", Mask, Found, Counted, Folders);
    }
  }
}

bool Contains(const std::vector<std::string>& V, const std::string& S) {
  return std::find(V.begin(), V.end(), S) != V.end();
}

// A tree with the kinds of entry a walk meets on Linux.
class SearchTree : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(T / "a.txt", "alpha beta");
    WriteFile(T / "B.TXT", "Gamma");
    WriteFile(T / "notes.md", "alpha");
    WriteFile(T / ".hidden.txt", "hidden alpha");
    WriteFile(T / "empty.txt", "");
    // 3005 bytes, the one file in the tree above 1 KB, with the word only after the first 3000
    // bytes. The size condition tests depend on both.
    WriteFile(T / "big.txt", std::string(3000, 'x') + "alpha");
    MakeDir(T / "sub");
    WriteFile(T / "sub/c.txt", "alpha");
    MakeDir(T / "sub/deep");
    WriteFile(T / "sub/deep/d.txt", "ALPHA");
    MakeDir(T / "sub/.hdir");
    WriteFile(T / "sub/.hdir/e.txt", "alpha");
    MakeDir(T / "other");
    WriteFile(T / "other/f.log", "beta");
    ASSERT_EQ(symlink("a.txt", (T / "link-to-a").c_str()), 0);
    ASSERT_EQ(symlink("no-such-target", (T / "dangling").c_str()), 0);
    // A relative target is resolved from the folder holding the link, so this one leads from sub
    // back to the top of the tree, as does the absolute link after it.
    ASSERT_EQ(symlink("..", (T / "sub/up").c_str()), 0);
    ASSERT_EQ(symlink(T.Path().c_str(), (T / "sub/root").c_str()), 0);
    ASSERT_EQ(mkfifo((T / "fifo").c_str(), 0644), 0);
    Socket = BindSocket(T / "sock");
    ASSERT_GE(Socket, 0);
    // A line break in a name, and in the next file bytes that are not valid UTF-8: names have to
    // come through the search byte for byte.
    WriteFile(T / "new\nline.txt", "alpha");
    WriteFile(T / "bad-\xff\xfe.txt", "alpha");
  }
  // Runs even when SetUp stopped at a failed assertion, which is why the socket may still be -1
  // here.
  void TearDown() override {
    if (Socket >= 0) close(Socket);
  }

  TTempDir T;
  int Socket = -1;
};

TEST_F(SearchTree, EmptyWordsListEveryOpenableFileInWalkOrder) {
  TSearch S(T.Path());
  S.Run();

  std::vector<std::string> Expected;
  std::int64_t Counted = 0, Folders = 0;
  // The tree gives 32 entries in 5 folders: 16 at the top, 7 in sub and 3 each in deep, .hdir and
  // other, with "." and ".." counted in each. 13 of them are files that open. The status count
  // checked further down is then 1 + 5 + 32 = 38.
  ModelWalk(T.Path() + "/", "*.*", Expected, Counted, Folders);
  // Compared unsorted, so the order is tested too. That works because an unchanged folder is read
  // in the same order by the model and by the search.
  EXPECT_EQ(S.Rec.Paths(), Expected);
  EXPECT_EQ(S.Thread.ScannedCount, Counted);
  EXPECT_EQ(S.Thread.FoundCount, static_cast<std::int64_t>(Expected.size()));
  EXPECT_EQ(S.Thread.ErrorMessage, "");

  const std::vector<std::string> Found = S.Rec.Paths();
  for (const char* Name : {"a.txt", "link-to-a", ".hidden.txt", "empty.txt", "sub/.hdir/e.txt",
                           "new\nline.txt", "bad-\xff\xfe.txt", "sub/deep/d.txt"}) {
    EXPECT_TRUE(Contains(Found, T / Name)) << Name;
  }
  for (const char* Name : {"dangling", "fifo", "sock", "sub/up", "sub/root", "sub", "."}) {
    EXPECT_FALSE(Contains(Found, T / Name)) << Name;
  }
  for (const std::string& P : Found) {
    EXPECT_EQ(P.find("/up/"), std::string::npos) << P;
    EXPECT_EQ(P.find("/root/"), std::string::npos) << P;
  }

  // One status at the start, one per folder, one per entry; one animation; SearchDone last.
  EXPECT_EQ(S.Rec.StatusCount, 1 + Folders + Counted);
  EXPECT_EQ(S.Rec.AnimationCount, 1);
  EXPECT_TRUE(S.Rec.AnimationOnMain);
  EXPECT_EQ(S.Rec.SearchDoneCount, 1);
  EXPECT_TRUE(S.Rec.DoneOnMain);
  EXPECT_EQ(S.Rec.LastStatus, S.Thread.StatusText);
  EXPECT_TRUE(S.Thread.StatusText.starts_with("(F) ") || S.Thread.StatusText.starts_with("(D) "));
}

TEST_F(SearchTree, RowFoldersAreTheFolderAsTypedPlusSubfolders) {
  // With or without a closing slash, the typed folder must give the same row folder, with exactly
  // one slash before "sub".
  for (const std::string& Typed : {T.Path(), T.Path() + "/"}) {
    TSearch S(Typed, "c.txt");
    S.Run();
    ASSERT_EQ(S.Rec.Rows.size(), 1u) << Typed;
    EXPECT_EQ(S.Rec.Rows[0].Caption, "c.txt");
    EXPECT_EQ(S.Rec.Rows[0].SubItems[0], T.Path() + "/sub/");
    // The size in bytes of "alpha", as text.
    EXPECT_EQ(S.Rec.Rows[0].SubItems[1], "5");
    EXPECT_EQ(S.Thread.FoundPath, T.Path() + "/sub/c.txt");
  }
}

TEST_F(SearchTree, WordsCaseAndConditions) {
  struct TCase {
    const char* Words;
    bool CaseSensitive;
    TMatchMode Mode;
    std::vector<std::string> Found;  // relative to the tree
  };
  // With mmAny one word is enough, so "beta gamma" finds a.txt by beta and B.TXT by Gamma. With
  // mmAll both must be present, which leaves a.txt and the link to it. Words made of blanks alone
  // find nothing, unlike an empty text, which lists the files without looking for words.
  const std::vector<TCase> Cases = {
      {"ALPHA",
       false,
       mmAny,
       {"a.txt", "notes.md", ".hidden.txt", "big.txt", "sub/c.txt", "sub/deep/d.txt",
        "sub/.hdir/e.txt", "link-to-a", "new\nline.txt", "bad-\xff\xfe.txt"}},
      {"ALPHA", true, mmAny, {"sub/deep/d.txt"}},
      {"beta gamma", false, mmAny, {"a.txt", "B.TXT", "link-to-a", "other/f.log"}},
      {"alpha beta", true, mmAll, {"a.txt", "link-to-a"}},
      {"   ", false, mmAny, {}},
  };
  for (const TCase& C : Cases) {
    TSearch S(T.Path(), "*.*", true, C.Words);
    S.Thread.CaseSensitive = C.CaseSensitive;
    S.Thread.MatchMode = C.Mode;
    S.Run();
    std::vector<std::string> Got = S.Rec.Paths(), Want;
    for (const std::string& F : C.Found) Want.push_back(T / F);
    // Both sides are sorted because only the set of files matters here; the walk order has its own
    // test.
    std::sort(Got.begin(), Got.end());
    std::sort(Want.begin(), Want.end());
    EXPECT_EQ(Got, Want) << C.Words;
    // Every entry is examined whatever the words.
    std::vector<std::string> All;
    std::int64_t Counted = 0, Folders = 0;
    ModelWalk(T.Path() + "/", "*.*", All, Counted, Folders);
    EXPECT_EQ(S.Thread.ScannedCount, Counted) << C.Words;
  }

  // Conditions before words: only files over 1 KB pass, and of those only one holds "alpha".
  TVoFileConditions Conds;
  auto Size = std::make_unique<TVoIntegermatcher>();
  Size->Kind = ckSizeKB;
  Size->Operation = coGreater;
  Size->Value = 1;
  Conds.Add(std::move(Size));
  Conds.Combination = 1;
  TSearch S(T.Path(), "*.*", true, "alpha");
  // The search gets a plain pointer to the conditions, so they are declared before it and outlive
  // it.
  S.Thread.Conditions = &Conds;
  S.Run();
  EXPECT_EQ(S.Rec.Paths(), std::vector<std::string>{T / "big.txt"});
  // big.txt has 3005 bytes, and 3005 / 1024 = 2.93 is kept as 2 whole KB.
  EXPECT_EQ(S.Thread.FoundKB, 2);
}

// A request reaches the search whole in one call: each part of it changes the rows, on the
// serial and the parallel search alike, and the receivers set before it stay.
TEST_F(SearchTree, ARequestSetsEveryPartOfTheSearch) {
  TVoFileConditions OverOneKB;
  auto Size = std::make_unique<TVoIntegermatcher>();
  Size->Kind = ckSizeKB;
  Size->Operation = coGreater;
  Size->Value = 1;
  OverOneKB.Add(std::move(Size));
  OverOneKB.Combination = 1;

  struct TCase {
    const char* What;
    const char* Words;
    std::uint8_t Options;  // soSubfolders, soCaseSensitive, soWholeWords bits
    TMatchMode Mode;
    // In the "extras" case the first text adds notes.md to what the mask "*.txt" allows, and the
    // second keeps the walk out of the folder named deep, so sub/deep/d.txt is gone from the
    // expected files.
    TSearchExtras Extras;
    TVoFileConditions* Conditions;
    std::vector<std::string> Found;  // relative to the tree
  };
  // The option names are bit positions, not masks, so each is shifted into place before it is
  // combined with others.
  const std::uint8_t Sub = 1u << soSubfolders;
  const std::vector<TCase> Cases = {
      {"words in every folder",
       "alpha",
       Sub,
       mmAny,
       {},
       nullptr,
       {"a.txt", ".hidden.txt", "big.txt", "sub/c.txt", "sub/deep/d.txt", "sub/.hdir/e.txt",
        "new\nline.txt", "bad-\xff\xfe.txt"}},
      {"no subfolders",
       "alpha",
       0,
       mmAny,
       {},
       nullptr,
       {"a.txt", ".hidden.txt", "big.txt", "new\nline.txt", "bad-\xff\xfe.txt"}},
      {"case sensitive",
       "ALPHA",
       Sub | (1u << soCaseSensitive),
       mmAny,
       {},
       nullptr,
       {"sub/deep/d.txt"}},
      {"all words", "alpha beta", Sub, mmAll, {}, nullptr, {"a.txt"}},
      {"extras",
       "alpha",
       Sub,
       mmAny,
       {"*.md", "deep", false, false, {}},
       nullptr,
       {"a.txt", "notes.md", ".hidden.txt", "big.txt", "sub/c.txt", "sub/.hdir/e.txt",
        "new\nline.txt", "bad-\xff\xfe.txt"}},
      {"conditions", "alpha", Sub, mmAny, {}, &OverOneKB, {"big.txt"}},
  };
  for (const TCase& C : Cases) {
    for (const int Threads : {1, 3}) {
      TSearchRequest R;
      R.Criteria.Directory = T.Path();
      // Leaves out link-to-a, notes.md and other/f.log by name, so these lists are shorter than
      // those of the test above for the same words.
      R.Criteria.Mask = "*.txt";
      R.Criteria.Query = C.Words;
      R.Criteria.Options.Bits = C.Options;
      R.Criteria.MatchMode = C.Mode;
      R.Extras = C.Extras;
      R.Conditions = C.Conditions;
      R.Threads = Threads;
      // Starts with a folder, mask, recursion and words that the request must replace. A part that
      // was not carried over would keep its old value here and give the wrong rows.
      TSearch S("/elsewhere", "*.*", false, "not this");
      SetSearchRequest(S.Thread, R);
      // The request has no say over who receives the rows, so the two pointers set by TSearch must
      // still be there after it.
      EXPECT_EQ(S.Thread.ListView, &S.Rec);
      EXPECT_EQ(S.Thread.Window, &S.Rec);
      EXPECT_EQ(S.Thread.Threads, Threads);
      S.Run();
      std::vector<std::string> Got = S.Rec.Paths(), Want;
      for (const std::string& F : C.Found) Want.push_back(T / F);
      std::sort(Got.begin(), Got.end());
      std::sort(Want.begin(), Want.end());
      EXPECT_EQ(Got, Want) << C.What << ", threads " << Threads;
      EXPECT_EQ(S.Rec.DoneError, "") << C.What;
    }
  }
}

TEST(SearchThread, MaskRecursionAndDotEntries) {
  TTempDir T;
  WriteFile(T / "x.txt", "x");
  MakeDir(T / "s");
  WriteFile(T / "s/y.txt", "y");
  struct TCase {
    const char* Mask;
    bool Recursive;
    std::int64_t Scanned;
    std::vector<std::string> Found;
  };
  // The recursive "*.*" gives 7: the 4 entries at the top, then ".", ".." and y.txt inside s.
  // "*.TXT" finds x.txt, so masks ignore case, and "*.*" also takes names without a dot, such as
  // s. The mask "s" counts the folder itself, but a folder is not listed.
  const std::vector<TCase> Cases = {
      // ".", "..", x.txt and s are examined; only x.txt is listed.
      {"*.*", false, 4, {"x.txt"}},
      {"*.TXT", false, 1, {"x.txt"}},
      {"?.txt", false, 1, {"x.txt"}},
      {"*.md", false, 0, {}},
      {"*.txt", true, 2, {"x.txt", "s/y.txt"}},
      {"*.*", true, 7, {"x.txt", "s/y.txt"}},
      {"s", true, 1, {}},
  };
  for (const TCase& C : Cases) {
    TSearch S(T.Path(), C.Mask, C.Recursive);
    S.Run();
    std::vector<std::string> Want;
    for (const std::string& F : C.Found) Want.push_back(T / F);
    // Not sorted: x.txt must come before s/y.txt, because a folder's files precede its subfolders.
    EXPECT_EQ(S.Rec.Paths(), Want) << C.Mask;
    EXPECT_EQ(S.Thread.ScannedCount, C.Scanned) << C.Mask;
    EXPECT_EQ(S.Thread.FoundCount, static_cast<std::int64_t>(Want.size())) << C.Mask;
  }
}

// A list that uses only names and folders gets rows without the other texts; the rest of
// the search is the same, on one thread and on several.
TEST(SearchThread, AListOfNamesOnlyGetsNameAndFolder) {
  TTempDir T;
  WriteFile(T / "x.txt", "alpha");
  MakeDir(T / "s");
  WriteFile(T / "s/y.txt", "alpha beta");
  // Differs from the plain recorder in this answer alone, so any difference in the rows comes from
  // it.
  struct TNames : TRecorder {
    bool WantsRowDetails() const override { return false; }
  };
  for (const char* Words : {"", "alpha"}) {
    for (int Threads : {1, 3}) {
      TSearch Full(T.Path(), "*.txt", true, Words);
      Full.Thread.Threads = Threads;
      Full.Run();
      TNames Names;
      // Set up by hand, since TSearch brings a plain TRecorder. Window is not set here, and the
      // list is declared first so that it outlives the search.
      TVoSearchThread S;
      S.Folder = T.Path();
      S.Mask = "*.txt";
      S.Recursive = true;
      S.SearchWords = Words;
      S.ListView = &Names;
      S.Threads = Threads;
      S.Resume();
      S.WaitFor();
      ASSERT_EQ(Names.Rows.size(), 2u) << Words << Threads;
      EXPECT_EQ(Names.Paths(), Full.Rec.Paths());
      for (std::size_t K = 0; K < Names.Rows.size(); ++K) {
        // The full row must have a date text, or the empty texts checked next would prove nothing.
        // Sub-item 0, the folder, is filled in both kinds of row and is compared through Paths.
        EXPECT_FALSE(Full.Rec.Rows[K].SubItems[2].empty());
        for (std::size_t I = 1; I < 5; ++I) EXPECT_EQ(Names.Rows[K].SubItems[I], "");
      }
    }
  }
}

TEST(SearchThread, UnreadableFileAndFolderAreCountedNotListed) {
  TTempDir T;
  WriteFile(T / "closed.txt", "alpha");
  MakeDir(T / "closed");
  WriteFile(T / "closed/inner.txt", "alpha");
  // mkdtemp makes a folder that only its owner can enter. It is opened here so that the other user
  // reaches the two locked entries and is turned away by them, not by the folder above.
  chmod(T.Path().c_str(), 0755);
  T.Lock(T / "closed.txt");
  T.Lock(T / "closed");
  for (const char* Words : {"", "alpha"}) {
    // As nobody when run as root, whom no mode keeps out.
    EXPECT_TRUE(testing::RunUnprivileged([&] {
      TSearch S(T.Path(), "*.*", true, Words);
      S.Run();
      // ".", "..", the file, the folder
      return S.Rec.Rows.empty() && S.Thread.ScannedCount == 4 && S.Rec.SearchDoneCount == 1;
    })) << Words;
  }
}

TEST(SearchThread, SparseFileOverFourGiB) {
  TTempDir T;
  const std::string P = T / "sparse.bin";
  // 5368709120 bytes, past the 4294967296 that 32 bits can count. ftruncate sets the length
  // without writing data, so little disk space is used.
  const std::int64_t Size = 5LL << 30;
  const std::string Word = "needle-beyond-four-gib";
  {
    const int Fd = open(P.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(Fd, 0);
    if (ftruncate(Fd, Size) != 0) {
      close(Fd);
      GTEST_SKIP() << "no sparse files of 5 GiB here";
    }
    // The word starts at byte 5368709020, beyond 4 GiB, and its 22 characters end before the file
    // does, so the length stays as set. An offset cut to 32 bits would miss it.
    ASSERT_EQ(pwrite(Fd, Word.data(), Word.size(), Size - 100), static_cast<ssize_t>(Word.size()));
    close(Fd);
  }
  TSearch S(T.Path(), "*.bin", false, Word);
  S.Thread.CaseSensitive = true;
  S.Run();
  ASSERT_EQ(S.Rec.Rows.size(), 1u);
  EXPECT_EQ(S.Rec.Rows[0].SubItems[1], "5368709120");
  // 5368709120 / 1024 = 5242880 KB, and divided by 1024 once more this gives the 5120 MB in the
  // panel text.
  EXPECT_EQ(S.Thread.FoundKB, 5242880);
  EXPECT_EQ(StatusPanels(S.Thread.ScannedCount, S.Thread.FoundCount, S.Thread.FoundKB, "",
                         TFormatSettings{})[2],
            "5120.000 MB");
}

TEST(SearchThread, TreeDeeperThanAThousandLevels) {
  TTempDir T;
  // Each level adds the two characters "/d", so the deepest path has about 2200 characters plus
  // the temporary folder. That stays under the 4096 Linux accepts in one path, which mkdir and
  // open need here because they are given the whole path.
  const int Levels = 1100;
  std::string P = T.Path();
  for (int I = 0; I < Levels; ++I) {
    P += "/d";
    ASSERT_EQ(mkdir(P.c_str(), 0755), 0) << I;
    WriteFile(P + "/f", "x");
  }
  // Few descriptors: a walk that kept one open folder per level would stop early.
  rlimit Old{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &Old), 0);
  rlimit Low = Old;
  // Only the soft limit is lowered, and a limit already below 128 is left alone. Raising it again
  // up to the unchanged hard limit needs no special rights.
  Low.rlim_cur = std::min<rlim_t>(Old.rlim_cur, 128);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &Low), 0);
  TSearch S(T.Path(), "f");
  S.Run();
  // Put back before any check, so a failed assertion cannot leave the rest of the process short of
  // descriptors.
  setrlimit(RLIMIT_NOFILE, &Old);
  EXPECT_EQ(S.Thread.FoundCount, Levels);
  // The mask "f" matches the files and none of the folders, so scanned and found are both one per
  // level.
  EXPECT_EQ(S.Thread.ScannedCount, Levels);
  ASSERT_FALSE(S.Rec.Rows.empty());
  // Files come before subfolders, so the last row has to be the deepest file.
  EXPECT_EQ(S.Rec.Rows.back().SubItems[0] + S.Rec.Rows.back().Caption, P + "/f");
  EXPECT_EQ(S.Rec.SearchDoneCount, 1);
}

TEST(SearchThread, AnErrorEndsTheSearchAndSearchDoneStillRuns) {
  TTempDir T;
  WriteFile(T / "a.txt", "alpha");
  {
    // 256 characters is one more than allowed. The length is checked before the walk, so nothing
    // is scanned and the animation does not start, while the window still gets its SearchDone with
    // the message.
    TSearch S(T.Path(), "*.*", true, std::string(256, 'w'));
    S.Run();
    EXPECT_EQ(S.Thread.ErrorMessage, "Length of text to be found must be 255 characters or less");
    EXPECT_EQ(S.Rec.DoneError, S.Thread.ErrorMessage);
    EXPECT_EQ(S.Rec.SearchDoneCount, 1);
    EXPECT_TRUE(S.Rec.DoneOnMain);
    EXPECT_EQ(S.Rec.AnimationCount, 0);
    EXPECT_EQ(S.Thread.ScannedCount, 0);
    EXPECT_TRUE(S.Rec.Rows.empty());
  }
  {
    TSearch S(T.Path(), "*.*", true, std::string(255, 'w'));
    S.Run();
    EXPECT_EQ(S.Thread.ErrorMessage, "");
    // The entries ".", ".." and a.txt: a text of 255 characters is accepted and the walk runs,
    // though the file does not hold it.
    EXPECT_EQ(S.Thread.ScannedCount, 3);
  }
  {
    // An exception from a hand-over ends the walk the same way.
    TSearch S(T.Path());
    S.Rec.ThrowOnRow = true;
    S.Run();
    EXPECT_EQ(S.Thread.ErrorMessage, "the list is full");
    // The recorder keeps the row and then throws, so exactly one row shows that no other was
    // handed over afterwards.
    EXPECT_EQ(S.Rec.Rows.size(), 1u);
    EXPECT_EQ(S.Rec.SearchDoneCount, 1);
  }
}

// A start folder that cannot be searched is an error with its reason, not "0 found".
TEST(SearchThread, AStartFolderThatCannotBeSearchedEndsTheSearchWithItsReason) {
  TTempDir T;
  WriteFile(T / "file.txt", "alpha");
  // A path that goes on below a plain file is reported as missing, while the file itself is
  // reported as not being a folder.
  const struct {
    std::string Folder;
    std::string Message;
  } Cases[] = {
      {T / "missing", "The folder " + T / "missing" + " does not exist"},
      {T / "file.txt/below", "The folder " + T / "file.txt/below" + " does not exist"},
      {T / "file.txt", T / "file.txt" + " is not a folder"},
  };
  for (const auto& C : Cases) {
    TSearch S(C.Folder);
    S.Run();
    EXPECT_EQ(S.Thread.ErrorMessage, C.Message);
    EXPECT_EQ(S.Rec.DoneError, C.Message);
    EXPECT_EQ(S.Rec.SearchDoneCount, 1);
    EXPECT_EQ(S.Rec.AnimationCount, 0) << "the search never ran";
    EXPECT_EQ(S.Thread.ScannedCount, 0);
  }
  // The root (an empty folder text) and a real folder pass.
  EXPECT_NO_THROW(CheckStartFolder(""));
  EXPECT_NO_THROW(CheckStartFolder(T.Path()));

  MakeDir(T / "shut");
  T.Lock(T / "shut");
  chmod(T.Path().c_str(), 0755);
  EXPECT_TRUE(testing::RunUnprivileged([&] {
    try {
      CheckStartFolder(T / "shut");
      return false;
    } catch (const EStartFolder& E) {
      // Only the beginning is compared; the reason after the colon is left open.
      return std::string(E.what()).starts_with("Cannot read the folder " + T / "shut" + ": ");
    }
  }));
}

// A relative start folder is taken from the working folder at the start: the rows name their
// files by absolute paths, which stay right when the working folder changes later.
TEST(SearchThread, ARelativeStartFolderGivesAbsoluteRows) {
  TTempDir T;
  MakeDir(T / "rel");
  WriteFile(T / "rel/a.txt", "alpha");
  const std::string Before = fs::current_path().string();
  ASSERT_EQ(chdir(T.Path().c_str()), 0);
  // Given as a bare name while the working folder is the temporary one, so the absolute path can
  // come only from the working folder at the time of the search.
  TSearch S("rel", "*.*", false);
  S.Run();
  // Moved back before the checks, so a failure in them does not leave the process in a folder that
  // is about to be removed.
  ASSERT_EQ(chdir(Before.c_str()), 0);
  // The working folder is reported with its links resolved, and the temporary folder may be
  // reached through a link, so the expected path is resolved too.
  const std::string Abs = fs::canonical(T.Path()).string();
  EXPECT_EQ(S.Rec.Paths(), std::vector<std::string>{Abs + "/rel/a.txt"});
  EXPECT_EQ(S.Thread.StatusText, "(F) " + Abs + "/rel/a.txt");
  EXPECT_EQ(AbsoluteFolder("/already/there"), "/already/there");
  EXPECT_EQ(AbsoluteFolder(""), "") << "the root keeps its meaning";
  // A row's first "//" ends the file on disk (a member's place follows it).
  EXPECT_EQ(AbsoluteFolder("//a///b//"), "/a/b/");
  EXPECT_EQ(AbsoluteFolder("/"), "/");
}

TEST(SearchThread, StopEndsTheWalkBeforeTheNextEntry) {
  TTempDir T;
  for (int I = 0; I < 50; ++I) WriteFile(T / ("f" + std::to_string(I)), "x");
  {
    TSearch S(T.Path());
    std::int64_t AtStop = -1;
    // The tenth status belongs to the eighth entry, after one status for the start and one for the
    // folder. Terminate is called inside the hand-over, so ScannedCount is noted at a known point
    // and must not grow after it.
    S.Rec.OnStatus = [&](int Count) {
      if (Count == 10) {
        S.Thread.Terminate();
        AtStop = S.Thread.ScannedCount;
      }
    };
    S.Run();
    EXPECT_EQ(S.Thread.ScannedCount, AtStop);
    EXPECT_EQ(S.Rec.StatusCount, 10);
    EXPECT_EQ(S.Rec.SearchDoneCount, 1);
  }
  {
    // Stopped before it started: no walk, no animation, SearchDone all the same.
    TSearch S(T.Path());
    S.Thread.Terminate();
    S.Run();
    EXPECT_EQ(S.Thread.ScannedCount, 0);
    EXPECT_EQ(S.Rec.AnimationCount, 0);
    // The single status is the one sent at the start; no folder or entry follows it.
    EXPECT_EQ(S.Rec.StatusCount, 1);
    EXPECT_EQ(S.Rec.SearchDoneCount, 1);
  }
  {
    // Nothing to hand the rows to: the walk does not run.
    TSearch S(T.Path());
    S.Thread.ListView = nullptr;
    S.Run();
    EXPECT_EQ(S.Thread.ScannedCount, 0);
    EXPECT_EQ(S.Rec.SearchDoneCount, 1);
  }
  {
    // No window: the walk runs all the same.
    TSearch S(T.Path());
    S.Thread.Window = nullptr;
    S.Run();
    // 50 files plus "." and "..", which are examined but give no row.
    EXPECT_EQ(S.Thread.ScannedCount, 52);
    EXPECT_EQ(S.Rec.Rows.size(), 50u);
  }
}

TEST(SearchThread, PauseHoldsTheWorkerBeforeItsNextHandOver) {
  TTempDir T;
  for (int I = 0; I < 50; ++I) WriteFile(T / ("f" + std::to_string(I)), "x");
  TSearch S(T.Path());
  // Requested from inside a hand-over, so the test knows exactly where the hold must come.
  S.Rec.OnStatus = [&](int Count) {
    if (Count == 20) S.Thread.Suspend();
  };
  S.Thread.Resume();
  // Turns a hold that does not come into a failed test after a minute instead of an endless wait.
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!S.Thread.Held() && std::chrono::steady_clock::now() < Deadline) {
    // WaitFor cannot be used here because the search is not meant to end yet, so this loop serves
    // the worker's calls to the main thread itself. Without it the worker would stay waiting in a
    // hand-over and would not reach its hold.
    TThread::CheckSynchronize();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(S.Thread.Held());
  EXPECT_EQ(S.Rec.StatusCount, 20);
  const std::size_t RowsHeld = S.Rec.Rows.size();
  const std::int64_t ScannedHeld = S.Thread.ScannedCount;
  // One more round on the main thread gives a pending hand-over the chance to run. The counts
  // below must not move, which shows that the worker is really standing still.
  TThread::CheckSynchronize();
  EXPECT_TRUE(S.Thread.Held());
  EXPECT_EQ(S.Rec.StatusCount, 20);
  EXPECT_EQ(S.Rec.Rows.size(), RowsHeld);
  EXPECT_EQ(S.Thread.ScannedCount, ScannedHeld);
  // Goes on from the held entry and does not start over: the totals below are those of one
  // undisturbed walk, with no row lost or repeated.
  S.Thread.Resume();
  S.Thread.WaitFor();
  EXPECT_EQ(S.Thread.ScannedCount, 52);
  EXPECT_EQ(S.Rec.Rows.size(), 50u);
  EXPECT_EQ(S.Rec.SearchDoneCount, 1);
}

// A Pause that comes after the last entry does not hold the search: SearchDone still runs.
TEST(SearchThread, APauseAfterTheWalkDoesNotHoldItsEnd) {
  TTempDir T;
  TSearch S(T.Path(), "*.*", false);
  // "." and ".." are the walk's only entries: the hold is asked for after the last one.
  S.Rec.OnStatus = [&](int) {
    if (S.Thread.ScannedCount == 2) S.Thread.Suspend();
  };
  // WaitFor inside Run would not come back if the late pause still held the worker, so returning
  // at all is part of the test.
  S.Run();
  EXPECT_EQ(S.Rec.SearchDoneCount, 1);
  EXPECT_TRUE(S.Thread.Finished());
}

TEST(SearchThread, EmptyFolderIsTheRoot) {
  // The mask matches nothing and subfolders are off, so the result does not depend on what the
  // machine has in its root. The folder's own status is then the last one.
  TSearch S("", "no such name here *", false);
  S.Run();
  EXPECT_EQ(S.Thread.StatusText, "(D) /");
  EXPECT_EQ(S.Thread.ScannedCount, 0);
}

TEST(SearchThread, RowTexts) {
  TFormatSettings Fs;
  Fs.ShortDateFormat = "dd.mm.yyyy";
  Fs.DateSeparator = '.';
  Fs.LongTimeFormat = "hh:nn:ss";
  TVoSearchThread Search;
  Search.FoundPath = "/data/Sub/report.txt";
  Search.FoundRec.Name = "report.txt";
  Search.FoundRec.Size = 1234567;
  // 2024-03-05 13:45:30 local, packed.
  Search.FoundRec.Time = (44 << 25) | (3 << 21) | (5 << 16) | (13 << 11) | (45 << 5) | 15;
  // 2024-03-05 00:00:00 and 2023-12-31 23:59:58 UTC.
  Search.FoundRec.FindData.ftLastAccessTime = UnixToFileTime(1709596800, 0);
  Search.FoundRec.FindData.ftCreationTime = UnixToFileTime(1704067198, 0);
  // The same moment as the packed Time: 1709596800 + 49530 seconds is 13:45:30 UTC on that day.
  // The packed form counts years from 1980, so 44 is 2024, and holds seconds halved, so 15 is 30.
  Search.FoundRec.FindData.ftLastWriteTime = UnixToFileTime(1709646330, 0);
  const TResultRow Row = Search.MakeResultRow(Fs);
  EXPECT_EQ(Row.Caption, "report.txt");
  EXPECT_EQ(Row.SubItems[0], "/data/Sub/");
  EXPECT_EQ(Row.SubItems[1], "1234567");
  EXPECT_EQ(Row.SubItems[2], "05.03.2024 13:45:30");
  EXPECT_EQ(Row.SubItems[3], "05.03.2024");  // midnight: the date alone
  EXPECT_EQ(Row.SubItems[4], "31.12.2023 23:59:58");

  EXPECT_EQ(RowDateTimeText(EncodeDate(2001, 2, 3), Fs), "03.02.2001");
  Fs.ShortDateFormat = "m/d/yyyy";
  Fs.DateSeparator = '/';
  Fs.LongTimeFormat = "h:nn:ss AMPM";
  TDateTime Afternoon = 0;
  // Gives the time as a fraction of a day, which can be added to a date; 15:04:05 must then read
  // as 3:04:05 PM on the 12-hour clock.
  ASSERT_TRUE(TryEncodeTime(15, 4, 5, 0, Afternoon));
  EXPECT_EQ(RowDateTimeText(EncodeDate(2001, 2, 3) + Afternoon, Fs), "2/3/2001 3:04:05 PM");
}

// A list that writes the texts itself gets the size and dates as values; the texts it writes
// from them are the ones a search writes.
TEST(SearchThread, RowValuesGiveTheRowTexts) {
  TFormatSettings Fs;
  Fs.ShortDateFormat = "m/d/yyyy";
  Fs.DateSeparator = '/';
  Fs.LongTimeFormat = "h:nn:ss AMPM";
  TSearchRec Rec;
  Rec.Name = "report.txt";
  Rec.Size = 5368709120;  // past 32 bits
  Rec.FindData.ftLastWriteTime = UnixToFileTime(1709646330, 0);
  Rec.FindData.ftLastAccessTime = UnixToFileTime(1709596800, 0);
  Rec.FindData.ftCreationTime = UnixToFileTime(1704067198, 0);
  // The same record in the three degrees of detail: ready texts, raw values to be written later,
  // and neither.
  const TResultRow Texts = RowInFolder("/d/", Rec, TRowDetails::Texts, Fs);
  const TResultRow Values = RowInFolder("/d/", Rec, TRowDetails::Values, Fs);
  const TResultRow Bare = RowInFolder("/d/", Rec, TRowDetails::None, Fs);
  EXPECT_FALSE(Texts.HasValues);
  EXPECT_TRUE(Values.HasValues);
  EXPECT_FALSE(Bare.HasValues);
  EXPECT_EQ(Values.Caption, "report.txt");
  for (int K = 0; K < 5; ++K) {
    // For the row of values the text is made at this moment from the stored size and dates; for
    // the row of texts the stored text comes back as it is. Both must agree, or a list would look
    // different depending on who writes its texts.
    EXPECT_EQ(RowSubItemText(Values, K, Fs), Texts.SubItems[static_cast<std::size_t>(K)]) << K;
    EXPECT_EQ(RowSubItemText(Texts, K, Fs), Texts.SubItems[static_cast<std::size_t>(K)]) << K;
    if (K > 0) {
      EXPECT_EQ(Values.SubItems[static_cast<std::size_t>(K)], "") << K;
    }
  }
  // A bare row has neither text nor value for the date, and that gives an empty text, not a date
  // of zero.
  EXPECT_EQ(RowSubItemText(Bare, 2, Fs), "");
}

// The key a date column sorts by is what its text reads back as, in every format: read without
// the text where the pictures keep each part, through the text where they do not.
TEST(SearchThread, DateKeysAreWhatTheTextsReadBackAs) {
  const auto Formats = [] {
    std::vector<TFormatSettings> V;
    const struct {
      const char *Date, *Time;
      char DateSep, TimeSep;
      const char *Am, *Pm;
    } Table[] = {
        {"yyyy-mm-dd", "hh:nn:ss", '-', ':', "AM", "PM"},          // C
        {"m/d/yyyy", "h:nn:ss AMPM", '/', ':', "AM", "PM"},        // 12 hours
        {"dd.mm.yyyy", "hh:nn:ss", '.', ':', "AM", "PM"},          // day first
        {"yyyy/mm/dd", "hh:nn:ss", '/', ':', "", ""},              // no marks, 24 hours
        {"dd/mm/yy", "hh:nn:ss", '/', ':', "AM", "PM"},            // two-digit years
        {"m/d/yyyy", "h:nn:ss AMPM", '/', ':', "", ""},            // 12 hours, no marks: lossy
        {"m/d/yyyy", "h:nn:ss AMPM", '/', ':', "x", "x"},          // 12 hours, one mark: lossy
        {"dd.mm.yyyy", "hh:nn", '.', ':', "AM", "PM"},             // no seconds
        {"dd.mm.yyyy", "hh:nn:ss.zzz", '.', ':', "AM", "PM"},      // milliseconds
        {"'day' dd.mm.yyyy", "hh'h'nn:ss", '.', ':', "AM", "PM"},  // quoted text
        {"yyyy-mm-dd", "hh.nn.ss", '-', '.', "AM", "PM"},
    };
    for (const auto& T : Table) {
      TFormatSettings Fs;
      Fs.ShortDateFormat = T.Date;
      Fs.LongTimeFormat = T.Time;
      Fs.DateSeparator = T.DateSep;
      Fs.TimeSeparator = T.TimeSep;
      Fs.TimeAMString = T.Am;
      Fs.TimePMString = T.Pm;
      V.push_back(Fs);
    }
    return V;
  }();
  // The edges: zero, the first and last years of file and packed times, and the last second of
  // 9999. A negative value counts its fraction away from midnight of the day, so -1.25 is six in
  // the morning of the day before day zero, and -700000.5 lies before year 1.
  std::vector<TDateTime> Values = {
      0,         EncodeDate(2024, 3, 5), EncodeDate(1601, 1, 1), EncodeDate(2107, 12, 31), -1.25,
      -700000.5, 2958465.99999};
  // A fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937_64 Rng(11);
  for (int I = 0; I < 3000; ++I) {
    // Whole seconds as file times give them, and some with milliseconds, from 1601 to 2400.
    const std::int64_t Second = static_cast<std::int64_t>(Rng() % (800LL * 366 * 86400));
    TDateTime V = EncodeDate(1601, 1, 1) + static_cast<double>(Second) / 86400.0;
    if (I % 5 == 0) V += static_cast<double>(Rng() % 1000) / 86400000.0;
    if (I % 7 == 0) V = std::trunc(V);  // midnight
    Values.push_back(V);
  }
  for (std::size_t F = 0; F < Formats.size(); ++F) {
    const TFormatSettings& Fs = Formats[F];
    // The first settings are those the date is shown in, the second those its text is read with.
    // Here they are the same.
    const TRowDateKeys Key(Fs, Fs);
    for (const TDateTime V : Values) {
      TDateTime Want = 0;
      // The expected key is found the long way, by writing the text and reading it back, with 0
      // for a text that cannot be read. A format without seconds therefore turns 13:45:30 into
      // 13:45:00, and the key has to lose the seconds too.
      if (!TryStrToDateTime(RowDateTimeText(V, Fs), Want, Fs)) Want = 0;
      // Compared exactly, not within a tolerance: keys a tiny step apart would sort rows with the
      // same text as different.
      ASSERT_EQ(Key(V), Want) << "format " << F << ", " << RowDateTimeText(V, Fs);
    }
  }
  // Shown in one format and read in another, as a sort given other settings reads them.
  const TRowDateKeys Across(Formats[1], Formats[2]);
  for (const TDateTime V : Values) {
    TDateTime Want = 0;
    if (!TryStrToDateTime(RowDateTimeText(V, Formats[1]), Want, Formats[2])) Want = 0;
    ASSERT_EQ(Across(V), Want) << RowDateTimeText(V, Formats[1]);
  }
}

// The third panel turns KB into MB by dividing by 1024, so 1536 gives 1.500. The number is padded
// on the left to 8 characters and grows beyond that when needed, as 126418944.000 does. Only this
// panel follows the decimal separator.
TEST(SearchThread, StatusPanels) {
  TFormatSettings Dot, Comma;
  Comma.DecimalSeparator = ',';
  using P = std::array<std::string, 4>;
  EXPECT_EQ(StatusPanels(12, 3, 1536, "(F) /x/y", Dot), (P{"12", "3", "   1.500 MB", "(F) /x/y"}));
  EXPECT_EQ(StatusPanels(0, 0, 0, "", Dot), (P{"0", "0", "   0.000 MB", ""}));
  EXPECT_EQ(StatusPanels(1, 1, 1536, "", Comma)[2], "   1,500 MB");
  EXPECT_EQ(StatusPanels(1, 1, 1024LL * 1024 * 123456, "", Dot)[2], "126418944.000 MB");
  EXPECT_EQ(StatusPanels(9876543210LL, 0, 0, "", Dot)[0], "9876543210");
  EXPECT_DOUBLE_EQ(KBToMB(1536), 1.5);
  EXPECT_DOUBLE_EQ(KBToMB(-512), -0.5);
}

TEST(SearchThread, IsFileLocked) {
  TTempDir T;
  WriteFile(T / "plain", "x");
  ASSERT_EQ(mkfifo((T / "fifo").c_str(), 0644), 0);
  ASSERT_EQ(symlink("nowhere", (T / "dangling").c_str()), 0);
  const int Sock = BindSocket(T / "sock");
  ASSERT_GE(Sock, 0);
  EXPECT_FALSE(IsFileLocked(T / "plain"));
  // A missing name and a folder are not reported as locked; the answer is true for things that
  // exist but cannot be read as a plain file, such as the FIFO, the socket and the device below.
  EXPECT_FALSE(IsFileLocked(T / "missing"));
  EXPECT_FALSE(IsFileLocked(T.Path()));
  EXPECT_TRUE(IsFileLocked(T / "fifo"));  // and it did not block on opening the FIFO
  EXPECT_TRUE(IsFileLocked(T / "sock"));
  EXPECT_TRUE(IsFileLocked("/dev/null"));
  close(Sock);
  WriteFile(T / "closed", "x");
  // Lets the other user into the temporary folder, so that the mode of the file decides the answer
  // and not that of the folder.
  chmod(T.Path().c_str(), 0755);
  T.Lock(T / "closed");
  EXPECT_TRUE(testing::RunUnprivileged([&] { return IsFileLocked(T / "closed"); }));
}

// The default number of threads is the processors this process may run on: every one of
// them, however many, and no more than the affinity mask gives it.
TEST(SearchThreads, DefaultIsTheProcessorsOfTheAffinityMask) {
  // Kept as it was found, both to choose processors from it and to restore it. The processors a
  // process may use need not be numbered from zero or without gaps.
  cpu_set_t Old;
  ASSERT_EQ(sched_getaffinity(0, sizeof Old, &Old), 0);
  std::vector<int> Cpus;
  for (int C = 0; C < CPU_SETSIZE; ++C) {
    if (CPU_ISSET(C, &Old)) Cpus.push_back(C);
  }
  // With every processor of the mask: all of them, or a container's CPU limit when lower.
  const int All = DefaultSearchThreads();
  EXPECT_GE(All, 1);
  EXPECT_LE(All, static_cast<int>(Cpus.size()));
  // The first word of cpu.max is "max" when there is no limit and a number otherwise. When the
  // file is absent the starting value stands, which means no limit.
  std::string Quota = "max";
  if (std::FILE* F = std::fopen("/sys/fs/cgroup/cpu.max", "re")) {
    // One byte more than the 31 characters fscanf may store, for the terminator.
    char Buf[32] = {};
    if (std::fscanf(F, "%31s", Buf) == 1) Quota = Buf;
    std::fclose(F);
  }
  // Under a CPU limit the exact count is not worked out here, and only the range checked above
  // holds.
  if (Quota == "max") {
    EXPECT_EQ(All, static_cast<int>(Cpus.size()));
  }
  // One processor, two, and the whole mask. On a machine with a single processor the second size
  // is passed over.
  for (std::size_t N : {std::size_t{1}, std::size_t{2}, Cpus.size()}) {
    if (N > Cpus.size()) continue;
    cpu_set_t Set;
    CPU_ZERO(&Set);
    for (std::size_t K = 0; K < N; ++K) CPU_SET(Cpus[K], &Set);
    ASSERT_EQ(sched_setaffinity(0, sizeof Set, &Set), 0);
    const int Got = DefaultSearchThreads();
    // Restored straight after the one call that needs the narrow mask, before the result is
    // checked.
    ASSERT_EQ(sched_setaffinity(0, sizeof Old, &Old), 0);
    // A CPU limit may be lower than the narrowed mask: with 4 processors in the mask and a limit
    // of 2, the answer is 2.
    EXPECT_EQ(Got, std::min(static_cast<int>(N), All)) << N << " processors";
  }
}

// Files whose times lie at or past the ends of the file-time range (tmpfs keeps any time):
// their rows show the end (1601-01-01, 30828-09-14 02:48:05), and the date conditions take
// the day shown, whether the rows are made by the walk or by the threads that examine files.
TEST(SearchThread, TimesPastTheEndsOfTheRangeShowAndMatchAsTheEnds) {
  if (access("/dev/shm", W_OK) != 0) GTEST_SKIP() << "no /dev/shm";
  constexpr std::int64_t Epoch = 11644473600LL;
  // File times count steps of 100 nanoseconds from 1601 in 64 bits, so the highest whole second is
  // 922337203685 after 1601. Less the 11644473600 seconds between 1601 and 1970, that is
  // 910692730085 in Unix time.
  constexpr std::int64_t HighSecond = INT64_MAX / 10000000 - Epoch;
  const struct {
    const char* Name;
    std::int64_t Seconds;
    const char* Shown;
  } Cases[] = {
      {"far-past", -1000000000000LL, "1601-01-01"},
      {"second-before-1601", -Epoch - 1, "1601-01-01"},
      {"at-1601", -Epoch, "1601-01-01"},
      {"second-after-1601", -Epoch + 1, "1601-01-01 00:00:01"},
      {"highest-second", HighSecond, "30828-09-14 02:48:05"},
      {"second-past-30828", HighSecond + 1, "30828-09-14 02:48:05"},
      {"far-future", 1000000000000LL, "30828-09-14 02:48:05"},
  };
  // Made here and not with TTempDir, which follows TMPDIR, because the file system must be able to
  // keep such times. Nothing removes this folder by itself, so the paths that leave early have to
  // do it.
  char Templ[] = "/dev/shm/mirsek-times-XXXXXX";
  ASSERT_NE(mkdtemp(Templ), nullptr);
  const std::string Dir = std::string(Templ) + "/";
  for (const auto& C : Cases) {
    const std::string P = Dir + C.Name;
    WriteFile(P, "x");
    // The first entry is the access time and the second the modification time. Both are the same,
    // so the two date columns can be checked against one text.
    const timespec Times[2] = {{static_cast<time_t>(C.Seconds), 0},
                               {static_cast<time_t>(C.Seconds), 0}};
    // A file system may quietly cut a time to its own range and still report success, so the time
    // is read back before it is relied on.
    struct stat St {};
    if (utimensat(AT_FDCWD, P.c_str(), Times, 0) != 0 || stat(P.c_str(), &St) != 0 ||
        St.st_mtime != C.Seconds) {
      fs::remove_all(Dir);
      GTEST_SKIP() << "/dev/shm does not keep the time of " << C.Name;
    }
  }
  const char* OldTz = std::getenv("TZ");
  // Copied because setenv may make the pointer from getenv invalid. OldTz is used afterwards only
  // to tell whether TZ had been set at all.
  const std::string SavedTz = OldTz != nullptr ? OldTz : "";
  setenv("TZ", "UTC", 1);
  tzset();
  const TFormatSettings SavedFs = FormatSettings();
  // The settings are shared by the whole process, and the texts in the table above are written in
  // this format.
  FormatSettings() = CFormatSettings();

  for (const int Threads : {1, 4}) {
    TSearch S(Dir, "*.*", false);
    S.Thread.Threads = Threads;
    S.Run();
    ASSERT_EQ(S.Rec.Rows.size(), std::size(Cases)) << Threads << " threads";
    for (const TResultRow& R : S.Rec.Rows) {
      // Rows are matched by name, so the check does not depend on the order in which they arrive.
      const auto* C = std::find_if(std::begin(Cases), std::end(Cases),
                                   [&](const auto& K) { return R.Caption == K.Name; });
      ASSERT_NE(C, std::end(Cases)) << R.Caption;
      EXPECT_EQ(R.SubItems[2], C->Shown) << C->Name << ", modified, " << Threads << " threads";
      EXPECT_EQ(R.SubItems[3], C->Shown) << C->Name << ", accessed, " << Threads << " threads";
    }
    // The days shown are the days the conditions compare.
    for (const std::uint8_t Kind : {ckModified, ckAccessed}) {
      const struct {
        std::uint8_t Op;
        TDateTime Value;
        std::vector<std::string> Want;
      } Conditions[] = {
          {coEquals,
           EncodeDate(1601, 1, 1),
           {"far-past", "second-before-1601", "at-1601", "second-after-1601"}},
          {coSmaller, EncodeDate(1601, 1, 1), {}},
          {coGreater,
           EncodeDate(9999, 12, 31),
           {"highest-second", "second-past-30828", "far-future"}},
      };
      // Conditions compare days, not moments: one second after 1601 began still equals 1601-01-01.
      // Nothing can be smaller than that day, because earlier times are moved up to it.
      for (const auto& Cond : Conditions) {
        TVoFileConditions List;
        auto M = std::make_unique<TVoDateTimeMatcher>();
        M->Kind = Kind;
        M->Operation = Cond.Op;
        M->Value = Cond.Value;
        List.Add(std::move(M));
        TSearch F(Dir, "*.*", false);
        F.Thread.Threads = Threads;
        F.Thread.Conditions = &List;
        F.Run();
        std::vector<std::string> Got;
        for (const TResultRow& R : F.Rec.Rows) Got.push_back(R.Caption);
        std::sort(Got.begin(), Got.end());
        std::vector<std::string> Want = Cond.Want;
        std::sort(Want.begin(), Want.end());
        // The kinds and operators are single bytes, which a stream would print as characters, so
        // they are turned into int.
        EXPECT_EQ(Got, Want) << "kind " << int(Kind) << " operator " << int(Cond.Op) << ", "
                             << Threads << " threads";
      }
    }
  }

  FormatSettings() = SavedFs;
  // A TZ that was not set is removed again and not left empty, since an empty TZ means UTC while
  // an unset one means the system's own zone. tzset then makes the C library take the change in.
  if (OldTz != nullptr)
    setenv("TZ", SavedTz.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
  fs::remove_all(Dir);
}

}  // namespace
}  // namespace mirsek
