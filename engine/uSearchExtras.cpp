#include "engine/uSearchExtras.h"

namespace mirsek {

std::unique_ptr<TSearchExtrasRun> TSearchExtrasRun::Make(const TSearchExtras& Extras) {
  auto Run = std::make_unique<TSearchExtrasRun>();
  Run->FNames.Set(Extras.AlsoMasks, Extras.SkipFolders);
  if (Run->FNames.Empty()) return nullptr;
  return Run;
}

}  // namespace mirsek
