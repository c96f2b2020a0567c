#include "engine/ParallelSearch.h"

#include <algorithm>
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
// read would give, and the folder left open for its file pass. The thread that read it asks
// for its subfolders in turn, so that the folders are read ahead as deep as the walk goes, by
// several threads, in the order the walker will meet them.
struct TParallelSearch::TReadAhead {
  // Taken: the walker has it, or will not wait for it (then nothing more is asked below it).
  enum : int { Asked, Reading, Ready, Taken };
  std::string Dir;
  // Its place in the walk: the places of its folder and of each above it among their
  // parents' subfolders, from the top. The walk meets the folders in the order of these.
  std::vector<std::uint32_t> Place;
  std::string Names;
  std::vector<std::int32_t> Kinds;
  // Its first subfolders as the walk will list them, asked for by the thread that read it
  // (null where none was): written before Ready, the walker's once it takes the folder.
  std::vector<std::shared_ptr<TReadAhead>> Subs;
  std::atomic<int> State{Asked};

  // Alive counts the objects, Open those holding their folder open: both stay few.
  TReadAhead(std::string D, std::vector<std::uint32_t> P, std::atomic<int>& A,
             std::atomic<int>& O)
      : Dir(std::move(D)), Place(std::move(P)), Alive(A), Open(O) {
    Alive.fetch_add(1, std::memory_order_relaxed);
  }
  ~TReadAhead() {
    TakeFd();
    Alive.fetch_sub(1, std::memory_order_relaxed);
  }
  TReadAhead(const TReadAhead&) = delete;
  TReadAhead& operator=(const TReadAhead&) = delete;

  // The walker's read of the folder, made by another thread with its own finder; false when
  // it failed, which the walker then meets itself, in its place among the hand-overs, or when
  // Stop() cut it short. The caller has counted the folder among the open ones.
  template <class TStop>
  bool Read(TFileFinder& Find, TStop Stop) {
    TSearchRec Rec;
    const bool Whole = ReadFolderNames(Find, Dir, Rec, Names, Kinds, Stop);
    Fd.Reset(Find.TakeDirFd());
    if (!Fd.Valid()) Open.fetch_sub(1, std::memory_order_release);
    const bool Ok = Whole && Find.Error() == 0;
    Find.FindClose();
    return Ok;
  }
  // The folder's descriptor, no longer counted here.
  TFd TakeFd() {
    if (Fd.Valid()) Open.fetch_sub(1, std::memory_order_release);
    return std::move(Fd);
  }

 private:
  TFd Fd;
  std::atomic<int>& Alive;
  std::atomic<int>& Open;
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
    explicit TItemMembers(TRowDetails Details) : FDetails(Details) {}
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
    const TRowDetails FDetails;
  };

  explicit TParallel(TVoSearchThread& S)
      : Search(S),
        Items(Window),
        RowDetails(S.ListView == nullptr ? TRowDetails::Texts : RowDetailsFor(S.ListView)) {}

  // The folders still in the window close first, while the counts and the word they tell
  // are still there.
  ~TParallel() {
    Items.clear();
    AheadSpent.clear();  // they count themselves in the words below
  }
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

  // Asks for the folder Dir at Place in the walk to be read ahead; null when enough are
  // asked for already. Its owner keeps it: one dropped is no longer read.
  std::shared_ptr<TReadAhead> NewReadAhead(std::string Dir, std::vector<std::uint32_t> Place) {
    if (AheadAlive.load(std::memory_order_relaxed) >= MaxAsked) return nullptr;
    return std::make_shared<TReadAhead>(std::move(Dir), std::move(Place), AheadAlive, AheadOpen);
  }
  // Offers the folders of Asked to the reading threads.
  void OfferReadAhead(const std::shared_ptr<TReadAhead>* Asked, std::size_t Count) {
    if (Count == 0) return;
    std::size_t Offered = 0;
    {
      const std::lock_guard<std::mutex> G(AheadLock);
      for (std::size_t J = 0; J < Count; ++J) {
        if (Asked[J] == nullptr) continue;
        AheadAsked.push_back({Asked[J]->Place, Asked[J]});
        std::push_heap(AheadAsked.begin(), AheadAsked.end(), TAsk::Later);
        ++Offered;
      }
      AheadWaiting.store(static_cast<int>(AheadAsked.size()), std::memory_order_release);
    }
    if (Offered > 0) Work.Bump(static_cast<int>(Offered));
  }
  // Walker: asks for the folder Dir at Place to be read ahead.
  std::shared_ptr<TReadAhead> AskReadAhead(std::string Dir, std::vector<std::uint32_t> Place) {
    std::shared_ptr<TReadAhead> L = NewReadAhead(std::move(Dir), std::move(Place));
    if (L != nullptr) OfferReadAhead(&L, 1);
    return L;
  }
  // Walker: the folders read ahead it is done with, freed by a reading thread: their memory is
  // that thread's, and the walker, whom every thread waits for, is not to take its lock.
  void GiveBack(std::vector<std::shared_ptr<TReadAhead>>& Spent) {
    const std::lock_guard<std::mutex> G(AheadLock);
    if (AheadSpent.empty()) {
      AheadSpent.swap(Spent);
    } else {
      for (auto& L : Spent) AheadSpent.push_back(std::move(L));
      Spent.clear();
    }
  }
  // Whether a reading thread may open one more folder ahead.
  bool AheadRoom() const { return AheadOpen.load(std::memory_order_acquire) < MaxAhead; }
  // Walker: the descriptor of the folder L has read; the reading threads may read on.
  TFd TakeReadAheadFd(TReadAhead& L) {
    const bool Full = !AheadRoom();
    TFd Fd = L.TakeFd();
    if (Full) Work.Bump();
    return Fd;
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
      if (K == ReadAheadSpins) {
        if (L.State.compare_exchange_strong(S, TReadAhead::Taken, std::memory_order_acquire))
          return false;
        break;  // it was read just now
      }
      CpuRelax();
    }
    return S == TReadAhead::Ready;  // else the reading thread failed: read it here
  }
  // Examining thread: reads the folder the walker will meet first of those asked for, and
  // asks for its first subfolders. False when none is to be read now.
  bool ReadAhead(TFileFinder& Find) {
    if (AheadWaiting.load(std::memory_order_acquire) == 0 || !AheadRoom()) return false;
    // The folder to be read is counted among the open ones from here: no more than MaxAhead
    // are, however many threads read.
    if (AheadOpen.fetch_add(1, std::memory_order_acq_rel) >= MaxAhead) {
      AheadOpen.fetch_sub(1, std::memory_order_release);
      return false;
    }
    std::shared_ptr<TReadAhead> L;
    std::vector<std::shared_ptr<TReadAhead>> Spent;  // freed here, after the lock
    {
      const std::lock_guard<std::mutex> G(AheadLock);
      Spent.swap(AheadSpent);
      // One whose owner has let it go is no longer wanted.
      while (L == nullptr && !AheadAsked.empty()) {
        std::pop_heap(AheadAsked.begin(), AheadAsked.end(), TAsk::Later);
        L = AheadAsked.back().Folder.lock();
        AheadAsked.pop_back();
      }
      AheadWaiting.store(static_cast<int>(AheadAsked.size()), std::memory_order_relaxed);
    }
    int S = TReadAhead::Asked;
    if (L == nullptr ||
        !L->State.compare_exchange_strong(S, TReadAhead::Reading, std::memory_order_relaxed)) {
      AheadOpen.fetch_sub(1, std::memory_order_release);
      return L != nullptr;  // else the walker has read it itself
    }
    bool Read = false;
    try {
      // Stop reaches the read of a huge folder too.
      Read = L->Read(Find, [this] { return Stopping(); });
      if (Read && Search.FRecursive) AskSubfolders(*L);
    } catch (...) {
      Read = false;
    }
    S = TReadAhead::Reading;
    // Failed: the walker reads it again and meets the error itself.
    L->State.compare_exchange_strong(S, Read ? TReadAhead::Ready : TReadAhead::Taken,
                                     std::memory_order_release);
    return true;
  }
  // The subfolders of the folder L has read, as the walk will list them, asked for (the first
  // of them when not all may be).
  void AskSubfolders(TReadAhead& L) {
    std::vector<std::shared_ptr<TReadAhead>> Subs;
    std::size_t Pos = 0;
    for (std::size_t I = 0; I < L.Kinds.size(); ++I) {
      const std::string_view Name(L.Names.data() + Pos);
      Pos += Name.size() + 1;
      if (!Search.EntersFolder(Name, L.Kinds[I])) continue;
      std::vector<std::uint32_t> Place = L.Place;
      Place.push_back(static_cast<std::uint32_t>(Subs.size()));
      std::shared_ptr<TReadAhead> Sub =
          NewReadAhead(L.Dir + std::string(Name) + '/', std::move(Place));
      if (Sub == nullptr) break;
      Subs.push_back(std::move(Sub));
    }
    if (Subs.empty()) return;
    OfferReadAhead(Subs.data(), Subs.size());
    L.Subs = std::move(Subs);
  }

  // Examining thread: the next listed item, or NoEnd at the end of the walk or on Stop; Find
  // reads the folders it reads ahead meanwhile.
  std::uint64_t Claim(TFileFinder& Find) {
    const auto Available = [this](std::uint32_t) {
      return Claimed.load(std::memory_order_relaxed) <
                 ListedCount.load(std::memory_order_acquire) ||
             (AheadWaiting.load(std::memory_order_relaxed) > 0 && AheadRoom()) || Stopping() ||
             Claimed.load(std::memory_order_relaxed) >= End.load();
    };
    for (;;) {
      HoldWhilePaused();
      // The walk is what every thread waits for at last: its next folders come first; those
      // it meets later, after the files the hand-over waits for.
      if (AheadOpen.load(std::memory_order_relaxed) < UrgentAhead && ReadAhead(Find)) continue;
      std::uint64_t K = Claimed.load(std::memory_order_relaxed);
      while (K < ListedCount.load(std::memory_order_acquire)) {
        if (Claimed.compare_exchange_weak(K, K + 1, std::memory_order_relaxed)) return K;
      }
      if (ReadAhead(Find)) continue;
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
    TFileFinder Find;
    for (;;) {
      const std::uint64_t K = Claim(Find);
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
  const TRowDetails RowDetails;  // what the list wants of a row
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
  // Folders read ahead: those asked for and not yet taken by a thread, a heap with the one the
  // walk meets first on top; how many are asked for; how many objects are alive and how many
  // of them hold a folder open. The walk meets the folders read ahead in turn, so a few
  // hundred ahead keep the reading threads ahead of it.
  static constexpr int MaxAhead = 256;
  static constexpr int MaxAsked = 4096;
  static constexpr int UrgentAhead = 32;  // fewer read ahead: reading comes before examining
  // Subfolders kept asked for ahead of the walker when not all of a folder's may be.
  static constexpr std::size_t AheadPerFolder = 8;
  struct TAsk {
    std::vector<std::uint32_t> Place;
    std::weak_ptr<TReadAhead> Folder;
    static bool Later(const TAsk& A, const TAsk& B) { return A.Place > B.Place; }
  };
  std::mutex AheadLock;
  std::vector<TAsk> AheadAsked;
  std::vector<std::shared_ptr<TReadAhead>> AheadSpent;  // given back by the walker
  alignas(64) std::atomic<int> AheadWaiting{0};
  std::atomic<int> AheadAlive{0};
  alignas(64) std::atomic<int> AheadOpen{0};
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
    FLevels[Depth].Dir = &Dir;
    FP.PushFolder(Dir);
  }
  bool TakeListing(std::size_t Depth, std::string& Names, std::vector<std::int32_t>& Kinds,
                   TFd& DirFd) override {
    TLevel& L = FLevels[Depth];
    L.Taken.reset();
    std::shared_ptr<TReadAhead> Listing = std::move(L.Listing);
    if (Listing == nullptr || Listing->Dir != *L.Dir || !FP.TakeReadAhead(*Listing))
      return false;
    Names.swap(Listing->Names);
    Kinds.swap(Listing->Kinds);
    DirFd = FP.TakeReadAheadFd(*Listing);
    L.Taken = std::move(Listing);  // its subfolders asked for ahead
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
  // The subfolders of a folder read ahead were asked for by the thread that read it; those
  // of a folder the walker read itself are asked for now. When not all may be, the next few
  // are asked for as the walker enters each.
  void Subfolders(std::size_t Depth, const std::string& /*Dir*/, const std::string& Names,
                  const std::vector<std::size_t>& Subs) override {
    if (FLevels.size() <= Depth + 1) FLevels.resize(Depth + 2);
    TLevel& L = FLevels[Depth];
    L.Names = &Names;
    L.Subs = &Subs;
    std::shared_ptr<TReadAhead> Taken = std::move(L.Taken);
    const bool Asked = Taken != nullptr && !Taken->Subs.empty();
    if (Asked) L.Ahead.swap(Taken->Subs);
    if (Taken != nullptr) {
      FSpent.push_back(std::move(Taken));
      if (FSpent.size() >= SpentBatch) FP.GiveBack(FSpent);
    }
    if (Subs.empty()) return;
    if (Asked) {
      L.NextAsk = std::min(L.Ahead.size(), Subs.size());
      L.Ahead.resize(Subs.size());
      return;
    }
    L.Ahead.assign(Subs.size(), nullptr);
    for (L.NextAsk = 0; L.NextAsk < Subs.size(); ++L.NextAsk) {
      L.Ahead[L.NextAsk] = FP.NewReadAhead(SubPath(L, L.NextAsk), SubPlace(L, L.NextAsk));
      if (L.Ahead[L.NextAsk] == nullptr) break;
    }
    FP.OfferReadAhead(L.Ahead.data(), L.NextAsk);
  }
  void Entering(std::size_t Depth, std::size_t J) override {
    TLevel& L = FLevels[Depth];
    for (; L.NextAsk < L.Subs->size() && L.NextAsk <= J + TParallel::AheadPerFolder; ++L.NextAsk)
      L.Ahead[L.NextAsk] = FP.AskReadAhead(SubPath(L, L.NextAsk), SubPlace(L, L.NextAsk));
    TLevel& Next = FLevels[Depth + 1];
    Next.Listing = std::move(L.Ahead[J]);
    Next.Place.assign(L.Place.begin(), L.Place.end());
    Next.Place.push_back(static_cast<std::uint32_t>(J));
  }
  // The folders read ahead and not entered are closed now, not with the search object.
  void DropReadAhead() {
    FLevels.clear();
    FSpent.clear();
  }

 private:
  // Per depth: the folder as read ahead (or null) until the walker takes it, then its
  // object until its subfolders are listed; and those asked for of its subfolders.
  struct TLevel {
    std::shared_ptr<TReadAhead> Listing;
    std::shared_ptr<TReadAhead> Taken;
    std::vector<std::shared_ptr<TReadAhead>> Ahead;
    std::size_t NextAsk = 0;  // the subfolders before it have been asked for
    std::vector<std::uint32_t> Place;  // the folder's place in the walk (TReadAhead::Place)
    const std::string* Dir = nullptr;
    const std::string* Names = nullptr;
    const std::vector<std::size_t>* Subs = nullptr;
  };
  static std::string SubPath(const TLevel& L, std::size_t J) {
    return *L.Dir + (L.Names->data() + (*L.Subs)[J]) + '/';
  }
  static std::vector<std::uint32_t> SubPlace(const TLevel& L, std::size_t J) {
    std::vector<std::uint32_t> P;
    P.reserve(L.Place.size() + 1);
    P.assign(L.Place.begin(), L.Place.end());
    P.push_back(static_cast<std::uint32_t>(J));
    return P;
  }

  TParallel& FP;
  std::vector<TLevel> FLevels;
  static constexpr std::size_t SpentBatch = 64;
  std::vector<std::shared_ptr<TReadAhead>> FSpent;  // to be given back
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
