#include "platform/WorkerPool.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/ProcessLimits.h"

namespace mirsek {

namespace {

// One Run: its tasks, taken by number. A worker that wakes after the last task was taken
// finds nothing left and never calls Task, which may be gone by then.
struct TRound {
  const std::function<void(std::size_t)>* Task = nullptr;
  std::size_t Count = 0;
  std::atomic<std::size_t> Next{0};
  std::atomic<std::size_t> Done{0};
  std::mutex Lock;
  std::condition_variable Finished;

  void Work() {
    for (std::size_t I; (I = Next.fetch_add(1)) < Count;) {
      (*Task)(I);
      if (Done.fetch_add(1) + 1 == Count) {
        const std::lock_guard<std::mutex> G(Lock);
        Finished.notify_all();
      }
    }
  }
};

}  // namespace

struct TWorkerPool::TImpl {
  int Threads = 1;
  pid_t Owner = 0;  // the process whose workers these are
  std::vector<std::thread> Workers;
  std::mutex Busy, Lock;
  std::condition_variable Wake;
  std::shared_ptr<TRound> Current;
  std::uint64_t Round = 0;
  bool Quit = false;

  void Loop() {
    SetWorkerThreadTraits("mirsek-pool");
    std::uint64_t Seen = 0;
    for (;;) {
      std::shared_ptr<TRound> R;
      {
        std::unique_lock<std::mutex> G(Lock);
        Wake.wait(G, [&] { return Quit || Round != Seen; });
        if (Quit) return;
        Seen = Round;
        R = Current;
      }
      if (R != nullptr) R->Work();
    }
  }
};

TWorkerPool& TWorkerPool::Shared() {
  static TWorkerPool Pool;
  return Pool;
}

TWorkerPool::TWorkerPool() : FImpl(new TImpl) {
  FImpl->Threads = std::max(1, UsableProcessors());
  FImpl->Owner = ::getpid();
}

TWorkerPool::~TWorkerPool() {
  if (FImpl->Owner == ::getpid()) {
    {
      const std::lock_guard<std::mutex> G(FImpl->Lock);
      FImpl->Quit = true;
    }
    FImpl->Wake.notify_all();
    for (std::thread& T : FImpl->Workers) T.join();
    delete FImpl;
  }
  // In a forked child the workers' threads are not in this process: their objects are left
  // alone.
}

int TWorkerPool::Threads() const { return FImpl->Owner == ::getpid() ? FImpl->Threads : 1; }

void TWorkerPool::Run(std::size_t Count, const std::function<void(std::size_t)>& Task) {
  TImpl& I = *FImpl;
  std::unique_lock<std::mutex> Busy(I.Busy, std::try_to_lock);
  if (!Busy.owns_lock() || Count <= 1 || I.Threads <= 1 || I.Owner != ::getpid()) {
    for (std::size_t K = 0; K < Count; ++K) Task(K);
    return;
  }
  // Workers are started when first needed, only as many as the tasks can keep busy: a small
  // job in a short-lived program starts few threads. One that cannot be started is no error.
  const std::size_t Want = std::min(Count, static_cast<std::size_t>(I.Threads)) - 1;
  while (I.Workers.size() < Want) {
    try {
      I.Workers.emplace_back([&I] { I.Loop(); });
    } catch (const std::system_error&) {
      break;
    }
  }
  auto R = std::make_shared<TRound>();
  R->Task = &Task;
  R->Count = Count;
  {
    const std::lock_guard<std::mutex> G(I.Lock);
    I.Current = R;
    ++I.Round;
  }
  I.Wake.notify_all();
  // This thread works too; it waits only for tasks other threads have taken, never for a
  // worker that has not woken yet.
  R->Work();
  {
    std::unique_lock<std::mutex> G(R->Lock);
    R->Finished.wait(G, [&R] { return R->Done.load() == R->Count; });
  }
  const std::lock_guard<std::mutex> G(I.Lock);
  if (I.Current == R) I.Current = nullptr;
}

}  // namespace mirsek
