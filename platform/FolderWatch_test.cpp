/*
 * Checks the folder watch against real temporary trees, changing them and comparing what is
 * reported with what is on disk. One test runs single operations and compares the reports with an
 * exact set. Another makes random bursts of operations, updates a model from the reports alone,
 * and compares the model with a fresh walk. Drain stands between acting and checking: it collects
 * reports until none has come for a while, so a check after it sees a settled state. Folder paths
 * carry a trailing slash throughout, and both the model and the prefix comparisons depend on it.
 */
#include "platform/FolderWatch.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using testing::RunUnprivileged;
using testing::TTempDir;
using testing::WriteFile;
using TChange = TFolderWatch::TChange;

// Reads what the watch reports until it has been quiet for a while.
std::vector<TChange> Drain(TFolderWatch& W, int QuietMs = 150) {
  // The quiet time starts again with each report: at the default, reports 100 ms apart are
  // gathered into one result, while a gap of 200 ms ends it.
  std::vector<TChange> Out;
  while (W.Wait(QuietMs)) W.Read(Out);
  // Picks up what may have come after the last Wait gave up; Read does not block, so an empty
  // queue costs nothing.
  W.Read(Out);
  return Out;
}

// Order and repeats do not matter here, but the kind does: wcEntries of a folder does not count as
// its wcSubtree.
bool Has(const std::vector<TChange>& Changes, TFolderWatch::TChangeKind Kind,
         const std::string& Folder) {
  return std::find(Changes.begin(), Changes.end(), TChange{Kind, Folder}) != Changes.end();
}

// What a reader of the changes keeps: each listable folder's entries, a folder's name with
// its "/".
using TModel = std::map<std::string, std::set<std::string>>;

// Dir needs its trailing "/", since names are appended to it directly. When the folder cannot be
// opened, Entries keeps what it held.
bool ListFolder(const std::string& Dir, std::set<std::string>& Entries) {
  DIR* D = opendir(Dir.c_str());
  if (D == nullptr) return false;
  Entries.clear();
  while (const dirent* E = readdir(D)) {
    const std::string Name = E->d_name;
    if (Name == "." || Name == "..") continue;
    struct stat St {};
    // lstat keeps a link to a folder a plain name, so Walk does not enter it, just as the watch
    // does not follow links. An entry that cannot be examined counts as a file.
    const bool IsDir = lstat((Dir + Name).c_str(), &St) == 0 && S_ISDIR(St.st_mode);
    Entries.insert(IsDir ? Name + "/" : Name);
  }
  closedir(D);
  return true;
}

// Keys with a common prefix stand together in the ordered map, so erasing from lower_bound until
// the prefix ends removes the folder and its whole subtree. The trailing "/" keeps "R/a/" from
// taking "R/ab/" with it.
void Forget(TModel& M, const std::string& Folder) {
  auto It = M.lower_bound(Folder);
  while (It != M.end() && It->first.compare(0, Folder.size(), Folder) == 0) It = M.erase(It);
}

// A folder that cannot be listed gets no key of its own, though its name stays in its parent's
// set. Closing a folder therefore changes the model even when nothing in it was touched.
void Walk(const std::string& Dir, TModel& M) {
  std::set<std::string> Entries;
  if (!ListFolder(Dir, Entries)) return;
  M[Dir] = Entries;
  for (const std::string& E : Entries)
    if (E.back() == '/') Walk(Dir + E, M);
}

// Applies one change as an index would: a folder's entries are read again (subfolders gone
// take their trees with them; new ones wait for their own change), a subtree is read whole.
void Apply(const TChange& C, TModel& M) {
  // Lost reports and a refused watch are handled like a changed subtree. Forget has to come first,
  // because Walk adds and overwrites but does not remove folders that are gone.
  if (C.Kind != TFolderWatch::wcEntries) {
    Forget(M, C.Folder);
    Walk(C.Folder, M);
    return;
  }
  std::set<std::string> Entries;
  if (!ListFolder(C.Folder, Entries)) {
    Forget(M, C.Folder);
    return;
  }
  const auto Old = M.find(C.Folder);
  // Adding it here would record one folder without those below it.
  if (Old == M.end()) return;  // not a folder the reader holds
  // Compares with the old set, so it must run before that set is replaced. Old stays valid while
  // Forget erases, because each erased key is longer than C.Folder and map erasure leaves other
  // iterators alone.
  for (const std::string& E : Old->second)
    if (E.back() == '/' && Entries.count(E) == 0) Forget(M, C.Folder + E);
  M[C.Folder] = Entries;
}

// The first pass finds folders missing or with other entries, the second those the model should
// have dropped; equal models give an empty text.
std::string Describe(const TModel& Want, const TModel& Got) {
  std::string S;
  for (const auto& [K, V] : Want)
    if (Got.count(K) == 0 || Got.at(K) != V) S += "held wrong or missing: " + K + "\n";
  for (const auto& [K, V] : Got)
    if (Want.count(K) == 0) S += "held but gone: " + K + "\n";
  return S;
}

// Names of folders beginning with "." are left out, as an index of visible entries does.
bool Visible(const std::string& Folder) {
  // The search starts before the trailing "/", so for "/t/root/.sub/" it finds the slash in front
  // of ".sub". Just the last name is judged: what lies below a hidden folder is left out because
  // that folder is not entered.
  const std::size_t Slash = Folder.rfind('/', Folder.size() - 2);
  return Folder[Slash + 1] != '.';
}

// Each case gets its own tree and watch, so no case sees the reports of another.
TEST(FolderWatch, ReportsEachKindOfChangeAtItsFolder) {
  struct TCase {
    const char* Name;
    std::function<void(const std::string& Root, const std::string& Out)> Act;
    std::vector<TChange> Expected;  // with "R/" for the root
    std::vector<std::string> Watched, NotWatched;
  };
  const std::vector<TCase> Cases = {
      {"file created", [](auto& R, auto&) { WriteFile(R + "a/new.txt", "x"); },
       {{TFolderWatch::wcEntries, "R/a/"}}, {}, {}},
      {"file deleted", [](auto& R, auto&) { unlink((R + "a/f.txt").c_str()); },
       {{TFolderWatch::wcEntries, "R/a/"}}, {}, {}},
      {"file renamed across folders",
       [](auto& R, auto&) { rename((R + "a/f.txt").c_str(), (R + "b/g.txt").c_str()); },
       {{TFolderWatch::wcEntries, "R/a/"}, {TFolderWatch::wcEntries, "R/b/"}}, {}, {}},
      {"rights of a file", [](auto& R, auto&) { chmod((R + "a/f.txt").c_str(), 0600); },
       {{TFolderWatch::wcEntries, "R/a/"}}, {}, {}},
      {"folder made with content at once",
       [](auto& R, auto&) { WriteFile(R + "a/n1/n2/deep.txt", "x"); },
       {{TFolderWatch::wcEntries, "R/a/"}, {TFolderWatch::wcSubtree, "R/a/n1/"}},
       {"R/a/n1/", "R/a/n1/n2/"}, {}},
      {"folder moved within the tree",
       [](auto& R, auto&) { rename((R + "a/sub").c_str(), (R + "b/moved").c_str()); },
       {{TFolderWatch::wcEntries, "R/a/"}, {TFolderWatch::wcEntries, "R/b/"},
        {TFolderWatch::wcSubtree, "R/b/moved/"}},
       {"R/b/moved/", "R/b/moved/inner/"}, {"R/a/sub/", "R/a/sub/inner/"}},
      {"folder moved out",
       [](auto& R, auto& O) { rename((R + "a/sub").c_str(), (O + "gone").c_str()); },
       {{TFolderWatch::wcEntries, "R/a/"}}, {}, {"R/a/sub/", "R/a/sub/inner/"}},
      {"folder moved in",
       [](auto& R, auto& O) { rename((O + "tree").c_str(), (R + "b/in").c_str()); },
       {{TFolderWatch::wcEntries, "R/b/"}, {TFolderWatch::wcSubtree, "R/b/in/"}},
       {"R/b/in/", "R/b/in/x/"}, {}},
      {"skipped folder made", [](auto& R, auto&) { mkdir((R + "a/.cache").c_str(), 0755); },
       {{TFolderWatch::wcEntries, "R/a/"}}, {}, {"R/a/.cache/"}},
      {"folder renamed into a skipped name",
       [](auto& R, auto&) { rename((R + "a/sub").c_str(), (R + "a/.sub").c_str()); },
       {{TFolderWatch::wcEntries, "R/a/"}}, {}, {"R/a/sub/", "R/a/.sub/", "R/a/.sub/inner/"}},
  };
  for (const TCase& C : Cases) {
    // The folder "out" lies beside the root, not below it, so a rename between the two crosses the
    // edge of the watched tree.
    TTempDir T;
    const std::string R = T / "root/", O = T / "out/";
    WriteFile(R + "a/f.txt", "x");
    WriteFile(R + "a/sub/inner/i.txt", "x");
    WriteFile(R + "b/b.txt", "x");
    WriteFile(O + "tree/x/y.txt", "x");
    TFolderWatch W;
    std::vector<TChange> Out;
    W.WatchTree(R, Visible, false, Out);
    EXPECT_TRUE(Out.empty()) << C.Name;
    // The five are the root, a, a/sub, a/sub/inner and b.
    EXPECT_EQ(W.WatchCount(), 5u) << C.Name;
    C.Act(R, O);
    const std::vector<TChange> Got = Drain(W);
    // Swaps the two characters "R/" for the real root, which ends in "/" itself: "R/a/sub/"
    // becomes the root followed by "a/sub/".
    const auto Real = [&](std::string S) { return S.replace(0, 2, R); };
    for (const TChange& E : C.Expected)
      EXPECT_TRUE(Has(Got, E.Kind, Real(E.Folder))) << C.Name << ": " << E.Folder;
    // The reverse check: a report for a folder the case does not name fails it, while the same
    // report given twice passes.
    for (const TChange& G : Got)
      EXPECT_TRUE(std::any_of(C.Expected.begin(), C.Expected.end(),
                              [&](const TChange& E) { return G == TChange{E.Kind, Real(E.Folder)}; }))
          << C.Name << ": unexpected " << int(G.Kind) << " " << G.Folder;
    for (const std::string& P : C.Watched) EXPECT_TRUE(W.Watches(Real(P))) << C.Name << ": " << P;
    for (const std::string& P : C.NotWatched)
      EXPECT_FALSE(W.Watches(Real(P))) << C.Name << ": " << P;
  }
}

TEST(FolderWatch, AReaderOfTheChangesHoldsWhatAWalkFinds) {
  // Mode bits do not keep root from listing a folder, so closing folders in case 8 has an effect
  // just for an ordinary user. Failures inside are printed and returned as false, which the
  // EXPECT_TRUE at the end turns into a failed test.
  const bool Ok = RunUnprivileged([] {
    TTempDir T;
    const std::string R = T / "root/", O = T / "out/";
    mkdir(R.c_str(), 0755);
    mkdir(O.c_str(), 0755);
    // The fixed seed repeats the draws, but which path a draw picks also depends on the order in
    // which the folders are listed.
    std::mt19937 Rng(20261231);
    // N must not be 0, as N - 1 would wrap; the callers test for an empty list first, and Dirs
    // holds at least the root.
    const auto Pick = [&](std::size_t N) {
      return std::uniform_int_distribution<std::size_t>(0, N - 1)(Rng);
    };
    // The remainders by 5 and 3 give 15 pairs, so each e folder gets two files: numbers 0 and 15
    // both land in d0/e0.
    for (int I = 0; I < 30; ++I)
      WriteFile(R + "d" + std::to_string(I % 5) + "/e" + std::to_string(I % 3) + "/f" +
                    std::to_string(I),
                "x");
    TFolderWatch W;
    TModel Held;
    std::vector<TChange> Start;
    W.WatchTree(R, [](const std::string&) { return true; }, false, Start);
    // The walk follows the watching, so a change falling between the two would still be reported.
    Walk(R, Held);
    int Serial = 0;
    std::string Log;
    // Nothing is read during a burst, so a report may name a path that a later operation has
    // already moved or removed.
    for (int Burst = 0; Burst < 40; ++Burst) {
      Log.clear();
      const int Ops = 1 + static_cast<int>(Pick(25));
      for (int K = 0; K < Ops; ++K) {
        // What stands in the tree now, folders (the root first) and files.
        std::vector<std::string> Dirs{R}, Files;
        // Listed anew for each operation, since the one before may have moved or removed anything.
        // A closed folder is itself listed, but not what it holds.
        for (auto It = std::filesystem::recursive_directory_iterator(
                 R, std::filesystem::directory_options::skip_permission_denied);
             It != std::filesystem::recursive_directory_iterator(); ++It) {
          std::error_code Ec;
          if (It->is_directory(Ec))
            Dirs.push_back(It->path().string() + "/");
          else
            Files.push_back(It->path().string());
        }
        // A name not used before keeps a rename from landing on an existing entry.
        const std::string New = "n" + std::to_string(++Serial);
        const std::string& Dir = Dirs[Pick(Dirs.size())];
        // Index 0 is the root, which must stay in place, so the draw starts at 1. Sub is empty
        // when the root is the last folder left.
        const std::string Sub = Dirs.size() > 1 ? Dirs[1 + Pick(Dirs.size() - 1)] : std::string();
        const std::string SubPath = Sub.empty() ? Sub : Sub.substr(0, Sub.size() - 1);
        const std::size_t Op = Pick(10);
        Log += std::to_string(Op) + " " + Dir + " " + Sub + " " + New + "\n";
        switch (Op) {
          case 0:
            WriteFile(Dir + New, "x");
            break;
          case 1:  // a folder and at once something in it, and below that
            WriteFile(Dir + New + "/a/" + New, "x");
            break;
          case 2:
            if (!Files.empty()) unlink(Files[Pick(Files.size())].c_str());
            break;
          case 3:
            if (!Files.empty()) rename(Files[Pick(Files.size())].c_str(), (Dir + New).c_str());
            break;
          case 4:  // a folder moved within the tree, never into itself
            // Sub ends in "/", so moving "d1/" into "d1/e0/" is passed over while moving it into
            // "d10/" is allowed.
            if (!Sub.empty() && Dir.compare(0, Sub.size(), Sub) != 0)
              rename(SubPath.c_str(), (Dir + New).c_str());
            break;
          case 5:
            if (!Sub.empty()) rename(SubPath.c_str(), (O + New).c_str());
            break;
          case 6: {
            // Built outside and moved in by one rename, so its inner entries cause no reports of
            // their own and must be found by reading the subtree.
            WriteFile(O + New + "/x/" + New, "x");
            rename((O + New).c_str(), (Dir + New).c_str());
            break;
          }
          case 7:
            if (!Sub.empty()) {
              std::error_code Ec;
              // A closed folder can stop the removal halfway; what remains is part of the tree
              // compared below.
              std::filesystem::remove_all(SubPath, Ec);
            }
            break;
          case 8:  // closed to its owner, or opened again
            if (!Sub.empty()) {
              struct stat St {};
              if (stat(SubPath.c_str(), &St) == 0)
                chmod(SubPath.c_str(), (St.st_mode & 0777) == 0 ? 0755 : 0);
            }
            break;
          case 9:
            mkdir((Dir + New).c_str(), 0755);
            break;
        }
      }
      // Apply reads the folders as they are now, not as they were when the report was made, so
      // several changes to one folder end in the same state.
      for (const TChange& C : Drain(W)) {
        Log += "change " + std::to_string(C.Kind) + " " + C.Folder + "\n";
        Apply(C, Held);
      }
      TModel Want;
      Walk(R, Want);
      if (Held != Want) {
        std::fprintf(stderr, "after burst %d:\n%s", Burst, Describe(Want, Held).c_str());
        return false;
      }
      for (const auto& [Folder, Entries] : Want) {
        if (!W.Watches(Folder)) {
          std::fprintf(stderr, "after burst %d: %s is not watched\n%s", Burst, Folder.c_str(), Log.c_str());
          return false;
        }
      }
      // With every folder of Want known to be watched, equal counts mean that no other folder is;
      // a leftover watch of a moved or deleted folder shows here.
      if (W.WatchCount() != Want.size()) {
        std::string Extra;
        for (const std::string& F : W.WatchedFolders())
          if (Want.count(F) == 0) Extra += " " + F;
        std::fprintf(stderr, "after burst %d: %zu watches for %zu folders:%s\n%s", Burst,
                     W.WatchCount(), Want.size(), Extra.c_str(), Log.c_str());
        return false;
      }
    }
    // Gives back the rights the bursts took away, so that the folders can be removed.
    for (const std::string& Dir : {R, O})
      for (auto It = std::filesystem::recursive_directory_iterator(Dir);
           It != std::filesystem::recursive_directory_iterator(); ++It)
        if (It->is_directory()) chmod(It->path().c_str(), 0755);
    return true;
  });
  EXPECT_TRUE(Ok);
}

TEST(FolderWatch, TheWatchLimitNamesEveryFolderLeftUnwatched) {
  TTempDir T;
  const std::string R = T / "root/";
  for (const char* F : {"a/a1/f", "a/a2/f", "b/b1/f", "b/b2/b3/f", "c/f"}) WriteFile(R + F, "x");
  TModel All;
  Walk(R, All);
  // The root, a, a1, a2, b, b1, b2, b3 and c.
  ASSERT_EQ(All.size(), 9u);
  TFolderWatch W;
  // Enough for the root and three more. Which three depends on the order of listing, so the checks
  // below name no particular folder.
  W.SetWatchLimit(4);
  std::vector<TChange> Out;
  W.WatchTree(R, nullptr, false, Out);
  EXPECT_TRUE(W.LimitReached());
  EXPECT_EQ(W.WatchCount(), 4u);
  // Every folder is watched or below a folder named as left out.
  for (const auto& [Folder, Entries] : All) {
    const bool Below = std::any_of(Out.begin(), Out.end(), [&](const TChange& C) {
      return C.Kind == TFolderWatch::wcLimit && Folder.compare(0, C.Folder.size(), C.Folder) == 0;
    });
    // Exactly one of the two must hold. If b/ is named as left out, that covers b/b1/ and b/b2/b3/
    // by prefix, and none of them may be watched.
    EXPECT_NE(W.Watches(Folder), Below) << Folder;
  }
  // A folder made later in a watched folder gets no watch either, and says so.
  const std::string Late = R + "late/";
  mkdir(Late.c_str(), 0755);
  const std::vector<TChange> Later = Drain(W);
  EXPECT_TRUE(Has(Later, TFolderWatch::wcLimit, Late));
  // Reading and watching are separate matters: the new folder must still be read even though no
  // watch was left for it.
  EXPECT_TRUE(Has(Later, TFolderWatch::wcSubtree, Late));
  EXPECT_FALSE(W.Watches(Late));
}

TEST(FolderWatch, AnOverflowAsksForTheWholeTreeAndWatchingGoesOn) {
  std::ifstream In("/proc/sys/fs/inotify/max_queued_events");
  std::size_t Queue = 0;
  // The test makes one file more than the queue holds, which would take too long with a very large
  // queue.
  if (!(In >> Queue) || Queue == 0 || Queue > 200000) GTEST_SKIP() << "queue of " << Queue;
  TTempDir T;
  const std::string R = T / "root/";
  WriteFile(R + "sub/f", "x");
  TFolderWatch W;
  std::vector<TChange> Out;
  W.WatchTree(R, nullptr, false, Out);
  // More reports than the kernel keeps while nobody reads.
  for (std::size_t I = 0; I <= Queue; ++I) {
    // Each file needs its own name, because inotify merges an event equal to the last one waiting.
    // With a queue of 16384, the 16385 creations alone overflow it.
    const std::string P = R + "sub/" + std::to_string(I);
    std::fclose(std::fopen(P.c_str(), "w"));
  }
  // Made once the queue is full, so no report names it; it can be found just by looking through
  // the tree again after the overflow.
  mkdir((R + "sub/lost").c_str(), 0755);
  const std::vector<TChange> Got = Drain(W);
  EXPECT_TRUE(Has(Got, TFolderWatch::wcOverflow, R));
  // The folder made while reports were dropped is watched all the same.
  EXPECT_TRUE(W.Watches(R + "sub/lost/"));
  // A report from inside the folder shows that its watch is live in the kernel and not merely
  // recorded.
  WriteFile(R + "sub/lost/after", "x");
  EXPECT_TRUE(Has(Drain(W), TFolderWatch::wcEntries, R + "sub/lost/"));
}

TEST(FolderWatch, ARootDeletedOrMovedAsksForItsTree) {
  for (const bool Move : {false, true}) {
    TTempDir T;
    const std::string R = T / "root/";
    WriteFile(R + "sub/f", "x");
    TFolderWatch W;
    std::vector<TChange> Out;
    W.WatchTree(R, nullptr, false, Out);
    // After a move the folders still exist under another name and the kernel would go on reporting
    // them, so the watch has to give them up itself; after a deletion they are gone.
    if (Move) {
      rename((T / "root").c_str(), (T / "elsewhere").c_str());
    } else {
      std::filesystem::remove_all(T / "root");
    }
    const std::vector<TChange> Got = Drain(W);
    EXPECT_TRUE(Has(Got, TFolderWatch::wcSubtree, R)) << Move;
    EXPECT_EQ(W.WatchCount(), 0u) << Move;
  }
}

TEST(FolderWatch, WakeEndsAWait) {
  TFolderWatch W;
  // Called before any Wait, so the request must be kept until the next one.
  W.Wake();
  EXPECT_FALSE(W.Wait(10000));  // returns at once, with nothing to read
}

}  // namespace
}  // namespace mirsek
