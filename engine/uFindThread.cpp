#include "engine/uFindThread.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/futex.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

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

// Whether the entry Name of the folder open on DirFd (by its whole Path when there is no
// descriptor) is a regular file that would open for reading, with its record.
bool ReadableRegularAt(int DirFd, const std::string& Name, const std::string& Path,
                       TSearchRec& Rec) {
  if (DirFd >= 0)
    return GetRegularFileRecAt(DirFd, Name.c_str(), Rec) && MayOpenForReadAt(DirFd, Name.c_str());
  const TAtPath At(Path);
  return At.Ok() && GetRegularFileRecAt(At.Fd(), At.Name(), Rec) &&
         MayOpenForReadAt(At.Fd(), At.Name());
}

// A folder whose entries are in the window: its path, with the trailing "/", and its
// descriptor for the examining threads (-1 until its first entry is listed).
struct TFolder {
  std::string Path;
  // Open from its first entry listed to the end of its file pass and of the examination of
  // each of its files, whichever comes last; -1 before and after.
  int Fd = -1;
  std::atomic<int> Holds{0};         // the walker's through the pass, one per file to examine
  std::atomic<int>* Open = nullptr;  // the count of folders open, once this one takes its Fd

  explicit TFolder(std::string P) : Path(std::move(P)) {}
  ~TFolder() { CloseFd(); }
  TFolder(const TFolder&) = delete;
  TFolder& operator=(const TFolder&) = delete;

  void Adopt(int F, std::atomic<int>& OpenCount) {
    Fd = F;
    Open = &OpenCount;
    Open->fetch_add(1, std::memory_order_relaxed);
    Holds.store(1, std::memory_order_relaxed);
  }
  void Hold() { Holds.fetch_add(1, std::memory_order_relaxed); }
  // The last hold closes the folder: nobody reads Fd after giving up a hold.
  void Release() {
    if (Holds.fetch_sub(1, std::memory_order_acq_rel) == 1) CloseFd();
  }
  void CloseFd() {
    if (Fd < 0) return;
    close(Fd);
    Fd = -1;
    Open->fetch_sub(1, std::memory_order_release);
  }
};

// The read of one folder, names (NUL-separated) and kind bits only, in the order the OS gives
// them; Find keeps the folder open. False when Stop ended it early. The walker and the threads
// that read ahead of it read alike.
template <class TStop>
bool ReadFolder(TFileFinder& Find, const std::string& Dir, TSearchRec& Rec, std::string& Names,
                std::vector<std::int32_t>& Kinds, TStop Stop) {
  if (!Find.FindFirst(Dir, "*.*", faAnyFile, Rec, TFileFinder::fdKindOnly)) return true;
  do {
    if (Stop()) return false;
    Names.append(Rec.Name).push_back('\0');
    Kinds.push_back(Rec.Attr);
  } while (Find.FindNext(Rec));
  return true;
}

// A descriptor closed with its owner unless handed on.
struct TOwnedFd {
  int Fd = -1;
  TOwnedFd() = default;
  TOwnedFd(const TOwnedFd&) = delete;
  TOwnedFd& operator=(const TOwnedFd&) = delete;
  ~TOwnedFd() {
    if (Fd >= 0) close(Fd);
  }
  int Release() { return std::exchange(Fd, -1); }
};

// Unwinds the walker once the search has stopped taking entries.
struct TWalkAborted {};

using namespace std::chrono_literals;
// How often a waiting thread looks at Stop: it takes effect within this time.
constexpr auto PollTime = 2ms;
// Waiting threads are woken for their work and at the end; this bounds a wait all the same
// (a wake-up at the end can pass a thread just about to sleep).
constexpr auto IdleTime = 10ms;

// Sleeps while Word holds Seen, at most Timeout (a wake-up or a change ends it sooner).
void FutexWait(std::atomic<std::uint32_t>& Word, std::uint32_t Seen,
               std::chrono::nanoseconds Timeout) {
  static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));
  const timespec Ts{static_cast<time_t>(Timeout.count() / 1000000000),
                    static_cast<long>(Timeout.count() % 1000000000)};
  syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&Word), FUTEX_WAIT_PRIVATE, Seen, &Ts,
          nullptr, 0);
}

void FutexWake(std::atomic<std::uint32_t>& Word, int Count = INT_MAX) {
  syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&Word), FUTEX_WAKE_PRIVATE, Count, nullptr,
          nullptr, 0);
}

// Tells the processor that this thread spins, so that it yields to its sibling thread.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// A word that threads wait on for a change, with the count of those waiting, so that a change
// nobody waits for costs no system call. The fences pair up: a waiter either sees the change
// in its check or is counted by the one who made it, who then wakes it.
struct TWaitWord {
  std::atomic<std::uint32_t> Value{0};
  std::atomic<std::uint32_t> Waiters{0};

  // Waits until Ready(Value) holds or the time is up; true when it holds. Most waits are
  // short: it spins Spins times, then naps a little longer each time for about a
  // millisecond, and only then sleeps until it is woken. A thread that naps costs the one who
  // changes the word nothing: a wake-up is a system call and a switch of thread, which for
  // every item would cost more than the item.
  template <class TReady>
  bool Wait(TReady Ready, std::chrono::nanoseconds Timeout, int Spins) {
    for (int K = 0; K < Spins; ++K) {
      if (Ready(Value.load(std::memory_order_acquire))) return true;
      CpuRelax();
    }
    for (auto Nap = 16us; Nap <= 512us; Nap *= 2) {
      std::this_thread::sleep_for(Nap);
      if (Ready(Value.load(std::memory_order_acquire))) return true;
    }
    std::uint32_t V;
    Waiters.fetch_add(1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    V = Value.load(std::memory_order_acquire);
    if (!Ready(V)) FutexWait(Value, V, Timeout);
    Waiters.fetch_sub(1, std::memory_order_relaxed);
    return Ready(Value.load(std::memory_order_acquire));
  }
  void Set(std::uint32_t V) {
    Value.store(V, std::memory_order_release);
    Wake();
  }
  void Wake() {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (Waiters.load(std::memory_order_relaxed) != 0) FutexWake(Value);
  }
  // For a word that only counts changes made elsewhere: wakes up to Count of those waiting.
  void Bump(int Count = INT_MAX) {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    const std::uint32_t W = Waiters.load(std::memory_order_relaxed);
    if (W == 0) return;
    Value.fetch_add(1, std::memory_order_release);
    FutexWake(Value, std::min<std::uint32_t>(W, static_cast<std::uint32_t>(Count)));
  }
};

}  // namespace

// A folder read by an examining thread before the walker gets to it: what the walker's own
// read would give, and the folder left open for its file pass.
struct TVoSearchThread::TReadAhead {
  enum : int { Asked, Reading, Ready, Taken };
  std::string Dir;
  std::string Names;
  std::vector<std::int32_t> Kinds;
  TOwnedFd Fd;
  std::atomic<int> State{Asked};
  std::atomic<int>& Alive;  // counts the objects, so that the open folders stay few

  TReadAhead(std::string D, std::atomic<int>& A) : Dir(std::move(D)), Alive(A) { ++Alive; }
  ~TReadAhead() { --Alive; }
  TReadAhead(const TReadAhead&) = delete;
  TReadAhead& operator=(const TReadAhead&) = delete;

  // The walker's read of the folder, made by another thread; false when it failed, which
  // the walker then meets itself, in its place among the hand-overs.
  bool Read() {
    TFileFinder Find;
    TSearchRec Rec;
    ReadFolder(Find, Dir, Rec, Names, Kinds, [] { return false; });
    Fd.Fd = Find.TakeDirFd();
    return Find.Error() == 0;
  }
};

// The parallel search: the walker (its own thread) walks in the serial order and numbers each
// folder met and each entry; examining threads take the numbers in turn and examine the files
// among them, each with its own finder; the search thread hands the numbered items over
// strictly in sequence, just as the serial search would. At most Window items are between the
// walker and the hand-over, so a huge file at the head holds back a fixed number.
//
// No lock for an item: item K lives in slot K % Window, whose state word says how far it is
// (Listed(K), then Done(K)); the walker fills a slot once the hand-over has passed its previous
// item, an examining thread claims the next number with one compare-and-swap, and each waits on the
// word it needs. The examining threads also read the next subfolders ahead of the walker,
// which the whole search waits for (one short lock for each folder).
struct TVoSearchThread::TParallel {
  static constexpr std::uint64_t Window = 4096;
  static constexpr std::uint64_t Batch = 16;
  static constexpr int Spins = 200;
  static constexpr std::uint64_t NoEnd = ~std::uint64_t{0};

  // The state words of item K (a slot's word only ever holds those of its last item, so the
  // low 32 bits tell items apart).
  static std::uint32_t Listed(std::uint64_t K) { return static_cast<std::uint32_t>(2 * K + 1); }
  static std::uint32_t Done(std::uint64_t K) { return static_cast<std::uint32_t>(2 * K + 2); }

  // Its own cache line: the threads that touch one item do not slow those on the next.
  struct alignas(64) TItem {
    TWaitWord State;
    bool IsFolder = false;  // a folder met: its "(D)" text
    bool Found = false;
    // The folder met, or the entry's folder. A folder's own item owns it until the hand-over
    // takes it, and the hand-over keeps it until the next folder: every entry of a folder is
    // numbered after the folder and before the next one.
    TFolder* Folder = nullptr;
    std::unique_ptr<TFolder> Owned;
    TSearchRec Rec;   // the entry as listed
    TSearchRec Full;  // its record once found
    TResultRow Row;   // and its row
    std::exception_ptr Error;
    // Why the entry's file (or, for a folder's failure, the folder) could not be read.
    int Failure = 0;
    bool IsFolderFailure = false;  // no entry: the read of the folder Folder failed
  };

  explicit TParallel(TVoSearchThread& S)
      : Search(S),
        Items(Window),
        RowDetails(S.ListView == nullptr || S.ListView->WantsRowDetails()) {}

  // Whether the process may open the descriptors a search on Count threads may hold at once:
  // the folders kept open, those read ahead and a file on each thread. The soft limit is raised
  // towards the hard one when it is lower; when that is not enough, the search runs on one thread:
  // a file that could not be opened would be missed.
  static bool DescriptorsSuffice(int Count) {
    const rlim_t Need = MaxOpenFolders + MaxAhead + static_cast<rlim_t>(Count) + 64;
    rlimit L{};
    if (getrlimit(RLIMIT_NOFILE, &L) != 0) return false;
    const rlim_t Open = static_cast<rlim_t>(OpenDescriptors());
    if (L.rlim_cur != RLIM_INFINITY && L.rlim_cur < Open + Need) {
      if (L.rlim_max != RLIM_INFINITY && L.rlim_max < Open + Need) return false;
      L.rlim_cur = Open + Need;
      if (setrlimit(RLIMIT_NOFILE, &L) != 0) return false;
    }
    return true;
  }
  // The descriptors the process has open.
  static int OpenDescriptors() {
    DIR* D = opendir("/proc/self/fd");
    if (D == nullptr) return 64;  // no /proc: a guess
    int N = 0;
    while (const dirent* E = readdir(D)) N += E->d_name[0] != '.';
    closedir(D);
    return N;  // counts the folder's own descriptor too: one to spare
  }

  bool Stopping() const { return Abort.load(std::memory_order_relaxed) || Search.Terminated(); }
  // A Pause holds the walker and the examining threads here, holding no lock.
  void HoldWhilePaused() const {
    while (Search.Suspended() && !Stopping()) std::this_thread::sleep_for(PollTime);
  }
  TItem& Slot(std::uint64_t K) { return Items[K % Window]; }

  // Walker: the slot of the next item, once the hand-over has passed its previous one.
  TItem& NextSlot() {
    HoldWhilePaused();
    // The hand-over's count is read again only when the walker has used up the room it last
    // saw: the word is written for every item, and each read would move its line here.
    while (Produced - SeenCommitted >= Window) {
      if (Stopping()) throw TWalkAborted();
      // The low 32 bits of the count handed over are enough: the walker is never more than
      // Window ahead.
      const auto Room = [this](std::uint32_t C) {
        return static_cast<std::uint32_t>(Produced) - C < Window || Stopping();
      };
      if (!Room(Space.Value.load(std::memory_order_acquire))) {
        Flush();  // the examining threads are not to wait while the walker does
        if (!Space.Wait(Room, IdleTime, Spins) || Stopping()) {
          HoldWhilePaused();
          continue;
        }
      }
      const auto C =
          static_cast<std::uint32_t>(Produced) - Space.Value.load(std::memory_order_acquire);
      SeenCommitted = Produced - C;
    }
    TItem& I = Slot(Produced);
    I.Found = I.IsFolder = I.IsFolderFailure = false;
    I.Failure = 0;
    I.Error = nullptr;
    return I;
  }
  void Publish(TItem& I, bool Examine) {
    // Nobody waits for a file to be listed but through Flush; the hand-over may wait for an
    // item that is done at once.
    if (Examine) {
      I.State.Value.store(Listed(Produced), std::memory_order_release);
    } else {
      I.State.Set(Done(Produced));
    }
    if (++Produced - Flushed >= Batch) Flush();
  }
  // Offers the items listed since the last call to the examining threads and wakes as many
  // of those sleeping as there are new items: a few items at a time, so that the walker,
  // which all of them wait for, seldom writes the words they read or makes a system call.
  void Flush() {
    const auto New = static_cast<int>(Produced - Flushed);
    if (New == 0) return;
    Flushed = Produced;
    ListedCount.store(Produced, std::memory_order_release);
    Work.Bump(New);
  }

  void PushFolder(const std::string& D) {
    TItem& I = NextSlot();
    I.IsFolder = true;
    I.Owned = std::make_unique<TFolder>(D);
    I.Folder = Current = I.Owned.get();
    Publish(I, false);
    Flush();  // before the folder is read
  }

  // An entry of the folder open on DirFd; its first one hands the descriptor over to the
  // folder's object, which keeps it for the examining threads.
  void PushEntry(TOwnedFd& DirFd, const TSearchRec& Rec) {
    if (Current->Open == nullptr && DirFd.Fd >= 0) {
      // Few folders open at once, however many are in the window: wait for the examining
      // threads to finish with some (they have all their files: Flush).
      while (OpenFolders.load(std::memory_order_acquire) >= MaxOpenFolders) {
        if (Stopping()) throw TWalkAborted();
        Flush();
        HoldWhilePaused();
        std::this_thread::sleep_for(16us);
      }
      Current->Adopt(DirFd.Release(), OpenFolders);
    }
    const bool Examine = (Rec.Attr & faDirectory) == 0;
    if (Examine && Current->Open != nullptr) Current->Hold();
    TItem& I = NextSlot();
    I.Folder = Current;
    I.Rec = Rec;
    Publish(I, Examine);
  }
  // The read of the folder of the last PushFolder failed with Error.
  void PushFolderFailure(int Error) {
    TItem& I = NextSlot();
    I.Folder = Current;
    I.IsFolderFailure = true;
    I.Failure = Error;
    Publish(I, false);
  }
  // The end of the file pass of the folder of the last PushFolder.
  void EndFilePass() {
    if (Current->Open != nullptr) Current->Release();
  }

  void Walk(const std::string& Start) {
    try {
      Search.WalkFolder(Start, Search.Mask, Search.Recursive, &TVoSearchThread::ProcessEntry,
                        faAnyFile);
    } catch (const TWalkAborted&) {
    } catch (...) {
      WalkError = std::current_exception();
    }
    // The folders read ahead and not entered are closed now, not with the search object.
    for (TLevel& L : Search.FLevels) {
      L.Listing.reset();
      L.Ahead.clear();
    }
    Flush();
    End.store(Produced, std::memory_order_release);
    WakeAll();
  }

  // Wakes every waiting thread: the walk has ended or the search stops.
  void WakeAll() {
    for (TItem& I : Items) I.State.Wake();
    Space.Wake();
    Work.Bump();
  }

  // Walker: asks for the folder Dir to be read ahead; null when enough are open already.
  std::shared_ptr<TReadAhead> AskReadAhead(const std::string& Dir) {
    if (AheadAlive.load(std::memory_order_relaxed) >= MaxAhead) return nullptr;
    auto L = std::make_shared<TReadAhead>(Dir, AheadAlive);
    {
      const std::lock_guard<std::mutex> G(AheadLock);
      AheadAsked.push_back(L);
    }
    AheadWaiting.fetch_add(1, std::memory_order_release);
    return L;
  }
  // Walker: the folder of L, read by another thread; false when the walker is to read it.
  bool TakeReadAhead(TReadAhead& L) {
    int S = TReadAhead::Asked;
    if (L.State.compare_exchange_strong(S, TReadAhead::Taken, std::memory_order_acquire))
      return false;  // nobody has begun: quicker to read it here
    // A folder takes some microseconds to read: spin, then nap.
    for (int K = 0; S == TReadAhead::Reading; S = L.State.load(std::memory_order_acquire), ++K) {
      if (Stopping()) throw TWalkAborted();
      if (K < 4096) {
        CpuRelax();
      } else {
        std::this_thread::sleep_for(16us);
      }
    }
    return S == TReadAhead::Ready;  // else the reading thread failed: read it here
  }
  // Examining thread with no file to examine: reads the folder the walker will want soonest.
  bool ReadAhead() {
    if (AheadWaiting.load(std::memory_order_acquire) == 0) return false;
    std::shared_ptr<TReadAhead> L;
    {
      const std::lock_guard<std::mutex> G(AheadLock);
      if (AheadAsked.empty()) return false;
      L = std::move(AheadAsked.back());  // the last asked for is the deepest: wanted first
      AheadAsked.pop_back();
    }
    AheadWaiting.fetch_sub(1, std::memory_order_relaxed);
    int S = TReadAhead::Asked;
    if (!L->State.compare_exchange_strong(S, TReadAhead::Reading, std::memory_order_relaxed))
      return true;  // the walker has read it itself
    bool Read = false;
    try {
      Read = L->Read();
    } catch (...) {
    }
    if (!Read) {
      // The walker reads it again and meets the error itself.
      L->State.store(TReadAhead::Taken, std::memory_order_release);
      return true;
    }
    L->State.store(TReadAhead::Ready, std::memory_order_release);
    return true;
  }

  // Examining thread: the next listed item, or NoEnd at the end of the walk or on Stop.
  std::uint64_t Claim() {
    const auto Available = [this](std::uint32_t) {
      return Claimed.load(std::memory_order_relaxed) <
                 ListedCount.load(std::memory_order_acquire) ||
             AheadWaiting.load(std::memory_order_relaxed) > 0 || Stopping() ||
             Claimed.load(std::memory_order_relaxed) >= End.load();
    };
    for (;;) {
      HoldWhilePaused();
      // The walk is what every thread waits for at last: its folders come first.
      if (ReadAhead()) continue;
      std::uint64_t K = Claimed.load(std::memory_order_relaxed);
      while (K < ListedCount.load(std::memory_order_acquire)) {
        if (Claimed.compare_exchange_weak(K, K + 1, std::memory_order_relaxed)) return K;
      }
      if (Stopping() || K >= End.load(std::memory_order_acquire)) return NoEnd;
      Work.Wait(Available, IdleTime, Spins);
    }
  }

  void ExamineFiles(TBMHWordsFinder& Finder, TSearchExtrasRun* Extras) {
    TExaminer X{&Finder, Extras, {}, 0};
    std::string Path;
    for (;;) {
      const std::uint64_t K = Claim();
      if (K == NoEnd) return;
      TItem& I = Slot(K);
      if (I.State.Value.load(std::memory_order_acquire) != Listed(K)) continue;  // no file
      HoldWhilePaused();
      if (Stopping()) return;
      try {
        Path.assign(I.Folder->Path).append(I.Rec.Name);
        if (const TSearchRec* F = Search.Examine(X, I.Folder->Fd, I.Rec, Path)) {
          I.Full = *F;
          I.Found = true;
          // The row's texts are made here, in parallel: the hand-over only passes it on.
          if (Search.ListView != nullptr) I.Row = ResultRow(Path, *F, RowDetails, FormatSettings());
        }
        I.Failure = X.Failure;
      } catch (...) {
        I.Error = std::current_exception();
      }
      if (I.Folder->Open != nullptr) I.Folder->Release();
      I.State.Set(Done(K));
    }
  }

  TVoSearchThread& Search;
  std::vector<TItem> Items;
  const bool RowDetails;  // the list wants every text of a row
  // Each word that several threads write on a line of its own.
  alignas(64) std::atomic<std::uint64_t> ListedCount{0};  // items the walker has listed
  alignas(64) std::atomic<std::uint64_t> Claimed{0};  // the next number an examining thread takes
  alignas(64) std::atomic<std::uint64_t> End{NoEnd};  // the count of items, once the walk has ended
  alignas(64) TWaitWord Space;                        // the items handed over (low 32 bits)
  alignas(64) TWaitWord Work;                         // changes when the walker has listed items
  std::exception_ptr WalkError;                       // written before End
  std::atomic<bool> Abort{false};
  // Walker only: the items numbered, the folder of the file pass under way and its depth.
  std::uint64_t Produced = 0;
  // Folders read ahead: those asked for and not yet taken by a thread, the last asked for at
  // the back; how many are asked for; how many objects are alive, each may hold a folder open.
  static constexpr int MaxAhead = 64;
  static constexpr std::size_t AheadPerFolder = 8;  // subfolders asked for ahead of the walker
  std::mutex AheadLock;
  std::vector<std::shared_ptr<TReadAhead>> AheadAsked;
  alignas(64) std::atomic<int> AheadWaiting{0};
  std::atomic<int> AheadAlive{0};
  // Folders kept open for their files to be examined.
  static constexpr int MaxOpenFolders = 128;
  alignas(64) std::atomic<int> OpenFolders{0};
  std::uint64_t Flushed = 0;        // Produced at the last Flush
  std::uint64_t SeenCommitted = 0;  // the hand-over's count as the walker last read it
  alignas(64) TFolder* Current = nullptr;
};

void TVoSearchThread::RunParallel(const std::string& Start, int Count) {
  TParallel P(*this);
  const auto StopCheck = [](const void* C) { return static_cast<const TParallel*>(C)->Stopping(); };
  std::vector<std::unique_ptr<TBMHWordsFinder>> Finders;
  std::vector<std::unique_ptr<TSearchExtrasRun>> Extras;  // the added matchers, one per thread
  for (int K = 0; K < Count; ++K) {
    auto F = std::make_unique<TBMHWordsFinder>();
    F->SetPattern(FFinder->Pattern());
    F->SetIgnoreCase(!CaseSensitive);
    F->SetWholeWords(WholeWords);
    F->SetMatchMode(MatchMode);
    F->SetStopCheck(StopCheck, &P);
    Finders.push_back(std::move(F));
    if (FExtras != nullptr && FExtras->OwnsContent()) {
      Extras.push_back(
          TSearchExtrasRun::Make(this->Extras, SearchWords, CaseSensitive, WholeWords, MatchMode));
      Extras.back()->SetStopCheck(StopCheck, &P);
    }
  }
  std::vector<std::thread> Threads;
  std::exception_ptr Error;
  std::unique_ptr<TFolder> Folder;  // the folder of the items being handed over
  bool Serial = false;              // the threads could not be started: the serial search
  FPar = &P;
  try {
    // A thread that cannot be started (a limit on memory or on processes) is no failure of
    // the search: it goes on with the examining threads started, and without the walker or
    // any examining thread it runs serially. Nothing has been handed over yet.
    const auto TryStart = [&Threads](auto Body) {
      try {
        Threads.emplace_back(std::move(Body));
        return true;
      } catch (const std::system_error&) {
        return false;
      }
    };
    // Named, so that top and perf tell the walker from the examining threads.
    Serial = !TryStart([&P, &Start] {
      pthread_setname_np(pthread_self(), "mirsek-walk");
      prctl(PR_SET_TIMERSLACK, 1UL);
      P.Walk(Start);
    });
    for (int K = 0; K < Count && !Serial; ++K) {
      TBMHWordsFinder* F = Finders[K].get();
      TSearchExtrasRun* E = Extras.empty() ? nullptr : Extras[K].get();
      if (!TryStart([&P, F, E] {
            pthread_setname_np(pthread_self(), "mirsek-examine");
            prctl(PR_SET_TIMERSLACK, 1UL);
            P.ExamineFiles(*F, E);
          })) {
        Serial = K == 0;
        break;
      }
    }
    for (std::uint64_t C = 0; !Serial; ++C) {
      TParallel::TItem& I = P.Slot(C);
      const std::uint32_t Finished = TParallel::Done(C);
      const auto IsDone = [Finished](std::uint32_t S) { return S == Finished; };
      bool Ended = false;
      while (!I.State.Wait(IsDone, PollTime, TParallel::Spins)) {
        if (Terminated() || C >= P.End.load(std::memory_order_acquire)) {
          Ended = true;
          break;
        }
        // The examining threads hold too: wait for the end of the pause here.
        if (Suspended()) SafePoint();
      }
      if (Ended) {
        if (P.WalkError != nullptr && !Terminated()) Error = P.WalkError;
        break;
      }
      // An item examined after Stop may have been cut short: nothing after Stop is handed
      // over, so the rows stay a prefix of the serial search's.
      if (Terminated()) break;
      if (I.Error != nullptr) {
        Error = I.Error;
        break;
      }
      const std::string& Dir = I.Folder->Path;
      if (I.IsFolderFailure) {
        HandOverFailure(Dir, I.Failure);
      } else if (I.IsFolder) {
        Folder = std::move(I.Owned);  // the entries before it are all handed over
        StatusText.assign("(D) ").append(Dir);
        HandOverStatus();
      } else {
        StatusText.assign("(F) ").append(Dir).append(I.Rec.Name);
        ++ScannedCount;
        if (I.Failure != 0) HandOverFailure(Dir + I.Rec.Name, I.Failure);
        if (I.Found) {
          FoundPath.assign(Dir).append(I.Rec.Name);
          FoundRec = I.Full;
          HandOverRow(&I.Row);
          ++FoundCount;
          FoundKB += FoundRec.Size / 1024;
        }
        HandOverStatus();
      }
      P.Space.Set(static_cast<std::uint32_t>(C + 1));
    }
  } catch (...) {
    Error = std::current_exception();
  }
  P.Abort = true;
  P.WakeAll();
  for (std::thread& T : Threads) T.join();
  FPar = nullptr;
  if (Error != nullptr) std::rethrow_exception(Error);
  if (Serial) WalkFolder(Start, Mask, Recursive, &TVoSearchThread::ProcessEntry, faAnyFile);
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

void TVoSearchThread::HandOverFailure(const std::string& Path, int Error) {
  const bool Denied = Error == EACCES || Error == EPERM;
  if (!Denied) ++UnsearchedCount;
  SafePoint();
  if (Window == nullptr) return;
  // A folder is named without the "/" the walk gives it, as other tools name it.
  const std::string_view P = Path.size() > 1 && Path.back() == '/'
                                 ? std::string_view(Path).substr(0, Path.size() - 1)
                                 : std::string_view(Path);
  Window->ReadFailed(*this, std::string(P), Denied, std::generic_category().message(Error));
}

void TVoSearchThread::Execute() {
  try {
    ScannedCount = 0;
    FoundCount = 0;
    FoundKB = 0;
    StatusText.clear();
    ErrorMessage.clear();
    UnsearchedCount = 0;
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
      FSerial.Extras = FExtras != nullptr && FExtras->OwnsContent() ? FExtras.get() : nullptr;
      if (Threads > 1 && TParallel::DescriptorsSuffice(Threads)) {
        RunParallel(Start, Threads);
      } else {
        WalkFolder(Start, Mask, Recursive, &TVoSearchThread::ProcessEntry, faAnyFile);
      }
      if (UnsearchedCount > 0) {
        // The last progress text would hide that files were left out: "none found" may be
        // wrong.
        StatusText = "Incomplete: " + std::to_string(UnsearchedCount) +
                     (UnsearchedCount == 1 ? " file" : " files") + " could not be searched";
        HandOverStatus();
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
    TOwnedFd Owned;  // the parallel search's hold on the folder
    const std::shared_ptr<TReadAhead> Listing = std::move(Level.Listing);
    if (FPar != nullptr && Listing != nullptr && FPar->TakeReadAhead(*Listing)) {
      Level.Names.swap(Listing->Names);
      Level.Kinds.swap(Listing->Kinds);
      Owned.Fd = Listing->Fd.Release();
    } else {
      if (!ReadFolder(FFind, D, FRec, Level.Names, Level.Kinds, [this] { return Terminated(); }))
        return;
      // A folder gone since its parent was read is no failure.
      if (const int E = FFind.Error(); E != 0 && E != ENOENT && E != ENOTDIR) {
        if (FPar != nullptr) {
          FPar->PushFolderFailure(E);
        } else {
          HandOverFailure(D, E);
        }
      }
      if (FPar != nullptr) Owned.Fd = FFind.TakeDirFd();
    }

    // File pass. In the parallel search the folder's object may take the descriptor over:
    // it stays open, with this number, through the pass.
    const int DirFd = FPar != nullptr ? Owned.Fd : FFind.DirFd();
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
        if (!GetFileRecAt(DirFd, FRec.Name, FRec)) continue;  // gone since the read
      } else {
        FRec.Attr = Level.Kinds[I];
        FRec.Time = 0;
        FRec.Size = 0;
        FRec.FindData = TFindData{};
      }
      if ((FRec.Attr & AttrSet) == 0) continue;
      if (FPar != nullptr) {
        FPar->PushEntry(Owned, FRec);
      } else {
        (this->*Callback)(D, FRec);
      }
    }
    if (FPar != nullptr) FPar->EndFilePass();
  }
  if (!FRecursive) return;

  // Folder pass: the system and volume entries that the set 18 leaves out are never folders
  // here; a link is never entered, even to a folder: no loops, no leaving the tree.
  if (FLevels.size() <= Depth + 1) FLevels.emplace_back();
  // std::deque keeps references to its elements valid when it grows at the back.
  TLevel& Next = FLevels[Depth + 1];
  const auto Enters = [this](std::string_view Name, std::int32_t Kind) {
    return (Kind & faDirectory) != 0 && (Kind & (faSymLink | faSysFile | faVolumeID)) == 0 &&
           Name != "." && Name != ".." && (FExtras == nullptr || !FExtras->SkipsFolder(Name));
  };
  // The parallel search asks for the next few subfolders to be read ahead of the walk.
  std::vector<std::size_t> Subs;  // where their names are in Level.Names
  if (FPar != nullptr) {
    std::size_t Pos = 0;
    for (std::size_t I = 0; I < Level.Kinds.size(); ++I) {
      const std::string_view Name(Level.Names.data() + Pos);
      if (Enters(Name, Level.Kinds[I])) Subs.push_back(Pos);
      Pos += Name.size() + 1;
    }
    Level.Ahead.assign(Subs.size(), nullptr);
  }
  const auto Ask = [&](std::size_t J) {
    if (J < Subs.size())
      Level.Ahead[J] = FPar->AskReadAhead(D + (Level.Names.data() + Subs[J]) + '/');
  };
  if (FPar != nullptr) {
    // The first subfolder is wanted at once: the walker reads it itself while the next ones
    // are read ahead, the second asked for last, as it is wanted first.
    for (std::size_t J = std::min(Subs.size(), TParallel::AheadPerFolder + 1); J-- > 1;) Ask(J);
    if (Subs.size() > 1) FPar->Work.Bump();
    for (std::size_t J = 0; J < Subs.size(); ++J) {
      if (Terminated()) return;
      if (J > 0) Ask(J + TParallel::AheadPerFolder);
      Next.Dir.assign(D).append(Level.Names.data() + Subs[J]).push_back('/');
      Next.Listing = std::move(Level.Ahead[J]);
      WalkLevel(Depth + 1, Callback, AttrSet);
    }
    return;
  }
  std::size_t Pos = 0;
  for (std::size_t I = 0; I < Level.Kinds.size(); ++I) {
    const std::string_view Name(Level.Names.data() + Pos);
    Pos += Name.size() + 1;
    if (Terminated()) return;
    if (!Enters(Name, Level.Kinds[I])) continue;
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
  X.Failure = 0;
  // Devices, FIFOs, sockets and dangling links are never opened: opening one can block or
  // have side effects.
  if ((Rec.Attr & faSysFile) != 0) return nullptr;
  if (FContentSearch && !FHasWords) return nullptr;  // blanks alone: no word can match
  // One open relative to the folder: the descriptor's own record says that it is a regular
  // file (whatever the name turned into since the folder was read) and is the row's data.
  // An entry listed as a regular file is opened without following links (see OpenForRead).
  const bool Link = (Rec.Attr & faSymLink) != 0;
  int Fd = -1;
  // What the calls leave in errno tells why; a file gone or no regular file leaves no error.
  const auto Failed = [&X](int E) {
    X.Failure = E == ENOENT || E == ENOTDIR ? 0 : E;
    return nullptr;
  };
  errno = 0;
  if (!FContentSearch && !Link) {
    // Nothing is to be read: the kernel says whether the file would open, and its record is
    // the row's data; nothing is opened.
    if (!ReadableRegularAt(DirFd, Rec.Name, Path, X.Full)) return Failed(errno);
  } else {
    Fd = OpenAt(DirFd, Rec.Name, Path, !Link, &X.Full);
    if (Fd < 0) return Failed(errno);
  }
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
      if (Fd >= 0) close(Fd);
      return nullptr;
    }
  }
  if (!FContentSearch) {
    if (Fd >= 0) close(Fd);
  } else if (X.Extras != nullptr) {
    // The added matchers read the open file themselves (uSearchExtras); the size its own
    // record gives spares them a read to find the end of a small file.
    bool Hit = false;
    int Error = 0;
    try {
      Hit = X.Extras->ContentMatches(Fd, Path, !Link, X.Full.Size);
      Error = X.Extras->ReadError();
    } catch (const std::bad_alloc&) {
      Error = ENOMEM;  // a limit on memory: this file is left out, the search goes on
    }
    close(Fd);
    if (!Hit) return Failed(Error);
  } else {
    X.Finder->MapOpenFile(Fd, X.Full.Size, Path);
    if (X.Finder->Find() <= 0) return Failed(X.Finder->ReadError());
  }
  if (Full == &X.Full) X.Full.Name = Rec.Name;
  return Full;
}

void TVoSearchThread::ProcessEntry(const std::string& Dir, const TSearchRec& Rec) {
  StatusText.assign("(F) ").append(Dir).append(Rec.Name);
  ++ScannedCount;
  if ((Rec.Attr & faDirectory) == 0) {
    FPath.assign(Dir).append(Rec.Name);
    const TSearchRec* Full = Accepts(Rec);
    if (FSerial.Failure != 0) HandOverFailure(FPath, FSerial.Failure);
    if (Full != nullptr) {
      FoundPath = FPath;
      FoundRec = *Full;
      HandOverRow();
      ++FoundCount;
      FoundKB += Full->Size / 1024;
    }
  }
  HandOverStatus();
}

void TVoSearchThread::HandOverRow(TResultRow* Made) {
  SafePoint();
  if (ListView == nullptr) return;
  ListView->TakeResultRow(
      Made != nullptr
          ? std::move(*Made)
          : ResultRow(FoundPath, FoundRec, ListView->WantsRowDetails(), FormatSettings()));
}

TResultRow TVoSearchThread::MakeResultRow() const { return MakeResultRow(FormatSettings()); }

TResultRow TVoSearchThread::MakeResultRow(const TFormatSettings& Fs) const {
  return ResultRow(FoundPath, FoundRec, true, Fs);
}

TResultRow ResultRow(const std::string& Path, const TSearchRec& Rec, bool Details,
                     const TFormatSettings& Fs) {
  TResultRow Row;
  Row.Caption = Rec.Name;
  const std::size_t Slash = Path.rfind('/');
  if (Slash != std::string::npos) Row.SubItems[0].assign(Path, 0, Slash + 1);
  // Without details only the name and the folder: the texts of the size and the dates cost
  // more than the rest of the search of a name.
  if (!Details) return Row;
  Row.SubItems[1] = std::to_string(Rec.Size);
  Row.SubItems[2] = RowDateTimeText(ModifiedDateTime(Rec), Fs);
  Row.SubItems[3] = RowDateTimeText(AccessedDateTime(Rec), Fs);
  Row.SubItems[4] = RowDateTimeText(CreatedDateTime(Rec), Fs);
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
  return std::max(N, 1);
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
