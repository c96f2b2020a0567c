// preview_bench: the preview of a selected row and Save Search, on Qt's offscreen platform.
//
//   preview_bench [Google Benchmark options]
//
// PreviewHitsAtTheEnd builds the preview of a 100 MB text file whose only hits are in its last
// lines (the whole file is searched and its lines counted); PaneRoundTrip is the same through
// the pane: a new row selected until its preview is on the screen (the worker's read, the
// queued hand-over and the text put in). The aim: under 50 ms. ExportRows writes 100,000 rows
// as CSV into a file (the table built, written to a temporary file, synced and renamed); the
// aim: under 1 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/PreviewPane.h"
#include "app/ResultModel.h"
#include "app/SaveSearch.h"

namespace {

using namespace mirsek;

std::string Folder() {
  static const std::string Dir = [] {
    std::string T = (std::filesystem::temp_directory_path() / "mirsek-preview-XXXXXX").string();
    if (::mkdtemp(T.data()) == nullptr) std::abort();
    return T + "/";
  }();
  return Dir;
}

// 100 MB of text lines, "needle" only in the last few.
std::string BigFile(const char* Name) {
  const std::string Path = Folder() + Name;
  if (std::filesystem::exists(Path)) return Path;
  std::ofstream Out(Path, std::ios::binary);
  const std::string Line = "the quick brown fox jumps over the lazy dog, again and again\n";
  std::size_t Size = 0;
  while (Size < (100u << 20)) {
    Out << Line;
    Size += Line.size();
  }
  for (int I = 0; I < 5; ++I) Out << "a needle in line " << I << "\n";
  return Path;
}

void PreviewHitsAtTheEnd(benchmark::State& State) {
  const TPreviewRequest R{BigFile("a.txt"), "needle", false, false, mmAny, -1};
  for (auto _ : State) {
    const TPreview P = BuildPreview(R);
    if (P.Lines.size() != 5) State.SkipWithError("wrong preview");
  }
}
BENCHMARK(PreviewHitsAtTheEnd)->Unit(benchmark::kMillisecond);

void PaneRoundTrip(benchmark::State& State) {
  TPreviewPane Pane;
  Pane.resize(600, 200);
  Pane.show();
  const TPreviewRequest Rows[2] = {{BigFile("a.txt"), "needle", false, false, mmAny, -1},
                                   {BigFile("b.txt"), "needle", false, false, mmAny, -1}};
  int Next = 0;
  for (auto _ : State) {
    Pane.ShowFile(Rows[Next]);
    Next = 1 - Next;
    while (Pane.Busy()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
}
BENCHMARK(PaneRoundTrip)->Unit(benchmark::kMillisecond);

void ExportRows100k(benchmark::State& State) {
  TResultModel Model;
  std::vector<TResultRow> Rows;
  for (int I = 0; I < 100000; ++I)
    Rows.push_back(TResultRow{
        "file number " + std::to_string(I) + (I % 7 == 0 ? ",odd\"name" : ".txt"),
        {"/home/user/projects/folder " + std::to_string(I / 100) + "/", std::to_string(I * 37),
         "2026-12-22 09:54:23", "2026-12-21", "2025-01-02 03:04:05"}});
  Model.Append(Rows.data(), Rows.size());
  const TFormatSettings Fs = CFormatSettings();
  const std::string Out = Folder() + "rows.csv";
  for (auto _ : State) SaveExport(Out, ExportRows(Model, efCommas, Fs));
  State.counters["bytes"] = static_cast<double>(std::filesystem::file_size(Out));
}
BENCHMARK(ExportRows100k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Folder());
  return 0;
}
