/*
 * Checks TThread with real threads: starting, hand-overs to the main thread, exceptions,
 * termination, holds and destruction. A worker usually gets its body as a lambda, while the test
 * itself plays the main thread. The test has to serve hand-overs through WaitFor, ServeUntil or
 * CheckSynchronize, since a worker in Synchronize waits until its function has run. WaitUntil
 * serves nothing, so it suits conditions the worker reaches alone. The main-thread role and the
 * wake hook outlive a test, so the tests that change them put them back at their end.
 */
#include "platform/Thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace mirsek {
namespace {

using namespace std::chrono_literals;

// Polls until Cond holds; the bound only keeps a broken build from hanging.
template <typename F>
bool WaitUntil(F Cond) {
  const auto Deadline = std::chrono::steady_clock::now() + 30s;
  while (!Cond()) {
    if (std::chrono::steady_clock::now() > Deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

// Like WaitUntil, serving hand-overs meanwhile.
template <typename F>
bool ServeUntil(F Cond) {
  // Serving comes before the test of Cond, so a hand-over that makes Cond true ends the wait in
  // the same round.
  return WaitUntil([&] {
    TThread::CheckSynchronize();
    return Cond();
  });
}

class TTestThread : public TThread {
 public:
  explicit TTestThread(std::function<void(TTestThread&)> Body) : FBody(std::move(Body)) {}
  // The wait has to happen here: FBody is destroyed before the base destructor runs, and a worker
  // still inside Execute would lose its function.
  ~TTestThread() override {
    Terminate();
    // Resume would start a thread that never ran, hence the check; for such a thread WaitFor
    // returns at once.
    if (Started()) Resume();  // releases a hold
    WaitFor();
  }
  using TThread::SafePoint;

 protected:
  void Execute() override { FBody(*this); }

 private:
  // Usually captures the test's locals by reference, so those are declared before the thread and
  // outlive it.
  std::function<void(TTestThread&)> FBody;
};

TEST(Thread, CreatedHeldAndStartedByResume) {
  std::atomic<bool> Ran{false};
  TTestThread T([&](TTestThread&) { Ran = true; });
  EXPECT_FALSE(T.Started());
  EXPECT_FALSE(T.Finished());
  T.WaitFor();  // never started: returns at once
  EXPECT_FALSE(Ran);
  T.Resume();
  EXPECT_TRUE(T.Started());
  T.WaitFor();
  EXPECT_TRUE(Ran);
  EXPECT_TRUE(T.Finished());
  EXPECT_EQ(T.FatalMessage(), "");
}

TEST(Thread, HandOversRunOnTheMainThreadWhileWaitForServesThem) {
  EXPECT_TRUE(TThread::IsMainThread());
  const auto Main = std::this_thread::get_id();
  std::vector<int> Order;
  bool AllOnMain = true;
  // Starts as true, so the check for false passes only if the worker really wrote it.
  bool WorkerIsMain = true;
  TTestThread T([&](TTestThread& Self) {
    WorkerIsMain = TThread::IsMainThread();
    for (int I = 0; I < 2000; ++I)
      Self.Synchronize([&, I] {
        // Needs no lock: the worker waits while the main thread runs this, and the test reads the
        // result after WaitFor.
        AllOnMain = AllOnMain && std::this_thread::get_id() == Main;
        Order.push_back(I);
      });
  });
  T.Resume();
  T.WaitFor();
  EXPECT_FALSE(WorkerIsMain);
  EXPECT_TRUE(AllOnMain);
  ASSERT_EQ(Order.size(), 2000u);
  for (int I = 0; I < 2000; ++I) ASSERT_EQ(Order[static_cast<std::size_t>(I)], I);
}

TEST(Thread, SeveralWorkersShareTheMainThread) {
  std::atomic<int> Count{0};
  std::vector<std::unique_ptr<TTestThread>> Threads;
  for (int K = 0; K < 4; ++K)
    Threads.push_back(std::make_unique<TTestThread>([&](TTestThread& Self) {
      for (int I = 0; I < 300; ++I) Self.Synchronize([&] { ++Count; });
    }));
  // All four start before the first wait, so their hand-overs compete for the main thread.
  for (auto& T : Threads) T->Resume();
  for (auto& T : Threads) T->WaitFor();
  // 4 workers with 300 hand-overs each: a lost or doubled one changes the sum.
  EXPECT_EQ(Count, 1200);
}

TEST(Thread, SynchronizeOnTheMainThreadRunsAtOnce) {
  TTestThread T([](TTestThread&) {});
  int Ran = 0;
  T.Synchronize([&] { ++Ran; });
  EXPECT_EQ(Ran, 1);
  // The call above ran in place and queued nothing, so there is nothing to serve.
  EXPECT_FALSE(TThread::CheckSynchronize());
  EXPECT_THROW(T.Synchronize([] { throw std::runtime_error("here"); }), std::runtime_error);
}

TEST(Thread, AnExceptionInAHandOverComesBackToTheWorker) {
  std::string Caught;
  TTestThread T([&](TTestThread& Self) {
    // The function throws on the main thread inside WaitFor; the exception must be carried to the
    // worker and not leave WaitFor.
    try {
      Self.Synchronize([] { throw std::runtime_error("from main"); });
    } catch (const std::runtime_error& E) {
      Caught = E.what();
    }
  });
  T.Resume();
  T.WaitFor();
  EXPECT_EQ(Caught, "from main");
}

TEST(Thread, AnExceptionLeavingExecuteIsKept) {
  TTestThread A([](TTestThread&) { throw std::runtime_error("walk failed"); });
  A.Resume();
  A.WaitFor();
  EXPECT_TRUE(A.Finished());
  EXPECT_EQ(A.FatalMessage(), "walk failed");

  // An int has no what(), so only some non-empty text is expected.
  TTestThread B([](TTestThread&) { throw 42; });
  B.Resume();
  B.WaitFor();
  EXPECT_NE(B.FatalMessage(), "");
}

TEST(Thread, TerminateIsSeenByTheWorker) {
  std::atomic<int> Rounds{0};
  TTestThread T([&](TTestThread& Self) {
    while (!Self.Terminated()) {
      Self.Synchronize([] {});
      ++Rounds;
    }
  });
  T.Resume();
  // WaitUntil would time out here: the worker's first round cannot end until its hand-over is
  // served.
  ASSERT_TRUE(ServeUntil([&] { return Rounds > 10; }));
  EXPECT_FALSE(T.Terminated());
  T.Terminate();
  EXPECT_TRUE(T.Terminated());
  // The worker may still be waiting in a hand-over; WaitFor serves it, and the loop then sees
  // Terminated.
  T.WaitFor();
  EXPECT_TRUE(T.Finished());
}

TEST(Thread, SuspendHoldsAtTheNextSafePoint) {
  std::atomic<int> Steps{0};
  TTestThread T([&](TTestThread& Self) {
    while (!Self.Terminated()) {
      Self.SafePoint();
      ++Steps;
    }
  });
  T.Resume();
  ASSERT_TRUE(WaitUntil([&] { return Steps > 3; }));
  T.Suspend();
  // Suspended reports the request at once; Held turns true only when the worker has stopped in
  // SafePoint.
  EXPECT_TRUE(T.Suspended());
  ASSERT_TRUE(WaitUntil([&] { return T.Held(); }));
  // Held inside SafePoint: the step after it cannot have been counted.
  const int AtHold = Steps;
  EXPECT_TRUE(T.Held());
  EXPECT_EQ(Steps, AtHold);
  T.Resume();
  EXPECT_FALSE(T.Suspended());
  ASSERT_TRUE(WaitUntil([&] { return Steps > AtHold; }));
  T.Terminate();
  T.WaitFor();
  EXPECT_FALSE(T.Held());
}

TEST(Thread, AHoldComesBeforeTheNextHandOverNotInsideIt) {
  TTestThread* Self = nullptr;
  int Served = 0;
  TTestThread T([&](TTestThread& S) {
    for (int I = 0; I < 3; ++I)
      S.Synchronize([&] {
        ++Served;
        if (Served == 1) Self->Suspend();  // Pause pressed while the first row is shown
      });
  });
  // Filled in before Resume starts the worker, so the first hand-over already finds the pointer.
  Self = &T;
  T.Resume();
  ASSERT_TRUE(ServeUntil([&] { return Served == 1; }));
  // With ServeUntil, a second hand-over queued too early would be run here and escape the
  // CheckSynchronize below.
  ASSERT_TRUE(WaitUntil([&] { return T.Held(); }));
  // Held before queueing the second hand-over: there is nothing to serve.
  EXPECT_FALSE(TThread::CheckSynchronize());
  EXPECT_EQ(Served, 1);
  T.Resume();
  T.WaitFor();
  EXPECT_EQ(Served, 3);
}

TEST(Thread, TheWakeHookIsCalledWhenAHandOverIsQueued) {
  // Static, so that the hook can be a lambda without captures; the reset below covers a repeated
  // run in the same process.
  static std::atomic<int> Wakes;
  Wakes = 0;
  TThread::SetWakeMainThread([] { ++Wakes; });
  std::atomic<bool> Done{false};
  TTestThread T([&](TTestThread& Self) {
    Self.Synchronize([] {});
    Done = true;
  });
  T.Resume();
  ASSERT_TRUE(WaitUntil([&] { return Wakes > 0; }));
  // The hand-over is queued but nobody has served it, so the worker is still inside Synchronize.
  EXPECT_FALSE(Done);
  EXPECT_TRUE(TThread::CheckSynchronize());
  T.WaitFor();
  EXPECT_TRUE(Done);
  TThread::SetWakeMainThread(nullptr);
}

TEST(Thread, WaitForOffTheMainThreadJoins) {
  std::atomic<bool> Release{false};
  // The body makes no hand-over, because the main thread sits in Other.join() and serves none.
  TTestThread T([&](TTestThread&) { ASSERT_TRUE(WaitUntil([&] { return Release.load(); })); });
  T.Resume();
  std::atomic<bool> Joined{false};
  std::thread Other([&] {
    EXPECT_FALSE(TThread::IsMainThread());
    T.WaitFor();
    Joined = true;
  });
  Release = true;
  Other.join();
  EXPECT_TRUE(Joined);
  EXPECT_TRUE(T.Finished());
}

// Its Execute touches only the base class, so the base destructor alone may end it.
class TLoopThread : public TThread {
 protected:
  void Execute() override {
    while (!Terminated()) SafePoint();
  }
};

TEST(Thread, TheDestructorEndsAHeldWorker) {
  auto T = std::make_unique<TLoopThread>();
  T->Resume();
  T->Suspend();
  ASSERT_TRUE(WaitUntil([&] { return T->Held(); }));
  T.reset();  // terminates, releases, waits
  // Getting here is the check: a worker left in its hold would keep reset() waiting.
  SUCCEED();
}

TEST(Thread, SetMainThreadMovesTheRole) {
  std::atomic<bool> OnOther{false};
  std::thread([&] {
    TThread::SetMainThread();
    OnOther = TThread::IsMainThread();
  }).join();
  EXPECT_TRUE(OnOther);
  EXPECT_FALSE(TThread::IsMainThread());
  // The thread that took the role has ended; without this, later hand-overs would have no main
  // thread to run them.
  TThread::SetMainThread();
  EXPECT_TRUE(TThread::IsMainThread());
}

TEST(Thread, TheWorkerHasRoomForDeepFolderTrees) {
  // One stack frame per folder level: at least 8 MiB, whatever the stack limit says.
  std::size_t Size = 0;
  // The size is read inside the worker, as pthread_self() names the calling thread. If the query
  // fails, Size stays 0 and the test fails.
  TTestThread T([&](TTestThread&) {
    pthread_attr_t A;
    if (pthread_getattr_np(pthread_self(), &A) == 0) {
      pthread_attr_getstacksize(&A, &Size);
      pthread_attr_destroy(&A);
    }
  });
  T.Resume();
  T.WaitFor();
  EXPECT_GE(Size, std::size_t{8} << 20);
}

}  // namespace
}  // namespace mirsek
