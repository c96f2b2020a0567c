// window_bench: the search window under load, on Qt's offscreen platform.
//
//   window_bench [--dir=DIR] [--qry=WORDS] [--msk=MASK] [--threads=N] [--find-rows=1]
//                [--rows=N] [--runs=N] [--worker-nice=N] [--shot=FILE.png]
//
// (a) The search of DIR (default /usr/share) for WORDS (default none) in the files that match
//     MASK (default *.*; with no words every such file is a row), subfolders included, case
//     ignored, any word, run in the window as a user's Start runs it: the time until the window
//     is idle again and its last rows are laid out and painted, beside mirsek-find's time for
//     the same search with its output going to a file (its paths; with --find-rows=1 every
//     row's texts, dates included, as the window shows them). The two run in pairs, --runs times
//     (default 3) after one warm-up each; times are medians, the ratio is the median of the
//     pairs' ratios. The longest gap between two ticks of a 1 ms timer while the window
//     searches tells how long its event loop stalled. Both search on the default number of
//     threads, or on N with --threads (the window's count is the processors it may run on, so
//     the bench reports N of them while the window starts its search); the threads each run
//     started are counted and shown, to prove the two ran alike. The processor time of each
//     (all its threads, user and system) is shown beside the wall time: on a busy machine it
//     tells the work each did when the times swing from run to run. With --worker-nice the
//     threads the window starts while it searches run at that nice value (lower-priority search
//     threads: what they do to the stalls and the time under a competing load). With --shot the
//     window is saved as a picture after each run, sorted by its date column, to look at.
// (b) N rows (default 1,000,000) handed to the window as a search would: the process's
//     resident memory afterwards, the time of one header-click sort per column (the event
//     loop waits for each), and the longest step of a scroll through the list.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/FiltersPage.h"
#include "app/ResultModel.h"
#include "app/ResultView.h"
#include "app/formMain.h"
#include "app/uSettings.h"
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

// The threads of a process now, its own included.
int TaskCount(const std::string& Pid) {
  DIR* D = opendir(("/proc/" + Pid + "/task").c_str());
  if (D == nullptr) return 0;
  int N = 0;
  while (const dirent* E = readdir(D))
    if (E->d_name[0] != '.') ++N;
  closedir(D);
  return N;
}

double CpuSeconds(const rusage& U) {
  return static_cast<double>(U.ru_utime.tv_sec + U.ru_stime.tv_sec) +
         static_cast<double>(U.ru_utime.tv_usec + U.ru_stime.tv_usec) / 1e6;
}

double OwnCpuSeconds() {
  rusage U{};
  getrusage(RUSAGE_SELF, &U);
  return CpuSeconds(U);
}

// The threads this process started: counted where they start, so that the window's run
// pays nothing for the count (a look into /proc/self/task cost its main thread milliseconds).
std::atomic<int> gThreadsStarted{0};

// While set (on the thread that starts the window's search), sched_getaffinity reports this
// many processors: the window takes its thread count from them, as the user's Start does.
thread_local int gReportedProcessors = 0;

}  // namespace

// Stands in front of the C library's, which it calls; only the count changes, and only while
// gReportedProcessors is set.
extern "C" int sched_getaffinity(pid_t Pid, size_t Size, cpu_set_t* Set) noexcept {
  using TReal = int (*)(pid_t, size_t, cpu_set_t*);
  static const auto Real = reinterpret_cast<TReal>(dlsym(RTLD_NEXT, "sched_getaffinity"));
  const int R = Real(Pid, Size, Set);
  if (R == 0 && gReportedProcessors > 0) {
    CPU_ZERO_S(Size, Set);
    for (int I = 0; I < gReportedProcessors && static_cast<std::size_t>(I) < Size * 8; ++I)
      CPU_SET_S(I, Size, Set);
  }
  return R;
}

namespace {

// With --worker-nice, the threads started while the window searches run at this nice value:
// what lower-priority search threads would do to its stalls and its time.
std::atomic<int> gWorkerNice{0};

struct TNiceStart {
  void* (*Start)(void*);
  void* Arg;
  int Nice;
};

void* StartNice(void* P) {
  const TNiceStart S = *static_cast<TNiceStart*>(P);
  delete static_cast<TNiceStart*>(P);
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), S.Nice);
  return S.Start(S.Arg);
}

}  // namespace

// Stands in front of the C library's, which it calls, to count the threads started.
extern "C" int pthread_create(pthread_t* Thread, const pthread_attr_t* Attr, void* (*Start)(void*),
                              void* Arg) noexcept {
  using TReal = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const auto Real = reinterpret_cast<TReal>(dlsym(RTLD_NEXT, "pthread_create"));
  int R = 0;
  if (const int Nice = gWorkerNice.load(std::memory_order_relaxed); Nice != 0) {
    auto* S = new TNiceStart{Start, Arg, Nice};
    R = Real(Thread, Attr, StartNice, S);
    if (R != 0) delete S;
  } else {
    R = Real(Thread, Attr, Start, Arg);
  }
  if (R == 0) gThreadsStarted.fetch_add(1, std::memory_order_relaxed);
  return R;
}

namespace {

struct TSearch {
  std::string Dir, Words, Mask;
  int Threads = 0;        // 0: the default
  int WorkerNice = 0;     // the nice value of the window's search threads
  std::string Shot;       // where to save a picture of the window after each run, sorted by date
  bool FindRows = false;  // mirsek-find prints every row's texts, as the window shows them
};

struct TFindRun {
  double Seconds = -1;
  double CpuSeconds = 0;
  int Threads = 0;  // the most threads it had besides its main one
};

// Runs mirsek-find on the same search, its paths written to Out; seconds.
TFindRun RunFind(const std::string& Program, const TSearch& S, const std::string& Out) {
  std::vector<std::string> Args = {Program, "--dir=" + S.Dir, "--msk=" + S.Mask, "--cmd=S"};
  if (!S.Words.empty()) Args.push_back("--qry=" + S.Words);
  if (S.Threads > 0) Args.push_back("--threads=" + std::to_string(S.Threads));
  if (S.FindRows) Args.push_back("--rows");
  std::vector<char*> Argv;
  for (std::string& A : Args) Argv.push_back(A.data());
  Argv.push_back(nullptr);
  posix_spawn_file_actions_t Fa;
  posix_spawn_file_actions_init(&Fa);
  posix_spawn_file_actions_addopen(&Fa, 1, Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&Fa, 2, "/dev/null", O_WRONLY, 0);
  TFindRun R;
  const auto T0 = std::chrono::steady_clock::now();
  pid_t Pid = 0;
  if (posix_spawn(&Pid, Program.c_str(), &Fa, nullptr, Argv.data(), environ) != 0) return R;
  // Looks at its threads now and then; the look costs this process, not mirsek-find.
  const std::string P = std::to_string(Pid);
  int Status = 0;
  rusage Usage{};
  while (wait4(Pid, &Status, WNOHANG, &Usage) == 0) {
    R.Threads = std::max(R.Threads, TaskCount(P) - 1);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  R.Seconds = Seconds(std::chrono::steady_clock::now() - T0);
  R.CpuSeconds = CpuSeconds(Usage);
  posix_spawn_file_actions_destroy(&Fa);
  return R;
}

double ThreadCpuMs() {
  timespec T{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
  return static_cast<double>(T.tv_sec) * 1e3 + static_cast<double>(T.tv_nsec) / 1e6;
}

// The longest gap between two ticks, when it began (ms after the start) and how much of it
// the main thread ran: all of it when its own work stalled the loop, little when it waited
// for a lock or for a processor.
struct TStall {
  qint64 Ns = 0;
  double AtMs = 0;
  double RanMs = 0;
  long Waits = 0, Preempted = 0;  // the thread's switches in it: it waited, it was put aside
};

void ThreadSwitches(long& Waits, long& Preempted) {
  rusage U{};
  getrusage(RUSAGE_THREAD, &U);
  Waits = U.ru_nvcsw;
  Preempted = U.ru_nivcsw;
}

// Runs the event loop until Finished says so, Start having been called once it runs; the
// longest gap between two ticks of a 1 ms timer (how long the loop stalled). Every 50 ticks,
// Sample is called.
TStall LongestStallUntil(const std::function<void()>& Start, const std::function<bool()>& Finished,
                         const std::function<void()>& Sample = {}) {
  QEventLoop Loop;
  QElapsedTimer Gap, Since;
  TStall Longest;
  double CpuAtTick = 0;
  long WaitsAtTick = 0, PreemptedAtTick = 0;
  int Ticks = 0;
  QTimer Tick;
  Tick.setTimerType(Qt::PreciseTimer);
  Tick.setInterval(1);
  QObject::connect(&Tick, &QTimer::timeout, [&] {
    const qint64 G = Gap.nsecsElapsed();
    const double Cpu = ThreadCpuMs();
    long Waits = 0, Preempted = 0;
    ThreadSwitches(Waits, Preempted);
    if (G > Longest.Ns)
      Longest = {G, static_cast<double>(Since.nsecsElapsed() - G) / 1e6, Cpu - CpuAtTick,
                 Waits - WaitsAtTick, Preempted - PreemptedAtTick};
    Gap.restart();
    CpuAtTick = Cpu;
    WaitsAtTick = Waits;
    PreemptedAtTick = Preempted;
    if (Sample && ++Ticks % 50 == 0) Sample();
    if (Finished()) Loop.quit();
  });
  Since.start();
  Start();
  Gap.start();
  CpuAtTick = ThreadCpuMs();
  ThreadSwitches(WaitsAtTick, PreemptedAtTick);
  Tick.start();
  Loop.exec();
  return Longest;
}

struct TWindowRun {
  double Seconds = 0;
  double CpuSeconds = 0;  // the process's, the bench's timer included
  double LongestStallMs = 0;
  double StallAtMs = 0, StallRanMs = 0;  // when it began, and how much of it the thread ran
  long StallWaits = 0, StallPreempted = 0;
  int Rows = 0;
  int Threads = 0;      // the threads the search started
  int FullLayouts = 0;  // layouts of the list that repainted its cells
};

TWindowRun RunWindow(const TSearch& S) {
  TfrmMain W;
  W.show();
  // The criteria as mirsek-find takes them; nothing left over from a saved session.
  W.edDirectories->setText(QString::fromStdString(S.Dir));
  W.cboFilemask->setEditText(QString::fromStdString(S.Mask));
  W.cboKeyWords->setEditText(QString::fromStdString(S.Words));
  W.chkRecursive->setChecked(true);
  W.chkCaseSensitive->setChecked(false);
  W.chkWholeWords->setChecked(false);
  W.rdWordsAny->setChecked(true);
  W.FiltersPage->chkRegex->setChecked(false);
  W.FiltersPage->chkUnicodeCase->setChecked(false);
  W.FiltersPage->cboAlsoMasks->setEditText(QString());
  W.FiltersPage->cboSkipFolders->setEditText(QString());
  QCoreApplication::processEvents();
  auto* View = dynamic_cast<TResultView*>(W.lvwResults);
  const int LayoutsBefore = View != nullptr ? View->FullLayouts : 0;
  const int Before = gThreadsStarted.load();
  const double Cpu0 = OwnCpuSeconds();

  TWindowRun R;
  const auto T0 = std::chrono::steady_clock::now();
  const TStall Longest = LongestStallUntil(
      [&] {
        gReportedProcessors = S.Threads;
        gWorkerNice = S.WorkerNice;
        W.actSearchStartExecute();
        gReportedProcessors = 0;
      },
      [&] { return W.SearchState() == ssIdle; });
  gWorkerNice = 0;
  // Done when the user sees the last rows: the list's pending layout and paint.
  QCoreApplication::processEvents();
  W.lvwResults->viewport()->repaint();
  R.Seconds = Seconds(std::chrono::steady_clock::now() - T0);
  R.CpuSeconds = OwnCpuSeconds() - Cpu0;
  R.Threads = gThreadsStarted.load() - Before;
  R.FullLayouts = View != nullptr ? View->FullLayouts - LayoutsBefore : 0;
  R.LongestStallMs = static_cast<double>(Longest.Ns) / 1e6;
  R.StallAtMs = Longest.AtMs;
  R.StallRanMs = Longest.RanMs;
  R.StallWaits = Longest.Waits;
  R.StallPreempted = Longest.Preempted;
  R.Rows = W.Results()->Count();
  if (!S.Shot.empty()) {
    W.resize(1100, 640);
    W.lvwResultsColumnClick(3);
    QCoreApplication::processEvents();
    W.grab().save(QString::fromStdString(S.Shot));
  }
  return R;
}

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  const std::size_t N = V.size();
  return N == 0 ? 0 : N % 2 ? V[N / 2] : (V[N / 2 - 1] + V[N / 2]) / 2;
}

void SearchInWindow(const TSearch& S, int Runs, const std::string& Find, const std::string& Out) {
  std::vector<double> Window, Cli, Ratio, Stall, WindowCpu, CliCpu, CpuRatio;
  std::vector<TWindowRun> Stalls;
  int Rows = 0, WindowThreads = 0, FindThreads = 0, Layouts = 0;
  RunWindow(S);  // warms the file cache
  RunFind(Find, S, Out);
  for (int I = 0; I < Runs; ++I) {
    const TWindowRun R = RunWindow(S);
    const TFindRun F = RunFind(Find, S, Out);
    Window.push_back(R.Seconds);
    Cli.push_back(F.Seconds);
    Ratio.push_back(R.Seconds / F.Seconds);
    Stall.push_back(R.LongestStallMs);
    Stalls.push_back(R);
    WindowCpu.push_back(R.CpuSeconds);
    CliCpu.push_back(F.CpuSeconds);
    CpuRatio.push_back(R.CpuSeconds / F.CpuSeconds);
    Layouts = std::max(Layouts, R.FullLayouts);
    Rows = R.Rows;
    WindowThreads = std::max(WindowThreads, R.Threads);
    FindThreads = std::max(FindThreads, F.Threads);
  }
  long Lines = 0;
  {
    std::ifstream In(Out);
    std::string Line;
    while (std::getline(In, Line)) ++Lines;
  }
  std::printf("(a) search of %s, mask %s%s%s, %s threads: %d rows (mirsek-find%s %ld)\n",
              S.Dir.c_str(), S.Mask.c_str(), S.Words.empty() ? ", no words" : ", for ",
              S.Words.c_str(), S.Threads > 0 ? std::to_string(S.Threads).c_str() : "default", Rows,
              S.FindRows ? " --rows" : "", Lines);
  std::printf("    window until shown  %8.3f s (median of %d; %.3f to %.3f)\n", Median(Window),
              Runs, *std::min_element(Window.begin(), Window.end()),
              *std::max_element(Window.begin(), Window.end()));
  std::printf("    mirsek-find         %8.3f s (median of %d; %.3f to %.3f)\n", Median(Cli), Runs,
              *std::min_element(Cli.begin(), Cli.end()), *std::max_element(Cli.begin(), Cli.end()));
  std::printf("    ratio               %8.2f   (median of the pairs; goal 1.05)\n", Median(Ratio));
  std::printf("    processor time      %8.3f s window, %.3f s mirsek-find (medians; ratio %.2f)\n",
              Median(WindowCpu), Median(CliCpu), Median(CpuRatio));
  std::printf("    longest stall       %8.1f ms (median; worst %.1f; goal 50)\n", Median(Stall),
              *std::max_element(Stall.begin(), Stall.end()));
  std::printf("    threads started     %8d   (mirsek-find %d)\n", WindowThreads, FindThreads);
  std::printf("    full layouts        %8d   (the most of a run: the list repainted its cells)\n",
              Layouts);
  std::printf("    pairs (window/find, stall ms):");
  for (std::size_t I = 0; I < Ratio.size(); ++I) std::printf(" %.2f/%.0f", Ratio[I], Stall[I]);
  std::printf("\n");
  // Where each run's longest stall fell, of the run's time, and what the main thread ran of it.
  std::printf(
      "    longest stalls (ms @ ms into the run / its ms: ms the thread ran, waits, "
      "times put aside):");
  for (std::size_t I = 0; I < Stalls.size(); ++I)
    std::printf(" %.0f@%.0f/%.0f:%.0f,%ld,%ld", Stalls[I].LongestStallMs, Stalls[I].StallAtMs,
                Stalls[I].Seconds * 1e3, Stalls[I].StallRanMs, Stalls[I].StallWaits,
                Stalls[I].StallPreempted);
  std::printf("\n");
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
    // As a search hands them over: the size and dates as values, whole seconds.
    char Name[64], Folder[96];
    for (int I = 0; I < Count; ++I) {
      std::snprintf(Name, sizeof Name, "file_%07d.%s", (I * 7919) % Count,
                    (I % 3) == 0   ? "txt"
                    : (I % 3) == 1 ? "cpp"
                                   : "h");
      std::snprintf(Folder, sizeof Folder, "/home/user/projects/tree%02d/module%04d/", I % 17,
                    I / 250);
      TResultRow Row{Name, {Folder, "", "", "", ""}};
      Row.HasValues = true;
      Row.Values.Size = (I * 104729) % 5000000;
      TDateTime* Dates[3] = {&Row.Values.Modified, &Row.Values.Accessed, &Row.Values.Created};
      for (int K = 0; K < 3; ++K) {
        TDateTime Time = 0;
        TryEncodeTime((I / 11) % 24, (I / 13) % 60, I % 60, 0, Time);
        *Dates[K] = EncodeDate(2010 + (I + K) % 15, 1 + (I / 7 + K) % 12, 1 + (I / 3) % 28) + Time;
      }
      W.AddResultRow(Row);
    }
    Done = true;
  });
  const qint64 Longest = LongestStallUntil([] {}, [&] { return Done.load(); }).Ns;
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
  {
    // A page at a time to the end, each step shown as the event loop would; then the thumb
    // dragged in twenty jumps.
    QScrollBar* Bar = W.lvwResults->verticalScrollBar();
    qint64 Longest = 0;
    int Steps = 0;
    const auto Step = [&](int Value) {
      QElapsedTimer Clock;
      Clock.start();
      Bar->setValue(Value);
      W.lvwResults->viewport()->repaint();
      QCoreApplication::processEvents();
      Longest = std::max(Longest, Clock.nsecsElapsed());
      ++Steps;
    };
    for (int V = 0; V < Bar->maximum() && Steps < 2000; V += Bar->pageStep()) Step(V);
    for (int K = 20; K >= 0; --K) Step(static_cast<int>(qint64(Bar->maximum()) * K / 20));
    std::printf("    scroll: %d steps, the longest %.1f ms\n", Steps,
                static_cast<double>(Longest) / 1e6);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The window reads and writes its settings in a folder of its own here, never the user's.
  std::string Temp =
      (qEnvironmentVariableIsEmpty("TMPDIR") ? std::string("/tmp")
                                             : qEnvironmentVariable("TMPDIR").toStdString()) +
      "/window_bench.XXXXXX";
  if (mkdtemp(Temp.data()) == nullptr) {
    std::perror("window_bench: mkdtemp");
    return 2;
  }
  qputenv("HOME", QByteArray::fromStdString(Temp));
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(Temp + "/config"));
  qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(Temp));
  QApplication App(argc, argv);
  TThread::SetMainThread();
  SetSettingsFolderForTesting(Temp + "/");
  TSearch S;
  S.Dir = Option(argc, argv, "--dir", "/usr/share");
  S.Words = Option(argc, argv, "--qry", "");
  S.Mask = Option(argc, argv, "--msk", "*.*");
  S.Threads = std::stoi(Option(argc, argv, "--threads", "0"));
  S.FindRows = Option(argc, argv, "--find-rows", "0") == std::string("1");
  S.WorkerNice = std::stoi(Option(argc, argv, "--worker-nice", "0"));
  S.Shot = Option(argc, argv, "--shot", "");
  const int Rows = std::stoi(Option(argc, argv, "--rows", "1000000"));
  const int Runs = std::stoi(Option(argc, argv, "--runs", "3"));
  const std::string Find = (QCoreApplication::applicationDirPath() + "/mirsek-find").toStdString();

  if (Rows > 0) ManyRows(Rows);  // first, so the resident figure is not the searches' peak
  if (Runs > 0) SearchInWindow(S, Runs, Find, Temp + "/mirsek-find.out");
  std::filesystem::remove_all(Temp);
  return 0;
}
