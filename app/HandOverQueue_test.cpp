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
    const std::span<const TResultRow> Run = Q.Next(Max);
    if (Run.empty()) return Out;
    EXPECT_LE(Run.size(), Max);
    for (const TResultRow& R : Run) Out.push_back(R.Caption);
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
  const std::span<const TResultRow> First = Q.Next(3);
  ASSERT_EQ(First.size(), 3u);
  EXPECT_EQ(First[0].Caption, "0");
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
