#include "platform/Thread.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace mirsek {

namespace {

// One hand-over waiting for the main thread; lives on the waiting worker's stack.
struct TSyncCall {
  const std::function<void()>* Fn = nullptr;
  std::exception_ptr Error;
  bool Done = false;
};

// Shared by every thread object: the main thread serves them all.
struct TSyncState {
  std::mutex Lock;
  std::deque<TSyncCall*> Queue;
  std::condition_variable CallDone;  // a queued call has run
  std::condition_variable MainWake;  // a call was queued or a worker ended
};

TSyncState& Sync() {
  static TSyncState S;
  return S;
}

std::atomic<std::thread::id> gMainThread{std::thread::id()};
std::atomic<void (*)()> gWakeHook{nullptr};

// The thread that runs the library's static initialisation is the main thread by default.
struct TMainThreadInit {
  TMainThreadInit() { gMainThread.store(std::this_thread::get_id()); }
} const gMainThreadInit;

// The walk recurses once per folder level. std::thread takes the process default, which
// follows the stack limit (2 MiB when it is unlimited, less when it is set low); raise it to
// at least 8 MiB, never lower it.
void EnsureWorkerStack() {
  static std::once_flag Once;
  std::call_once(Once, [] {
    constexpr std::size_t Wanted = std::size_t{8} << 20;
    pthread_attr_t Attr;
    if (pthread_getattr_default_np(&Attr) != 0) return;
    std::size_t Size = 0;
    if (pthread_attr_getstacksize(&Attr, &Size) == 0 && Size < Wanted &&
        pthread_attr_setstacksize(&Attr, Wanted) == 0)
      pthread_setattr_default_np(&Attr);
    pthread_attr_destroy(&Attr);
  });
}

}  // namespace

struct TThread::TImpl {
  std::mutex Lock;  // guards the hold and the start
  std::condition_variable HoldChanged;
  std::mutex JoinLock;
  std::thread Worker;
  std::atomic<std::thread::id> WorkerId{std::thread::id()};
  std::atomic<bool> Terminated{false};
  std::atomic<bool> SuspendRequested{false};
  std::atomic<bool> Held{false};
  std::atomic<bool> Started{false};
  std::atomic<bool> Finished{false};  // written under Sync().Lock, so WaitFor sees it in time
  std::string FatalMessage;
};

TThread::TThread() : FImpl(std::make_unique<TImpl>()) {}

TThread::~TThread() {
  Terminate();
  {
    std::lock_guard<std::mutex> L(FImpl->Lock);
    FImpl->SuspendRequested = false;
  }
  FImpl->HoldChanged.notify_all();
  WaitFor();
  std::lock_guard<std::mutex> J(FImpl->JoinLock);
  if (FImpl->Worker.joinable()) {
    if (FImpl->Worker.get_id() == std::this_thread::get_id())
      FImpl->Worker.detach();  // destroyed by its own worker: it cannot join itself
    else
      FImpl->Worker.join();
  }
}

void TThread::Resume() {
  std::lock_guard<std::mutex> L(FImpl->Lock);
  FImpl->SuspendRequested = false;
  if (!FImpl->Started) {
    EnsureWorkerStack();
    FImpl->Started = true;
    // A thread that cannot be started leaves nothing to wait for.
    struct TUnlessStarted {
      std::atomic<bool>& Started;
      bool Done = false;
      ~TUnlessStarted() {
        if (!Done) Started = false;
      }
    } Guard{FImpl->Started};
    FImpl->Worker = std::thread([this] {
      FImpl->WorkerId = std::this_thread::get_id();
      try {
        Execute();
      } catch (const std::exception& E) {
        FImpl->FatalMessage = E.what();
        if (FImpl->FatalMessage.empty()) FImpl->FatalMessage = "Unknown error";
      } catch (...) {
        FImpl->FatalMessage = "Unknown error";
      }
      TSyncState& S = Sync();
      {
        std::lock_guard<std::mutex> G(S.Lock);
        FImpl->Finished = true;
      }
      S.MainWake.notify_all();
    });
    Guard.Done = true;
    FImpl->WorkerId = FImpl->Worker.get_id();
    return;
  }
  FImpl->HoldChanged.notify_all();
}

void TThread::Suspend() { FImpl->SuspendRequested = true; }

void TThread::Terminate() { FImpl->Terminated = true; }

bool TThread::Terminated() const { return FImpl->Terminated; }

bool TThread::Suspended() const { return FImpl->SuspendRequested; }

bool TThread::Held() const { return FImpl->Held; }

bool TThread::Started() const { return FImpl->Started; }

bool TThread::Finished() const { return FImpl->Finished; }

const std::string& TThread::FatalMessage() const { return FImpl->FatalMessage; }

void TThread::SafePoint() {
  if (!FImpl->SuspendRequested) return;
  std::unique_lock<std::mutex> L(FImpl->Lock);
  if (!FImpl->SuspendRequested) return;
  FImpl->Held = true;
  FImpl->HoldChanged.wait(L, [this] { return !FImpl->SuspendRequested; });
  FImpl->Held = false;
}

void TThread::WaitFor() {
  if (!FImpl->Started) return;
  if (std::this_thread::get_id() == FImpl->WorkerId) return;  // it would wait for itself
  if (IsMainThread()) {
    TSyncState& S = Sync();
    for (;;) {
      CheckSynchronize();
      std::unique_lock<std::mutex> L(S.Lock);
      S.MainWake.wait(L, [&] { return !S.Queue.empty() || FImpl->Finished; });
      if (S.Queue.empty() && FImpl->Finished) break;
    }
  }
  std::lock_guard<std::mutex> J(FImpl->JoinLock);
  if (FImpl->Worker.joinable()) FImpl->Worker.join();
}

void TThread::Synchronize(const std::function<void()>& Fn, bool AtSafePoint) {
  if (IsMainThread()) {
    Fn();
    return;
  }
  // A requested hold comes before the hand-over, never inside it.
  if (AtSafePoint && std::this_thread::get_id() == FImpl->WorkerId) SafePoint();
  TSyncState& S = Sync();
  TSyncCall Call;
  Call.Fn = &Fn;
  bool WasEmpty;
  {
    std::lock_guard<std::mutex> L(S.Lock);
    WasEmpty = S.Queue.empty();
    S.Queue.push_back(&Call);
  }
  S.MainWake.notify_all();
  if (WasEmpty) {
    if (void (*Hook)() = gWakeHook.load(); Hook != nullptr) Hook();
  }
  {
    std::unique_lock<std::mutex> L(S.Lock);
    S.CallDone.wait(L, [&] { return Call.Done; });
  }
  if (Call.Error) std::rethrow_exception(Call.Error);
}

bool TThread::CheckSynchronize() {
  if (!IsMainThread()) return false;
  TSyncState& S = Sync();
  std::deque<TSyncCall*> Calls;
  {
    std::lock_guard<std::mutex> L(S.Lock);
    Calls.swap(S.Queue);
  }
  for (TSyncCall* Call : Calls) {
    std::exception_ptr Error;
    try {
      (*Call->Fn)();
    } catch (...) {
      Error = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> L(S.Lock);
      Call->Error = Error;
      Call->Done = true;  // from here on the call may be gone
    }
    S.CallDone.notify_all();
  }
  return !Calls.empty();
}

void TThread::SetWakeMainThread(void (*Hook)()) { gWakeHook.store(Hook); }

void TThread::SetMainThread() { gMainThread.store(std::this_thread::get_id()); }

bool TThread::IsMainThread() { return std::this_thread::get_id() == gMainThread.load(); }

}  // namespace mirsek
