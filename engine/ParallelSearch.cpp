#include "engine/ParallelSearch.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/uFindThread.h"
#include "platform/FileDescriptor.h"
#include "platform/ProcessLimits.h"
#include "platform/WaitWord.h"

namespace mirsek {

namespace {

// Unwinds the walker once the search has stopped taking entries.
struct TWalkAborted {};

using namespace std::chrono_literals;
// How often a waiting thread looks at Stop: it takes effect within this time.
constexpr auto PollTime = 2ms;
// Waiting threads are woken for their work and at the end; this bounds a wait all the same
// (a wake-up at the end can pass a thread just about to sleep).
constexpr auto IdleTime = 10ms;

}  // namespace

// A folder whose entries are in the window: its path, with the trailing "/", and its
// descriptor for the examining threads (-1 until its first entry is listed).
struct TParallelSearch::TFolder {
  std::string Path;
  // Open from its first entry listed to the end of its file pass and of the examination of
  // each of its files, whichever comes last; -1 before and after.
  int Fd = -1;
  std::atomic<int> Holds{0};         // the walker's through the pass, one per file to examine
  std::atomic<int>* Open = nullptr;  // the count of folders open, once this one takes its Fd
  TWaitWord* Closed = nullptr;       // and the word the walker waits on for room

  explicit TFolder(std::string P) : Path(std::move(P)) {}
  ~TFolder() { CloseFd(); }
  TFolder(const TFolder&) = delete;
  TFolder& operator=(const TFolder&) = delete;

  void Adopt(int F, std::atomic<int>& OpenCount, TWaitWord& ClosedWord) {
    Fd = F;
    Open = &OpenCount;
    Closed = &ClosedWord;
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
    TFd(Fd).Reset();
    Fd = -1;
    Open->fetch_sub(1, std::memory_order_release);
    Closed->Bump(1);
  }
};

// A folder read by an examining thread before the walker gets to it: what the walker's own
// read would give, and the folder left open for its file pass.
struct TParallelSearch::TReadAhead {
  enum : int { Asked, Reading, Ready, Taken };
  std::string Dir;
  std::string Names;
  std::vector<std::int32_t> Kinds;
  TFd Fd;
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
    ReadFolderNames(Find, Dir, Rec, Names, Kinds, [] { return false; });
    Fd.Reset(Find.TakeDirFd());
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
struct TParallelSearch::TParallel {
  static constexpr std::uint64_t Window = 16384;
  static constexpr std::uint64_t Batch = 16;
  static constexpr int Spins = 200;
  static constexpr int ReadAheadSpins = 2048;  // about as long as a folder's read
  static constexpr std::uint64_t NoEnd = ~std::uint64_t{0};

  // The state words of item K (a slot's word only ever holds those of its last item, so the
  // low 32 bits tell items apart).
  static std::uint32_t Listed(std::uint64_t K) { return static_cast<std::uint32_t>(2 * K + 1); }
  static std::uint32_t Done(std::uint64_t K) { return static_cast<std::uint32_t>(2 * K + 2); }

  // With the readers: whether an entry has a hand-over of its own, why it could not be read
  // to its end, and an archive's results, each handed over in turn.
  struct TReaderOutcome {
    bool HandOver = true;
    std::string Reason;
    std::vector<TVoSearchThread::TMemberResult> Members;
  };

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
    // What the readers made of the entry; null when they had nothing to say. Kept apart,
    // as the ring's items are many and each has its own cache lines.
    std::unique_ptr<TReaderOutcome> Reader;
  };

  // An examining thread's archive results go to the item under examination, with their rows.
  class TItemMembers final : public TVoSearchThread::TMemberSink {
   public:
    explicit TItemMembers(bool Details) : FDetails(Details) {}
    TItem* Item = nullptr;
    void Member(TVoSearchThread::TMemberResult& M) override {
      if (M.Found) {
        M.Row = RowInFolder(std::string_view(M.Path).substr(0, M.NameAt), M.Rec, FDetails,
                            FormatSettings());
        M.Made = true;
      }
      if (Item->Reader == nullptr) Item->Reader = std::make_unique<TReaderOutcome>();
      Item->Reader->Members.push_back(std::move(M));
    }

   private:
    const bool FDetails;
  };

  explicit TParallel(TVoSearchThread& S)
      : Search(S),
        Items(Window),
        RowDetails(S.ListView == nullptr || S.ListView->WantsRowDetails()) {}

  // The folders still in the window close first, while the counts and the word they tell
  // are still there.
  ~TParallel() { Items.clear(); }
  TParallel(const TParallel&) = delete;
  TParallel& operator=(const TParallel&) = delete;

  // The folders kept open, those read ahead and a file on each thread, and some to spare.
  static long DescriptorsNeeded(int Count) { return MaxOpenFolders + MaxAhead + Count + 64; }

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
    if (I.Reader != nullptr) I.Reader.reset();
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
  void PushEntry(TFd& DirFd, const TSearchRec& Rec) {
    if (Current->Open == nullptr && DirFd.Valid()) {
      // Few folders open at once, however many are in the window: wait for the examining
      // threads to finish with some (they have all their files: Flush). Woken as soon as
      // one is closed, not by a nap's end: the examining threads run dry while the walker
      // sleeps, and on a busy machine a nap ends late.
      const auto Room = [this](std::uint32_t) {
        return OpenFolders.load(std::memory_order_acquire) < MaxOpenFolders || Stopping();
      };
      while (!Room(0)) {
        if (Stopping()) throw TWalkAborted();
        Flush();
        HoldWhilePaused();
        FolderClosed.Wait(Room, PollTime, Spins, false);
      }
      Current->Adopt(DirFd.Release(), OpenFolders, FolderClosed);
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

  void Walk(const std::string& Start);

  // Wakes every waiting thread: the walk has ended or the search stops.
  void WakeAll() {
    for (TItem& I : Items) I.State.Wake();
    Space.Wake();
    Work.Bump();
    FolderClosed.Wake();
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
    // A folder takes some microseconds to read: spin that long, then read it here. On a busy
    // machine the reading thread may have lost its processor, and the walker, whom every
    // thread waits for, is not to wait for it; what it reads is dropped with L.
    for (int K = 0; S == TReadAhead::Reading; S = L.State.load(std::memory_order_acquire), ++K) {
      if (Stopping()) throw TWalkAborted();
      if (K == ReadAheadSpins) return false;
      CpuRelax();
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

  void ExamineFiles(TContentMatcher* Matcher) {
    TVoSearchThread::TExaminer X;
    X.Matcher = Matcher;
    TItemMembers Members(RowDetails);
    if (Search.FReaders) {
      X.Members = &Members;
      // Inside a huge member Stop is seen and Pause holds, as between items.
      X.Stop = [](const void* C) {
        const auto* P = static_cast<const TParallel*>(C);
        P->HoldWhilePaused();
        return P->Stopping();
      };
      X.StopContext = this;
    }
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
        Members.Item = &I;
        if (const TSearchRec* F = Search.Examine(X, I.Folder->Fd, I.Rec, Path)) {
          I.Full = *F;
          I.Found = true;
          // The row's texts are made here, in parallel: the hand-over only passes it on.
          if (Search.ListView != nullptr)
            I.Row = RowInFolder(I.Folder->Path, *F, RowDetails, FormatSettings());
        }
        I.Failure = X.Failure;
        if (!X.HandOver || !X.Reason.empty()) {
          if (I.Reader == nullptr) I.Reader = std::make_unique<TReaderOutcome>();
          I.Reader->HandOver = X.HandOver;
          I.Reader->Reason.swap(X.Reason);
        }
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
  alignas(64) TWaitWord FolderClosed;  // bumped when a folder is closed and the walker waits
  std::uint64_t Flushed = 0;        // Produced at the last Flush
  std::uint64_t SeenCommitted = 0;  // the hand-over's count as the walker last read it
  alignas(64) TFolder* Current = nullptr;
};

// The walk's side of the parallel search: folders and entries become numbered items, and the
// next subfolders of each folder are read ahead by the examining threads.
class TParallelSearch::TSink final : public TWalkSink {
 public:
  explicit TSink(TParallel& P) : FP(P) {}

  void FolderMet(std::size_t Depth, const std::string& Dir) override {
    if (FLevels.size() <= Depth) FLevels.resize(Depth + 1);
    FP.PushFolder(Dir);
  }
  bool TakeListing(std::size_t Depth, std::string& Names, std::vector<std::int32_t>& Kinds,
                   TFd& DirFd) override {
    const std::shared_ptr<TReadAhead> Listing = std::move(FLevels[Depth].Listing);
    if (Listing == nullptr || !FP.TakeReadAhead(*Listing)) return false;
    Names.swap(Listing->Names);
    Kinds.swap(Listing->Kinds);
    DirFd = std::move(Listing->Fd);
    return true;
  }
  // The folder's object may take the descriptor over: it stays open, with this number,
  // through the pass.
  void Listed(TFileFinder& Find, TFd& DirFd) override { DirFd.Reset(Find.TakeDirFd()); }
  void FolderFailed(const std::string& /*Dir*/, int Error) override { FP.PushFolderFailure(Error); }
  void Entry(const std::string& /*Dir*/, TFd& DirFd, const TSearchRec& Rec) override {
    FP.PushEntry(DirFd, Rec);
  }
  void EndFilePass() override { FP.EndFilePass(); }
  // The first subfolder is wanted at once: the walker reads it itself while the next ones are
  // read ahead, the second asked for last, as it is wanted first.
  void Subfolders(std::size_t Depth, const std::string& Dir, const std::string& Names,
                  const std::vector<std::size_t>& Subs) override {
    if (FLevels.size() <= Depth + 1) FLevels.resize(Depth + 2);
    TLevel& L = FLevels[Depth];
    L.Dir = &Dir;
    L.Names = &Names;
    L.Subs = &Subs;
    L.Ahead.assign(Subs.size(), nullptr);
    for (std::size_t J = std::min(Subs.size(), TParallel::AheadPerFolder + 1); J-- > 1;)
      Ask(L, J);
    if (Subs.size() > 1) FP.Work.Bump();
  }
  void Entering(std::size_t Depth, std::size_t J) override {
    TLevel& L = FLevels[Depth];
    if (J > 0) Ask(L, J + TParallel::AheadPerFolder);
    FLevels[Depth + 1].Listing = std::move(L.Ahead[J]);
  }
  // The folders read ahead and not entered are closed now, not with the search object.
  void DropReadAhead() { FLevels.clear(); }

 private:
  // Per depth: the folder as read ahead (or null), and those asked for of its subfolders.
  struct TLevel {
    std::shared_ptr<TReadAhead> Listing;
    std::vector<std::shared_ptr<TReadAhead>> Ahead;
    const std::string* Dir = nullptr;
    const std::string* Names = nullptr;
    const std::vector<std::size_t>* Subs = nullptr;
  };
  void Ask(TLevel& L, std::size_t J) {
    if (J < L.Subs->size())
      L.Ahead[J] = FP.AskReadAhead(*L.Dir + (L.Names->data() + (*L.Subs)[J]) + '/');
  }

  TParallel& FP;
  std::vector<TLevel> FLevels;
};

void TParallelSearch::TParallel::Walk(const std::string& Start) {
  TSink Sink(*this);
  try {
    Search.Walk(Start, Search.Mask, Search.Recursive, faAnyFile, Sink);
  } catch (const TWalkAborted&) {
  } catch (...) {
    WalkError = std::current_exception();
  }
  Sink.DropReadAhead();
  Flush();
  End.store(Produced, std::memory_order_release);
  WakeAll();
}

bool TParallelSearch::DescriptorsSuffice(int Threads) {
  return EnsureDescriptorRoom(TParallel::DescriptorsNeeded(Threads));
}

void TParallelSearch::Run(TVoSearchThread& Search, const std::string& Start, int Count) {
  TParallel P(Search);
  const auto StopCheck = [](const void* C) { return static_cast<const TParallel*>(C)->Stopping(); };
  // Each thread's own copy of the search's matcher (none when no file is read).
  std::vector<std::unique_ptr<TContentMatcher>> Matchers;
  for (int K = 0; K < Count; ++K) {
    if (Search.FMatcher == nullptr) break;
    Matchers.push_back(Search.FMatcher->Clone());
    Matchers.back()->SetStopCheck(StopCheck, &P);
  }
  std::vector<std::thread> Threads;
  std::exception_ptr Error;
  std::unique_ptr<TFolder> Folder;  // the folder of the items being handed over
  bool Serial = false;              // the threads could not be started: the serial search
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
      SetWorkerThreadTraits("mirsek-walk");
      P.Walk(Start);
    });
    for (int K = 0; K < Count && !Serial; ++K) {
      TContentMatcher* M = Matchers.empty() ? nullptr : Matchers[K].get();
      if (!TryStart([&P, M] {
            SetWorkerThreadTraits("mirsek-examine");
            P.ExamineFiles(M);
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
        if (Search.Terminated() || C >= P.End.load(std::memory_order_acquire)) {
          Ended = true;
          break;
        }
        // The examining threads hold too: wait for the end of the pause here.
        if (Search.Suspended()) Search.SafePoint();
      }
      if (Ended) {
        if (P.WalkError != nullptr && !Search.Terminated()) Error = P.WalkError;
        break;
      }
      // An item examined after Stop may have been cut short: nothing after Stop is handed
      // over, so the rows stay a prefix of the serial search's.
      if (Search.Terminated()) break;
      if (I.Error != nullptr) {
        Error = I.Error;
        break;
      }
      if (I.IsFolderFailure) {
        Search.HandOverFailure(I.Folder->Path, I.Failure);
      } else if (I.IsFolder) {
        Folder = std::move(I.Owned);  // the entries before it are all handed over
        Search.HandOverFolder(Folder->Path);
      } else {
        TParallel::TReaderOutcome* R = I.Reader.get();
        if (R == nullptr) {
          Search.HandOverEntry(I.Folder->Path, I.Rec, I.Found ? &I.Full : nullptr, &I.Row,
                               I.Failure);
        } else {
          if (R->HandOver)
            Search.HandOverEntry(I.Folder->Path, I.Rec, I.Found ? &I.Full : nullptr, &I.Row,
                                 I.Failure, R->Reason);
          for (TVoSearchThread::TMemberResult& M : R->Members) {
            if (Search.Terminated()) break;
            Search.HandOverMember(M);
          }
        }
      }
      P.Space.Set(static_cast<std::uint32_t>(C + 1));
    }
  } catch (...) {
    Error = std::current_exception();
  }
  P.Abort = true;
  P.WakeAll();
  for (std::thread& T : Threads) T.join();
  if (Error != nullptr) std::rethrow_exception(Error);
  if (Serial) Search.WalkFolder(Start, Search.Mask, Search.Recursive,
                                &TVoSearchThread::ProcessEntry, faAnyFile);
}

}  // namespace mirsek
