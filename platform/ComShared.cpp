// Finding the process's shared tables.
#include "platform/ComShared.h"

#include <dlfcn.h>

// The program's tables, for the libraries it loads. Exported from programs only.
extern "C" __attribute__((visibility("default"))) void* MirsekSharedTables();

namespace mirsek::shared {

namespace {

// Changes whenever the tables' layout could differ between two builds.
constexpr std::uint64_t OwnLayout = (static_cast<std::uint64_t>(sizeof(TSharedTables)) << 48) ^
                                    (static_cast<std::uint64_t>(sizeof(TMenuTable)) << 36) ^
                                    (static_cast<std::uint64_t>(sizeof(TWindowTable)) << 24) ^
                                    (static_cast<std::uint64_t>(sizeof(TMenuItem)) << 12) ^
                                    sizeof(TWindow) ^ 0x5A5A000000000001ull;

TSharedTables& OwnTables() {
  static TSharedTables Tables(OwnLayout);
  return Tables;
}

TSharedTables* FindTables() {
  using TGetTables = void* (*)();
  auto Program = reinterpret_cast<TGetTables>(::dlsym(RTLD_DEFAULT, "MirsekSharedTables"));
  if (Program != nullptr && Program != &MirsekSharedTables) {
    auto* Theirs = static_cast<TSharedTables*>(Program());
    if (Theirs != nullptr && Theirs->Layout == OwnLayout) return Theirs;
  }
  return &OwnTables();
}

}  // namespace

TSharedTables& SharedTables() {
  static TSharedTables* const Tables = FindTables();
  return *Tables;
}

}  // namespace mirsek::shared

void* MirsekSharedTables() { return &mirsek::shared::OwnTables(); }
