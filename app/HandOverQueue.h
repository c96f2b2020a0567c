// The hand-over of a search's rows and status from its worker to the main thread.
//
//   worker       Push (one row; waits while Limit rows wait, unless released), SetStatus
//   main thread  Next (the rows in order, a run at a time), TakeStatus, Release, Reset
//
// Back pressure keeps memory bounded and lets the walk go at the pace the list can take.
// Push packs the row's texts (or its name and values) into one buffer: the main thread then copies
// bytes that lie together and frees nothing, where a row of six strings cost it six frees of memory
// that another thread had allocated (a quarter of its time at a million rows). The two buffers
// change places at each take, so a search allocates nothing for the hand-over once running.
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
#include <string>
#include <string_view>
#include <vector>

#include "engine/uFindThread.h"

namespace mirsek {

// Rows as the queue hands them out: per row, where its texts lie in one buffer of bytes.
// A row with values has its caption there, then its TRowValues; Len[1] is ValuesMark.
struct TPackedRow {
  static constexpr std::uint32_t ValuesMark = 0xFFFFFFFF;
  std::size_t Texts;   // caption, size, modified, accessed, created, back to back
  std::size_t Folder;  // rows of one folder pushed one after another share its bytes
  std::uint32_t FolderLen;
  std::uint32_t Len[5];
};

struct TPackedRows {
  std::vector<char> Bytes;
  std::vector<TPackedRow> Rows;
};

// A run of packed rows; valid until the queue's next Next or Reset.
struct TPackedRun {
  const TPackedRow* Rows = nullptr;
  std::size_t Count = 0;
  const char* Bytes = nullptr;

  bool empty() const { return Count == 0; }
  std::size_t size() const { return Count; }
  // Text K of row I: 0 caption, 1 size, 2 modified, 3 accessed, 4 created (empty for a row
  // with values).
  std::string_view Text(std::size_t I, int K) const;
  // The texts 0 to 4 of row I as they lie, back to back; the caption and the values for a
  // row with values.
  std::string_view Texts(std::size_t I) const;
  bool HasValues(std::size_t I) const { return Rows[I].Len[1] == TPackedRow::ValuesMark; }
  TRowValues Values(std::size_t I) const;
  std::string_view Folder(std::size_t I) const {
    return {Bytes + Rows[I].Folder, Rows[I].FolderLen};
  }
  // Whether row I shares the bytes of its folder with row I - 1 (the same folder).
  bool SameFolderAsBefore(std::size_t I) const {
    return I > 0 && Rows[I].Folder == Rows[I - 1].Folder &&
           Rows[I].FolderLen == Rows[I - 1].FolderLen;
  }
};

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

  // Worker. Push copies the row's texts; the row stays the caller's.
  void Push(const TResultRow& Row);
  void SetStatus(const TStatus& Status) {
    SetStatus(Status.ScannedCount, Status.FoundCount, Status.FoundKB, Status.StatusText);
  }
  // Called after every entry: the text goes into the one kept, without an allocation.
  void SetStatus(std::int64_t ScannedCount, std::int64_t FoundCount, std::int64_t FoundKB,
                 std::string_view StatusText);

  // Main thread. The next run of at most Max rows in the order pushed; an empty run when
  // none waits. The run stays valid until the next call of Next or Reset. Without Wait, an
  // empty run also when a worker holds the queue's lock at that moment: on a busy machine a
  // worker put aside while it held the lock kept the main thread waiting for tens of ms.
  // Busy, when given, tells whether that was so.
  TPackedRun Next(std::size_t Max, bool Wait = true, bool* Busy = nullptr);
  // The status set since the last call, if any; without Wait, none while a worker holds the lock.
  std::optional<TStatus> TakeStatus(bool Wait = true);
  void Release();
  // Empty, and back pressure on again: for a new search, whose worker has not started.
  void Reset();

 private:
  const std::size_t FLimit;
  const std::function<void()> FWake;
  std::mutex FMutex;
  std::condition_variable FCv;
  TPackedRows FPending;
  // Where the folder of the last row pushed into FPending lies in it, for the next to share.
  std::size_t FLastFolder = 0;
  std::uint32_t FLastFolderLen = 0;
  TStatus FLatest;
  bool FStatusDirty = false;
  bool FWakeRequested = false;
  bool FReleased = false;
  // Main thread only: the rows taken from FPending, being handed out run by run.
  TPackedRows FTaking;
  std::size_t FTakingPos = 0;
};

class TSearchRelay final : public TResultList, public TSearchWindow {
 public:
  TSearchRelay(TResultList& List, TSearchWindow& Window) : FList(&List), FWindow(&Window) {}

  void AddResultRow(const TResultRow& Row) override;
  void TakeResultRow(TResultRow&& Row) override;
  bool WantsRowDetails() const override;
  bool WritesRowTexts() const override;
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
