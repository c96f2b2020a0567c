#include "engine/IndexLive.h"

#include <chrono>
#include <ctime>
#include <set>
#include <vector>

#include "engine/uNameFilters.h"
#include "platform/FileFind.h"
#include "platform/FolderWatch.h"

namespace mirsek {

namespace {

using TClock = std::chrono::steady_clock;

constexpr auto SaveEvery = std::chrono::minutes(5);

bool StartsWith(const std::string& S, const std::string& Prefix) {
  return S.size() >= Prefix.size() && S.compare(0, Prefix.size(), Prefix) == 0;
}

std::int64_t SecondsNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

// The last name of a folder path with its trailing "/".
std::string_view LastName(const std::string& Folder) {
  const std::size_t End = Folder.size() - 1;
  const std::size_t Slash = Folder.rfind('/', End - 1);
  return std::string_view(Folder).substr(Slash + 1, End - Slash - 1);
}

void SetLimited(TIndexLive::TStatus& S) {
  S.Reason = TIndexLive::prWatchLimit;
  S.WatchLimit = TFolderWatch::SystemWatchLimit();
  S.Partial = "no more folders can be watched (the system's limit" +
              (S.WatchLimit != 0 ? " of " + std::to_string(S.WatchLimit) : std::string()) +
              " is reached); the folders left out are kept as last read";
}

}  // namespace

struct TIndexLive::TWork {
  std::unique_ptr<TFolderWatch> Watch;
  TNameFilters Skip;
  bool Hidden = true;
  TClock::time_point LastSave = TClock::now();
};

TIndexLive::TIndexLive(TNameIndexSet& Index, std::function<void()> Changed)
    : FIndex(Index), FChanged(std::move(Changed)) {}

TIndexLive::~TIndexLive() { Stop(); }

void TIndexLive::Start() {
  if (FThread.joinable()) return;
  FStop = false;
  FWork = std::make_unique<TWork>();
  FThread = std::thread([this] { Run(); });
}

void TIndexLive::Stop() {
  FStop = true;
  {
    const std::lock_guard<std::mutex> G(FLock);
    if (FWork != nullptr && FWork->Watch != nullptr) FWork->Watch->Wake();
  }
  if (FThread.joinable()) FThread.join();
}

TIndexLive::TStatus TIndexLive::Status() const {
  const std::lock_guard<std::mutex> G(FLock);
  return FStatus;
}

void TIndexLive::SetStatus(const std::function<void(TStatus&)>& Edit) {
  {
    const std::lock_guard<std::mutex> G(FLock);
    Edit(FStatus);
    FStatus.Names = FIndex.NamesCount();
  }
  if (FChanged) FChanged();
}

void TIndexLive::Run() {
  TWork& W = *FWork;
  const TIndexSettings& Settings = FIndex.Settings();
  W.Hidden = Settings.Hidden;
  try {
    W.Skip.Set("", Settings.SkipFolders);
  } catch (const std::exception& E) {
    SetStatus([&](TStatus& S) { S.Error = E.what(); });
    return;
  }
  try {
    FIndex.Load();
    SetStatus([](TStatus&) {});
    // Watched before the index is brought up to date: what changes meanwhile is reported.
    std::vector<TFolderWatch::TChange> Pending;
    const auto Filter = [&W](const std::string& Folder) {
      const std::string_view Name = LastName(Folder);
      if (!W.Hidden && !Name.empty() && Name[0] == '.') return false;
      return !W.Skip.SkipsFolder(Name);
    };
    try {
      auto Watch = std::make_unique<TFolderWatch>();
      if (FWatchLimit != 0) Watch->SetWatchLimit(FWatchLimit);
      for (const std::string& Root : Settings.Roots) {
        if (FStop) return;
        Watch->WatchTree(Root, Filter, true, Pending);
      }
      {
        const std::lock_guard<std::mutex> G(FLock);
        W.Watch = std::move(Watch);
      }
      if (FStop) return;
    } catch (const std::exception& E) {
      SetStatus([&](TStatus& S) { S.Error = E.what(); });
    }
    FIndex.Update(&FStop);
    if (FStop) return;
    if (FIndex.Dirty()) FIndex.Save();
    W.LastSave = TClock::now();
    // Folders left unwatched were read by the update just now.
    const bool Limited = W.Watch != nullptr && W.Watch->LimitReached();
    SetStatus([&](TStatus& S) {
      S.Ready = true;
      S.Watching = W.Watch != nullptr;
      S.Updated = SecondsNow();
      if (Limited) SetLimited(S);
    });
    if (W.Watch == nullptr) return;
    std::vector<TFolderWatch::TChange> Burst;
    auto LastPass = TClock::now();
    while (!FStop) {
      const bool Partial = Status().Reason == prWatchLimit;
      const auto Left = Partial ? FRecheckEvery - (TClock::now() - LastPass) : FRecheckEvery;
      const int WaitMs = static_cast<int>(std::max<std::int64_t>(
          0, std::chrono::duration_cast<std::chrono::milliseconds>(Left).count()));
      if (!W.Watch->Wait(WaitMs)) {
        if (FStop) break;
        // A root deleted (or missing at the start) has no watch: once it is a folder again,
        // its tree is watched and read.
        for (const std::string& Root : Settings.Roots) {
          const std::string Folder = Root.ends_with('/') ? Root : Root + '/';
          int Error = 0;
          if (FStop || W.Watch->Watches(Folder) || ProbeFolder(Folder, Error) != fsListable)
            continue;
          std::vector<TFolderWatch::TChange> Refused;  // the watch limit, told below
          W.Watch->WatchTree(Folder, Filter, true, Refused);
          FIndex.RescanSubtree(Folder, &FStop);
          const bool Short = W.Watch->LimitReached();
          SetStatus([Short](TStatus& S) {
            ++S.Bursts;
            S.Updated = SecondsNow();
            if (Short) SetLimited(S);
          });
        }
        if (Partial && TClock::now() - LastPass >= FRecheckEvery) {
          // The folders no watch covers are kept by the update pass instead: one look at
          // each folder's times, a read of those that changed.
          const std::uint64_t Before = FIndex.Generation();
          FIndex.Update(&FStop);
          LastPass = TClock::now();
          const bool Changed = FIndex.Generation() != Before;
          SetStatus([Changed](TStatus& S) {
            if (Changed) ++S.Bursts;
            S.Updated = SecondsNow();
          });
        }
        if (!FStop && FIndex.Dirty() && TClock::now() - W.LastSave >= SaveEvery) {
          FIndex.Save();
          W.LastSave = TClock::now();
        }
        continue;
      }
      // Gather the burst: until it has been quiet a moment, or for GatherMs at most.
      Burst.clear();
      const auto Until = TClock::now() + std::chrono::milliseconds(GatherMs);
      W.Watch->Read(Burst);
      for (auto Left = Until - TClock::now(); !FStop && Left > Left.zero();
           Left = Until - TClock::now()) {
        const int Ms = static_cast<int>(std::min<std::int64_t>(
            QuietMs, std::chrono::duration_cast<std::chrono::milliseconds>(Left).count() + 1));
        if (!W.Watch->Wait(Ms)) break;
        W.Watch->Read(Burst);
      }
      if (FStop) break;
      // One pass over the burst: a subtree read again covers every change below it.
      std::set<std::string> Subtrees, Entries;
      bool Overflowed = false, Limited = false;
      for (const TFolderWatch::TChange& C : Burst) {
        if (C.Kind == TFolderWatch::wcEntries) {
          Entries.insert(C.Folder);
        } else {
          Subtrees.insert(C.Folder);
          Overflowed |= C.Kind == TFolderWatch::wcOverflow;
          Limited |= C.Kind == TFolderWatch::wcLimit;
        }
      }
      std::vector<std::string> Whole;
      for (const std::string& S : Subtrees)
        if (Whole.empty() || !StartsWith(S, Whole.back())) Whole.push_back(S);
      const auto Covered = [&Whole](const std::string& F) {
        for (const std::string& S : Whole)
          if (StartsWith(F, S)) return true;
        return false;
      };
      for (const std::string& S : Whole) {
        if (FStop) break;
        FIndex.RescanSubtree(S, &FStop);
      }
      for (const std::string& E : Entries) {
        if (FStop) break;
        if (!Covered(E)) FIndex.FolderChanged(E);
      }
      SetStatus([&](TStatus& S) {
        ++S.Bursts;
        S.Updated = SecondsNow();
        if (Limited) SetLimited(S);
        if (Overflowed && S.Reason == prNone) {
          S.Reason = prOverflow;
          S.Partial = "changes came faster than they could be followed; the index was read again";
        }
      });
    }
  } catch (const std::exception& E) {
    SetStatus([&](TStatus& S) {
      S.Watching = false;
      S.Error = E.what();
    });
  }
  try {
    if (FIndex.Dirty()) FIndex.Save();
  } catch (...) {
    // The old file stays whole; the next start reads the tree again.
  }
}

// ---- TInstantQuery ----

TInstantQuery::TInstantQuery(const TNameIndexSet& Index, TDone Done)
    : FIndex(Index), FDone(std::move(Done)), FThread([this] { Run(); }) {}

TInstantQuery::~TInstantQuery() {
  {
    const std::lock_guard<std::mutex> G(FLock);
    FEnd = true;
    FNext.reset();
  }
  FCancel = true;
  FWake.notify_all();
  FThread.join();
}

std::uint64_t TInstantQuery::Submit(TIndexQuery Query) {
  std::uint64_t Ticket;
  {
    const std::lock_guard<std::mutex> G(FLock);
    FNext = std::move(Query);
    Ticket = ++FTicket;
  }
  FCancel = true;
  FWake.notify_all();
  return Ticket;
}

void TInstantQuery::Cancel() {
  {
    const std::lock_guard<std::mutex> G(FLock);
    FNext.reset();
  }
  FCancel = true;
}

void TInstantQuery::Run() {
  for (;;) {
    TIndexQuery Q;
    std::uint64_t Ticket;
    {
      std::unique_lock<std::mutex> G(FLock);
      FWake.wait(G, [this] { return FEnd || FNext.has_value(); });
      if (FEnd) return;
      Q = std::move(*FNext);
      FNext.reset();
      Ticket = FTicket;
      // Cleared under the lock: a Submit after this point cancels this query.
      FCancel = false;
    }
    Q.Cancel = &FCancel;
    const auto Ask = [this](const TIndexQuery& Query) {
      auto Hits = std::make_shared<TIndexHits>();
      try {
        *Hits = FIndex.Query(Query);
      } catch (...) {
        Hits->Complete = false;
      }
      return Hits;
    };
    // A query the index could not answer (a folder it does not cover) is answered all the
    // same, so that the window can say so; a cancelled one is not.
    const std::uint64_t Generation = FIndex.Generation();
    if (Q.Limit == 0) {
      // The first hits cost a fraction of the whole answer: shown while the rest is made.
      TIndexQuery First = Q;
      First.Limit = FirstHits;
      auto Hits = Ask(First);
      if (FCancel) continue;
      const bool Whole = static_cast<std::int64_t>(Hits->Size()) == Hits->Matched;
      if (FDone) FDone({Ticket, Hits, Whole, false});
      if (Whole) continue;
    }
    auto Hits = Ask(Q);
    if (FCancel) continue;
    // The index unchanged meanwhile: the whole answer begins with the first hits shown.
    const bool Extends = Q.Limit == 0 && FIndex.Generation() == Generation;
    if (FDone) FDone({Ticket, std::move(Hits), true, Extends});
  }
}

}  // namespace mirsek
