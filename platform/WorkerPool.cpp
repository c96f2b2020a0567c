#include "platform/WorkerPool.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ProcessLimits.h"

namespace mirsek {

struct TWorkerPool::TImpl {
  int Threads = 1;
  pid_t Owner = 0;  // the process whose workers these are
  std::vector<std::thread> Workers;
  std::mutex Busy, Lock;
  std::condition_variable Wake, Idle;
  const std::function<void(std::size_t)>* Task = nullptr;
  std::size_t Count = 0;
  std::atomic<std::size_t> Next{0};
  std::size_t Done = 0;
  std::uint64_t Round = 0;
  bool Quit = false;

  void Work(const std::function<void(std::size_t)>& T, std::size_t N) {
    for (std::size_t I; (I = Next.fetch_add(1)) < N;) T(I);
  }
  void Loop() {
    SetWorkerThreadTraits("mirsek-pool");
    std::uint64_t Seen = 0;
    for (;;) {
      const std::function<void(std::size_t)>* T;
      std::size_t N;
      {
        std::unique_lock<std::mutex> G(Lock);
        Wake.wait(G, [&] { return Quit || Round != Seen; });
        if (Quit) return;
        Seen = Round;
        T = Task;
        N = Count;
      }
      Work(*T, N);
      {
        const std::lock_guard<std::mutex> G(Lock);
        ++Done;
      }
      Idle.notify_one();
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
  for (int I = 1; I < FImpl->Threads; ++I) FImpl->Workers.emplace_back([this] { FImpl->Loop(); });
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
  if (!Busy.owns_lock() || Count <= 1 || I.Workers.empty() || I.Owner != ::getpid()) {
    for (std::size_t K = 0; K < Count; ++K) Task(K);
    return;
  }
  {
    const std::lock_guard<std::mutex> G(I.Lock);
    I.Task = &Task;
    I.Count = Count;
    I.Next.store(0);
    I.Done = 0;
    ++I.Round;
  }
  I.Wake.notify_all();
  I.Work(Task, Count);
  std::unique_lock<std::mutex> G(I.Lock);
  I.Idle.wait(G, [&I] { return I.Done == I.Workers.size(); });
  I.Task = nullptr;
}

}  // namespace mirsek
