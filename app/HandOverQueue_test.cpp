#include "app/HandOverQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace mirsek {
namespace {

TResultRow Row(int I) { return TResultRow{std::to_string(I), {"/d/", "", "", "", ""}}; }

// Everything waiting, in runs of at most Max.
std::vector<std::string> TakeAll(THandOverQueue& Q, std::size_t Max = 7) {
  std::vector<std::string> Out;
  for (;;) {
    const TPackedRun Run = Q.Next(Max);
    if (Run.empty()) return Out;
    EXPECT_LE(Run.size(), Max);
    for (std::size_t I = 0; I < Run.size(); ++I) Out.emplace_back(Run.Text(I, 0));
  }
}

bool WaitFor(const std::function<bool()>& Cond) {
  for (int I = 0; I < 60000 && !Cond(); ++I)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return Cond();
}

TEST(HandOverQueue, RowsComeOutInOrderInRunsAndTheLatestStatusOnce) {
  THandOverQueue Q(100, nullptr);
  EXPECT_TRUE(Q.Next(5).empty());
  EXPECT_FALSE(Q.TakeStatus().has_value());
  for (int I = 0; I < 20; ++I) Q.Push(Row(I));
  Q.SetStatus({1, 2, 3, "first"});
  Q.SetStatus({4, 5, 6, "second"});
  // Rows pushed while a batch is being handed out follow it.
  const TPackedRun First = Q.Next(3);
  ASSERT_EQ(First.size(), 3u);
  EXPECT_EQ(First.Text(0, 0), "0");
  Q.Push(Row(20));
  std::vector<std::string> Rest = TakeAll(Q);
  ASSERT_EQ(Rest.size(), 18u);
  EXPECT_EQ(Rest.front(), "3");
  EXPECT_EQ(Rest.back(), "20");
  const auto Status = Q.TakeStatus();
  ASSERT_TRUE(Status.has_value());
  EXPECT_EQ(Status->StatusText, "second");
  EXPECT_EQ(Status->FoundKB, 6);
  EXPECT_FALSE(Q.TakeStatus().has_value()) << "taken once";
}

// A take that does not wait gets nothing while the worker holds the lock, and says so; the
// wake the worker gave was its only one, so the caller must take again later, and then gets
// every row. The worker holds the lock while it calls Wake.
TEST(HandOverQueue, ATakeThatDoesNotWaitTellsWhenTheLockWasHeld) {
  std::atomic<int> Phase{0};  // 1: the worker is in Wake; 2: the take was tried
  THandOverQueue* Queue = nullptr;
  THandOverQueue Q(3, [&] {
    Phase = 1;
    EXPECT_TRUE(WaitFor([&] { return Phase.load() == 2; }));
  });
  Queue = &Q;
  std::thread Worker([&] {
    for (int I = 0; I < 3; ++I) Queue->Push(Row(I));
  });
  ASSERT_TRUE(WaitFor([&] { return Phase.load() == 1; }));
  bool Busy = false;
  EXPECT_TRUE(Q.Next(10, false, &Busy).empty());
  EXPECT_TRUE(Busy);
  EXPECT_FALSE(Q.TakeStatus(false).has_value());
  Phase = 2;
  std::vector<std::string> Got;
  ASSERT_TRUE(WaitFor([&] {
    const TPackedRun Run = Q.Next(10, false, &Busy);
    for (std::size_t I = 0; I < Run.size(); ++I) Got.emplace_back(Run.Text(I, 0));
    return Got.size() == 3;
  }));
  EXPECT_FALSE(Busy);
  Worker.join();
  EXPECT_EQ(Got, (std::vector<std::string>{"0", "1", "2"}));
}

// Every text of every row comes out as pushed, whatever the runs, the buffers' changes of
// place and the folders' sharing of bytes; a row of the folder before says so.
TEST(HandOverQueue, PackedRowsKeepEveryTextAndTellWhereTheFolderRepeats) {
  const std::string Long(70000, 'x');  // longer than any length the list keeps
  const std::vector<TResultRow> Rows = {
      {"a.c", {"/src/", "12", "2026-12-22 11:59:01", "2026-12-22 11:59:02", "2026-12-22 11:59:03"}},
      {"b.c", {"/src/", "0", "", "", ""}},
      {"", {"", "", "", "", ""}},         // no texts at all, nor a folder
      {"", {"/other/", "", "", "", ""}},  // its folder would begin where the last one did
      {"c.h", {"/src/", "7", "m", "a", "c"}},
      {Long, {Long + "/", "1", "", "", ""}},
      {"d", {Long + "/", "", "", "", ""}},
  };
  struct TCase {
    std::size_t Max;
    bool TakeBetween;  // rows taken after every push: each row starts a fresh buffer
  };
  for (const TCase C : {TCase{100, false}, TCase{2, false}, TCase{1, false}, TCase{3, true}}) {
    SCOPED_TRACE(C.Max);
    THandOverQueue Q(1000, nullptr);
    std::vector<TResultRow> Got;
    std::vector<bool> Same;
    const auto Take = [&] {
      for (TPackedRun Run = Q.Next(C.Max); !Run.empty(); Run = Q.Next(C.Max)) {
        for (std::size_t I = 0; I < Run.size(); ++I) {
          TResultRow R;
          R.Caption = Run.Text(I, 0);
          R.SubItems[0] = Run.Folder(I);
          for (int K = 1; K < 5; ++K) R.SubItems[static_cast<std::size_t>(K)] = Run.Text(I, K);
          EXPECT_EQ(Run.Texts(I),
                    R.Caption + R.SubItems[1] + R.SubItems[2] + R.SubItems[3] + R.SubItems[4]);
          if (Run.SameFolderAsBefore(I)) {
            EXPECT_EQ(Run.Folder(I), Run.Folder(I - 1));
          }
          Same.push_back(Run.SameFolderAsBefore(I));
          Got.push_back(std::move(R));
        }
      }
    };
    for (const TResultRow& R : Rows) {
      Q.Push(R);
      if (C.TakeBetween) Take();
    }
    Take();
    ASSERT_EQ(Got.size(), Rows.size());
    for (std::size_t I = 0; I < Rows.size(); ++I) {
      EXPECT_EQ(Got[I].Caption, Rows[I].Caption) << I;
      EXPECT_EQ(Got[I].SubItems, Rows[I].SubItems) << I;
    }
    if (C.Max == 100) {
      EXPECT_EQ(Same, (std::vector<bool>{false, true, false, false, false, false, true}));
    }
  }
}

// A full queue holds the worker until the main thread takes rows, and asks for that once.
TEST(HandOverQueue, AFullQueueHoldsTheWorkerUntilRowsAreTaken) {
  std::atomic<int> Wakes{0};
  THandOverQueue Q(10, [&] { ++Wakes; });
  std::atomic<int> Pushed{0};
  std::thread Worker([&] {
    for (int I = 0; I < 35; ++I) {
      Q.Push(Row(I));
      ++Pushed;
    }
  });
  // The tenth row fills the queue: its Push waits.
  ASSERT_TRUE(WaitFor([&] { return Wakes.load() == 1; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(Pushed.load(), 9);
  EXPECT_EQ(Wakes.load(), 1);
  std::vector<std::string> Got;
  while (Got.size() < 35) {
    for (const std::string& S : TakeAll(Q, 4)) Got.push_back(S);
    std::this_thread::yield();
  }
  Worker.join();
  for (int I = 0; I < 35; ++I) EXPECT_EQ(Got[static_cast<std::size_t>(I)], std::to_string(I));
}

// Stop: a worker waiting on a full queue goes on, and Push waits no more until Reset.
TEST(HandOverQueue, ReleaseFreesAWaitingWorkerAndResetRestoresBackPressure) {
  THandOverQueue Q(5, nullptr);
  std::atomic<bool> Done{false};
  std::thread Worker([&] {
    for (int I = 0; I < 50; ++I) Q.Push(Row(I));
    Done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(Done.load()) << "held by the full queue";
  Q.Release();
  ASSERT_TRUE(WaitFor([&] { return Done.load(); }));
  Worker.join();
  EXPECT_EQ(TakeAll(Q).size(), 50u) << "the rows still arrive";

  Q.Reset();
  EXPECT_TRUE(Q.Next(10).empty());
  std::atomic<int> Pushed{0};
  std::thread Again([&] {
    for (int I = 0; I < 6; ++I) {
      Q.Push(Row(I));
      ++Pushed;
    }
  });
  ASSERT_TRUE(WaitFor([&] { return Pushed.load() == 4; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(Pushed.load(), 4) << "back pressure again after Reset";
  Q.Release();
  Again.join();
}

}  // namespace
}  // namespace mirsek
