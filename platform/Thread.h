// A worker thread with synchronous hand-overs to the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace mirsek {

// Made held: nothing runs until the first Resume. The main thread is the thread that loaded
// the program (or the one named by SetMainThread).
class TThread {
 public:
  TThread();
  virtual ~TThread();  // a derived class must WaitFor its worker in its own destructor
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  // The first call starts the worker; later calls release a hold of Suspend.
  void Resume();
  // Holds the worker at its next safe point (SafePoint or Synchronize), never inside a
  // hand-over and never holding a lock.
  void Suspend();
  // Sets the stop request; the worker reads it with Terminated().
  void Terminate();
  bool Terminated() const;
  // A hold is requested (the worker may not have reached it yet).
  bool Suspended() const;
  // The worker is standing at a safe point, held.
  bool Held() const;
  bool Started() const;
  bool Finished() const;
  // Waits for the worker's end; called on the main thread it keeps serving the hand-overs
  // (CheckSynchronize), so a worker waiting in Synchronize can always finish. Returns at
  // once for a worker never started. A held worker is not released: release it first.
  void WaitFor();

  // Runs Fn on the main thread while the worker waits; on the main thread runs it at once.
  // An exception from Fn comes back to the caller. AtSafePoint: a requested hold is honoured
  // first; false for a worker's last hand-over, which a hold must not keep from its end.
  void Synchronize(const std::function<void()>& Fn, bool AtSafePoint = true);

  // Main thread: runs the queued hand-overs; true when it ran any.
  static bool CheckSynchronize();
  // Called (on a worker) whenever a hand-over is queued, to wake the main thread's loop.
  static void SetWakeMainThread(void (*Hook)());
  static void SetMainThread();  // the calling thread becomes the main thread
  static bool IsMainThread();

 protected:
  // The worker's body. An exception leaving it ends the worker; its message is kept.
  virtual void Execute() = 0;
  // Worker: blocks while a hold is requested.
  void SafePoint();

 public:
  // The message of an exception that left Execute; empty when none did.
  const std::string& FatalMessage() const;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

}  // namespace mirsek
