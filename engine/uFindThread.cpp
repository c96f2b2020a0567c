#include "engine/uFindThread.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string_view>
#include <thread>

#include "platform/FileMap.h"
#include "platform/LongPath.h"

namespace mirsek {

namespace {

// Closes an enumeration however the pass ends (a callback may throw).
class TFindCloser {
 public:
  explicit TFindCloser(TFileFinder& Find) : FFind(Find) {}
  ~TFindCloser() { FFind.FindClose(); }
  TFindCloser(const TFindCloser&) = delete;
  TFindCloser& operator=(const TFindCloser&) = delete;

 private:
  TFileFinder& FFind;
};

// OpenForReadAt for an entry of the folder open on DirFd; by its whole Path when the folder
// has no descriptor of its own.
int OpenAt(int DirFd, const std::string& Name, const std::string& Path, bool ListedRegular,
           TSearchRec* Rec) {
  if (DirFd >= 0) return OpenForReadAt(DirFd, Name.c_str(), ListedRegular, Rec);
  const TAtPath At(Path);
  return At.Ok() ? OpenForReadAt(At.Fd(), At.Name(), ListedRegular, Rec) : -1;
}

// A folder whose entries are in the window: its path, with the trailing "/", and a descriptor
// of its own for the examining threads, closed with the last of them.
struct TFolder {
  std::string Path;
  int Fd = -1;
  TFolder(std::string P, int F) : Path(std::move(P)), Fd(F) {}
  ~TFolder() {
    if (Fd >= 0) close(Fd);
  }
  TFolder(const TFolder&) = delete;
  TFolder& operator=(const TFolder&) = delete;
};

// Unwinds the walker once the search has stopped taking entries.
struct TWalkAborted {};

using namespace std::chrono_literals;
// How often a waiting thread looks at Stop: it takes effect within this time.
constexpr auto PollTime = 2ms;
// The walker and the examining threads are woken for their work and at the end; this bounds
// a wait all the same.
constexpr auto IdleTime = 50ms;

}  // namespace

// The parallel search: the walker (its own thread) walks in the serial order and numbers each
// folder met and each entry; examining threads take the files among them in that order and
// examine them at once, each with its own finder; the search thread hands the numbered items
// over strictly in sequence, just as the serial search would. At most Window items are between
// the walker and the hand-over, so a huge file at the head holds back a fixed number.
struct TVoSearchThread::TParallel {
  static constexpr std::uint64_t Window = 256;

  struct TItem {
    bool IsFolder = false;  // a folder met: its "(D)" text
    bool Examine = false;   // a file to examine
    bool Done = false;      // examined (or nothing to examine)
    bool Found = false;
    std::shared_ptr<TFolder> Folder;  // the folder met, or the entry's folder
    TSearchRec Rec;                   // the entry as listed
    TSearchRec Full;                  // its record once found
    std::exception_ptr Error;
  };

  explicit TParallel(TVoSearchThread& S) : Search(S), Items(Window) {}

  bool Stopping() const { return Abort.load(std::memory_order_relaxed) || Search.Terminated(); }
  // A Pause holds the walker and the examining threads here, holding no lock.
  void HoldWhilePaused() const {
    while (Search.Suspended() && !Stopping()) std::this_thread::sleep_for(PollTime);
  }

  // Walker: the next item, once the window has room for it.
  TItem& NextSlot(std::unique_lock<std::mutex>& L) {
    for (;;) {
      if (Stopping()) throw TWalkAborted();
      if (Produced - Committed < Window) break;
      L.unlock();
      HoldWhilePaused();
      L.lock();
      if (Produced - Committed >= Window) {
        WalkerWaits = true;
        Space.wait_for(L, IdleTime);
        WalkerWaits = false;
      }
    }
    TItem& I = Items[Produced % Window];
    I.Done = I.Found = I.Examine = I.IsFolder = false;
    I.Error = nullptr;
    return I;
  }

  void PushFolder(const std::string& D) {
    Current.reset();  // the entries of this folder get their own
    std::unique_lock<std::mutex> L(Lock);
    TItem& I = NextSlot(L);
    I.IsFolder = true;
    I.Done = true;
    I.Folder = std::make_shared<TFolder>(D, -1);
    const bool Wake = CommitterWaits && Produced == Committed;
    ++Produced;
    L.unlock();
    if (Wake) Handed.notify_one();
  }

  void PushEntry(int DirFd, const TSearchRec& Rec) {
    if (Current == nullptr) {
      const int Fd = DirFd >= 0 ? fcntl(DirFd, F_DUPFD_CLOEXEC, 0) : -1;
      Current = std::make_shared<TFolder>(Search.FLevels[Depth].Dir, Fd);
    }
    std::unique_lock<std::mutex> L(Lock);
    TItem& I = NextSlot(L);
    I.Folder = Current;
    I.Rec = Rec;
    I.Examine = (Rec.Attr & faDirectory) == 0;
    I.Done = !I.Examine;
    // Only a thread that waits is woken: most items pass without a system call.
    const bool Wake = I.Examine ? IdleWorkers > 0 : CommitterWaits && Produced == Committed;
    const bool Examine = I.Examine;
    ++Produced;
    L.unlock();
    if (!Wake) return;
    if (Examine) {
      Work.notify_one();
    } else {
      Handed.notify_one();
    }
  }

  void Walk(const std::string& Start) {
    try {
      Search.WalkFolder(Start, Search.Mask, Search.Recursive, &TVoSearchThread::ProcessEntry,
                        faAnyFile);
    } catch (const TWalkAborted&) {
    } catch (...) {
      const std::lock_guard<std::mutex> G(Lock);
      WalkError = std::current_exception();
    }
    Current.reset();
    {
      const std::lock_guard<std::mutex> G(Lock);
      WalkEnded = true;
    }
    Work.notify_all();
    Handed.notify_one();
  }

  void ExamineFiles(TBMHWordsFinder& Finder) {
    TExaminer X{&Finder, {}};
    std::string Path;
    std::unique_lock<std::mutex> L(Lock);
    for (;;) {
      // Every item before Committed is done: none of them is to be taken.
      Claimed = std::max(Claimed, Committed);
      while (Claimed < Produced && !Items[Claimed % Window].Examine) ++Claimed;
      if (Stopping()) return;
      if (Claimed >= Produced) {
        if (WalkEnded) return;
        ++IdleWorkers;
        Work.wait_for(L, IdleTime);
        --IdleWorkers;
        continue;
      }
      const std::uint64_t K = Claimed++;
      TItem& I = Items[K % Window];
      L.unlock();
      HoldWhilePaused();
      try {
        Path.assign(I.Folder->Path).append(I.Rec.Name);
        if (const TSearchRec* F = Search.Examine(X, I.Folder->Fd, I.Rec, Path)) {
          I.Full = *F;
          I.Found = true;
        }
      } catch (...) {
        I.Error = std::current_exception();
      }
      L.lock();
      I.Done = true;
      // The hand-over waits for the head of the window only.
      if (CommitterWaits && K == Committed) Handed.notify_one();
    }
  }

  TVoSearchThread& Search;
  std::mutex Lock;
  std::condition_variable Space;   // the walker waits for room
  std::condition_variable Work;    // the examining threads wait for files
  std::condition_variable Handed;  // the search thread waits for the next item
  std::vector<TItem> Items;
  std::uint64_t Produced = 0;   // items the walker has numbered
  std::uint64_t Claimed = 0;    // the next item an examining thread looks at
  std::uint64_t Committed = 0;  // items handed over
  bool WalkEnded = false;
  int IdleWorkers = 0;          // examining threads waiting for files
  bool WalkerWaits = false;     // the walker waits for room
  bool CommitterWaits = false;  // the hand-over waits for item Committed
  std::exception_ptr WalkError;
  std::atomic<bool> Abort{false};
  // Walker only: the folder of the file pass under way and its depth.
  std::shared_ptr<TFolder> Current;
  std::size_t Depth = 0;
};

void TVoSearchThread::RunParallel(const std::string& Start, int Count) {
  TParallel P(*this);
  std::vector<std::unique_ptr<TBMHWordsFinder>> Finders;
  for (int K = 0; K < Count; ++K) {
    auto F = std::make_unique<TBMHWordsFinder>();
    F->SetPattern(SearchWords);
    F->SetIgnoreCase(!CaseSensitive);
    F->SetWholeWords(WholeWords);
    F->SetMatchMode(MatchMode);
    F->SetStopCheck([](const void* C) { return static_cast<const TParallel*>(C)->Stopping(); }, &P);
    Finders.push_back(std::move(F));
  }
  std::vector<std::thread> Threads;
  std::exception_ptr Error;
  FPar = &P;
  try {
    Threads.emplace_back([&P, &Start] { P.Walk(Start); });
    for (auto& F : Finders) Threads.emplace_back([&P, &F] { P.ExamineFiles(*F); });
    for (std::uint64_t C = 0;; ++C) {
      TParallel::TItem* I = nullptr;
      {
        std::unique_lock<std::mutex> L(P.Lock);
        for (;;) {
          if (Terminated()) break;
          if (C < P.Produced && P.Items[C % TParallel::Window].Done) {
            I = &P.Items[C % TParallel::Window];
            break;
          }
          if (C >= P.Produced && P.WalkEnded) break;
          if (Suspended()) {
            // The examining threads hold too: wait for the end of the pause here.
            L.unlock();
            SafePoint();
            L.lock();
            continue;
          }
          P.CommitterWaits = true;
          P.Handed.wait_for(L, PollTime);
          P.CommitterWaits = false;
        }
        if (I == nullptr) {
          if (P.WalkError != nullptr && !Terminated()) Error = P.WalkError;
          break;
        }
      }
      if (I->Error != nullptr) {
        Error = I->Error;
        break;
      }
      const std::string& Dir = I->Folder->Path;
      if (I->IsFolder) {
        StatusText.assign("(D) ").append(Dir);
        HandOverStatus();
      } else {
        StatusText.assign("(F) ").append(Dir).append(I->Rec.Name);
        ++ScannedCount;
        if (I->Found) {
          FoundPath.assign(Dir).append(I->Rec.Name);
          FoundRec = I->Full;
          SafePoint();
          if (ListView != nullptr) ListView->AddResultRow(MakeResultRow());
          ++FoundCount;
          FoundKB += FoundRec.Size / 1024;
        }
        HandOverStatus();
      }
      bool Wake;
      {
        const std::lock_guard<std::mutex> G(P.Lock);
        I->Folder.reset();
        ++P.Committed;
        Wake = P.WalkerWaits;
      }
      if (Wake) P.Space.notify_one();
    }
  } catch (...) {
    Error = std::current_exception();
  }
  P.Abort = true;
  P.Work.notify_all();
  P.Space.notify_all();
  for (std::thread& T : Threads) T.join();
  FPar = nullptr;
  if (Error != nullptr) std::rethrow_exception(Error);
}

TVoSearchThread::TVoSearchThread() : FFinder(std::make_unique<TBMHWordsFinder>()) {
  FSerial.Finder = FFinder.get();
  // Stop reaches the scan of one large file, not only the walk between files.
  FFinder->SetStopCheck(
      [](const void* Self) { return static_cast<const TVoSearchThread*>(Self)->Terminated(); },
      this);
}

TVoSearchThread::~TVoSearchThread() {
  Terminate();
  // A held worker never sees the stop request: let it go on to its next check.
  if (Started() && Suspended()) Resume();
  WaitFor();
}

void TVoSearchThread::HandOverStatus() {
  SafePoint();
  if (Window != nullptr) Window->UpdateStatus(*this);
}

void TVoSearchThread::Execute() {
  try {
    ScannedCount = 0;
    FoundCount = 0;
    FoundKB = 0;
    StatusText.clear();
    ErrorMessage.clear();
    HandOverStatus();
    if (ListView != nullptr && !Terminated()) {
      // The added options (uSearchExtras); null when none is in use.
      FExtras = TSearchExtrasRun::Make(Extras, SearchWords, CaseSensitive, WholeWords, MatchMode);
      if (FExtras != nullptr) {
        FExtras->SetStopCheck(
            [](const void* Self) {
              return static_cast<const TVoSearchThread*>(Self)->Terminated();
            },
            this);
      }
      FFinder->SetPattern(FExtras != nullptr && FExtras->OwnsWords() ? std::string() : SearchWords);
      FFinder->SetIgnoreCase(!CaseSensitive);
      FFinder->SetWholeWords(WholeWords);
      FFinder->SetMatchMode(MatchMode);
      FContentSearch = !FFinder->WorkPattern().empty();
      FHasWords = false;
      for (const std::string& W : FFinder->Words()) FHasWords = FHasWords || !W.empty();
      if (FExtras != nullptr && FExtras->OwnsWords())
        FContentSearch = FHasWords = !SearchWords.empty();
      const std::string Start = AbsoluteFolder(Folder);
      CheckStartFolder(Start);
      if (Window != nullptr) Synchronize([this] { Window->StartAnimation(*this); });
      // The added content matchers keep state of their own: they examine on one thread.
      const int Count = FExtras != nullptr && FExtras->OwnsContent() ? 1 : Threads;
      if (Count > 1) {
        RunParallel(Start, Count);
      } else {
        WalkFolder(Start, Mask, Recursive, &TVoSearchThread::ProcessEntry, faAnyFile);
      }
    }
  } catch (const std::exception& E) {
    ErrorMessage = E.what();
    if (ErrorMessage.empty()) ErrorMessage = "The search ended on an error";
  } catch (...) {
    ErrorMessage = "The search ended on an error";
  }
  // The last file's view would pin its file (and its file system) for as long as the window
  // keeps this object.
  FFinder->UnmapFile();
  if (Window == nullptr) return;
  try {
    // A Pause after the walk has ended does not hold the search from its end.
    Synchronize([this] { Window->SearchDone(*this); }, false);
  } catch (const std::exception& E) {
    if (ErrorMessage.empty()) ErrorMessage = E.what();
  } catch (...) {
  }
}

void TVoSearchThread::WalkFolder(const std::string& Dir, const std::string& Mask, bool Recursive,
                                 TCallback Callback, std::int32_t AttrSet) {
  FMask = Mask;
  FRecursive = Recursive;
  if (FLevels.empty()) FLevels.emplace_back();
  std::string& D = FLevels[0].Dir;
  D = Dir;
  if (D.empty() || D.back() != '/') D += '/';
  WalkLevel(0, Callback, AttrSet);
}

// One folder: the entries that match the mask, then each subfolder, depth first. The folder
// is read once, names and kinds only, and closed after its file pass: both passes take their
// entries from that one read, in the order the OS gave them, and a deep tree holds no open
// folder per level. Size, times and the read-only bit of a file come from the descriptor the
// file is opened on (Accepts).
void TVoSearchThread::WalkLevel(std::size_t Depth, TCallback Callback, std::int32_t AttrSet) {
  TLevel& Level = FLevels[Depth];
  const std::string& D = Level.Dir;
  if (FPar != nullptr) {
    FPar->Depth = Depth;
    FPar->PushFolder(D);
  } else {
    StatusText.assign("(D) ").append(D);
    HandOverStatus();
  }

  Level.Names.clear();
  Level.Kinds.clear();
  {
    // The folder stays open through the file pass: its entries are examined relative to it.
    TFindCloser Closer(FFind);
    if (FFind.FindFirst(D, "*.*", faAnyFile, FRec, TFileFinder::fdKindOnly)) {
      do {
        if (Terminated()) return;
        Level.Names.append(FRec.Name).push_back('\0');
        Level.Kinds.push_back(FRec.Attr);
      } while (FFind.FindNext(FRec));
    }

    // File pass.
    std::size_t Pos = 0;
    for (std::size_t I = 0; I < Level.Kinds.size(); ++I) {
      const std::string_view Name(Level.Names.data() + Pos);
      Pos += Name.size() + 1;
      if (Terminated()) return;
      if (!MatchesMask(Name, FMask) && (FExtras == nullptr || !FExtras->AlsoMatches(Name)))
        continue;
      // A skipped folder is neither entered nor counted (uSearchExtras).
      if (FExtras != nullptr && (Level.Kinds[I] & faDirectory) != 0 && FExtras->SkipsFolder(Name))
        continue;
      FRec.Name.assign(Name);
      if ((Level.Kinds[I] & faSymLink) != 0) {
        // A link takes its target's bits, so it is looked at in full now.
        if (!GetFileRecAt(FFind.DirFd(), FRec.Name, FRec)) continue;  // gone since the read
      } else {
        FRec.Attr = Level.Kinds[I];
        FRec.Time = 0;
        FRec.Size = 0;
        FRec.FindData = TFindData{};
      }
      if ((FRec.Attr & AttrSet) == 0) continue;
      if (FPar != nullptr) {
        FPar->PushEntry(FFind.DirFd(), FRec);
      } else {
        (this->*Callback)(D, FRec);
      }
    }
  }
  if (!FRecursive) return;

  // Folder pass: the system and volume entries that the set 18 leaves out are never folders
  // here; a link is never entered, even to a folder: no loops, no leaving the tree.
  if (FLevels.size() <= Depth + 1) FLevels.emplace_back();
  // std::deque keeps references to its elements valid when it grows at the back.
  TLevel& Next = FLevels[Depth + 1];
  std::size_t Pos = 0;
  for (std::size_t I = 0; I < Level.Kinds.size(); ++I) {
    const std::string_view Name(Level.Names.data() + Pos);
    Pos += Name.size() + 1;
    if (Terminated()) return;
    const std::int32_t Kind = Level.Kinds[I];
    if ((Kind & faDirectory) == 0 || (Kind & (faSymLink | faSysFile | faVolumeID)) != 0 ||
        Name == "." || Name == "..") {
      continue;
    }
    if (FExtras != nullptr && FExtras->SkipsFolder(Name)) continue;
    Next.Dir.assign(D).append(Name).push_back('/');
    WalkLevel(Depth + 1, Callback, AttrSet);
  }
}

// Whether the entry, a non-folder, is found; then its complete record. The tests run in the
// order: openable, conditions, words; a file that fails one is not put to the next.
// Rec is FRec: an entry of the folder FFind has open.
const TSearchRec* TVoSearchThread::Accepts(const TSearchRec& Rec) {
  return Examine(FSerial, FFind.DirFd(), Rec, FPath);
}

// Accepts for an entry of the folder open on DirFd, with X's finder and record; Path is the
// entry's path. Any examining thread.
const TSearchRec* TVoSearchThread::Examine(TExaminer& X, int DirFd, const TSearchRec& Rec,
                                           const std::string& Path) {
  // Devices, FIFOs, sockets and dangling links are never opened: opening one can block or
  // have side effects.
  if ((Rec.Attr & faSysFile) != 0) return nullptr;
  if (FContentSearch && !FHasWords) return nullptr;  // blanks alone: no word can match
  // One open relative to the folder: the descriptor's own record says that it is a regular
  // file (whatever the name turned into since the folder was read) and is the row's data.
  // An entry listed as a regular file is opened without following links (see OpenForRead).
  const bool Link = (Rec.Attr & faSymLink) != 0;
  const int Fd = OpenAt(DirFd, Rec.Name, Path, !Link, &X.Full);
  if (Fd < 0) return nullptr;
  // A link keeps the record of its listing: the link's own bits with its target's data.
  const TSearchRec* Full = &Rec;
  if (!Link) {
    X.Full.Attr |= Rec.Attr & faHidden;
    Full = &X.Full;
  }
  if (Conditions != nullptr && Conditions->Count() > 0) {
    bool Matches;
    {
      const std::lock_guard<std::mutex> G(FConditionsLock);
      Conditions->LoadFileValues(*Full);
      Matches = Conditions->Matches();
    }
    if (!Matches) {
      close(Fd);
      return nullptr;
    }
  }
  if (!FContentSearch) {
    close(Fd);
  } else if (FExtras != nullptr && FExtras->OwnsContent()) {
    // The added matchers read the open file themselves (uSearchExtras).
    const bool Hit = FExtras->ContentMatches(Fd, Path, !Link);
    close(Fd);
    if (!Hit) return nullptr;
  } else {
    X.Finder->MapOpenFile(Fd, X.Full.Size, Path);
    if (X.Finder->Find() <= 0) return nullptr;
  }
  if (Full == &X.Full) X.Full.Name = Rec.Name;
  return Full;
}

void TVoSearchThread::ProcessEntry(const std::string& Dir, const TSearchRec& Rec) {
  StatusText.assign("(F) ").append(Dir).append(Rec.Name);
  ++ScannedCount;
  if ((Rec.Attr & faDirectory) == 0) {
    FPath.assign(Dir).append(Rec.Name);
    if (const TSearchRec* Full = Accepts(Rec)) {
      FoundPath = FPath;
      FoundRec = *Full;
      SafePoint();
      if (ListView != nullptr) ListView->AddResultRow(MakeResultRow());
      ++FoundCount;
      FoundKB += Full->Size / 1024;
    }
  }
  HandOverStatus();
}

TResultRow TVoSearchThread::MakeResultRow() const { return MakeResultRow(FormatSettings()); }

TResultRow TVoSearchThread::MakeResultRow(const TFormatSettings& Fs) const {
  TResultRow Row;
  Row.Caption = FoundRec.Name;
  const std::size_t Slash = FoundPath.rfind('/');
  if (Slash != std::string::npos) Row.SubItems[0].assign(FoundPath, 0, Slash + 1);
  Row.SubItems[1] = std::to_string(FoundRec.Size);
  Row.SubItems[2] = RowDateTimeText(ModifiedDateTime(FoundRec), Fs);
  Row.SubItems[3] = RowDateTimeText(AccessedDateTime(FoundRec), Fs);
  Row.SubItems[4] = RowDateTimeText(CreatedDateTime(FoundRec), Fs);
  return Row;
}

int DefaultSearchThreads() {
  cpu_set_t Set;
  CPU_ZERO(&Set);
  int N = sched_getaffinity(0, sizeof Set, &Set) == 0 ? CPU_COUNT(&Set) : 0;
  if (N <= 0) N = static_cast<int>(std::thread::hardware_concurrency());
  // A container's quota (cgroup v2 "QUOTA PERIOD", or "max" for none).
  if (std::FILE* F = std::fopen("/sys/fs/cgroup/cpu.max", "re")) {
    char Quota[32] = {};
    long Period = 0;
    if (std::fscanf(F, "%31s %ld", Quota, &Period) == 2 && std::strcmp(Quota, "max") != 0) {
      const long Q = std::atol(Quota);
      if (Q > 0 && Period > 0) N = std::min<long>(N, std::max<long>(1, (Q + Period - 1) / Period));
    }
    std::fclose(F);
  }
  // Beyond four the threads contend on the window's one lock more than they gain (measured on
  // a source tree of 80,000 files): more are taken only when asked for.
  return std::clamp(N, 1, 4);
}

std::string AbsoluteFolder(const std::string& Folder) {
  if (Folder.empty() || Folder.front() == '/') return Folder;
  std::string Cwd(4096, '\0');
  while (getcwd(Cwd.data(), Cwd.size()) == nullptr) {
    if (errno != ERANGE) throw EStartFolder("Cannot find the working folder for " + Folder);
    Cwd.resize(Cwd.size() * 2);
  }
  Cwd.resize(std::strlen(Cwd.c_str()));
  if (Cwd.back() != '/') Cwd += '/';
  return Cwd + Folder;
}

void CheckStartFolder(const std::string& Folder) {
  const std::string Path = Folder.empty() ? std::string("/") : Folder;
  struct stat Info;
  if (::stat(Path.c_str(), &Info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR)
      throw EStartFolder("The folder " + Path + " does not exist");
    throw EStartFolder("Cannot read the folder " + Path + ": " + std::strerror(errno));
  }
  if (!S_ISDIR(Info.st_mode)) throw EStartFolder(Path + " is not a folder");
  // The walk passes over folders it cannot read; the start folder is what was asked for.
  const int Fd = ::open(Path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0) throw EStartFolder("Cannot read the folder " + Path + ": " + std::strerror(errno));
  ::close(Fd);
}

void SetSearchCriteria(TVoSearchThread& Search, const TCommandObject& Cmd) {
  Search.Folder = Cmd.Directory;
  Search.Mask = Cmd.Mask;
  Search.SearchWords = Cmd.Query;
  Search.Recursive = Cmd.Options.Contains(soSubfolders);
  Search.CaseSensitive = Cmd.Options.Contains(soCaseSensitive);
  Search.WholeWords = Cmd.Options.Contains(soWholeWords);
  Search.MatchMode = Cmd.MatchMode;
}

bool IsFileLocked(const std::string& Path) { return TestOpenForRead(Path) == otNotOpenable; }

double KBToMB(std::int64_t KB) { return static_cast<double>(KB) / 1024.0; }

std::array<std::string, 4> StatusPanels(std::int64_t ScannedCount, std::int64_t FoundCount,
                                        std::int64_t FoundKB, const std::string& StatusText,
                                        const TFormatSettings& Fs) {
  return {std::to_string(ScannedCount), std::to_string(FoundCount),
          FormatFixed(KBToMB(FoundKB), 8, 3, Fs.DecimalSeparator) + " MB", StatusText};
}

std::string RowDateTimeText(TDateTime Value, const TFormatSettings& Fs) {
  return DateTimeToStr(Value, Fs);
}

}  // namespace mirsek
