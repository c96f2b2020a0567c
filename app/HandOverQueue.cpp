#include "app/HandOverQueue.h"

#include <algorithm>
#include <utility>

namespace mirsek {

THandOverQueue::THandOverQueue(std::size_t Limit, std::function<void()> Wake)
    : FLimit(Limit), FWake(std::move(Wake)) {}

void THandOverQueue::Push(TResultRow&& Row) {
  std::unique_lock L(FMutex);
  FPending.push_back(std::move(Row));
  if (FPending.size() < FLimit || FReleased) return;
  if (!FWakeRequested) {
    FWakeRequested = true;
    if (FWake) FWake();
  }
  FCv.wait(L, [this] { return FPending.size() < FLimit || FReleased; });
}

void THandOverQueue::SetStatus(TStatus Status) {
  std::lock_guard L(FMutex);
  FLatest = std::move(Status);
  FStatusDirty = true;
}

std::span<const TResultRow> THandOverQueue::Next(std::size_t Max) {
  if (FTakingPos >= FTaking.size()) {
    FTaking.clear();
    FTakingPos = 0;
    {
      std::lock_guard L(FMutex);
      FWakeRequested = false;
      FTaking.swap(FPending);
    }
    FCv.notify_all();
  }
  const std::size_t N = std::min(Max, FTaking.size() - FTakingPos);
  const std::span<const TResultRow> Run(FTaking.data() + FTakingPos, N);
  FTakingPos += N;
  return Run;
}

std::optional<THandOverQueue::TStatus> THandOverQueue::TakeStatus() {
  std::lock_guard L(FMutex);
  if (!FStatusDirty) return std::nullopt;
  FStatusDirty = false;
  return FLatest;
}

void THandOverQueue::Release() {
  {
    std::lock_guard L(FMutex);
    FReleased = true;
  }
  FCv.notify_all();
}

void THandOverQueue::Reset() {
  {
    std::lock_guard L(FMutex);
    FPending.clear();
    FStatusDirty = false;
    FWakeRequested = false;
    FReleased = false;
  }
  FTaking.clear();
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
  return FList == nullptr || FList->WantsRowDetails();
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

void TSearchRelay::LetGo() {
  std::lock_guard L(FMutex);
  FList = nullptr;
  FWindow = nullptr;
}

}  // namespace mirsek
