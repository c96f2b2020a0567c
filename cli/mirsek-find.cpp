// mirsek-find: the window's search without a window. Same options, same engine; the found
// files go to standard output, the status panels to standard error.
#include <fcntl.h>
#include <locale.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>
#include <wchar.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/NameIndex.h"
#include "engine/uFindThread.h"
#include "engine/uNameFilters.h"
#include "platform/ComLibrary.h"
#include "platform/CommandObject.h"
#include "platform/IniFile.h"
#include "platform/SysUtils.h"
#include "platform/Utf8.h"

namespace mirsek {
namespace {

#define MIRSEK_FIND_USAGE_LINE                                                     \
  "Usage: mirsek-find [--dir=FOLDER] [--msk=MASK] [--qry=WORDS] [--cmd=LETTERS]\n" \
  "                   [--mtc=ANY|ALL|EXACT] [--also-msk=LIST] [--skip-dir=LIST]\n" \
  "                   [--regex] [--unicode-case] [--archives] [--documents]\n"     \
  "                   [--threads=N] [--print0|-0] [--rows]\n"                      \
  "                   [--index] [--update-index] [--index-status] [--index-root=LIST]\n"
constexpr const char* UsageLine = MIRSEK_FIND_USAGE_LINE;
constexpr const char* Usage = MIRSEK_FIND_USAGE_LINE
    "Lists the files below FOLDER (default: the current folder) whose names match MASK\n"
    "(default *.*) and, with --qry, whose contents hold the words. An option's value\n"
    "follows its name after \"=\" or as the next argument (--dir FOLDER), which is then\n"
    "taken exactly as it stands, also when it begins with \"-\" or a blank.\n"
    "\n"
    "  --dir=FOLDER    the folder to search\n"
    "  --msk=MASK      one file mask: * any run, ? one character, letters in any case\n"
    "  --qry=WORDS     words to find in the files; \"two words\" in double quotes is one word\n"
    "  --cmd=LETTERS   S search subfolders, W whole words only, C case-sensitive (default S)\n"
    "  --mtc=MODE      ANY word (default), ALL words, or the EXACT text as one phrase\n"
    "  --also-msk=LIST more masks, separated by \";\": a name that matches MASK or one of\n"
    "                  them is listed\n"
    "  --skip-dir=LIST folder names or masks, separated by \";\": such folders are neither\n"
    "                  entered nor counted\n"
    "  --regex         WORDS is one regular expression (RE2 syntax; ^ and $ at every line,\n"
    "                  as grep -E); W and C apply, --mtc does not\n"
    "  --unicode-case  without C, letters beyond a-z match regardless of case (Unicode\n"
    "                  simple case folding)\n"
    "  --archives      also search inside compressed files (gzip, bzip2, xz, zstd, lz4,\n"
    "                  compress) and archives (zip, tar, 7z, cpio, ar, ISO 9660), known by\n"
    "                  their content: a compressed file matches MASK also by its name without\n"
    "                  its suffix (*.log finds app.log.3.gz); a member of an archive is\n"
    "                  examined like a file and listed as ARCHIVE//MEMBER\n"
    "  --documents     also search the text of PDF, OpenDocument and Office files\n"
    "  --threads=N     examine files on N threads, 1 for one (default: the processors\n"
    "                  available); the output is the same\n"
    "  --print0, -0    end each path with a NUL byte instead of a newline\n"
    "  --rows          print the row texts instead of the path, tab-separated: name, folder,\n"
    "                  size, modified, accessed, created\n"
    "  --no-messages, -s  no message for a file or folder that cannot be read\n"
    "  --index         take the names from the index of the user's files instead of\n"
    "                  walking the folder (which must lie inside an indexed root); the rows\n"
    "                  are those the walk would give when the index is current\n"
    "  --update-index  bring the index up to date: only folders changed since the last\n"
    "                  update are read again (a missing or damaged index is built anew)\n"
    "  --index-status  say what the index holds: its roots, names, files, last update\n"
    "  --index-root=LIST  the folders to index, separated by \";\", instead of those of the\n"
    "                  window's Index Settings (default: the home folder)\n"
    "  --help, -h      show this text\n"
    "  --version, -V   show the version\n"
    "\n"
    "At the end one line on standard error: entries examined, files found, megabytes found\n"
    "and the last progress text, tab-separated. A file or folder that cannot be read is named\n"
    "on standard error. Exit status: 0 when a file was found, 1 when none was, 2 on an error\n"
    "or a wrong argument, and when none was found but a file could not be searched (for a\n"
    "reason other than permission), 130 after Ctrl-C, 143 after SIGTERM.\n";

// The search a signal stops; Terminate is a single atomic store.
std::atomic<TVoSearchThread*> gSearch{nullptr};
volatile std::sig_atomic_t gSignal = 0;
// Wakes the main thread: a hand-over is queued, or a stop signal came (sem_post may be
// called from a signal handler).
sem_t gWake;

void OnStopSignal(int Sig) {
  gSignal = Sig;
  if (TVoSearchThread* S = gSearch.load()) S->Terminate();
  sem_post(&gWake);
}

void WakeMain() { sem_post(&gWake); }

void WriteAll(int Fd, std::string_view Text) {
  while (!Text.empty()) {
    const ssize_t N = write(Fd, Text.data(), Text.size());
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) return;
    Text.remove_prefix(static_cast<std::size_t>(N));
  }
}

// Text fit for a terminal: control bytes and broken UTF-8 become "?".
std::string TerminalText(std::string_view S) {
  std::string Out;
  Out.reserve(S.size());
  for (std::size_t I = 0; I < S.size();) {
    const auto C = static_cast<unsigned char>(S[I]);
    const std::size_t Len = Utf8SequenceLength(S.substr(I));
    if (Len == 0 || (Len == 1 && (C < 0x20 || C == 0x7F))) {
      Out += '?';
      ++I;
    } else {
      Out.append(S.substr(I, Len));
      I += Len;
    }
  }
  return Out;
}

// The terminal columns of one character: two for CJK and most emoji, none for a combining
// mark. Measured in the built-in UTF-8 locale whatever the user's is, as the text is UTF-8.
std::size_t CharColumns(char32_t C) {
  if (C < 0x7F) return 1;
  static const locale_t Utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  if (Utf8 == locale_t{}) return 1;
  const locale_t Old = uselocale(Utf8);
  const int W = wcwidth(static_cast<wchar_t>(C));
  uselocale(Old);
  return W < 0 ? 1 : static_cast<std::size_t>(W);
}

std::size_t Columns(std::string_view S) {
  std::size_t N = 0;
  for (std::size_t I = 0; I < S.size();) {
    std::uint32_t C = 0;
    const std::size_t Len = Utf8SequenceLength(S.substr(I), &C);
    N += CharColumns(C);
    I += Len == 0 ? 1 : Len;
  }
  return N;
}

// The longest tail of S that fits in Room terminal columns; a wide character that would not
// fit whole is left out.
std::string_view TailColumns(std::string_view S, std::size_t Room) {
  std::size_t Used = 0, I = S.size();
  while (I > 0) {
    std::size_t Start = I - 1;
    while (Start > 0 && (static_cast<unsigned char>(S[Start]) & 0xC0) == 0x80) --Start;
    std::uint32_t C = 0;
    Utf8SequenceLength(S.substr(Start, I - Start), &C);
    const std::size_t W = CharColumns(C);
    if (Used + W > Room) break;
    Used += W;
    I = Start;
  }
  return S.substr(I);
}

// The status panels as the last hand-over left them.
struct TStatusSnapshot {
  std::int64_t ScannedCount = 0, FoundCount = 0, FoundKB = 0;
  std::string StatusText;
};

// Stands in for the window and its result list. The rows and the status come from the
// worker; the main thread writes after the end, or, when a stop signal finds the worker
// stuck in the kernel (a dead network or FUSE mount), while it still stands there: hence
// the locks, neither held by the main thread for long nor by the worker across a call
// that can block, but for the write of the rows.
class TCliOutput : public TResultList, public TSearchWindow {
 public:
  TCliOutput(bool Rows, bool Print0, bool Messages)
      : FRows(Rows), FMessages(Messages), FEnd(Print0 ? '\0' : '\n') {
    FOutTerminal = isatty(STDOUT_FILENO) == 1;
    FProgress = isatty(STDERR_FILENO) == 1;
    FBuffer.reserve(BufferSize + 4096);
  }

  void SetSearch(TVoSearchThread* Search) { FSearch = Search; }

  bool WantsRowDetails() const override { return FRows; }
  void AddResultRow(const TResultRow& Row) override {
    const std::lock_guard<std::timed_mutex> L(FOutLock);
    if (FWriteError != 0) return;
    if (FRows) {
      FBuffer += Row.Caption;
      for (const std::string& S : Row.SubItems) {
        FBuffer += '\t';
        FBuffer += S;
      }
    } else {
      FBuffer += Row.SubItems[0];
      FBuffer += Row.Caption;
    }
    FBuffer += FEnd;
    // On a terminal each row shows at once, above the progress line.
    if (FOutTerminal) {
      ClearProgress();
      FlushLocked();
    } else if (FBuffer.size() >= BufferSize) {
      FlushLocked();
    }
  }

  void UpdateStatus(const TVoSearchThread& Search) override {
    {
      const std::lock_guard<std::mutex> L(FStatusLock);
      FStatus.ScannedCount = Search.ScannedCount;
      FStatus.FoundCount = Search.FoundCount;
      FStatus.FoundKB = Search.FoundKB;
      FStatus.StatusText = Search.StatusText;
    }
    if (!FProgress || FLeft.load(std::memory_order_relaxed)) return;
    // Ten refreshes a second at most; the coarse clock costs next to nothing per entry.
    timespec Now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &Now);
    const long long Ms = static_cast<long long>(Now.tv_sec) * 1000 + Now.tv_nsec / 1000000;
    if (FShown && Ms - FLastMs < 100) return;
    FLastMs = Ms;
    const auto P =
        StatusPanels(Search.ScannedCount, Search.FoundCount, Search.FoundKB, Search.StatusText);
    std::string Head = P[0] + " examined  " + P[1] + " found  " + P[2] + "  ";
    std::size_t Width = 80;
    winsize Ws{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &Ws) == 0 && Ws.ws_col > 0) Width = Ws.ws_col;
    // One column short of the width, so the terminal never wraps the line.
    const std::size_t Room = Width > Columns(Head) + 1 ? Width - Columns(Head) - 1 : 0;
    const std::string Path = TerminalText(Search.StatusText);
    std::string Line = "\r" + Head;
    if (Columns(Path) <= Room) {
      Line += Path;
    } else if (Room > 3) {
      Line += "...";
      Line.append(TailColumns(Path, Room - 3));
    }
    Line += "\033[K";
    WriteAll(STDERR_FILENO, Line);
    FShown = true;
  }

  void StartAnimation(const TVoSearchThread&) override {}
  // On the main thread, the search's last hand-over: its worker ends right after.
  void SearchDone(const TVoSearchThread&) override { FDone = true; }
  bool Done() const { return FDone; }

  // The main thread leaves a worker stuck in the kernel: it writes the rows found so far
  // unless the worker is stuck writing them, then gives the status as the worker last
  // handed it over. The worker writes nothing after this.
  TStatusSnapshot Leave(int& WriteError) {
    FLeft = true;
    WriteError = 0;
    if (FOutLock.try_lock_for(std::chrono::milliseconds(200))) {
      FlushLocked();
      WriteError = FWriteError;
      // Kept: the program ends with the worker held off the output.
    }
    if (FProgress) WriteAll(STDERR_FILENO, "\r\033[K");
    const std::lock_guard<std::mutex> L(FStatusLock);
    return FStatus;
  }

  // As grep and find name what they cannot read; the rows before it are written first, so
  // the two streams keep their order on one terminal.
  void ReadFailed(const TVoSearchThread&, const std::string& Path, bool,
                  const std::string& Reason) override {
    if (!FMessages) return;
    ClearProgress();
    if (FOutTerminal) Flush();
    const std::string Name = FProgress ? TerminalText(Path) : Path;
    WriteAll(STDERR_FILENO, "mirsek-find: " + Name + ": " + Reason + "\n");
  }

  void ClearProgress() {
    if (!FShown) return;
    WriteAll(STDERR_FILENO, "\r\033[K");
    FShown = false;
  }

  void Flush() {
    const std::lock_guard<std::timed_mutex> L(FOutLock);
    FlushLocked();
  }

  bool Progress() const { return FProgress; }
  int WriteError() const { return FWriteError; }

 private:
  static constexpr std::size_t BufferSize = 1 << 18;

  void FlushLocked() {
    std::string_view Rest = FBuffer;
    while (!Rest.empty() && FWriteError == 0) {
      const ssize_t N = write(STDOUT_FILENO, Rest.data(), Rest.size());
      if (N < 0 && errno == EINTR) continue;
      if (N <= 0) {
        // A closed pipe with SIGPIPE ignored, a full disk: nothing more can be written,
        // so the search has no point going on.
        FWriteError = N < 0 ? errno : EIO;
        if (FSearch != nullptr) FSearch->Terminate();
        break;
      }
      Rest.remove_prefix(static_cast<std::size_t>(N));
    }
    FBuffer.clear();
  }

  const bool FRows;
  const bool FMessages;
  const char FEnd;
  bool FOutTerminal = false;
  bool FProgress = false;
  bool FShown = false;
  long long FLastMs = 0;
  int FWriteError = 0;
  std::string FBuffer;
  TVoSearchThread* FSearch = nullptr;
  std::timed_mutex FOutLock;  // FBuffer, FWriteError and standard output
  std::mutex FStatusLock;     // FStatus
  TStatusSnapshot FStatus;
  std::atomic<bool> FLeft{false};
  bool FDone = false;  // main thread only
};

std::string CurrentFolder() {
  std::string Buf(4096, '\0');
  for (;;) {
    if (getcwd(Buf.data(), Buf.size()) != nullptr) {
      Buf.resize(std::strlen(Buf.c_str()));
      return Buf;
    }
    if (errno != ERANGE) return ".";
    Buf.resize(Buf.size() * 2);
  }
}

// The exit statuses; a search ended by a signal ends as that signal would (130, 143).
enum TExitStatus : int { esFound = 0, esNoneFound = 1, esError = 2 };

// A wrong command line: the message goes out with the usage line, status 2.
class EUsage : public Exception {
 public:
  using Exception::Exception;
};

struct TOptions {
  bool Help = false;
  bool Version = false;
  bool Rows = false;
  bool Print0 = false;
  bool Messages = true;
  TCommandObject Cmd;
  TSearchExtras Extras;
  int Threads = 0;  // 0: the default
  bool Index = false;
  bool UpdateIndex = false;
  bool IndexStatus = false;
  bool IndexRootGiven = false;
  std::string IndexRoots;
};

// The value of --threads, 1 to 1024.
int ThreadCount(const std::string& V) {
  char* End = nullptr;
  errno = 0;
  const long N = V.empty() ? 0 : std::strtol(V.c_str(), &End, 10);
  if (V.empty() || *End != '\0' || errno != 0 || N < 1 || N > 1024)
    throw EUsage("--threads takes a number from 1 to 1024, not \"" + V + "\"");
  return static_cast<int>(N);
}

void CheckMatchMode(const std::string& V) {
  if (V != "ANY" && V != "ALL" && V != "EXACT")
    throw EUsage("--mtc takes ANY, ALL or EXACT, not \"" + V + "\"");
}

// A value given as the argument after its option's name is taken as it stands: a folder "-x"
// or words with leading blanks stay so (the "=" form goes through the window's parser, which
// drops them). As there, an empty value changes nothing.
void ApplySeparateValue(TCommandObject& Cmd, std::string_view Name, const std::string& V) {
  if (Name == "--mtc") CheckMatchMode(V);
  if (V.empty()) return;
  if (Name == "--dir") {
    Cmd.Directory = V;
  } else if (Name == "--msk") {
    Cmd.Mask = V;
  } else if (Name == "--qry") {
    Cmd.Query = V;
  } else if (Name == "--cmd") {
    Cmd.Options.Bits = 0;
    if (V.find('S') != std::string::npos) Cmd.Options.Include(soSubfolders);
    if (V.find('W') != std::string::npos) Cmd.Options.Include(soWholeWords);
    if (V.find('C') != std::string::npos) Cmd.Options.Include(soCaseSensitive);
  } else {
    Cmd.MatchMode = V == "ALL" ? mmAll : V == "EXACT" ? mmExact : mmAny;
  }
}

// Every argument is one of the options. An option's value follows its name after "=" or as
// the next argument; the "=" forms of the window's options go through the window's own
// parser, one argument at a time, so later arguments overwrite earlier ones in either form.
TOptions ReadOptions(const std::vector<std::string>& Args) {
  static const char* const Valued[] = {"--dir",      "--msk",     "--qry",
                                       "--cmd",      "--mtc",     "--also-msk",
                                       "--skip-dir", "--threads", "--index-root"};
  TOptions O;
  // An empty folder before the parse tells whether --dir gave one.
  O.Cmd.Directory.clear();
  for (std::size_t I = 0; I < Args.size(); ++I) {
    const std::string& A = Args[I];
    // The name of an option with a value; its value, from after "=" or the next argument.
    std::string_view Name;
    std::string Value;
    bool Separate = false;
    for (const std::string_view N : Valued) {
      if (A == N) {
        if (I + 1 == Args.size()) throw EUsage("option " + A + " needs a value");
        Name = N;
        Value = Args[++I];
        Separate = true;
        break;
      }
      if (A.size() > N.size() && A.compare(0, N.size(), N) == 0 && A[N.size()] == '=') {
        Name = N;
        Value = A.substr(N.size() + 1);
        break;
      }
    }
    if (Name == "--also-msk") {
      O.Extras.AlsoMasks = Value;
    } else if (Name == "--skip-dir") {
      O.Extras.SkipFolders = Value;
    } else if (Name == "--threads") {
      O.Threads = ThreadCount(Value);
    } else if (Name == "--index-root") {
      O.IndexRoots = Value;
      O.IndexRootGiven = true;
    } else if (!Name.empty() && Separate) {
      ApplySeparateValue(O.Cmd, Name, Value);
    } else if (!Name.empty()) {
      if (Name == "--mtc") CheckMatchMode(ExtractOptionValue(A));
      ParseCommandLine(&O.Cmd, {A});
    } else if (A == "--regex") {
      O.Extras.Regex = true;
    } else if (A == "--unicode-case") {
      O.Extras.UnicodeCase = true;
    } else if (A == "--archives") {
      O.Extras.Readers.Archives = true;
    } else if (A == "--documents") {
      O.Extras.Readers.Documents = true;
    } else if (A == "--help" || A == "-h") {
      O.Help = true;
    } else if (A == "--version" || A == "-V") {
      O.Version = true;
    } else if (A == "--rows") {
      O.Rows = true;
    } else if (A == "--print0" || A == "-0") {
      O.Print0 = true;
    } else if (A == "--no-messages" || A == "-s") {
      O.Messages = false;
    } else if (A == "--index") {
      O.Index = true;
    } else if (A == "--update-index") {
      O.UpdateIndex = true;
    } else if (A == "--index-status") {
      O.IndexStatus = true;
    } else {
      throw EUsage("unknown argument: " + A);
    }
  }
  if (O.Cmd.Directory.empty()) O.Cmd.Directory = CurrentFolder();
  return O;
}

// The search with its stop signals: Ctrl-C and SIGTERM stop it like Stop. The worker is
// started with them blocked, so they always land on this thread and never interrupt a call of
// the walk. This thread serves the hand-overs until the search is done; after a stop signal
// it gives the worker StopGrace to end. False when it has not: it sleeps in the kernel (a
// listing or a read of a mount that never answers) and cannot see the stop.
bool RunSearch(TVoSearchThread& Search, const TCliOutput& Out) {
  constexpr auto StopGrace = std::chrono::milliseconds(500);
  // A worker that ends without its last hand-over is seen within this at the latest.
  constexpr auto Backstop = std::chrono::seconds(1);
  sem_init(&gWake, 0, 0);
  TThread::SetWakeMainThread(WakeMain);
  gSearch.store(&Search);
  struct sigaction Sa {};
  Sa.sa_handler = OnStopSignal;
  Sa.sa_flags = SA_RESTART | SA_RESETHAND;  // a second Ctrl-C ends the program at once
  sigemptyset(&Sa.sa_mask);
  sigaction(SIGINT, &Sa, nullptr);
  sigaction(SIGTERM, &Sa, nullptr);
  sigset_t Stops, Old;
  sigemptyset(&Stops);
  sigaddset(&Stops, SIGINT);
  sigaddset(&Stops, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &Stops, &Old);
  Search.Resume();
  pthread_sigmask(SIG_SETMASK, &Old, nullptr);
  const auto Until = [](std::chrono::nanoseconds From) {
    timespec Now{};
    clock_gettime(CLOCK_MONOTONIC, &Now);
    const auto T = std::chrono::seconds(Now.tv_sec) + std::chrono::nanoseconds(Now.tv_nsec) + From;
    const auto Sec = std::chrono::duration_cast<std::chrono::seconds>(T);
    return timespec{static_cast<time_t>(Sec.count()), static_cast<long>((T - Sec).count())};
  };
  bool Stopping = false;
  timespec StopDeadline{};
  for (;;) {
    TThread::CheckSynchronize();
    if (Out.Done() || Search.Finished()) break;
    if (gSignal != 0 && !Stopping) {
      Stopping = true;
      StopDeadline = Until(StopGrace);
    }
    const timespec Deadline = Stopping ? StopDeadline : Until(Backstop);
    if (sem_clockwait(&gWake, CLOCK_MONOTONIC, &Deadline) != 0 && errno == ETIMEDOUT && Stopping) {
      TThread::CheckSynchronize();
      if (Out.Done() || Search.Finished()) break;
      gSearch.store(nullptr);
      return false;
    }
  }
  Search.WaitFor();
  gSearch.store(nullptr);
  return true;
}

// The last progress text as one field of the status line: on a terminal as the progress
// display shows it; otherwise its bytes, with control bytes (a newline, a tab) as "?".
std::string StatusField(const std::string& Text, bool Terminal) {
  if (Terminal) return TerminalText(Text);
  std::string Out = Text;
  for (char& C : Out) {
    const auto B = static_cast<unsigned char>(C);
    if (B < 0x20 || B == 0x7F) C = '?';
  }
  return Out;
}

void WriteStatusLine(const TVoSearchThread& Search, const TCliOutput& Out) {
  std::string Tail;
  if (!Search.ErrorMessage.empty()) Tail += "mirsek-find: " + Search.ErrorMessage + "\n";
  if (Out.WriteError() != 0 && Out.WriteError() != EPIPE) {
    Tail += std::string("mirsek-find: write error: ") + std::strerror(Out.WriteError()) + "\n";
  }
  const auto P =
      StatusPanels(Search.ScannedCount, Search.FoundCount, Search.FoundKB, Search.StatusText);
  Tail += P[0] + "\t" + P[1] + "\t" + P[2] + "\t" + StatusField(P[3], Out.Progress()) + "\n";
  WriteAll(STDERR_FILENO, Tail);
}

// Ends the program on the stop signal while the worker stands stuck: the rows found so far,
// the status line as the worker last handed it over, and the signal's own exit status. The
// worker is left behind; it holds nothing the program's end needs.
[[noreturn]] void LeaveStuckSearch(TCliOutput& Out) {
  int WriteError = 0;
  const TStatusSnapshot S = Out.Leave(WriteError);
  std::string Tail;
  if (WriteError != 0 && WriteError != EPIPE)
    Tail += std::string("mirsek-find: write error: ") + std::strerror(WriteError) + "\n";
  const auto P = StatusPanels(S.ScannedCount, S.FoundCount, S.FoundKB, S.StatusText);
  Tail += P[0] + "\t" + P[1] + "\t" + P[2] + "\t" + StatusField(P[3], Out.Progress()) + "\n";
  WriteAll(STDERR_FILENO, Tail);
  const int Sig = gSignal;
  signal(Sig, SIG_DFL);
  raise(Sig);
  _exit(128 + Sig);
}

int ExitStatus(const TVoSearchThread& Search, const TCliOutput& Out) {
  if (gSignal != 0) {
    // Ended by a signal: say so to the caller as the signal would have.
    const int Sig = gSignal;
    signal(Sig, SIG_DFL);
    raise(Sig);
  }
  if (!Search.ErrorMessage.empty() || Out.WriteError() != 0) return esError;
  if (Search.FoundCount > 0) return esFound;
  // "None" would be wrong when files could not be searched.
  return Search.UnsearchedCount > 0 ? esError : esNoneFound;
}

// The index settings: the window's (mirsek-extras.ini beside the program, or the user's copy),
// the roots replaced by --index-root.
TIndexSettings IndexSettingsOf(const TOptions& O) {
  std::string Folder = ThisModuleFileName();
  Folder.resize(Folder.rfind('/') + 1);
  const TProfileLocation Where = ChooseProfileLocation(Folder, "mirsek-extras.ini");
  TIndexSettings S = ReadIndexSettings(TIniFile::Load(Where.ReadPath));
  if (O.IndexRootGiven) {
    S.Roots.clear();
    for (std::string& R : SplitFilterList(O.IndexRoots)) {
      R = AbsoluteFolder(R);
      if (R.back() != '/') R += '/';
      S.Roots.push_back(R);
    }
  }
  return S;
}

std::string LocalTimeText(std::int64_t Seconds) {
  if (Seconds == 0) return "never";
  const time_t T = static_cast<time_t>(Seconds);
  tm Local{};
  localtime_r(&T, &Local);
  char Buf[64];
  strftime(Buf, sizeof Buf, "%Y-%m-%d %H:%M:%S", &Local);
  return Buf;
}

// --index-status: one block per root. True when every root has an index.
bool WriteIndexStatus(const TNameIndexSet& Index) {
  std::string Text;
  bool All = true;
  for (const TIndexRootStatus& S : Index.Status()) {
    All = All && S.Built;
    Text += "root\t" + S.Root + "\n";
    Text += "file\t" + S.File + "\n";
    Text +=
        "state\t" + (S.Built ? std::string("indexed") : "no index (" + S.LoadProblem + ")") + "\n";
    Text += "names\t" + std::to_string(S.Names) + "\n";
    Text += "folders\t" + std::to_string(S.Folders) + "\n";
    Text += "bytes\t" + std::to_string(S.FileBytes) + "\n";
    Text += "updated\t" + LocalTimeText(S.Updated) + "\n\n";
  }
  if (Index.Status().empty()) Text = "no folder to index: the settings name no root\n";
  WriteAll(STDOUT_FILENO, Text);
  return All;
}

// The hits of the query the options ask for, or an error message.
std::shared_ptr<const TIndexHits> QueryIndex(TNameIndexSet& Index, const TOptions& O,
                                             std::string& Error) {
  const std::string Folder = AbsoluteFolder(O.Cmd.Directory);
  if (!Index.Covers(Folder)) {
    // A root whose index is missing or unusable is built now, once.
    bool Built = false;
    for (const TIndexRootStatus& S : Index.Status()) {
      const std::string F = Folder.back() == '/' ? Folder : Folder + "/";
      if (!S.Built && F.compare(0, S.Root.size(), S.Root) == 0) {
        WriteAll(STDERR_FILENO,
                 "mirsek-find: building the index of " + S.Root + " (" + S.LoadProblem + ")\n");
        Index.Update();
        if (!Index.Save()) WriteAll(STDERR_FILENO, "mirsek-find: the index could not be saved\n");
        Built = true;
        break;
      }
    }
    if (!Built || !Index.Covers(Folder)) {
      std::string Roots;
      for (const TIndexRootStatus& S : Index.Status())
        Roots += (Roots.empty() ? "" : ", ") + S.Root;
      Error = Folder + " is not in the index (indexed: " + (Roots.empty() ? "nothing" : Roots) +
              "); search it without --index";
      return nullptr;
    }
  }
  TIndexQuery Q;
  Q.Folder = Folder;
  Q.Recursive = O.Cmd.Options.Contains(soSubfolders);
  Q.Mask = O.Cmd.Mask;
  Q.AlsoMasks = O.Extras.AlsoMasks;
  Q.SkipFolders = O.Extras.SkipFolders;
  return std::make_shared<const TIndexHits>(Index.Query(Q));
}

int Run(int Argc, char** Argv) {
  // Without TZ, glibc rereads the system's zone (a stat of /etc/localtime under its one
  // lock) at every mktime, which the archive reader calls for each member's date: the
  // examining threads would queue there. Named, the same zone is read once.
  if (std::getenv("TZ") == nullptr) setenv("TZ", ":/etc/localtime", 0);
  std::setlocale(LC_ALL, "");
  FormatSettings() = LocaleFormatSettings();
  SetProgramArguments(Argc, Argv);

  TOptions O;
  try {
    O = ReadOptions(ProgramArguments());
  } catch (const EUsage& E) {
    WriteAll(STDERR_FILENO, std::string("mirsek-find: ") + E.what() + "\n" + UsageLine +
                                "Try 'mirsek-find --help' for more information.\n");
    return esError;
  }
  if (O.Help) {
    WriteAll(STDOUT_FILENO, Usage);
    return esFound;
  }
  if (O.Version) {
    WriteAll(STDOUT_FILENO, "mirsek-find " MIRSEK_VERSION "\n");
    return esFound;
  }
  std::unique_ptr<TNameIndexSet> Index;
  if (O.Index || O.UpdateIndex || O.IndexStatus) {
    Index = std::make_unique<TNameIndexSet>(IndexSettingsOf(O));
    if (Index->CacheFolder().empty()) {
      WriteAll(STDERR_FILENO, "mirsek-find: no home folder to keep the index in\n");
      return esError;
    }
    if (O.UpdateIndex) {
      if (!Index->LoadUpdateSave()) {
        WriteAll(STDERR_FILENO,
                 "mirsek-find: the index could not be written to " + Index->CacheFolder() + "\n");
        return esError;
      }
      std::string Line;
      for (const TIndexRootStatus& S : Index->Status())
        Line += "mirsek-find: " + S.Root + ": " + std::to_string(S.Names) + " names in " +
                std::to_string(S.Folders) + " folders\n";
      WriteAll(STDERR_FILENO, Line);
    } else {
      Index->Load();
    }
    if (O.IndexStatus) {
      const bool All = WriteIndexStatus(*Index);
      if (!O.Index) return All ? esFound : esNoneFound;
    }
    if (!O.Index) return esFound;
  }
  try {
    CheckStartFolder(AbsoluteFolder(O.Cmd.Directory));
  } catch (const Exception& E) {
    WriteAll(STDERR_FILENO, std::string("mirsek-find: ") + E.what() + "\n");
    return esError;
  }
  std::shared_ptr<const TIndexHits> Hits;
  if (O.Index) {
    std::string Error;
    try {
      Hits = QueryIndex(*Index, O, Error);
    } catch (const Exception& E) {
      Error = E.what();
    }
    if (Hits == nullptr) {
      WriteAll(STDERR_FILENO, "mirsek-find: " + Error + "\n");
      return esError;
    }
  }

  TCliOutput Out(O.Rows, O.Print0, O.Messages);
  TVoSearchThread Search;
  TSearchRequest Request;
  Request.Criteria = O.Cmd;
  Request.Extras = O.Extras;
  Request.Threads = O.Threads > 0 ? O.Threads : DefaultSearchThreads();
  Request.IndexHits = Hits;
  SetSearchRequest(Search, Request);
  Search.ListView = &Out;
  Search.Window = &Out;
  Out.SetSearch(&Search);
  try {
    if (!RunSearch(Search, Out)) LeaveStuckSearch(Out);
  } catch (const std::system_error& E) {
    WriteAll(STDERR_FILENO,
             "mirsek-find: cannot start the search thread: " + E.code().message() + "\n");
    return esError;
  }

  Out.Flush();
  Out.ClearProgress();
  WriteStatusLine(Search, Out);
  return ExitStatus(Search, Out);
}

}  // namespace
}  // namespace mirsek

int main(int Argc, char** Argv) { return mirsek::Run(Argc, Argv); }
