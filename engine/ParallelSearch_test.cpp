// The search on several threads against the search on one: the same rows in the same order,
// the same counts and the same progress text at every hand-over, whatever the tree and the
// criteria; and Stop and Pause on the way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/uFindThread.h"
#include "platform/FileMap.h"
#include "tests/support/ArchiveTree.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using testing::TTempDir;

// Everything a search hands over, in order.
class TTrace : public TResultList, public TSearchWindow {
 public:
  void AddResultRow(const TResultRow& Row) override {
    std::string Line = "row " + Row.Caption;
    for (const std::string& S : Row.SubItems) Line += "|" + S;
    Events.push_back(Line);
    ++Rows;
    if (StopAfterRows > 0 && Rows >= StopAfterRows) Search->Terminate();
  }
  void UpdateStatus(const TVoSearchThread& S) override {
    Events.push_back("status " + std::to_string(S.ScannedCount) + " " +
                     std::to_string(S.FoundCount) + " " + std::to_string(S.FoundKB) + " " +
                     S.StatusText);
    ++Statuses;
    if (StopAfterStatuses > 0 && Statuses >= StopAfterStatuses) Search->Terminate();
    if (Statuses == PauseAtStatus) Search->Suspend();
    // A slow window: the walker runs on while the hand-over is held.
    if (Statuses == SlowAtStatus) std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  void StartAnimation(const TVoSearchThread&) override {
    if (OnStart) OnStart();
  }
  void SearchDone(const TVoSearchThread& S) override {
    Events.push_back("done " + S.ErrorMessage +
                     (S.UnsearchedCount > 0 ? std::to_string(S.UnsearchedCount) + " not searched"
                                            : std::string()));
  }
  void ReadFailed(const TVoSearchThread&, const std::string& Path, bool Denied,
                  const std::string& Reason) override {
    Events.push_back("failed " + Path + (Denied ? " denied " : " ") + Reason);
  }

  std::vector<std::string> Events;
  TVoSearchThread* Search = nullptr;
  int Rows = 0;
  int Statuses = 0;
  int StopAfterRows = 0;
  int StopAfterStatuses = 0;
  int PauseAtStatus = 0;  // Pause is asked for from this hand-over: held at the next one
  int SlowAtStatus = 0;
  std::function<void()> OnStart;  // on the worker, before the walk
};

std::vector<std::string> Failures(const std::vector<std::string>& Events);

struct TCriteria {
  const char* Name;
  const char* Words;
  const char* Mask;
  TMatchMode Mode;
  bool Case;
  bool Whole;
  bool SizeCondition;  // only files above 1 KB
  // The added options; each examining thread has its own regex or Unicode matcher.
  const char* AlsoMasks = "";
  const char* SkipFolders = "";
  bool Regex = false;
  bool UnicodeCase = false;
  bool Archives = false;  // inside compressed files and archives
};

std::vector<std::string> Search(const std::string& Folder, const TCriteria& C, int Threads,
                                int StopAfterRows = 0, int StopAfterStatuses = 0,
                                int SlowAtStatus = 0, std::function<void()> OnStart = nullptr) {
  TTrace Trace;
  Trace.OnStart = std::move(OnStart);
  TVoFileConditions Conditions;
  if (C.SizeCondition) {
    auto M = std::make_unique<TVoIntegermatcher>();
    M->Kind = ckSizeKB;
    M->Operation = coGreater;
    M->Value = 1;
    Conditions.Add(std::move(M));
    Conditions.Combination = 1;
  }
  {
    TVoSearchThread S;
    Trace.Search = &S;
    Trace.StopAfterRows = StopAfterRows;
    Trace.StopAfterStatuses = StopAfterStatuses;
    Trace.SlowAtStatus = SlowAtStatus;
    S.Folder = Folder;
    S.Mask = C.Mask;
    S.SearchWords = C.Words;
    S.Recursive = true;
    S.CaseSensitive = C.Case;
    S.WholeWords = C.Whole;
    S.MatchMode = C.Mode;
    S.Conditions = &Conditions;
    S.ListView = &Trace;
    S.Window = &Trace;
    S.Threads = Threads;
    S.Extras.AlsoMasks = C.AlsoMasks;
    S.Extras.SkipFolders = C.SkipFolders;
    S.Extras.Regex = C.Regex;
    S.Extras.UnicodeCase = C.UnicodeCase;
    S.Extras.Readers.Archives = C.Archives;
    S.Resume();
    S.WaitFor();
  }
  return Trace.Events;
}

const TCriteria Criteria[] = {
    {"one word, any case", "needle", "*.*", mmAny, false, false, false},
    {"one word, case-sensitive", "Needle", "*.*", mmAny, true, false, false},
    {"whole words", "needle", "*.*", mmAny, false, true, false},
    {"all of two words", "needle haystack", "*.*", mmAll, false, false, false},
    {"any of two words", "needle haystack", "*.txt", mmAny, false, false, false},
    {"an exact phrase", "needle haystack", "*.*", mmExact, false, false, false},
    {"a word and a condition", "needle", "*.*", mmAny, false, false, true},
    {"no words", "", "*.*", mmAny, false, false, false},
    {"no words, a mask and a condition", "", "f*", mmAny, false, false, true},
    {"blanks only", "   ", "*.*", mmAny, false, false, false},
    {"a regular expression", "ne+dle[sy]?|^hay", "*.*", mmAny, false, false, false, "", "", true},
    {"a regex, case-sensitive, whole words", "N[a-z]+e", "*.*", mmAny, true, true, false, "", "",
     true},
    {"Unicode letters", "\xc3\xa9mile", "*.*", mmAny, false, false, false, "", "", false, true},
    {"more masks and skipped folders", "needle", "*.txt", mmAny, false, false, false, "g*.bin",
     "d3?;d9", false, false},
};

// Deep and flat folders, empty files, files larger than the read buffer and the scan block,
// words across their ends, unreadable files, links and a FIFO; the same for a seed.
void MakeTree(const TTempDir& Dir, unsigned Seed) {
  std::mt19937 Rng(Seed);
  auto Pick = [&](unsigned N) { return static_cast<unsigned>(Rng() % N); };
  const char* const Texts[] = {"",
                               "needle",
                               "Needle haystack",
                               "needles",
                               "hay needle haystack",
                               "nothing here",
                               "haystack",
                               "\xc3\x89MILE et \xc3\xa9mile"};
  std::vector<std::string> Folders{""};
  for (int D = 0; D < 40; ++D) {
    // Mostly below a folder made just before: deep chains beside wide folders.
    const std::string& Parent =
        Folders[Pick(3) == 0 ? Pick(static_cast<unsigned>(Folders.size())) : Folders.size() - 1];
    Folders.push_back(Parent + "d" + std::to_string(D) + "/");
    Dir.MakeDir(Folders.back());
  }
  for (int F = 0; F < 400; ++F) {
    const std::string& Folder = Folders[Pick(static_cast<unsigned>(Folders.size()))];
    const std::string Name =
        Folder + (Pick(2) != 0 ? "f" : "g") + std::to_string(F) + (Pick(2) != 0 ? ".txt" : ".bin");
    std::string Content = Texts[Pick(8)];
    if (Pick(25) == 0) {
      // Past the read buffer (256 KiB) or a scan block (4 MiB), a word across the edge.
      const std::size_t Edge = Pick(2) != 0 ? (256u << 10) : (4u << 20);
      Content = std::string(Edge - 3, 'x') + "needle" + std::string(100, 'y');
    }
    Dir.Write(Name, Content);
    if (Pick(30) == 0) chmod((Dir / Name).c_str(), 0);
  }
  symlink("f1.txt", (Dir / "link-to-file").c_str());
  symlink("nowhere", (Dir / "dangling").c_str());
  symlink(".", (Dir / "d0/loop").c_str());
  mkfifo((Dir / "fifo").c_str(), 0644);
}

TEST(ParallelSearch, GivesTheSerialHandOversOnGeneratedTrees) {
  for (unsigned Seed : {1u, 2u}) {
    TTempDir Dir;
    MakeTree(Dir, Seed);
    // The first read of a file may move its access time, which the rows show.
    Search(Dir.Path(), Criteria[0], 1);
    for (const TCriteria& C : Criteria) {
      SCOPED_TRACE(std::string(C.Name) + ", seed " + std::to_string(Seed));
      const std::vector<std::string> Serial = Search(Dir.Path(), C, 1);
      ASSERT_GT(Serial.size(), 100u);
      for (int Threads : {2, 8}) EXPECT_EQ(Search(Dir.Path(), C, Threads), Serial) << Threads;
    }
  }
}

// The archive tree of the tests' support (every kind, nested, a bomb, an encrypted zip, a
// truncated tar), the generated tree beside it, and archives made of the generated files:
// several rows, counts and failures for one entry, each at its place.
TEST(ParallelSearch, GivesTheSerialHandOversOnATreeOfArchives) {
  TTempDir Dir;
  MakeTree(Dir, 8);
  ASSERT_TRUE(testing::MakeArchiveTree(Dir / "arch", true));
  // Each of d0..d9 packed whole, in turns of tar.gz, zip and tar.xz, into the folder beside;
  // empty folders beside the bad archives.
  const std::string Pack = "cd '" + Dir.Path() +
                           "' && i=0 && for d in d[0-9]; do [ -d $d ] || continue; i=$((i+1)); "
                           "case $((i % 3)) in 0) tar -czf arch/$d.tar.gz $d ;; "
                           "1) zip -qry arch/$d.zip $d ;; 2) tar -cJf arch/$d.tar.xz $d ;; "
                           "esac; done 2>/dev/null; chmod -R u+r arch; "
                           // folders listed after the bad files, whatever the order
                           "for k in $(seq 30); do mkdir arch/bad/s$k; done";
  ASSERT_EQ(std::system(Pack.c_str()), 0);
  const TCriteria ArchiveCriteria[] = {
      {"a word", "needle", "*.*", mmAny, false, false, false, "", "", false, false, true},
      {"no words", "", "*.*", mmAny, false, false, false, "", "", false, false, true},
      {"a mask and a word", "needle", "*.txt", mmAny, false, false, false, "", "", false, false,
       true},
      {"a mask, more masks, no words", "", "f1*", mmAny, false, false, false, "*.c;*.log", "d4",
       false, false, true},
      {"an exact phrase", "needle haystack", "*.*", mmExact, false, false, false, "", "", false,
       false, true},
      {"a word and a condition", "needle", "*.*", mmAny, false, false, true, "", "", false, false,
       true},
      {"a regular expression", "ne+dle|^hay", "*.*", mmAny, false, false, false, "", "", true,
       false, true},
  };
  Search(Dir.Path(), ArchiveCriteria[0], 1);  // access times settled
  for (const TCriteria& C : ArchiveCriteria) {
    SCOPED_TRACE(C.Name);
    const std::vector<std::string> Serial = Search(Dir.Path(), C, 1);
    const auto Members = std::count_if(Serial.begin(), Serial.end(), [](const std::string& E) {
      return E.rfind("row ", 0) == 0 && E.find("//") != E.npos;
    });
    EXPECT_GT(Members, 10) << "rows of members";
    for (int Threads : {2, 8}) EXPECT_EQ(Search(Dir.Path(), C, Threads), Serial) << Threads;
  }
  // Stopped on the way: a prefix of the serial hand-overs, also inside an archive's rows.
  const std::vector<std::string> Serial = Search(Dir.Path(), ArchiveCriteria[1], 1);
  for (int After : {5, 40, 200, 700}) {
    std::vector<std::string> Got = Search(Dir.Path(), ArchiveCriteria[1], 4, 0, After);
    ASSERT_FALSE(Got.empty());
    Got.pop_back();
    // After Stop the search still says that files it met could not be searched.
    if (!Got.empty() && Got.back().find(" Incomplete: ") != std::string::npos) Got.pop_back();
    ASSERT_LE(Got.size(), Serial.size());
    EXPECT_TRUE(std::equal(Got.begin(), Got.end(), Serial.begin())) << After;
  }
}

// More folders with files than may stay open at once, wide and deep: the walker waits for
// the examining threads to close some, and is woken for each; the rows stay the serial ones.
TEST(ParallelSearch, MoreFoldersThanMayStayOpenGiveTheSerialHandOvers) {
  TTempDir Dir;
  std::string Deep;
  for (int D = 0; D < 400; ++D) {
    const std::string Folder = (D % 2 == 0 ? "w" + std::to_string(D) : Deep + "d") + "/";
    if (D % 2 != 0) Deep = Folder.substr(0, Folder.size() - 1) + "/";
    Dir.MakeDir(Folder);
    for (int F = 0; F < 3; ++F)
      Dir.Write(Folder + "f" + std::to_string(F) + ".txt", F == D % 3 ? "a needle" : "hay");
  }
  Search(Dir.Path(), Criteria[0], 1);  // access times settled
  const std::vector<std::string> Serial = Search(Dir.Path(), Criteria[0], 1);
  ASSERT_GT(Serial.size(), 1200u);
  for (int Threads : {2, 4, 9})
    EXPECT_EQ(Search(Dir.Path(), Criteria[0], Threads), Serial) << Threads;
}

// Folders are read ahead of the walker by several threads, only so many asked for and so
// many open at once: a folder with more subfolders than may be asked for, a chain deeper than
// may be open, unreadable and skipped folders and links to folders among them give the serial
// hand-overs all the same. Run as nobody when run as root, so that the unreadable stay so.
TEST(ParallelSearch, FoldersBeyondWhatIsReadAheadGiveTheSerialHandOvers) {
  TTempDir Dir;
  chmod(Dir.Path().c_str(), 0755);
  std::vector<std::string> Shut;
  Dir.MakeDir("wide");
  Dir.MakeDir("deep");
  for (int K = 0; K < 4200; ++K) {
    // Some are skipped by name ("s*"), some unreadable, some hold files or a subfolder.
    const std::string Folder =
        std::string("wide/") + (K % 97 == 5 ? "s" : "w") + std::to_string(K) + "/";
    Dir.MakeDir(Folder);
    if (K % 7 == 0) Dir.Write(Folder + "f.txt", K % 3 == 0 ? "a needle" : "hay");
    if (K % 11 == 0) {
      for (const std::string Sub : {"inner", "sx", "zz"}) {
        Dir.MakeDir(Folder + Sub);
        Dir.Write(Folder + Sub + "/g-" + Sub + ".txt", "needle");
      }
    }
    if (K % 50 == 3 && K % 97 != 5) Shut.push_back(Dir / Folder);
  }
  for (int K = 0; K < 20; ++K)
    symlink("w7", (Dir / ("wide/link" + std::to_string(K))).c_str());
  std::string Chain = "deep/";
  for (int D = 0; D < 300; ++D) {
    Chain += (D % 2 == 0 ? "a/" : "b/");
    Dir.MakeDir(Chain);
    Dir.Write(Chain + "f" + std::to_string(D) + ".txt", D % 5 == 0 ? "needle" : "hay");
    if (D == 280) Shut.push_back(Dir / Chain);
  }
  for (const std::string& F : Shut) chmod(F.c_str(), 0);
  const TCriteria Skipping{"skipped folders", "", "*.*", mmAny, false, false, false, "", "s*"};
  for (const TCriteria& C : {Criteria[7], Criteria[0], Skipping}) {
    SCOPED_TRACE(C.Name);
    EXPECT_TRUE(testing::RunUnprivileged([&] {
      Search(Dir.Path(), Criteria[0], 1);  // access times settled
      const std::vector<std::string> Serial = Search(Dir.Path(), C, 1);
      bool Ok = Failures(Serial).size() == Shut.size() && Serial.size() > 5000;
      for (int Threads : {2, 8}) Ok = Ok && Search(Dir.Path(), C, Threads) == Serial;
      return Ok;
    }));
  }
  for (const std::string& F : Shut) chmod(F.c_str(), 0755);
}

// Folders renamed, made and removed while the search runs: whatever of them it meets, the
// folders that stay as they were are listed in full, in the serial order, and no file twice.
TEST(ParallelSearch, FoldersChangingDuringTheWalkLeaveTheOthersWhole) {
  TTempDir Dir;
  Dir.MakeDir("stable");
  Dir.MakeDir("churn");
  for (int K = 0; K < 60; ++K) {
    const std::string Folder = "stable/s" + std::to_string(K) + "/";
    Dir.MakeDir(Folder);
    Dir.MakeDir("churn/c" + std::to_string(K));
    for (int F = 0; F < 3; ++F) Dir.Write(Folder + "t" + std::to_string(F) + ".txt", "hay");
    Dir.Write("churn/c" + std::to_string(K) + "/x.txt", "hay");
  }
  const auto StableRows = [](const std::vector<std::string>& Events) {
    std::vector<std::string> Rows;
    for (const std::string& E : Events)
      if (E.rfind("row ", 0) == 0 && E.find("/stable/") != std::string::npos) Rows.push_back(E);
    return Rows;
  };
  Search(Dir.Path(), Criteria[7], 1);  // access times settled
  const std::vector<std::string> Serial = StableRows(Search(Dir.Path(), Criteria[7], 1));
  ASSERT_EQ(Serial.size(), 180u);
  std::atomic<bool> Stop{false};
  std::thread Churn([&] {
    for (unsigned N = 0; !Stop; ++N) {
      const std::string A = Dir / ("churn/c" + std::to_string(N % 60));
      const std::string B = Dir / ("churn/moved" + std::to_string(N % 60));
      rename(A.c_str(), B.c_str());
      mkdir((A + "-new").c_str(), 0755);
      rmdir((A + "-new").c_str());
      rename(B.c_str(), A.c_str());
    }
  });
  for (int I = 0; I < 20; ++I) {
    const std::vector<std::string> Events = Search(Dir.Path(), Criteria[7], 8);
    ASSERT_FALSE(Events.empty());
    EXPECT_EQ(Events.back(), "done ");
    EXPECT_EQ(StableRows(Events), Serial) << I;
    std::vector<std::string> Rows;
    for (const std::string& E : Events)
      if (E.rfind("row ", 0) == 0) Rows.push_back(E);
    std::sort(Rows.begin(), Rows.end());
    EXPECT_EQ(std::adjacent_find(Rows.begin(), Rows.end()), Rows.end()) << I;
  }
  Stop = true;
  Churn.join();
}

TEST(ParallelSearch, GivesTheSerialHandOversOnTheSourceTree) {
  // The folders of this program's own sources: real text of every size.
  const std::filesystem::path Root = std::filesystem::path(__FILE__).parent_path().parent_path();
  for (const char* Sub : {"engine", "platform"}) {
    Search((Root / Sub).string(), Criteria[0], 1);  // access times settled, as above
    for (const TCriteria& C : {Criteria[0], Criteria[2], Criteria[5], Criteria[7]}) {
      SCOPED_TRACE(std::string(Sub) + ": " + C.Name);
      const std::string Folder = (Root / Sub).string();
      const std::vector<std::string> Serial = Search(Folder, C, 1);
      EXPECT_EQ(Search(Folder, C, 6), Serial);
    }
  }
}

// Files shrinking and growing again while examining threads map them: no crash on any of
// those threads, none of them is a match, and the search goes on to the others.
TEST(ParallelSearch, FilesTruncatedWhileWorkersMapThemAreNoMatch) {
  TTempDir Dir;
  const std::string Block(8 << 20, 'a');
  std::vector<std::string> Big;
  for (int K = 0; K < 4; ++K) Big.push_back(Dir.Write("big" + std::to_string(K) + ".bin", Block));
  for (int K = 0; K < 8; ++K) Dir.Write("ok" + std::to_string(K) + ".txt", "needle");
  std::atomic<bool> Stop{false};
  std::thread Truncator([&] {
    for (unsigned N = 0; !Stop; ++N) {
      const int F = open(Big[N % Big.size()].c_str(), O_WRONLY | O_CLOEXEC);
      if (F < 0) continue;
      const bool Ok = ftruncate(F, 4096) == 0 && (std::this_thread::yield(), true) &&
                      ftruncate(F, static_cast<off_t>(Block.size())) == 0;
      close(F);
      if (!Ok) break;
    }
  });
  for (int I = 0; I < 10; ++I) {
    int Rows = 0;
    for (const std::string& E : Search(Dir.Path(), Criteria[0], 4)) {
      if (E.rfind("row ", 0) != 0) continue;
      ++Rows;
      EXPECT_EQ(E.rfind("row ok", 0), 0u) << E;
    }
    EXPECT_EQ(Rows, 8) << I;
  }
  Stop = true;
  Truncator.join();
}

// Stopped at a hand-over: what was handed over is where the serial search had got to, and
// the search ends (the search object's end waits for every thread).
TEST(ParallelSearch, StopListsAPrefixOfTheSerialRows) {
  TTempDir Dir;
  MakeTree(Dir, 3);
  const TCriteria& C = Criteria[0];
  Search(Dir.Path(), C, 1);  // access times settled, as above
  const std::vector<std::string> Serial = Search(Dir.Path(), C, 1);
  std::mt19937 Rng(7);
  for (int K = 0; K < 6; ++K) {
    const int AfterStatuses = 1 + static_cast<int>(Rng() % 400);
    const int AfterRows = K % 2 == 0 ? 1 + static_cast<int>(Rng() % 20) : 0;
    SCOPED_TRACE("stop after " + std::to_string(AfterStatuses) + " statuses or " +
                 std::to_string(AfterRows) + " rows");
    std::vector<std::string> Got =
        Search(Dir.Path(), C, 4, AfterRows, AfterRows > 0 ? 0 : AfterStatuses);
    ASSERT_FALSE(Got.empty());
    EXPECT_EQ(Got.back(), "done ");
    Got.pop_back();
    ASSERT_LE(Got.size(), Serial.size());
    EXPECT_TRUE(std::equal(Got.begin(), Got.end(), Serial.begin()));
  }
}

// A paused search hands over nothing more; resumed, it ends with the serial result.
TEST(ParallelSearch, PauseHoldsTheSearchAndResumeEndsIt) {
  TTempDir Dir;
  MakeTree(Dir, 4);
  const TCriteria& C = Criteria[0];
  Search(Dir.Path(), C, 1);  // access times settled, as above
  const std::vector<std::string> Serial = Search(Dir.Path(), C, 1);
  TTrace Trace;
  TVoSearchThread S;
  Trace.Search = &S;
  S.Folder = Dir.Path();
  S.Mask = C.Mask;
  S.SearchWords = C.Words;
  S.Recursive = true;
  S.ListView = &Trace;
  S.Window = &Trace;
  S.Threads = 4;
  Trace.PauseAtStatus = 100;
  S.Resume();
  // Held at its next hand-over; a slow machine may take a while to get there.
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!S.Held() && !S.Finished() && std::chrono::steady_clock::now() < Deadline) {
    TThread::CheckSynchronize();  // the start's hand-over runs on this thread
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(S.Held()) << "the search ended before the pause or never held";
  const std::size_t Before = Trace.Events.size();
  EXPECT_EQ(Trace.Statuses, 100);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(Trace.Events.size(), Before);
  S.Resume();
  S.WaitFor();
  EXPECT_EQ(Trace.Events, Serial);
}

// The events that name a failed read, in order.
std::vector<std::string> Failures(const std::vector<std::string>& Events) {
  std::vector<std::string> F;
  for (const std::string& E : Events)
    if (E.rfind("failed ", 0) == 0) F.push_back(E);
  return F;
}

// Files and folders the user may not read are named at their place among the hand-overs, the
// same by every search, and leave the search complete; run as nobody when run as root.
TEST(ParallelSearch, UnreadableFilesAndFoldersAreReportedInTheSerialOrder) {
  TTempDir Dir;
  chmod(Dir.Path().c_str(), 0755);
  MakeTree(Dir, 5);
  Dir.MakeDir("shut");
  Dir.Write("shut/inside.txt", "needle");
  Dir.Write("locked.txt", "needle");
  chmod((Dir / "shut").c_str(), 0);
  chmod((Dir / "locked.txt").c_str(), 0);
  const std::string Root = Dir.Path() + (Dir.Path().back() == '/' ? "" : "/");
  for (const TCriteria& C : {Criteria[0], Criteria[7], Criteria[10], Criteria[12]}) {
    SCOPED_TRACE(C.Name);
    EXPECT_TRUE(testing::RunUnprivileged([&] {
      Search(Dir.Path(), Criteria[0], 1);  // access times settled
      const std::vector<std::string> Serial = Search(Dir.Path(), C, 1);
      const std::vector<std::string> F = Failures(Serial);
      const auto Has = [&](const std::string& Line) {
        return std::find(F.begin(), F.end(), Line) != F.end();
      };
      bool Ok = Has("failed " + Root + "shut denied Permission denied") &&
                Has("failed " + Root + "locked.txt denied Permission denied") && F.size() >= 3 &&
                Serial.back() == "done ";
      for (const std::string& E : F) Ok = Ok && E.find(" denied Permission denied") != E.npos;
      for (int Threads : {2, 8}) Ok = Ok && Search(Dir.Path(), C, Threads) == Serial;
      return Ok;
    }));
  }
  chmod((Dir / "shut").c_str(), 0755);
}

// A file that cannot be mapped (as under "ulimit -v") is read in blocks: every search gives
// exactly the hand-overs it gives when the file is mapped, hits across block ends included.
TEST(ParallelSearch, FilesThatCannotBeMappedAreReadInBlocks) {
  TTempDir Dir;
  MakeTree(Dir, 6);
  Dir.Write("edge.txt", std::string((4u << 20) - 3, 'x') + "needle haystack" + "y");
  Dir.Write("end.txt", std::string(300u << 10, 'x') + " needle");
  Search(Dir.Path(), Criteria[0], 1);  // access times settled
  for (const TCriteria& C : Criteria) {
    SCOPED_TRACE(C.Name);
    const std::vector<std::string> Mapped = Search(Dir.Path(), C, 1);
    SetMapFailureForTesting(ENOMEM);
    for (int Threads : {1, 4}) EXPECT_EQ(Search(Dir.Path(), C, Threads), Mapped) << Threads;
    SetMapFailureForTesting(0);
  }
}

// A file that can neither be mapped nor read is named with the reason, is no match, and the
// search says it is incomplete: in its last progress text and its count, the same by every
// search.
TEST(ParallelSearch, FilesThatCannotBeReadMakeTheSearchIncomplete) {
  TTempDir Dir;
  const std::string Root = Dir.Path() + (Dir.Path().back() == '/' ? "" : "/");
  Dir.Write("small.txt", "needle");
  Dir.Write("big.txt", std::string(1u << 20, 'x') + " needle");
  Dir.MakeDir("sub");
  Dir.Write("sub/huge.txt", std::string(5u << 20, 'x') + " needle");
  Search(Dir.Path(), Criteria[0], 1);  // access times settled
  for (const TCriteria& C : {Criteria[0], Criteria[10], Criteria[12]}) {
    SCOPED_TRACE(C.Name);
    const char* Text = C.Regex ? "need+le" : C.UnicodeCase ? "needle \xc3\xa9mile" : "needle";
    const TCriteria Words{C.Name, Text, "*.*", mmAny,   false,        false,
                          false,  "",   "",    C.Regex, C.UnicodeCase};
    SetMapFailureForTesting(ENOMEM);
    SetReadFailureForTesting(EIO);
    const std::vector<std::string> Serial = Search(Dir.Path(), Words, 1);
    const std::vector<std::string> Parallel = Search(Dir.Path(), Words, 4);
    SetReadFailureForTesting(0);
    SetMapFailureForTesting(0);
    EXPECT_EQ(Failures(Serial),
              (std::vector<std::string>{"failed " + Root + "big.txt Input/output error",
                                        "failed " + Root + "sub/huge.txt Input/output error"}));
    ASSERT_GE(Serial.size(), 2u);
    EXPECT_EQ(Serial.back(), "done 2 not searched");
    EXPECT_EQ(Serial[Serial.size() - 2],
              // ".", "..", small.txt, big.txt, sub; ".", "..", huge.txt
              "status 8 1 0 Incomplete: 2 files could not be searched");
    EXPECT_EQ(Parallel, Serial);
  }
}

// Threads that cannot be started (here a limit on the user's processes) do not fail the
// search: it runs on those it has, or serially, with the serial hand-overs.
TEST(ParallelSearch, ThreadsThatCannotBeStartedLeaveTheSearchToTheOthers) {
  TTempDir Dir;
  chmod(Dir.Path().c_str(), 0755);
  MakeTree(Dir, 7);
  EXPECT_TRUE(testing::RunUnprivileged([&] {
    Search(Dir.Path(), Criteria[0], 1);  // access times settled
    const std::vector<std::string> Serial = Search(Dir.Path(), Criteria[0], 1);
    rlimit Old{};
    getrlimit(RLIMIT_NPROC, &Old);
    const std::vector<std::string> Limited = Search(Dir.Path(), Criteria[0], 4, 0, 0, 0, [Old] {
      const rlimit None{0, Old.rlim_max};
      setrlimit(RLIMIT_NPROC, &None);
    });
    setrlimit(RLIMIT_NPROC, &Old);
    return Limited == Serial;
  }));
}

// Under a low limit of open descriptors the search misses no file: it raises the soft limit
// when the hard one allows, else it searches on one thread. Run in a child process, as the
// limits are the process's.
TEST(ParallelSearch, ALowDescriptorLimitMissesNoFile) {
  TTempDir Dir;
  // A hand-over held while the walker fills the window with folders, each kept open for the
  // file in it.
  std::string Chain;
  for (int K = 0; K < 120; ++K) {
    Dir.MakeDir(Chain += "d/");
    Dir.Write(Chain + "f.txt", "needle");
  }
  Search(Dir.Path(), Criteria[0], 1);  // access times settled, as above
  const std::vector<std::string> Serial = Search(Dir.Path(), Criteria[0], 1);
  for (const rlim_t Hard : {rlim_t{40}, rlim_t{4096}}) {
    SCOPED_TRACE("hard limit " + std::to_string(Hard));
    const pid_t Child = fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
      const rlimit L{40, Hard};
      if (setrlimit(RLIMIT_NOFILE, &L) != 0) _exit(2);
      _exit(Search(Dir.Path(), Criteria[0], 4, 0, 0, 3) == Serial ? 0 : 1);
    }
    int Status = 0;
    ASSERT_EQ(waitpid(Child, &Status, 0), Child);
    EXPECT_TRUE(WIFEXITED(Status));
    EXPECT_EQ(WEXITSTATUS(Status), 0);
  }
}

}  // namespace
}  // namespace mirsek
