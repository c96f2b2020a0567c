// A 32-bit word that threads of one process wait on for a change, and the small pieces of
// waiting around it. Any thread may wait, set or wake; nothing here takes a lock. A change that
// nobody waits for costs no system call: the fences pair up, so a waiter either sees the
// change in its check or is counted by the one who made it, who then wakes it.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <thread>

namespace mirsek {

// Sleeps while Word holds Seen, at most Timeout (a wake-up or a change ends it sooner).
void WaitOnWord(std::atomic<std::uint32_t>& Word, std::uint32_t Seen,
                std::chrono::nanoseconds Timeout);
// Wakes up to Count of the threads sleeping in WaitOnWord on Word.
void WakeOnWord(std::atomic<std::uint32_t>& Word, int Count = INT_MAX);

// Tells the processor that this thread spins, so that it yields to its sibling thread.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

struct TWaitWord {
  std::atomic<std::uint32_t> Value{0};
  std::atomic<std::uint32_t> Waiters{0};

  // Waits until Ready(Value) holds or the time is up; true when it holds. Most waits are
  // short: it spins Spins times, then naps a little longer each time for about a
  // millisecond, and only then sleeps until it is woken. A thread that naps costs the one who
  // changes the word nothing: a wake-up is a system call and a switch of thread, which for
  // every item would cost more than the item. Without Naps it sleeps after the spins: for
  // a waiter whose wake-up must come as soon as the word changes.
  template <class TReady>
  bool Wait(TReady Ready, std::chrono::nanoseconds Timeout, int Spins, bool Naps = true) {
    using namespace std::chrono_literals;
    for (int K = 0; K < Spins; ++K) {
      if (Ready(Value.load(std::memory_order_acquire))) return true;
      CpuRelax();
    }
    for (auto Nap = 16us; Naps && Nap <= 512us; Nap *= 2) {
      std::this_thread::sleep_for(Nap);
      if (Ready(Value.load(std::memory_order_acquire))) return true;
    }
    Waiters.fetch_add(1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    const std::uint32_t V = Value.load(std::memory_order_acquire);
    if (!Ready(V)) WaitOnWord(Value, V, Timeout);
    Waiters.fetch_sub(1, std::memory_order_relaxed);
    return Ready(Value.load(std::memory_order_acquire));
  }
  void Set(std::uint32_t V) {
    Value.store(V, std::memory_order_release);
    Wake();
  }
  void Wake() {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (Waiters.load(std::memory_order_relaxed) != 0) WakeOnWord(Value);
  }
  // For a word that only counts changes made elsewhere: wakes up to Count of those waiting.
  void Bump(int Count = INT_MAX) {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    const std::uint32_t W = Waiters.load(std::memory_order_relaxed);
    if (W == 0) return;
    Value.fetch_add(1, std::memory_order_release);
    WakeOnWord(Value, static_cast<int>(std::min<std::uint32_t>(W, static_cast<std::uint32_t>(Count))));
  }
};

}  // namespace mirsek
