// The name index kept current while the window runs, and the instant search's queries.
//
// TIndexLive. A worker of its own loads the index, watches every indexed folder
// (TFolderWatch), brings the index up to date, and from then on applies what the watcher
// reports: a burst is gathered for at most GatherMs and applied as one, so a change is in the
// index within a second and a thousand changes cost one pass. A lost report (the kernel's
// queue overflowed) and a folder that could not be watched (the limit on watches) have their
// subtrees read again; the latter makes live updates partial, which Status says with the
// reason; the folders left unwatched are then kept by the update pass once a minute. The
// index is written when the worker ends and every few minutes while it changes.
// Changed is called on the worker after every step the status shows; Status may be called
// from any thread and never waits for a change being applied.
//
// TInstantQuery. A thread of its own answers one query at a time; a new query cancels the
// one running, so a burst of key presses costs one query. A query is answered twice when it
// has many hits: first its FirstHits first hits with the full counts, at once, then in full.
// Done gets each answer not cancelled, on that thread, with the ticket Submit returned.
//
// Neither takes anything from the owner's thread but the calls below; the index must outlive
// both.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/NameIndex.h"

namespace mirsek {

class TIndexLive {
 public:
  static constexpr int GatherMs = 200;  // a burst ends this long after its first report
  static constexpr int QuietMs = 40;    // ... or after this long without one

  // Why live updates are partial.
  enum TPartialReason : std::uint8_t {
    prNone,
    prWatchLimit,  // folders left unwatched: the limit on watches is reached
    prOverflow,    // changes came faster than the kernel kept them; the trees were read again
  };
  struct TStatus {
    bool Ready = false;       // loaded and brought up to date once
    bool Watching = false;    // changes arrive as they happen
    TPartialReason Reason = prNone;
    std::size_t WatchLimit = 0;  // the system's limit on watches, with prWatchLimit; 0: unknown
    std::string Partial;      // Reason in words; empty when live updates are whole
    std::string Error;        // why there are no live updates at all; empty when there are
    std::int64_t Names = 0;   // names the index holds
    std::int64_t Updated = 0; // last brought up to date, seconds since 1970; 0: not yet
    std::uint64_t Bursts = 0; // bursts of changes applied
  };

  TIndexLive(TNameIndexSet& Index, std::function<void()> Changed);
  ~TIndexLive();  // Stop
  TIndexLive(const TIndexLive&) = delete;
  TIndexLive& operator=(const TIndexLive&) = delete;

  // While folders are left unwatched (the watch limit), the update pass keeps them this
  // often.
  static constexpr std::chrono::milliseconds RecheckEvery{60 * 1000};

  // Before Start, for tests: no more than Max folders are watched; the update pass runs this
  // often while some are not.
  void SetWatchLimit(std::size_t Max) { FWatchLimit = Max; }
  void SetRecheckEvery(std::chrono::milliseconds Every) { FRecheckEvery = Every; }
  void Start();
  // Ends the worker after the step it is in and writes the index when it changed.
  void Stop();
  TStatus Status() const;

 private:
  struct TWork;
  void Run();
  void SetStatus(const std::function<void(TStatus&)>& Edit);

  TNameIndexSet& FIndex;
  const std::function<void()> FChanged;
  std::size_t FWatchLimit = 0;
  std::chrono::milliseconds FRecheckEvery = RecheckEvery;
  std::atomic<bool> FStop{false};
  mutable std::mutex FLock;
  TStatus FStatus;
  std::unique_ptr<TWork> FWork;
  std::thread FThread;
};

class TInstantQuery {
 public:
  static constexpr std::size_t FirstHits = 500;

  struct TAnswer {
    std::uint64_t Ticket = 0;
    std::shared_ptr<const TIndexHits> Hits;
    bool Final = true;     // false: the first hits only; the whole answer follows
    bool Extends = false;  // a final answer that begins with the first one's hits
  };
  using TDone = std::function<void(TAnswer Answer)>;

  TInstantQuery(const TNameIndexSet& Index, TDone Done);
  ~TInstantQuery();
  TInstantQuery(const TInstantQuery&) = delete;
  TInstantQuery& operator=(const TInstantQuery&) = delete;

  // Queues Query in place of any waiting one and cancels the one running; its ticket.
  std::uint64_t Submit(TIndexQuery Query);
  // Cancels what runs and what waits.
  void Cancel();

 private:
  void Run();

  const TNameIndexSet& FIndex;
  const TDone FDone;
  std::mutex FLock;
  std::condition_variable FWake;
  std::optional<TIndexQuery> FNext;
  std::uint64_t FTicket = 0;
  std::atomic<bool> FCancel{false};
  bool FEnd = false;
  std::thread FThread;
};

}  // namespace mirsek
