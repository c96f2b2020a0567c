// The name index against the walk: a query and a search over its hits give the rows and the
// counts of a walk of the same tree, after random changes brought in by the update pass and
// by the live calls, after a tree changed while it was built, and whatever the names hold.
// Its files: a kill during the write, damaged and foreign files.
#include "engine/NameIndex.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/uFindThread.h"
#include "platform/CacheFile.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using testing::TTempDir;

// The rows, what could not be read, the final counts and progress text of a search; the access time
// is left out (reading a file may move it).
class TOutcome : public TResultList, public TSearchWindow {
 public:
  // Lines keeps rows in the order they arrive and nothing sorts them, so comparing two outcomes
  // compares the order of the rows as well as their texts.
  void AddResultRow(const TResultRow& Row) override {
    std::string Line = Row.SubItems[0] + Row.Caption;
    for (int I : {1, 2, 4}) Line += "|" + Row.SubItems[I];
    Lines.push_back(Line);
  }
  void UpdateStatus(const TVoSearchThread&) override {}
  void StartAnimation(const TVoSearchThread&) override {}
  void ReadFailed(const TVoSearchThread&, const std::string& Path, bool Denied,
                  const std::string& Reason) override {
    // Failures share the list with the rows, so a failure reported at another point among the rows
    // counts as a difference too.
    Lines.push_back("failed " + Path + (Denied ? " denied " : " ") + Reason);
  }
  void SearchDone(const TVoSearchThread& S) override {
    Lines.push_back("done " + std::to_string(S.ScannedCount) + " " + std::to_string(S.FoundCount) +
                    " " + std::to_string(S.FoundKB) + " " + S.ErrorMessage);
  }
  std::vector<std::string> Lines;
};

// Asks fills this positionally, so the order of the fields is part of its use. The pointers own
// nothing: a mask built at run time must outlive every call that reads the TAsk.
struct TAsk {
  const char* Name;
  const char* Mask;
  const char* Words = "";
  const char* Also = "";
  const char* Skip = "";
  const char* Sub = "";  // the folder searched, below the root
  bool Recursive = true;
};

// With Hits null the search walks the folder; otherwise it examines the hits. Out stands outside
// the inner block because S points at it, so the search object is gone before the lines are
// returned.
std::vector<std::string> Run(const std::string& Root, const TAsk& A,
                             std::shared_ptr<const TIndexHits> Hits, int Threads = 1) {
  TOutcome Out;
  {
    TVoSearchThread S;
    S.Folder = Root + A.Sub;
    S.Mask = A.Mask;
    S.SearchWords = A.Words;
    S.Recursive = A.Recursive;
    S.ListView = &Out;
    S.Window = &Out;
    S.Extras.AlsoMasks = A.Also;
    S.Extras.SkipFolders = A.Skip;
    S.IndexHits = std::move(Hits);
    S.Threads = Threads;
    S.Resume();
    S.WaitFor();
  }
  return Out.Lines;
}

std::vector<std::string> Walk(const std::string& Root, const TAsk& A) {
  return Run(Root, A, nullptr);
}

// The words are not passed on, as the query deals in names only. For the ask "words" the hits hold
// every name matching the mask, and the search run over them has to open the files to find
// "needle".
TIndexQuery QueryOf(const std::string& Root, const TAsk& A) {
  TIndexQuery Q;
  Q.Folder = Root + A.Sub;
  Q.Recursive = A.Recursive;
  Q.Mask = A.Mask;
  Q.AlsoMasks = A.Also;
  Q.SkipFolders = A.Skip;
  return Q;
}

TIndexQuery Ask(const std::string& Folder, bool Recursive, const std::string& Mask,
                bool FoldersToo = false) {
  TIndexQuery Q;
  Q.Folder = Folder;
  Q.Recursive = Recursive;
  Q.Mask = Mask;
  Q.FoldersToo = FoldersToo;
  return Q;
}

std::vector<std::string> FromIndex(const TNameIndexSet& Index, const std::string& Root,
                                   const TAsk& A, int Threads = 1) {
  // The query is answered in full here, before the search starts. The check below it does not stop
  // the run: even with incomplete hits the rows must still equal those of the walk.
  auto Hits = std::make_shared<TIndexHits>(Index.Query(QueryOf(Root, A)));
  // Random changes may take the folder asked for away: the walk then says so.
  EXPECT_EQ(Hits->Complete, Index.Covers(Root + A.Sub)) << A.Name;
  return Run(Root, A, std::move(Hits), Threads);
}

// The first ask must stay the one for every name: a test takes Asks[0] to make sure that the tree
// is big enough to prove anything. Folders such as "d0/" refer to names MakeTree gives.
const TAsk Asks[] = {
    {"every name", "*"},
    {"every name, *.*", "*.*"},
    {"a substring", "*e1*"},
    {"a substring in other case", "*E1*"},
    {"a mask with a piece", "f*.txt"},
    {"a mask of single characters", "?1*"},
    {"a mask without a piece", "*?*"},
    {"no mask", ""},
    {"more masks", "*.txt", "", "g*;*.bin"},
    {"skipped folders", "*", "", "", "d1*;sub"},
    {"skipped folders and a substring", "*x*", "", "", "d2"},
    {"words", "*", "needle"},
    {"words and a mask", "*.txt", "needle"},
    {"one folder alone", "*", "", "", "", "d0/", false},
    {"a subfolder", "*", "", "", "", "d0/"},
    {"the dot folders", "."},
    {"names ending in a dot", "*."},
    {"two dots", "*..*"},
};

// A tree of folders and files of many kinds: links to files, folders and nowhere, a FIFO,
// hidden entries, unreadable files, names of any byte but "/" and NUL.
void MakeTree(const std::string& Root, std::mt19937& Rng, int Folders, int Files) {
  // The remainder is taken straight from the engine, whose sequence the C++ standard fixes for a
  // seed. A standard distribution may differ between libraries, and a failing seed would then not
  // give the same tree elsewhere. N must not be 0.
  auto Pick = [&](unsigned N) { return static_cast<unsigned>(Rng() % N); };
  std::vector<std::string> Dirs{""};
  for (int D = 0; D < Folders; ++D) {
    // Half the time the parent is the newest folder, which grows deep chains; otherwise it is any
    // folder so far. Parent refers into Dirs, so it may only be used until the push_back below,
    // which builds its argument before the vector can move.
    const std::string& Parent =
        Dirs[Pick(2) == 0 ? Pick(static_cast<unsigned>(Dirs.size())) : Dirs.size() - 1];
    Dirs.push_back(Parent + (Pick(6) == 0 ? ".d" : "d") + std::to_string(D) + "/");
    mkdir((Root + Dirs.back()).c_str(), 0755);
  }
  // These include bytes that are not valid UTF-8, the mask characters "*" and "?" as plain parts
  // of a name, and control characters that would break a line-based format.
  const char* const Odd[] = {"\x01tab\t", "new\nline", "\xff\xfe", "caf\xc3\xa9",
                             "star*q?",   "sp ace",    "UPPER",    "back\\slash"};
  for (int F = 0; F < Files; ++F) {
    const std::string& Dir = Dirs[Pick(static_cast<unsigned>(Dirs.size()))];
    // The number makes each name unique, so no file overwrites an earlier one: F = 12 gives "f12"
    // or "g12", and the odd pieces added after it do not start with a digit.
    std::string Name = (Pick(2) != 0 ? "f" : "g") + std::to_string(F);
    if (Pick(5) == 0) Name += Odd[Pick(8)];
    if (Pick(8) == 0) Name = "." + Name;
    Name += Pick(2) != 0 ? ".txt" : ".bin";
    const std::string Path = Root + Dir + Name;
    // The stream is a temporary, closed at the end of this statement, so the content is written
    // before the mode may be taken away on the next line. About one file in four holds the word
    // searched for.
    std::ofstream(Path, std::ios::binary) << (Pick(4) == 0 ? "a needle here" : "hay");
    if (Pick(20) == 0) chmod(Path.c_str(), 0);
  }
  symlink("f1.txt", (Root + "link-to-file").c_str());
  symlink("nowhere", (Root + "dangling").c_str());
  symlink("d0", (Root + "link-to-folder").c_str());
  // Opening a FIFO for reading normally blocks until a writer comes, so a search for words that
  // treated it as a plain file would hang here rather than give a wrong row.
  mkfifo((Root + "fifo").c_str(), 0644);
}

// Random changes: files created, deleted and renamed, folders made, renamed, moved out of
// the tree and back in, made unreadable and readable again.
void Change(const std::string& Root, const std::string& Outside, std::mt19937& Rng,
            std::vector<std::string>* Touched = nullptr) {
  namespace fs = std::filesystem;
  auto Pick = [&](unsigned N) { return static_cast<unsigned>(Rng() % N); };
  // Every call lists the tree afresh, since earlier changes have moved things. Dirs starts with
  // Root and so is never empty; Files can be, which is why the cases below test it before they
  // pick from it.
  std::vector<std::string> Dirs{Root}, Files;
  std::error_code Ec;
  for (fs::recursive_directory_iterator It(Root, fs::directory_options::skip_permission_denied, Ec),
       End;
       !Ec && It != End; It.increment(Ec)) {
    // This test comes first because is_directory and is_regular_file follow links:
    // "link-to-folder" would otherwise be taken for a folder and its target changed through a
    // second path.
    if (It->is_symlink(Ec)) continue;
    if (It->is_directory(Ec))
      Dirs.push_back(It->path().string() + "/");
    else if (It->is_regular_file(Ec))
      Files.push_back(It->path().string());
  }
  // Takes a folder with its trailing "/" or a file: "/t/a/b/" and "/t/a/f" both give "/t/a/". The
  // result ends in "/" as the entries of Dirs do.
  const auto ParentOf = [](const std::string& P) {
    std::string S = P;
    if (S.back() == '/') S.pop_back();
    return S.substr(0, S.rfind('/') + 1);
  };
  // Records a folder whose own listing has changed. A later change of the same batch may rename or
  // remove it, so the live calls also get paths that no longer exist.
  const auto Note = [&](const std::string& Folder) {
    if (Touched != nullptr) Touched->push_back(Folder);
  };
  const std::string Dir = Dirs[Pick(static_cast<unsigned>(Dirs.size()))];
  const std::string New = "n" + std::to_string(Rng() % 100000);
  switch (Pick(8)) {
    case 0:
      std::ofstream(Dir + New + ".txt") << "needle";
      Note(Dir);
      break;
    case 1:
      if (!Files.empty()) {
        const std::string F = Files[Pick(static_cast<unsigned>(Files.size()))];
        unlink(F.c_str());
        Note(ParentOf(F));
      }
      break;
    case 2:
      if (!Files.empty()) {
        const std::string F = Files[Pick(static_cast<unsigned>(Files.size()))];
        // The target may lie in the same folder or in another one. Both parents are noted, and
        // only after the rename has worked: in a folder made unreadable earlier it fails and
        // leaves nothing to tell.
        const std::string To = Dirs[Pick(static_cast<unsigned>(Dirs.size()))] + New;
        if (rename(F.c_str(), To.c_str()) == 0) {
          Note(ParentOf(F));
          Note(ParentOf(To));
        }
      }
      break;
    case 3:
      // Only Dir is noted, not the new folder, so the index has to read the new folder and find
      // "inner" by itself.
      mkdir((Dir + New).c_str(), 0755);
      std::ofstream(Dir + New + "/inner") << "x";
      Note(Dir);
      break;
    case 4:
      if (Dir != Root) {
        // The rename gives a new path to everything below the folder, yet only the parent's
        // listing changes, and only the parent is noted.
        const std::string To = ParentOf(Dir) + New;
        std::string From = Dir;
        From.pop_back();
        if (rename(From.c_str(), To.c_str()) == 0) Note(ParentOf(Dir));
      }
      break;
    case 5:
      if (Dir != Root) {  // out of the tree, and back in elsewhere
        std::string From = Dir;
        From.pop_back();
        const std::string Away = Outside + New;
        if (rename(From.c_str(), Away.c_str()) == 0) {
          Note(ParentOf(Dir));
          const std::string Back = Dirs[Pick(static_cast<unsigned>(Dirs.size()))];
          // Dir has just left the tree, so a target at or below it is gone and the folder stays
          // outside. With Dir "/t/d1/", the target "/t/d1/d4/" is refused; "/t/d10/" is not,
          // thanks to the trailing "/".
          if (Back.compare(0, Dir.size(), Dir) != 0 &&
              rename(Away.c_str(), (Back + New).c_str()) == 0)
            Note(Back);
        }
      }
      break;
    case 6:
      if (Dir != Root) {
        struct stat St {};
        stat(Dir.c_str(), &St);
        // Mode 0 becomes 0755 and any other mode becomes 0, so picking the same folder twice opens
        // it again. The folder itself is noted, not its parent: its name stays and what can be
        // read in it changes.
        chmod(Dir.c_str(), (St.st_mode & 0777) == 0 ? 0755 : 0);
        Note(Dir);
      }
      break;
    case 7:
      // The folder is filled outside and then moved in whole, so the file inside it is never
      // created within the tree; the rename in Dir is the one sign of it.
      mkdir((Outside + New).c_str(), 0755);
      std::ofstream(Outside + New + "/moved-in.txt") << "needle";
      if (rename((Outside + New).c_str(), (Dir + New).c_str()) == 0) Note(Dir);
      break;
  }
}

// The test runs as a user that permissions apply to: root reads everything.
void AsUser(const std::function<void()>& Body) {
  // A failed ASSERT in the body leaves only the body, and a failed EXPECT does not even do that.
  // Returning whether the test has failed so far turns either into a failure of this assertion.
  ASSERT_TRUE(testing::RunUnprivileged([&] {
    Body();
    return !::testing::Test::HasFailure();
  }));
}

// A folder the unprivileged user may fill.
struct TShared {
  TTempDir Dir;
  TShared() { chmod(Dir.Path().c_str(), 0777); }
};

void ExpectSameAsWalk(const TNameIndexSet& Index, const std::string& Root, const char* When) {
  for (const TAsk& A : Asks) {
    SCOPED_TRACE(std::string(A.Name) + ", " + When);
    // The walk is made once and serves as the reference for both runs, so nothing may change the
    // tree while this function is at work.
    const std::vector<std::string> W = Walk(Root, A);
    EXPECT_EQ(FromIndex(Index, Root, A), W);
    // The hits examined on several threads: the same.
    EXPECT_EQ(FromIndex(Index, Root, A, 4), W);
  }
}

TEST(NameIndex, AQueryGivesTheRowsAndCountsOfTheWalk) {
  TShared S;
  AsUser([&] {
    const std::string Root = S.Dir / "tree/";
    mkdir(Root.c_str(), 0755);
    std::mt19937 Rng(7);
    MakeTree(Root, Rng, 30, 400);
    // The settings are the roots, the folder names to skip and whether hidden entries are indexed.
    // Hidden ones must be in here, since the walk lists them too.
    TNameIndexSet Index({{Root}, "", true}, S.Dir / "cache/");
    Index.Update();
    const std::vector<std::string> All = Walk(Root, Asks[0]);
    // Two empty results would also be equal; this makes sure that the comparison has a real tree
    // behind it.
    ASSERT_GT(All.size(), 300u);
    ExpectSameAsWalk(Index, Root, "built");
  });
}

TEST(NameIndex, FollowsSeededRandomChangesThroughTheUpdatePass) {
  for (unsigned Seed : {1u, 2u, 3u}) {
    TShared S;
    AsUser([&] {
      const std::string Root = S.Dir / "tree/", Outside = S.Dir / "outside/";
      mkdir(Root.c_str(), 0755);
      mkdir(Outside.c_str(), 0755);
      std::mt19937 Rng(Seed);
      MakeTree(Root, Rng, 20, 150);
      TNameIndexSet Index({{Root}, "", true}, S.Dir / "cache/");
      Index.Update();
      ASSERT_TRUE(Index.Save());
      for (int Round = 0; Round < 6; ++Round) {
        // Several changes fall between two updates, so a folder can be made, renamed and moved
        // away in one batch, and the update pass meets only what is left at the end.
        for (int K = 0; K < 8; ++K) Change(Root, Outside, Rng);
        // Every other round through the file: a fresh set loads it and updates from there.
        if (Round % 2 == 1) {
          TNameIndexSet Again({{Root}, "", true}, S.Dir / "cache/");
          ASSERT_TRUE(Again.Load());
          Again.Update();
          ASSERT_TRUE(Again.Save());
          ExpectSameAsWalk(Again, Root, ("seed " + std::to_string(Seed) + " loaded").c_str());
          // Index has missed this round, so it takes over the state Again has just saved. The next
          // round then updates an index that came from the file.
          Index.Load();
        } else {
          Index.Update();
          ExpectSameAsWalk(Index, Root, ("seed " + std::to_string(Seed)).c_str());
          ASSERT_TRUE(Index.Save());
        }
      }
    });
  }
}

TEST(NameIndex, FollowsSeededRandomChangesThroughTheLiveCalls) {
  for (unsigned Seed : {4u, 5u}) {
    TShared S;
    AsUser([&] {
      const std::string Root = S.Dir / "tree/", Outside = S.Dir / "outside/";
      mkdir(Root.c_str(), 0755);
      mkdir(Outside.c_str(), 0755);
      std::mt19937 Rng(Seed);
      MakeTree(Root, Rng, 20, 150);
      TNameIndexSet Index({{Root}, "", true}, S.Dir / "cache/");
      Index.Update();
      for (int Round = 0; Round < 6; ++Round) {
        std::vector<std::string> Touched;
        for (int K = 0; K < 6; ++K) Change(Root, Outside, Rng, &Touched);
        // The calls come after the whole batch, so each one finds the tree in its final state and
        // not as it was when the folder was noted.
        for (const std::string& F : Touched) Index.FolderChanged(F);
        ExpectSameAsWalk(Index, Root, ("seed " + std::to_string(Seed)).c_str());
      }
      // A rescan of the whole tree gives the same; one stopped keeps what the index had,
      // and the next update gives the same again.
      Index.RescanSubtree(Root);
      ExpectSameAsWalk(Index, Root, "rescanned");
      const std::int64_t Had = Index.NamesCount();
      // These changes are not noted, so the index stays behind the tree on purpose until the
      // Update below. The stopped rescan must not bring in a part of them.
      for (int K = 0; K < 6; ++K) Change(Root, Outside, Rng, nullptr);
      const std::atomic<bool> Stopped{true};
      Index.RescanSubtree(Root, &Stopped);
      EXPECT_EQ(Index.NamesCount(), Had);
      Index.Update();
      ExpectSameAsWalk(Index, Root, "rescan stopped, then updated");
    });
  }
}

TEST(NameIndex, TheLiveCallsNameTheFoldersToWatch) {
  TTempDir Dir;
  const std::string Root = Dir / "tree/";
  testing::WriteFile(Root + "a/b/file", "x");
  TNameIndexSet Index({{Root}, "", true}, Dir / "cache/");
  Index.Update();
  EXPECT_EQ(Index.Folders(), (std::vector<std::string>{Root, Root + "a/", Root + "a/b/"}));
  // Folders count as names and the root does not: "a", "b" and "file" make 3.
  EXPECT_EQ(Index.NamesCount(), 3);

  testing::WriteFile(Root + "new/deep/file", "x");
  TIndexChange C = Index.FolderChanged(Root);
  EXPECT_TRUE(C.Changed);
  // Compared without sorting: a new folder is named before the folders inside it. Of the rename
  // below only the set is checked, so both lists are sorted first.
  EXPECT_EQ(C.AddedFolders, (std::vector<std::string>{Root + "new/", Root + "new/deep/"}));
  EXPECT_TRUE(C.RemovedFolders.empty());

  ASSERT_EQ(rename((Root + "a").c_str(), (Root + "z").c_str()), 0);
  C = Index.FolderChanged(Root);
  std::sort(C.AddedFolders.begin(), C.AddedFolders.end());
  std::sort(C.RemovedFolders.begin(), C.RemovedFolders.end());
  // A renamed folder is told as a removal and an addition, each with the folders below it, so that
  // watches on the old paths can be dropped one by one.
  EXPECT_EQ(C.RemovedFolders, (std::vector<std::string>{Root + "a/", Root + "a/b/"}));
  EXPECT_EQ(C.AddedFolders, (std::vector<std::string>{Root + "z/", Root + "z/b/"}));

  std::filesystem::remove_all(Root + "new");
  C = Index.FolderChanged(Root + "new/");  // the folder itself is gone: its parent is read
  EXPECT_EQ(C.RemovedFolders.size(), 2u);
  EXPECT_EQ(Index.NamesCount(), 3);

  // Nothing changed: nothing to tell.
  const std::uint64_t Gen = Index.Generation();
  C = Index.FolderChanged(Root + "z/");
  EXPECT_FALSE(C.Changed);
  // The generation stays put when a folder is read again and found the same, so a different
  // generation means different content.
  EXPECT_EQ(Index.Generation(), Gen);
}

TEST(NameIndex, ATreeChangedWhileBuiltIsRightAfterTheNextUpdate) {
  TShared S;
  AsUser([&] {
    const std::string Root = S.Dir / "tree/", Outside = S.Dir / "outside/";
    mkdir(Root.c_str(), 0755);
    mkdir(Outside.c_str(), 0755);
    std::mt19937 Rng(11);
    MakeTree(Root, Rng, 60, 2000);
    TNameIndexSet Index({{Root}, "", true}, S.Dir / "cache/");
    std::atomic<bool> Done{false};
    std::thread Changer([&] {
      // The thread has an engine of its own, as a generator must not be shared between threads
      // without a lock.
      std::mt19937 R2(12);
      while (!Done) Change(Root, Outside, R2);
    });
    for (int I = 0; I < 3; ++I) Index.Rebuild();
    // The order matters: the changes must have ended, and the thread been joined, before the
    // update, or the tree would still move under the comparison.
    Done = true;
    Changer.join();
    Index.Update();
    ExpectSameAsWalk(Index, Root, "after the changes");
  });
}

TEST(NameIndex, SettingsLeaveOutHiddenEntriesAndSkippedFolders) {
  TTempDir Dir;
  const std::string Root = Dir / "tree/";
  for (const char* F : {"a/keep.txt", "a/.hidden.txt", ".config/x.txt", "skipme/y.txt",
                        "a/skipme/z.txt", "a/skipme2/w.txt"})
    testing::WriteFile(Root + F, "x");
  TNameIndexSet Index({{Root}, "skipme", false}, Dir / "cache/");
  Index.Update();
  const TIndexHits H = Index.Query(Ask(Root, true, "*", true));
  std::vector<std::string> Paths;
  for (std::size_t I = 0; I < H.Size(); ++I) Paths.push_back(H.Path(I));
  std::sort(Paths.begin(), Paths.end());
  // A skipped name must match in full and at any depth: both folders called "skipme" are left out
  // with their files, while "skipme2" stays. The hidden file and the hidden folder are missing as
  // well.
  EXPECT_EQ(Paths, (std::vector<std::string>{Root + "a", Root + "a/keep.txt", Root + "a/skipme2",
                                             Root + "a/skipme2/w.txt"}));
  EXPECT_TRUE(Index.Covers(Root + "a"));
  EXPECT_TRUE(Index.Covers(Root + "a/skipme2/"));
  EXPECT_FALSE(Index.Covers(Root + "a/skipme"));
  EXPECT_FALSE(Index.Covers(Root + ".config"));
  EXPECT_FALSE(Index.Covers(Dir.Path()));
  // Other settings: the file is not taken.
  ASSERT_TRUE(Index.Save());
  TNameIndexSet Other({{Root}, "", true}, Dir / "cache/");
  EXPECT_FALSE(Other.Load());
  EXPECT_EQ(Other.Status()[0].LoadProblem, "other settings");
}

TEST(NameIndex, SettingsRoundTripThroughTheSettingsFile) {
  TIndexSettings S{{"/srv/a/", "/home/u/"}, "node_modules;.git", false};
  TIniFile Ini;
  for (const TIniEntry& E : IndexSettingsEntries(S))
    Ini.WriteString(IndexSettingsSection, E.Key, E.Value);
  EXPECT_EQ(ReadIndexSettings(Ini), S);
  TIniFile Odd("[Index]\nRoots=relative;/abs;/abs/\n");
  // The relative path is dropped, and "/abs" and "/abs/" become one root, written with its
  // trailing "/".
  EXPECT_EQ(ReadIndexSettings(Odd).Roots, std::vector<std::string>{"/abs/"});
  EXPECT_TRUE(ReadIndexSettings(TIniFile()).Hidden);
  // Plain text is wrapped so that it matches anywhere in a name. Text with "*" or "?" is taken as
  // a mask already, and empty text stays empty.
  EXPECT_EQ(InstantMask("abc"), "*abc*");
  EXPECT_EQ(InstantMask("a*c"), "a*c");
  EXPECT_EQ(InstantMask("a?"), "a?");
  EXPECT_EQ(InstantMask(""), "");
}

TEST(NameIndex, AnotherFileSystemIsListedButNotEntered) {
  // /dev/shm is a file system of its own below /dev on most systems.
  struct stat Dev {
  }, Shm{};
  if (stat("/dev", &Dev) != 0 || stat("/dev/shm", &Shm) != 0 || Dev.st_dev == Shm.st_dev)
    GTEST_SKIP() << "no other file system below /dev";
  TTempDir Cache;
  TNameIndexSet Index({{"/dev/"}, "", true}, Cache.Path());
  Index.Update();
  EXPECT_TRUE(Index.Covers("/dev/"));
  EXPECT_FALSE(Index.Covers("/dev/shm"));
  const std::vector<std::string> Folders = Index.Folders();
  EXPECT_EQ(std::count(Folders.begin(), Folders.end(), "/dev/shm/"), 0);
  // The mount point is itself a name in /dev and so is found, though nothing below it is indexed.
  EXPECT_EQ(Index.Query(Ask("/dev/", false, "shm", true)).Size(), 1u);
  EXPECT_FALSE(Index.Query(Ask("/dev/shm/", true, "*")).Complete);
  // Named as a root, it is indexed.
  TNameIndexSet Shm2({{"/dev/shm/"}, "", true}, Cache.Path());
  Shm2.Update();
  EXPECT_TRUE(Shm2.Covers("/dev/shm"));
}

TEST(NameIndex, ARootInsideAnotherIsIndexedOnce) {
  TTempDir Dir;
  testing::WriteFile(Dir / "tree/sub/f", "x");
  TNameIndexSet Index({{Dir / "tree/sub/", Dir / "tree"}, "", true}, Dir / "cache/");
  Index.Update();
  ASSERT_EQ(Index.Status().size(), 1u);
  // The names are "sub" and "f". Had the inner root been indexed on its own as well, "f" would
  // count twice and give 3.
  EXPECT_EQ(Index.NamesCount(), 2);
  EXPECT_EQ(Index.Query(Ask(Dir / "tree/sub", true, "*")).Size(), 1u);
}

TEST(NameIndex, NamesOfAnyByteAreFoundByTheirBytes) {
  TTempDir Dir;
  const std::string Root = Dir / "tree/";
  mkdir(Root.c_str(), 0755);
  // Every byte but "/" and NUL, in names of one byte and inside longer names.
  std::vector<std::string> Names;
  for (int B = 1; B < 256; ++B) {
    // "/" cannot be part of a name and "." alone is the folder itself. The other 253 bytes give
    // two names each, 506 in all.
    if (B == '/' || B == '.') continue;
    Names.push_back(std::string(1, static_cast<char>(B)));
    Names.push_back("x" + std::string(1, static_cast<char>(B)) + "y");
  }
  for (const std::string& N : Names) std::ofstream(Root + N) << "x";
  TNameIndexSet Index({{Root}, "", true}, Dir / "cache/");
  Index.Update();
  ASSERT_TRUE(Index.Save());
  TNameIndexSet Loaded({{Root}, "", true}, Dir / "cache/");
  ASSERT_TRUE(Loaded.Load());
  for (int B = 1; B < 256; ++B) {
    // In a mask these two are wildcards and would not ask for the byte itself. Names holding them
    // are in the tree all the same and must turn up for the "?" masks.
    if (B == '/' || B == '*' || B == '?') continue;
    const std::string Text(1, static_cast<char>(B));
    SCOPED_TRACE(B);
    const TAsk A{"byte", "", "", "", "", "", true};
    TAsk Sub = A;
    // For the byte "a" this gives "*xa*", and the second mask below is "?a?"; both match "xay".
    // Mask and One are named strings because Sub keeps only a pointer to their text.
    const std::string Mask = InstantMask("x" + Text);
    Sub.Mask = Mask.c_str();
    EXPECT_EQ(FromIndex(Loaded, Root, Sub), Walk(Root, Sub));
    const std::string One = "?" + Text + "?";
    Sub.Mask = One.c_str();
    EXPECT_EQ(FromIndex(Loaded, Root, Sub), Walk(Root, Sub));
  }
}

// The index file of a tree of a few hundred names, and its bytes.
struct TSaved {
  // Must be declared before Root and Cache, whose initializers use it.
  TTempDir Dir;
  std::string Root = Dir / "tree/";
  std::string Cache = Dir / "cache/";
  std::string File;
  std::string Bytes;
  std::int64_t Names = 0;
  TSaved() {
    std::mt19937 Rng(3);
    mkdir(Root.c_str(), 0755);
    MakeTree(Root, Rng, 10, 300);
    TNameIndexSet Index({{Root}, "", true}, Cache);
    Index.Update();
    EXPECT_TRUE(Index.Save());
    Names = Index.NamesCount();
    File = Index.Status()[0].File;
    Bytes = testing::ReadFile(File);
  }
  void Put(const std::string& Content) const {
    std::ofstream(File, std::ios::binary | std::ios::trunc) << Content;
  }
};

TEST(NameIndex, TheFileIsPrivateAndInWalkOrder) {
  TSaved S;
  struct stat St {};
  ASSERT_EQ(stat(S.File.c_str(), &St), 0);
  EXPECT_EQ(St.st_mode & 0777, 0600u);
  EXPECT_EQ(S.File.rfind(S.Cache, 0), 0u);
  TNameIndexSet Index({{S.Root}, "", true}, S.Cache);
  ASSERT_TRUE(Index.Load());
  EXPECT_EQ(Index.NamesCount(), S.Names);
  EXPECT_GT(Index.LastUpdate(), 0);
  EXPECT_FALSE(Index.Dirty());
  ExpectSameAsWalk(Index, S.Root, "loaded");
}

// An index read from its file and then built anew, changed or compacted in place: what was
// read from the mapping is no longer used once it is let go.
TEST(NameIndex, ALoadedIndexIsRebuiltAndChangedInPlace) {
  TSaved S;
  // Each step loads the file the step before it saved, so the steps build on one another and the
  // Save at the end of the loop is needed.
  for (int Step = 0; Step < 3; ++Step) {
    SCOPED_TRACE(Step);
    TNameIndexSet Index({{S.Root}, "", true}, S.Cache);
    ASSERT_TRUE(Index.Load());
    if (Step == 0) Index.Rebuild();
    if (Step == 1) Index.RescanSubtree(S.Root);
    if (Step == 2) {
      std::ofstream(S.Root + "step2.txt") << "x";
      Index.FolderChanged(S.Root);
    }
    ExpectSameAsWalk(Index, S.Root, "in place");
    ASSERT_TRUE(Index.Save());
  }
}

TEST(NameIndex, ADamagedFileIsNeverUsedAndIsRebuilt) {
  TSaved S;
  const std::size_t N = S.Bytes.size();
  struct TCase {
    std::string What;
    std::string Content;
    const char* Problem;
  };
  // The expected problem depends on the length: N - 1 bytes are "truncated", N + 1 bytes are
  // "corrupt". A file of the right length with the wrong content is "corrupt", and so is an empty
  // one.
  std::vector<TCase> Cases = {
      {"empty", "", "corrupt"},
      {"a header cut short", S.Bytes.substr(0, 40), "truncated"},
      {"cut after the header", S.Bytes.substr(0, 400), "truncated"},
      {"cut in the middle", S.Bytes.substr(0, N / 2), "truncated"},
      {"the last byte missing", S.Bytes.substr(0, N - 1), "truncated"},
      {"a byte more", S.Bytes + "x", "corrupt"},
      {"not an index", std::string(N, 'z'), "corrupt"},
  };
  // A byte flipped at spread places: header, tables, names.
  for (std::size_t At : {std::size_t{9}, std::size_t{64}, N / 5, N / 2, N - 3}) {
    std::string B = S.Bytes;
    // Flipping one bit guarantees a byte that differs from the old one. Which problem is reported
    // depends on the place hit, so these cases give none and the loop only asks that there be
    // some.
    B[At] = static_cast<char>(B[At] ^ 0x10);
    Cases.push_back({"a byte flipped at " + std::to_string(At), B, nullptr});
  }
  {
    std::string B = S.Bytes;
    B[8] = static_cast<char>(B[8] + 1);  // the format's version
    Cases.push_back({"another version", B, "older version"});
  }
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    S.Put(C.Content);
    TNameIndexSet Index({{S.Root}, "", true}, S.Cache);
    EXPECT_FALSE(Index.Load());
    const TIndexRootStatus St = Index.Status()[0];
    EXPECT_FALSE(St.Built);
    if (C.Problem != nullptr) {
      EXPECT_EQ(St.LoadProblem, C.Problem);
    }
    EXPECT_FALSE(St.LoadProblem.empty());
    // A refused file gives no hits at all, not those of its intact part, and the root is not
    // covered until the update.
    EXPECT_TRUE(Index.Query(Ask(S.Root, true, "*")).Empty());
    EXPECT_FALSE(Index.Covers(S.Root));
    // The update builds it anew, and the save replaces the damaged file.
    Index.Update();
    EXPECT_EQ(Index.NamesCount(), S.Names);
    ASSERT_TRUE(Index.Save());
    TNameIndexSet Again({{S.Root}, "", true}, S.Cache);
    EXPECT_TRUE(Again.Load());
  }
}

TEST(NameIndex, AFileOfAnotherUserIsNeverUsed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the file away";
  TSaved S;
  ASSERT_EQ(chown(S.File.c_str(), 65534, 65534), 0);
  TNameIndexSet Index({{S.Root}, "", true}, S.Cache);
  EXPECT_FALSE(Index.Load());
  EXPECT_EQ(Index.Status()[0].LoadProblem, "not owned by this user");
  Index.Update();
  ASSERT_TRUE(Index.Save());
  struct stat St {};
  ASSERT_EQ(stat(S.File.c_str(), &St), 0);
  // Owner 0 again shows that the save put a new file in place: writing into the old one would have
  // left it with the other owner.
  EXPECT_EQ(St.st_uid, 0u);
}

TEST(NameIndex, AKillDuringTheWriteLeavesTheOldIndex) {
  TSaved S;
  // A bigger tree now, written by a process killed half-way through the file.
  testing::WriteFile(S.Root + "more/one.txt", "x");
  for (int I = 0; I < 3000; ++I) std::ofstream(S.Root + "more/file" + std::to_string(I));
  const pid_t Pid = fork();
  if (Pid == 0) {
    TNameIndexSet Index({{S.Root}, "", true}, S.Cache);
    Index.Rebuild();
    // SIGKILL cannot be caught, so the child gets no chance to tidy up. Should the hook not run,
    // the child reaches _exit(0) and the WIFSIGNALED check below fails.
    SetCacheWriteHookForTesting([] { raise(SIGKILL); });
    Index.Save();
    _exit(0);
  }
  int Status = 0;
  ASSERT_EQ(waitpid(Pid, &Status, 0), Pid);
  ASSERT_TRUE(WIFSIGNALED(Status));
  EXPECT_EQ(WTERMSIG(Status), SIGKILL);
  EXPECT_EQ(testing::ReadFile(S.File), S.Bytes);
  TNameIndexSet Index({{S.Root}, "", true}, S.Cache);
  ASSERT_TRUE(Index.Load());
  EXPECT_EQ(Index.NamesCount(), S.Names);
  // The killed writer's temporary file is there; once old, the next save removes it.
  std::vector<std::string> Left;
  for (const auto& E : std::filesystem::directory_iterator(S.Cache))
    if (E.path().string() != S.File) Left.push_back(E.path().string());
  ASSERT_EQ(Left.size(), 1u);
  Index.Rebuild();
  ASSERT_TRUE(Index.Save());
  EXPECT_TRUE(std::filesystem::exists(Left[0])) << "a young one may be another writer's";
  // The file is made to look two hours old, so the test need not wait for the leftover to age.
  std::filesystem::last_write_time(
      Left[0], std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  Index.Rebuild();
  ASSERT_TRUE(Index.Save());
  EXPECT_FALSE(std::filesystem::exists(Left[0]));
}

TEST(NameIndex, QueriesRunWhileTheIndexChanges) {
  TTempDir Dir;
  const std::string Root = Dir / "tree/";
  std::mt19937 Rng(5);
  mkdir(Root.c_str(), 0755);
  MakeTree(Root, Rng, 20, 300);
  TNameIndexSet Index({{Root}, "", true}, Dir / "cache/");
  Index.Update();
  std::atomic<bool> Done{false};
  std::thread Reader([&] {
    while (!Done) {
      // The hits are read after Query has returned, while the main thread changes the index, so
      // they must stay valid on their own. Each name ends in ".txt", so the subtraction below
      // cannot go under zero.
      const TIndexHits H = Index.Query(Ask(Root, true, "*.txt"));
      for (std::size_t I = 0; I < H.Size(); ++I)
        EXPECT_EQ(H.Name(I).substr(H.Name(I).size() - 4), ".txt");
    }
  });
  for (int I = 0; I < 30; ++I) {
    std::ofstream(Root + "new" + std::to_string(I) + ".txt");
    Index.FolderChanged(Root);
    if (I % 10 == 0) Index.RescanSubtree(Root);
  }
  Done = true;
  Reader.join();
  // Each new file was followed by a live call for its folder, so all 30 must be there. MakeTree
  // itself gives no name that starts with "new".
  EXPECT_EQ(Index.Query(Ask(Root, false, "new*")).Size(), 30u);
}

TEST(NameIndex, ALimitKeepsTheFirstHitsAndTheCounts) {
  TTempDir Dir;
  const std::string Root = Dir / "tree/";
  // Spreads the files evenly, ten to each of d0 to d4: I = 7 makes "d2/f7".
  for (int I = 0; I < 50; ++I)
    testing::WriteFile(Root + "d" + std::to_string(I % 5) + "/f" + std::to_string(I), "");
  TNameIndexSet Index({{Root}, "", true}, Dir / "cache/");
  Index.Update();
  const TIndexHits All = Index.Query(Ask(Root, true, "f*"));
  TIndexQuery Q = Ask(Root, true, "f*");
  Q.Limit = 7;
  const TIndexHits Few = Index.Query(Q);
  ASSERT_EQ(Few.Size(), 7u);
  // The limit cuts the hits kept, not the work of counting: 7 are kept, 50 matched, and as many
  // names are scanned as without a limit.
  EXPECT_EQ(Few.Matched, 50);
  EXPECT_EQ(Few.Scanned, All.Scanned);
  for (std::size_t I = 0; I < 7; ++I) EXPECT_EQ(Few.Path(I), All.Path(I));
  // The flag is set before the query starts, so the query must report itself incomplete instead of
  // passing a partial answer off as whole.
  std::atomic<bool> Cancel{true};
  Q.Cancel = &Cancel;
  EXPECT_FALSE(Index.Query(Q).Complete);
}

}  // namespace
}  // namespace mirsek
