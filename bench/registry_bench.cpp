// The registry store: one value read and one value written in stores of 1,000 to 100,000 keys
// (each key a class entry with two values, about 100 bytes of text per key).
//
// "Cached" reads find the parsed store in the process; "cold" reads parse the file first, as
// the first read of a new process or the first after another process wrote. Every write is a
// read-modify-write of the whole file: lock, rewrite, fsync, rename. The store lives in the
// temporary folder, so its file system decides what fsync costs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/Registry.h"

namespace {

using namespace mirsek;
namespace fs = std::filesystem;

// Made before the remover, so it is gone after it.
const std::string BenchFolder = [] {
  const fs::path P = fs::temp_directory_path() / ("mirsek-reg-bench-" + std::to_string(::getpid()));
  fs::create_directories(P);
  return P.string();
}();

struct TRemover {
  ~TRemover() {
    std::error_code Ec;
    fs::remove_all(BenchFolder, Ec);
  }
} Remover;

std::string KeyName(int I) { return "CLSID\\{" + std::to_string(100000000 + I) + "-BENCH}"; }

std::string StoreFile(int Keys) {
  return BenchFolder + "/registry-" + std::to_string(Keys) + ".reg";
}

// A store of Keys keys, made once per size and read once, so that its parsed form is cached.
void UseStore(int Keys) {
  if (RegistryFile() == StoreFile(Keys)) return;
  SetRegistryFileForTesting(StoreFile(Keys));
  if (fs::exists(StoreFile(Keys))) {
    RegReadString(HKEY_CLASSES_ROOT, "CLSID", "");
    return;
  }
  std::string Text =
      "REGEDIT4\n\n[HKEY_LOCAL_MACHINE]\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes]\n\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\CLSID]\n\n";
  for (int I = 0; I < Keys; ++I) {
    Text += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\" + KeyName(I) + "]\n";
    Text += "@=\"Handler number " + std::to_string(I) + "\"\n\"ThreadingModel\"=\"Apartment\"\n\n";
  }
  std::string Error;
  if (RegImportText(Text, Error) != ERROR_SUCCESS) std::abort();
}

void ReadCached(benchmark::State& State) {
  const int Keys = static_cast<int>(State.range(0));
  UseStore(Keys);
  int I = 0;
  for (auto _ : State) {
    auto V = RegReadString(HKEY_CLASSES_ROOT, KeyName(I++ % Keys), "ThreadingModel");
    if (!V) std::abort();
    benchmark::DoNotOptimize(V);
  }
}

void ReadCold(benchmark::State& State) {
  const int Keys = static_cast<int>(State.range(0));
  UseStore(Keys);
  int I = 0;
  for (auto _ : State) {
    State.PauseTiming();
    SetRegistryFileForTesting(StoreFile(Keys));  // drops the parsed store
    State.ResumeTiming();
    auto V = RegReadString(HKEY_CLASSES_ROOT, KeyName(I++ % Keys), "ThreadingModel");
    if (!V) std::abort();
    benchmark::DoNotOptimize(V);
  }
}

void WriteOne(benchmark::State& State) {
  const int Keys = static_cast<int>(State.range(0));
  UseStore(Keys);
  HKEY K = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, KeyName(Keys / 2).c_str(), 0, KEY_ALL_ACCESS, &K) != 0)
    std::abort();
  int I = 0;
  for (auto _ : State) {
    const std::string V = "value " + std::to_string(I++);
    if (RegSetValueExA(K, "Bench", 0, REG_SZ, reinterpret_cast<const std::uint8_t*>(V.c_str()),
                       static_cast<DWORD>(V.size() + 1)) != ERROR_SUCCESS)
      std::abort();
  }
  RegCloseKey(K);
  State.counters["file_kB"] = static_cast<double>(fs::file_size(RegistryFile())) / 1024;
}

void Sizes(benchmark::internal::Benchmark* B) {
  for (int Keys : {1000, 10000, 30000, 60000, 100000}) B->Arg(Keys);
  B->Unit(benchmark::kMillisecond);
}

BENCHMARK(ReadCached)->Apply(Sizes);
BENCHMARK(ReadCold)->Apply(Sizes);
BENCHMARK(WriteOne)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
