// One pool of threads, at most one per usable processor (started as the work needs them), for
// work cut into many small tasks that must finish together (a query over every core). Any thread may call Run; while one caller's
// tasks run, another caller runs its own tasks alone on its own thread, so no caller waits
// for another's work. A process forked from one whose pool has started gets no workers: it
// runs its tasks on the calling thread.
#pragma once

#include <cstddef>
#include <functional>

namespace mirsek {

class TWorkerPool {
 public:
  static TWorkerPool& Shared();
  // The threads that take part in a Run: the workers and the caller.
  int Threads() const;
  // Calls Task(0) .. Task(Count - 1) and returns when all have returned; each index once.
  void Run(std::size_t Count, const std::function<void(std::size_t)>& Task);

  struct TImpl;

 private:
  TWorkerPool();
  ~TWorkerPool();
  TImpl* FImpl;
};

}  // namespace mirsek
