// The hand-over of a search's rows and status from its worker to the main thread.
//
//   worker       Push (one row; waits while Limit rows wait, unless released), SetStatus
//   main thread  Next (the rows in order, a run at a time), TakeStatus, Release, Reset
//
// Back pressure keeps memory bounded and lets the walk go at the pace the list can take.
// Release is for Stop and Close: a worker waiting in Push goes on at once, and no Push waits
// again until Reset (the next search); the rows still arrive.
//
// TSearchRelay stands between one search and the window, so that a stopped worker stuck in
// the kernel (a hung mount) can be let go of while a new search runs:
//   worker       AddResultRow, TakeResultRow, UpdateStatus (passed on under the relay's lock)
//   main thread  StartAnimation, SearchDone (passed on), LetGo
// After LetGo nothing more reaches the window; the relay must outlive its search's worker.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/uFindThread.h"

namespace mirsek {

class THandOverQueue {
 public:
  struct TStatus {
    std::int64_t ScannedCount = 0;
    std::int64_t FoundCount = 0;
    std::int64_t FoundKB = 0;
    std::string StatusText;
  };

  // Wake asks the main thread to take rows; it is called by Push, with the queue's lock held,
  // once each time a full queue makes the worker wait and no earlier request is pending.
  THandOverQueue(std::size_t Limit, std::function<void()> Wake);

  // Worker.
  void Push(TResultRow&& Row);
  void SetStatus(TStatus Status);

  // Main thread. The next run of at most Max rows in the order pushed; an empty run when
  // none waits. The run stays valid until the next call of Next or Reset.
  std::span<const TResultRow> Next(std::size_t Max);
  // The status set since the last call, if any.
  std::optional<TStatus> TakeStatus();
  void Release();
  // Empty, and back pressure on again: for a new search, whose worker has not started.
  void Reset();

 private:
  const std::size_t FLimit;
  const std::function<void()> FWake;
  std::mutex FMutex;
  std::condition_variable FCv;
  std::vector<TResultRow> FPending;
  TStatus FLatest;
  bool FStatusDirty = false;
  bool FWakeRequested = false;
  bool FReleased = false;
  // Main thread only: the rows taken from FPending, being handed out run by run.
  std::vector<TResultRow> FTaking;
  std::size_t FTakingPos = 0;
};

class TSearchRelay final : public TResultList, public TSearchWindow {
 public:
  TSearchRelay(TResultList& List, TSearchWindow& Window) : FList(&List), FWindow(&Window) {}

  void AddResultRow(const TResultRow& Row) override;
  void TakeResultRow(TResultRow&& Row) override;
  bool WantsRowDetails() const override;
  void UpdateStatus(const TVoSearchThread& Search) override;
  void StartAnimation(const TVoSearchThread& Search) override;
  void SearchDone(const TVoSearchThread& Search) override;

  // Main thread. Returns once no hand-over of the worker is under way into the window; the
  // window's queue must be released first, so that none of them waits in it.
  void LetGo();

 private:
  mutable std::mutex FMutex;
  // Written on the main thread under FMutex; the worker reads them under FMutex.
  TResultList* FList;
  TSearchWindow* FWindow;
};

}  // namespace mirsek
