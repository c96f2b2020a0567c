/*
 * Carries result rows and the latest status from a searching thread to the thread that shows them,
 * and relays a search's calls to a list and a window that can be detached. Push packs rows into a
 * pending buffer under the lock; Next swaps that buffer with the taker's own and hands out runs of
 * it without copying. A full pending buffer blocks the pusher until a swap or Release. The taking
 * buffer and its position are used without the lock, so Next and Reset belong to one thread.
 */
#include "app/HandOverQueue.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

namespace mirsek {

THandOverQueue::THandOverQueue(std::size_t Limit, std::function<void()> Wake)
    : FLimit(Limit), FWake(std::move(Wake)) {}

// The values are stored as raw bytes behind the caption and copied out again with memcpy, which is
// only valid for such a type.
static_assert(std::is_trivially_copyable_v<TRowValues>);

// The five texts lie back to back, so a text starts after the lengths before it: with lengths 5, 3
// and 2, text 2 starts 8 bytes in. In a row with values Len[1] is a mark and not a length, hence
// the early return.
std::string_view TPackedRun::Text(std::size_t I, int K) const {
  const TPackedRow& R = Rows[I];
  if (K > 0 && HasValues(I)) return {};
  std::size_t Off = R.Texts;
  for (int J = 0; J < K; ++J) Off += R.Len[J];
  return {Bytes + Off, R.Len[K]};
}

std::string_view TPackedRun::Texts(std::size_t I) const {
  const TPackedRow& R = Rows[I];
  if (HasValues(I)) return {Bytes + R.Texts, R.Len[0] + sizeof(TRowValues)};
  // Widened first, so that the sum is not computed in 32 bits.
  return {Bytes + R.Texts, std::size_t(R.Len[0]) + R.Len[1] + R.Len[2] + R.Len[3] + R.Len[4]};
}

TRowValues TPackedRun::Values(std::size_t I) const {
  TRowValues V;
  // The values follow a caption of any length and may be unaligned, so they are copied out and not
  // read through a pointer.
  if (HasValues(I)) std::memcpy(&V, Bytes + Rows[I].Texts + Rows[I].Len[0], sizeof V);
  return V;
}

// The row is stored before any waiting, so a Release during the wait does not lose it. With a
// limit of 3, two pushes return at once and the third blocks until the rows are taken.
void THandOverQueue::Push(const TResultRow& Row) {
  const std::string* Fields[5] = {&Row.Caption, &Row.SubItems[1], &Row.SubItems[2],
                                  &Row.SubItems[3], &Row.SubItems[4]};
  const std::string& Folder = Row.SubItems[0];
  std::unique_lock L(FMutex);
  std::vector<char>& B = FPending.Bytes;
  TPackedRow P;
  // Offsets and not pointers, because the buffer may move as it grows.
  P.Texts = B.size();
  if (Row.HasValues) {
    P.Len[0] = static_cast<std::uint32_t>(Row.Caption.size());
    P.Len[1] = TPackedRow::ValuesMark;
    P.Len[2] = P.Len[3] = P.Len[4] = 0;
    B.insert(B.end(), Row.Caption.begin(), Row.Caption.end());
    const char* V = reinterpret_cast<const char*>(&Row.Values);
    B.insert(B.end(), V, V + sizeof(TRowValues));
  } else {
    for (int K = 0; K < 5; ++K) {
      P.Len[K] = static_cast<std::uint32_t>(Fields[K]->size());
      B.insert(B.end(), Fields[K]->begin(), Fields[K]->end());
    }
  }
  // Rows come folder by folder: a row of the folder before shares its bytes.
  if (!FPending.Rows.empty() && FLastFolderLen == Folder.size() &&
      std::string_view(B.data() + FLastFolder, FLastFolderLen) == Folder) {
    P.Folder = FLastFolder;
  } else {
    P.Folder = B.size();
    B.insert(B.end(), Folder.begin(), Folder.end());
    // Valid only for the current pending buffer. After a swap or Reset its rows are empty, which
    // makes the next push store its folder anew.
    FLastFolder = P.Folder;
    FLastFolderLen = static_cast<std::uint32_t>(Folder.size());
  }
  P.FolderLen = FLastFolderLen;
  FPending.Rows.push_back(P);
  if (FPending.Rows.size() < FLimit || FReleased) return;
  // One wake per filled buffer; the flag is cleared when Next swaps. FWake runs with the lock
  // held, so it must not wait for a call that needs this lock.
  if (!FWakeRequested) {
    FWakeRequested = true;
    if (FWake) FWake();
  }
  FCv.wait(L, [this] { return FPending.Rows.size() < FLimit || FReleased; });
}

void THandOverQueue::SetStatus(std::int64_t ScannedCount, std::int64_t FoundCount,
                               std::int64_t FoundKB, std::string_view StatusText) {
  // Only the newest status is kept; one that was not taken in time is overwritten.
  std::lock_guard L(FMutex);
  FLatest.ScannedCount = ScannedCount;
  FLatest.FoundCount = FoundCount;
  FLatest.FoundKB = FoundKB;
  FLatest.StatusText.assign(StatusText);
  FStatusDirty = true;
}

// Rows left from the last swap are handed out first, without the lock: 5 rows with Max 2 give runs
// of 2, 2 and 1. The run points into the taking buffer and is valid until the call that refills
// it, or Reset.
TPackedRun THandOverQueue::Next(std::size_t Max, bool Wait, bool* Busy) {
  if (Busy != nullptr) *Busy = false;
  if (FTakingPos >= FTaking.Rows.size()) {
    // The buffers change places; the taken one is emptied with its capacity kept.
    FTaking.Rows.clear();
    FTaking.Bytes.clear();
    FTakingPos = 0;
    {
      std::unique_lock L(FMutex, std::defer_lock);
      if (Wait)
        L.lock();
      else if (!L.try_lock()) {
        // Busy tells an empty run due to a held lock from one where no rows were pending.
        if (Busy != nullptr) *Busy = true;
        return {};
      }
      FWakeRequested = false;
      std::swap(FTaking, FPending);
    }
    FCv.notify_all();
  }
  const std::size_t N = std::min(Max, FTaking.Rows.size() - FTakingPos);
  // Row offsets count from the start of the whole buffer, so Bytes is passed unshifted even for a
  // later run.
  const TPackedRun Run{FTaking.Rows.data() + FTakingPos, N, FTaking.Bytes.data()};
  FTakingPos += N;
  return Run;
}

std::optional<THandOverQueue::TStatus> THandOverQueue::TakeStatus(bool Wait) {
  std::unique_lock L(FMutex, std::defer_lock);
  if (Wait)
    L.lock();
  else if (!L.try_lock())
    return std::nullopt;
  if (!FStatusDirty) return std::nullopt;
  FStatusDirty = false;
  return FLatest;
}

// Ends a wait in Push and keeps later pushes from blocking until Reset; their rows are still
// stored.
void THandOverQueue::Release() {
  {
    std::lock_guard L(FMutex);
    FReleased = true;
  }
  FCv.notify_all();
}

// The earlier search must have stopped pushing, or its rows would land among those of the next.
void THandOverQueue::Reset() {
  {
    std::lock_guard L(FMutex);
    // A search that was stopped may have left much behind: its memory goes too.
    FPending = TPackedRows();
    FStatusDirty = false;
    FWakeRequested = false;
    FReleased = false;
  }
  FTaking = TPackedRows();
  FTakingPos = 0;
}

void TSearchRelay::AddResultRow(const TResultRow& Row) {
  std::lock_guard L(FMutex);
  if (FList != nullptr) FList->AddResultRow(Row);
}

void TSearchRelay::TakeResultRow(TResultRow&& Row) {
  std::lock_guard L(FMutex);
  if (FList != nullptr) FList->TakeResultRow(std::move(Row));
}

bool TSearchRelay::WantsRowDetails() const {
  std::lock_guard L(FMutex);
  // Without a list the answer is true, while WritesRowTexts answers false.
  return FList == nullptr || FList->WantsRowDetails();
}

bool TSearchRelay::WritesRowTexts() const {
  std::lock_guard L(FMutex);
  return FList != nullptr && FList->WritesRowTexts();
}

void TSearchRelay::UpdateStatus(const TVoSearchThread& Search) {
  std::lock_guard L(FMutex);
  if (FWindow != nullptr) FWindow->UpdateStatus(Search);
}

// On the main thread, where LetGo runs too: no lock, so a window that runs a nested event
// loop in these can still let go of a search meanwhile.
void TSearchRelay::StartAnimation(const TVoSearchThread& Search) {
  if (FWindow != nullptr) FWindow->StartAnimation(Search);
}

void TSearchRelay::SearchDone(const TVoSearchThread& Search) {
  if (FWindow != nullptr) FWindow->SearchDone(Search);
}

// Waits for a relayed call that holds the lock; afterwards no call reaches the list or the window.
// Whatever blocks such a call must be ended first.
void TSearchRelay::LetGo() {
  std::lock_guard L(FMutex);
  FList = nullptr;
  FWindow = nullptr;
}

}  // namespace mirsek
