// index_bench: the name index of one tree, timed in the process, step by step.
//
//   index_bench TREE CACHE WORD MASK [CHANGES]
//
// Builds the index of TREE (files in CACHE), saves it, loads it in a fresh set, queries it
// for the names holding WORD and for MASK (medians of 15 queries each, no file examined),
// updates it with nothing changed, then after CHANGES new files (default 1,000, each in
// another folder) and once more after they are gone. Prints key=value lines: times in
// milliseconds, sizes in bytes; rss_per_name is what loading and querying added to the
// resident memory, per name.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/NameIndex.h"
#include "platform/WorkerPool.h"

namespace {

using mirsek::TIndexQuery;
using mirsek::TNameIndexSet;

double Ms(std::chrono::steady_clock::time_point From) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - From).count();
}

template <class F>
double Timed(F Body) {
  const auto T = std::chrono::steady_clock::now();
  Body();
  return Ms(T);
}

template <class F>
double Median(int Runs, F Body) {
  std::vector<double> T;
  for (int I = 0; I < Runs; ++I) T.push_back(Timed(Body));
  std::sort(T.begin(), T.end());
  return T[T.size() / 2];
}

long ResidentBytes() {
  long Pages = 0, Resident = 0;
  std::FILE* F = std::fopen("/proc/self/statm", "r");
  if (F == nullptr) return 0;
  if (std::fscanf(F, "%ld %ld", &Pages, &Resident) != 2) Resident = 0;
  std::fclose(F);
  return Resident * sysconf(_SC_PAGESIZE);
}

}  // namespace

int main(int Argc, char** Argv) {
  if (Argc < 5) {
    std::fprintf(stderr, "usage: index_bench TREE CACHE WORD MASK [CHANGES]\n");
    return 2;
  }
  std::string Tree = Argv[1];
  if (Tree.back() != '/') Tree += '/';
  const std::string Cache = Argv[2], Word = Argv[3], Mask = Argv[4];
  const int Changes = Argc > 5 ? std::atoi(Argv[5]) : 1000;
  const mirsek::TIndexSettings Settings{{Tree}, "", true};

  std::printf("threads=%u\n", std::max(1u, static_cast<unsigned>(sysconf(_SC_NPROCESSORS_ONLN))));
  std::int64_t Names = 0, Folders = 0;
  {
    TNameIndexSet Index(Settings, Cache);
    std::printf("build_ms=%.1f\n", Timed([&] { Index.Rebuild(); }));
    std::printf("save_ms=%.1f\n", Timed([&] { Index.Save(); }));
    Names = Index.NamesCount();
    Folders = Index.Status()[0].Folders;
    std::printf("names=%lld\nfolders=%lld\nfile_bytes=%lld\n", static_cast<long long>(Names),
                static_cast<long long>(Folders),
                static_cast<long long>(Index.Status()[0].FileBytes));
  }
  // The threads of the query pool are not the index: started before the count begins.
  // Each thread allocates once, as a query's thread does, so that its own heap is counted too.
  mirsek::TWorkerPool::Shared().Run(1024, [](std::size_t) {
    std::vector<std::string> V(500, std::string(100, 'x'));
  });
  const long Before = ResidentBytes();
  TNameIndexSet Index(Settings, Cache);
  std::printf("load_ms=%.1f\n", Timed([&] { Index.Load(); }));
  TIndexQuery Q;
  Q.Folder = Tree;
  Q.Mask = mirsek::InstantMask(Word);
  std::size_t Hits = 0;
  std::printf("query_sub_ms=%.2f\n", Median(15, [&] { Hits = Index.Query(Q).Size(); }));
  std::printf("query_sub_hits=%zu\n", Hits);
  Q.Mask = Mask;
  std::printf("query_mask_ms=%.2f\n", Median(15, [&] { Hits = Index.Query(Q).Size(); }));
  std::printf("query_mask_hits=%zu\n", Hits);
  // Every name read once, none kept: all of the index is resident now.
  Q.Mask = "*\x01\x02*";
  Index.Query(Q);
  const long After = ResidentBytes();
  std::printf("rss_per_name=%.1f\n", Names > 0 ? static_cast<double>(After - Before) / Names : 0.0);
  std::printf("memory_per_name=%.1f\n",
              Names > 0 ? static_cast<double>(Index.Status()[0].MemoryBytes) / Names : 0.0);

  std::printf("update_nochange_ms=%.1f\n", Timed([&] { Index.Update(); }));
  // New files, each in another folder, spread over the tree.
  std::vector<std::string> Made;
  const std::vector<std::string> All = Index.Folders();
  for (int I = 0; I < Changes && !All.empty(); ++I) {
    const std::string P = All[(static_cast<std::size_t>(I) * 7919) % All.size()] + "index-bench-" +
                          std::to_string(I) + ".txt";
    std::ofstream(P) << "x";
    Made.push_back(P);
  }
  // The stamps of folders changed within the last second are not trusted; what an update
  // an hour later meets is a change made before it.
  sleep(2);
  std::printf("update_changed_ms=%.1f\n", Timed([&] { Index.Update(); }));
  std::printf("names_after=%lld\n", static_cast<long long>(Index.NamesCount()));
  for (const std::string& P : Made) unlink(P.c_str());
  sleep(2);
  std::printf("update_removed_ms=%.1f\n", Timed([&] { Index.Update(); }));
  std::printf("names_restored=%lld\n", static_cast<long long>(Index.NamesCount()));
  Index.Save();
  return 0;
}
