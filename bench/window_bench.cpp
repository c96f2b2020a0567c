// window_bench: the search window under load, on Qt's offscreen platform.
//
//   window_bench [--dir=DIR] [--qry=WORDS] [--rows=N] [--runs=N]
//
// (a) The search of DIR (default /usr/share) with WORDS (default none, so every file is a
//     row) run in the window: the time until the window is idle again, beside mirsek-find's
//     time for the same search (best of --runs, default 3), and the longest gap between two
//     ticks of a 1 ms timer while the search runs (how long the event loop stalled).
// (b) N rows (default 1,000,000) handed to the window as a search would: the process's
//     resident memory afterwards and the time of one header-click sort per column.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <QTreeView>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/ResultModel.h"
#include "app/formMain.h"
#include "platform/Thread.h"

extern char** environ;

namespace {

using namespace mirsek;

std::string Option(int Argc, char** Argv, const char* Name, const char* Default) {
  const std::size_t N = std::strlen(Name);
  for (int I = 1; I < Argc; ++I)
    if (std::strncmp(Argv[I], Name, N) == 0 && Argv[I][N] == '=') return Argv[I] + N + 1;
  return Default;
}

long RssKB() {
  std::ifstream In("/proc/self/status");
  std::string Line;
  while (std::getline(In, Line))
    if (Line.rfind("VmRSS:", 0) == 0) return std::stol(Line.substr(6));
  return -1;
}

double Seconds(std::chrono::steady_clock::duration D) {
  return std::chrono::duration<double>(D).count();
}

// Runs mirsek-find on the same search, its output thrown away; seconds.
double RunFind(const std::string& Program, const std::string& Dir, const std::string& Words) {
  std::vector<std::string> Args = {Program, "--dir=" + Dir};
  if (!Words.empty()) Args.push_back("--qry=" + Words);
  std::vector<char*> Argv;
  for (std::string& A : Args) Argv.push_back(A.data());
  Argv.push_back(nullptr);
  posix_spawn_file_actions_t Fa;
  posix_spawn_file_actions_init(&Fa);
  posix_spawn_file_actions_addopen(&Fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&Fa, 2, "/dev/null", O_WRONLY, 0);
  const auto T0 = std::chrono::steady_clock::now();
  pid_t Pid = 0;
  if (posix_spawn(&Pid, Program.c_str(), &Fa, nullptr, Argv.data(), environ) != 0) return -1;
  int Status = 0;
  waitpid(Pid, &Status, 0);
  posix_spawn_file_actions_destroy(&Fa);
  return Seconds(std::chrono::steady_clock::now() - T0);
}

// Runs the event loop until Finished says so, Start having been called once it runs; the
// longest gap between two ticks of a 1 ms timer (how long the loop stalled), in ns.
qint64 LongestStallUntil(const std::function<void()>& Start,
                         const std::function<bool()>& Finished) {
  QEventLoop Loop;
  QElapsedTimer Gap;
  qint64 Longest = 0;
  QTimer Tick;
  Tick.setTimerType(Qt::PreciseTimer);
  Tick.setInterval(1);
  QObject::connect(&Tick, &QTimer::timeout, [&] {
    Longest = std::max(Longest, Gap.nsecsElapsed());
    Gap.restart();
    if (Finished()) Loop.quit();
  });
  Start();
  Gap.start();
  Tick.start();
  Loop.exec();
  return Longest;
}

struct TWindowRun {
  double Seconds = 0;
  double LongestStallMs = 0;
  int Rows = 0;
};

TWindowRun RunWindow(const std::string& Dir, const std::string& Words) {
  TfrmMain W;
  W.show();
  W.edDirectories->setText(QString::fromStdString(Dir));
  W.cboFilemask->setEditText(QStringLiteral("*.*"));
  W.cboKeyWords->setEditText(QString::fromStdString(Words));
  W.chkRecursive->setChecked(true);
  QCoreApplication::processEvents();

  const auto T0 = std::chrono::steady_clock::now();
  const qint64 Longest = LongestStallUntil([&] { W.actSearchStartExecute(); },
                                           [&] { return W.SearchState() == ssIdle; });
  TWindowRun R;
  R.Seconds = Seconds(std::chrono::steady_clock::now() - T0);
  R.LongestStallMs = static_cast<double>(Longest) / 1e6;
  R.Rows = W.Results()->Count();
  return R;
}

void SearchInWindow(const std::string& Dir, const std::string& Words, int Runs,
                    const std::string& Find) {
  double BestWindow = 1e9, BestFind = 1e9, WorstStall = 0;
  int Rows = 0;
  RunWindow(Dir, Words);  // warms the file cache
  for (int I = 0; I < Runs; ++I) {
    const TWindowRun R = RunWindow(Dir, Words);
    BestWindow = std::min(BestWindow, R.Seconds);
    WorstStall = std::max(WorstStall, R.LongestStallMs);
    Rows = R.Rows;
    BestFind = std::min(BestFind, RunFind(Find, Dir, Words));
  }
  std::printf("(a) search of %s%s%s: %d rows\n", Dir.c_str(), Words.empty() ? "" : " for ",
              Words.c_str(), Rows);
  std::printf("    window until idle   %8.3f s (best of %d)\n", BestWindow, Runs);
  std::printf("    mirsek-find         %8.3f s (best of %d)   ratio %.2f (limit 1.5)\n", BestFind,
              Runs, BestWindow / BestFind);
  std::printf("    longest stall       %8.1f ms (limit 100)\n", WorstStall);
}

void ManyRows(int Count) {
  const long Before = RssKB();
  TfrmMain W;
  W.show();
  QCoreApplication::processEvents();
  const long Empty = RssKB();

  // The rows come from another thread, as a search's do; the main thread keeps its loop.
  std::atomic<bool> Done{false};
  const auto T0 = std::chrono::steady_clock::now();
  std::thread Feeder([&] {
    char Name[64], Folder[96], Size[24], Date[3][32];
    for (int I = 0; I < Count; ++I) {
      std::snprintf(Name, sizeof Name, "file_%07d.%s", (I * 7919) % Count,
                    (I % 3) == 0   ? "txt"
                    : (I % 3) == 1 ? "cpp"
                                   : "h");
      std::snprintf(Folder, sizeof Folder, "/home/user/projects/tree%02d/module%04d/", I % 17,
                    I / 250);
      std::snprintf(Size, sizeof Size, "%d", (I * 104729) % 5000000);
      for (int K = 0; K < 3; ++K)
        std::snprintf(Date[K], sizeof Date[K], "20%02d-%02d-%02d %02d:%02d:%02d", 10 + (I + K) % 15,
                      1 + (I / 7 + K) % 12, 1 + (I / 3) % 28, (I / 11) % 24, (I / 13) % 60, I % 60);
      W.AddResultRow(TResultRow{Name, {Folder, Size, Date[0], Date[1], Date[2]}});
    }
    Done = true;
  });
  const qint64 Longest = LongestStallUntil([] {}, [&] { return Done.load(); });
  Feeder.join();
  W.DrainResults(true);
  QCoreApplication::processEvents();
  const double AddSeconds = Seconds(std::chrono::steady_clock::now() - T0);
  const long After = RssKB();
  std::printf("(b) %d rows in the window: added in %.2f s, longest stall %.1f ms\n",
              W.Results()->Count(), AddSeconds, static_cast<double>(Longest) / 1e6);
  std::printf(
      "    resident memory     %8.1f MB (before the window %.1f MB, empty window %.1f "
      "MB; limit 300)\n",
      After / 1024.0, Before / 1024.0, Empty / 1024.0);
  {
    const auto L0 = std::chrono::steady_clock::now();
    W.lvwResults->doItemsLayout();
    std::printf("    one layout of the list's rows %.1f ms\n",
                Seconds(std::chrono::steady_clock::now() - L0) * 1e3);
  }
  const char* Names[] = {"Filename",           "Folder",      "Size", "Date last modified",
                         "Date last accessed", "Date created"};
  for (int C = 0; C < 6; ++C) {
    const auto S0 = std::chrono::steady_clock::now();
    W.lvwResultsColumnClick(C);
    QCoreApplication::processEvents();
    std::printf("    sort by %-20s %6.3f s (limit 2)\n", Names[C],
                Seconds(std::chrono::steady_clock::now() - S0));
  }
  std::printf("    resident memory after the sorts %.1f MB\n", RssKB() / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  TThread::SetMainThread();
  const std::string Dir = Option(argc, argv, "--dir", "/usr/share");
  const std::string Words = Option(argc, argv, "--qry", "");
  const int Rows = std::stoi(Option(argc, argv, "--rows", "1000000"));
  const int Runs = std::stoi(Option(argc, argv, "--runs", "3"));
  const std::string Find = (QCoreApplication::applicationDirPath() + "/mirsek-find").toStdString();

  if (Rows > 0) ManyRows(Rows);  // first, so the resident figure is not the searches' peak
  if (Runs > 0) SearchInWindow(Dir, Words, Runs, Find);
  return 0;
}
