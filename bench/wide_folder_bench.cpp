// One folder of many entries: the walk's time per entry and the memory it keeps, for 25,000 up
// to 200,000 entries. Linear time shows as a flat time per entry; flat memory as a resident
// growth that does not rise with the folder (the walk keeps one folder's names, not a record
// per entry). The folders go to /dev/shm when there is one, so the file system's cost of
// making them stays out of the way.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/uFindThread.h"

namespace {

using namespace mirsek;
namespace fs = std::filesystem;

class TNoRows : public TResultList, public TSearchWindow {
 public:
  void AddResultRow(const TResultRow&) override { ++Rows; }
  void UpdateStatus(const TVoSearchThread&) override {}
  void StartAnimation(const TVoSearchThread&) override {}
  void SearchDone(const TVoSearchThread&) override {}
  long Rows = 0;
};

// Resident memory in KiB, from /proc/self/statm.
long ResidentKiB() {
  long Pages = 0, Resident = 0;
  if (FILE* F = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(F, "%ld %ld", &Pages, &Resident) != 2) Resident = 0;
    std::fclose(F);
  }
  return Resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The folder of N entries, made once per size and removed at exit.
struct TFolders {
  std::string Base;
  std::map<long, std::string> Made;
  TFolders() {
    const fs::path Root = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    Base = (Root / ("mirsek-wide-" + std::to_string(getpid()))).string();
    fs::create_directories(Base);
  }
  ~TFolders() {
    std::error_code Ec;
    fs::remove_all(Base, Ec);
  }
  const std::string& Get(long N) {
    auto It = Made.find(N);
    if (It != Made.end()) return It->second;
    const std::string Dir = Base + "/n" + std::to_string(N) + "/";
    fs::create_directories(Dir);
    for (long I = 0; I < N; ++I) {
      const int F = open((Dir + "e" + std::to_string(I)).c_str(), O_WRONLY | O_CREAT, 0644);
      if (F >= 0) close(F);
    }
    return Made[N] = Dir;
  }
};

TFolders& Folders() {
  static TFolders F;
  return F;
}

void BM_WideFolder(benchmark::State& State) {
  const long N = State.range(0);
  const std::string& Dir = Folders().Get(N);
  long Growth = 0;
  for (auto _ : State) {
    TNoRows Out;
    const long Before = ResidentKiB();
    TVoSearchThread S;
    S.Folder = Dir;
    S.Mask = State.range(1) != 0 ? "*.*" : "e*777*";
    S.Recursive = true;
    S.ListView = &Out;
    S.Window = &Out;
    S.Resume();
    S.WaitFor();
    Growth = std::max(Growth, ResidentKiB() - Before);
    benchmark::DoNotOptimize(Out.Rows);
  }
  State.SetItemsProcessed(State.iterations() * N);
  State.counters["ns_per_entry"] =
      benchmark::Counter(static_cast<double>(N) * static_cast<double>(State.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  State.counters["resident_growth_KiB"] = static_cast<double>(Growth);
}

// Second argument 1: every entry matches the mask (each one examined and opened).
BENCHMARK(BM_WideFolder)
    ->ArgsProduct({{25000, 50000, 100000, 200000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
