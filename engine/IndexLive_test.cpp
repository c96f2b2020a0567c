// The index kept current by the watcher: after seeded random changes it holds what a fresh
// build of the tree holds, in the same order with the same counts; with the watch limit
// reached the folders left out are read again and the status says why.
#include "engine/IndexLive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using testing::TTempDir;
using testing::WriteFile;

TIndexSettings SettingsOf(const std::string& Root) {
  TIndexSettings S;
  S.Roots = {Root};
  S.SkipFolders = "skipped";
  S.Hidden = false;
  return S;
}

// Waits until the live index is ready and no burst has come for a while.
TIndexLive::TStatus Settle(const TIndexLive& Live) {
  using namespace std::chrono;
  const auto Give = steady_clock::now() + seconds(30);
  TIndexLive::TStatus S = Live.Status();
  while (!S.Ready && S.Error.empty() && steady_clock::now() < Give) {
    std::this_thread::sleep_for(milliseconds(20));
    S = Live.Status();
  }
  for (auto Quiet = steady_clock::now(); steady_clock::now() - Quiet < milliseconds(800) &&
                                         steady_clock::now() < Give;) {
    std::this_thread::sleep_for(milliseconds(20));
    const TIndexLive::TStatus Now = Live.Status();
    if (Now.Bursts != S.Bursts) Quiet = steady_clock::now();
    S = Now;
  }
  return S;
}

// Every entry under Root as the index gives it, in its order, and the count of the walk.
std::vector<std::string> Everything(const TNameIndexSet& Index, const std::string& Root) {
  TIndexQuery Q;
  Q.Folder = Root;
  Q.Mask = "*";
  Q.FoldersToo = true;
  const TIndexHits H = Index.Query(Q);
  std::vector<std::string> Lines{"scanned " + std::to_string(H.Scanned)};
  for (std::size_t I = 0; I < H.Size(); ++I)
    Lines.push_back(H.Path(I) + " " + std::to_string(H.Attr(I)));
  return Lines;
}

std::vector<std::string> Fresh(const std::string& Root, const std::string& Cache) {
  std::filesystem::remove_all(Cache);
  TNameIndexSet Built(SettingsOf(Root), Cache);
  Built.Rebuild();
  return Everything(Built, Root);
}

TEST(IndexLive, HoldsWhatAFreshBuildHoldsAfterSeededRandomChanges) {
  TTempDir T;
  const std::string R = T / "root/", O = T / "out/";
  mkdir(R.c_str(), 0755);
  mkdir(O.c_str(), 0755);
  for (int I = 0; I < 40; ++I)
    WriteFile(R + "d" + std::to_string(I % 6) + "/e" + std::to_string(I % 4) + "/f" +
                  std::to_string(I) + ".txt",
              "x");
  WriteFile(R + "skipped/inside.txt", "x");
  WriteFile(R + ".hidden/inside.txt", "x");
  TNameIndexSet Index(SettingsOf(R), T / "cache/");
  TIndexLive Live(Index, nullptr);
  Live.Start();
  ASSERT_TRUE(Settle(Live).Ready);
  EXPECT_EQ(Everything(Index, R), Fresh(R, T / "check/"));

  std::mt19937 Rng(424242);
  const auto Pick = [&](std::size_t N) {
    return std::uniform_int_distribution<std::size_t>(0, N - 1)(Rng);
  };
  int Serial = 0;
  for (int Burst = 0; Burst < 12; ++Burst) {
    const int Ops = 1 + static_cast<int>(Pick(30));
    for (int K = 0; K < Ops; ++K) {
      std::vector<std::string> Dirs{R}, Files;
      for (auto It = std::filesystem::recursive_directory_iterator(R);
           It != std::filesystem::recursive_directory_iterator(); ++It) {
        if (It->is_directory())
          Dirs.push_back(It->path().string() + "/");
        else
          Files.push_back(It->path().string());
      }
      const std::string New = (Pick(8) == 0 ? ".n" : "n") + std::to_string(++Serial);
      const std::string& Dir = Dirs[Pick(Dirs.size())];
      const std::string Sub = Dirs.size() > 1 ? Dirs[1 + Pick(Dirs.size() - 1)] : std::string();
      const std::string SubPath = Sub.empty() ? Sub : Sub.substr(0, Sub.size() - 1);
      switch (Pick(8)) {
        case 0:
          WriteFile(Dir + New, "x");
          break;
        case 1:
          WriteFile(Dir + New + "/a/" + New, "x");
          break;
        case 2:
          if (!Files.empty()) unlink(Files[Pick(Files.size())].c_str());
          break;
        case 3:
          if (!Files.empty()) rename(Files[Pick(Files.size())].c_str(), (Dir + New).c_str());
          break;
        case 4:
          if (!Sub.empty() && Dir.compare(0, Sub.size(), Sub) != 0)
            rename(SubPath.c_str(), (Dir + New).c_str());
          break;
        case 5:
          if (!Sub.empty()) rename(SubPath.c_str(), (O + New).c_str());
          break;
        case 6:
          WriteFile(O + New + "/x/" + New, "x");
          rename((O + New).c_str(), (Dir + New).c_str());
          break;
        case 7:
          if (!Sub.empty()) std::filesystem::remove_all(SubPath);
          break;
      }
    }
    const TIndexLive::TStatus S = Settle(Live);
    EXPECT_TRUE(S.Partial.empty()) << S.Partial;
    ASSERT_EQ(Everything(Index, R), Fresh(R, T / "check/")) << "after burst " << Burst;
  }
  // What was kept live is what the next start reads from the file.
  Live.Stop();
  TNameIndexSet Again(SettingsOf(R), T / "cache/");
  EXPECT_TRUE(Again.Load());
  EXPECT_EQ(Everything(Again, R), Fresh(R, T / "check/"));
}

TEST(IndexLive, TheWatchLimitReadsTheFoldersLeftOutAndSaysWhy) {
  TTempDir T;
  const std::string R = T / "root/";
  for (const char* F : {"a/f", "b/f", "c/f"}) WriteFile(R + F, "x");
  TNameIndexSet Index(SettingsOf(R), T / "cache/");
  TIndexLive Live(Index, nullptr);
  Live.SetWatchLimit(4);  // the root and its three folders
  Live.Start();
  TIndexLive::TStatus S = Settle(Live);
  ASSERT_TRUE(S.Ready);
  EXPECT_TRUE(S.Watching);
  EXPECT_TRUE(S.Partial.empty()) << S.Partial;
  EXPECT_EQ(S.Names, 6);
  // A folder made with content now gets no watch: it is read whole, and live updates of it
  // are partial from now on.
  WriteFile(R + "a/late/deep/g.txt", "x");
  S = Settle(Live);
  EXPECT_NE(S.Partial.find("limit"), std::string::npos) << S.Partial;
  EXPECT_EQ(Everything(Index, R), Fresh(R, T / "check/"));
  // The folders watched are still followed.
  WriteFile(R + "b/h.txt", "x");
  Settle(Live);
  EXPECT_EQ(Everything(Index, R), Fresh(R, T / "check/"));
}

// Waits (20 s at most) until the live index holds what a fresh build of Root holds.
void ExpectComesToAFreshBuild(const TNameIndexSet& Index, const std::string& Root,
                              const std::string& Cache) {
  const auto Give = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (Everything(Index, Root) != Fresh(Root, Cache) && std::chrono::steady_clock::now() < Give)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(Everything(Index, Root), Fresh(Root, Cache));
}

TEST(IndexLive, FoldersLeftUnwatchedAreKeptByTheUpdatePass) {
  TTempDir T;
  const std::string R = T / "root/";
  for (const char* F : {"a/f", "b/f", "c/f"}) WriteFile(R + F, "x");
  TNameIndexSet Index(SettingsOf(R), T / "cache/");
  TIndexLive Live(Index, nullptr);
  Live.SetWatchLimit(2);
  Live.SetRecheckEvery(std::chrono::milliseconds(300));
  Live.Start();
  const TIndexLive::TStatus S = Settle(Live);
  ASSERT_TRUE(S.Ready);
  EXPECT_EQ(S.Reason, TIndexLive::prWatchLimit);
  // Two of the four folders have no watch; what changes in them comes in all the same.
  for (const char* F : {"a/g", "b/g", "c/g"}) WriteFile(R + F, "x");
  ExpectComesToAFreshBuild(Index, R, T / "check/");
}

// A root deleted and made again is watched again: what is made in it afterwards comes in.
TEST(IndexLive, ARootMadeAgainIsWatchedAgain) {
  TTempDir T;
  const std::string R = T / "root/";
  WriteFile(R + "a/f", "x");
  TNameIndexSet Index(SettingsOf(R), T / "cache/");
  TIndexLive Live(Index, nullptr);
  Live.SetRecheckEvery(std::chrono::milliseconds(100));
  Live.Start();
  ASSERT_TRUE(Settle(Live).Ready);
  std::filesystem::remove_all(R);
  Settle(Live);
  WriteFile(R + "b/f", "x");
  Settle(Live);
  WriteFile(R + "b/later", "x");  // only a watch on the new root's tree reports this one
  ExpectComesToAFreshBuild(Index, R, T / "check/");
}

TEST(IndexLive, StopsAtOnceAndTellsEveryStep) {
  TTempDir T;
  const std::string R = T / "root/";
  WriteFile(R + "a/f", "x");
  TNameIndexSet Index(SettingsOf(R), T / "cache/");
  std::atomic<int> Calls{0};
  {
    TIndexLive Live(Index, [&] { ++Calls; });
    Live.Start();
    ASSERT_TRUE(Settle(Live).Ready);
    WriteFile(R + "a/g", "x");
    EXPECT_EQ(Settle(Live).Bursts, 1u);
  }  // the destructor ends the worker, though it waits for changes
  EXPECT_GE(Calls.load(), 3);  // loaded, ready, one burst
}

TEST(InstantQuery, AnswersTheLatestQuery) {
  TTempDir T;
  const std::string R = T / "root/";
  for (const char* F : {"alpha.txt", "beta.txt", "sub/alpine.txt"}) WriteFile(R + F, "x");
  TNameIndexSet Index(SettingsOf(R), T / "cache/");
  Index.Rebuild();
  std::mutex Lock;
  std::condition_variable Cv;
  std::vector<std::pair<std::uint64_t, std::vector<std::string>>> Answers;
  TInstantQuery Q(Index, [&](TInstantQuery::TAnswer A) {
    std::vector<std::string> Paths;
    for (std::size_t I = 0; I < A.Hits->Size(); ++I) Paths.push_back(A.Hits->Path(I));
    const std::lock_guard<std::mutex> G(Lock);
    EXPECT_TRUE(A.Final) << "three hits come in one answer";
    Answers.emplace_back(A.Ticket, std::move(Paths));
    Cv.notify_all();
  });
  TIndexQuery Ask;
  Ask.Folder = R;
  std::uint64_t Last = 0;
  for (const char* Text : {"a", "al", "alp"}) {
    Ask.Mask = InstantMask(Text);
    Last = Q.Submit(Ask);
  }
  std::unique_lock<std::mutex> G(Lock);
  ASSERT_TRUE(Cv.wait_for(G, std::chrono::seconds(10),
                          [&] { return !Answers.empty() && Answers.back().first == Last; }));
  EXPECT_EQ(Answers.back().second, (std::vector<std::string>{R + "alpha.txt", R + "sub/alpine.txt"}));
  // Tickets only grow: an older answer, if one came, is told apart by its ticket.
  for (std::size_t I = 1; I < Answers.size(); ++I) EXPECT_LT(Answers[I - 1].first, Answers[I].first);
}

TEST(InstantQuery, AManyHitAnswerComesFirstInPartThenWhole) {
  TTempDir T;
  const std::string R = T / "root/";
  const std::size_t N = TInstantQuery::FirstHits + 100;
  for (std::size_t I = 0; I < N; ++I) WriteFile(R + "d" + std::to_string(I % 7) + "/n" + std::to_string(I), "");
  TNameIndexSet Index(SettingsOf(R), T / "cache/");
  Index.Rebuild();
  std::mutex Lock;
  std::condition_variable Cv;
  std::vector<TInstantQuery::TAnswer> Answers;
  TInstantQuery Q(Index, [&](TInstantQuery::TAnswer A) {
    const std::lock_guard<std::mutex> G(Lock);
    Answers.push_back(std::move(A));
    Cv.notify_all();
  });
  TIndexQuery Ask;
  Ask.Folder = R;
  Ask.Mask = InstantMask("n");
  Q.Submit(Ask);
  std::unique_lock<std::mutex> G(Lock);
  ASSERT_TRUE(Cv.wait_for(G, std::chrono::seconds(10), [&] { return Answers.size() == 2; }));
  const TIndexHits& First = *Answers[0].Hits;
  const TIndexHits& Whole = *Answers[1].Hits;
  EXPECT_FALSE(Answers[0].Final);
  EXPECT_TRUE(Answers[1].Final);
  EXPECT_TRUE(Answers[1].Extends);
  EXPECT_EQ(First.Size(), TInstantQuery::FirstHits);
  EXPECT_EQ(First.Matched, static_cast<std::int64_t>(N)) << "the counts are whole at once";
  EXPECT_EQ(First.Scanned, Whole.Scanned);
  ASSERT_EQ(Whole.Size(), N);
  for (std::size_t I = 0; I < First.Size(); ++I) EXPECT_EQ(First.Path(I), Whole.Path(I));
}

}  // namespace
}  // namespace mirsek
