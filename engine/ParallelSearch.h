// The parallel search of one TVoSearchThread: the same rows, in the same order, with the same
// counts and progress texts at every hand-over as the serial search, from several threads.
//
// Threads. The search's own thread runs Run and hands the items over strictly in the walk's
// order, through the search object's hand-overs, as the serial search does. One walker thread
// walks in the serial order and numbers each folder met and each entry of a file pass; Threads
// examining threads take the numbers in turn and examine the files among them, each with its
// own finder and matchers. Before that they read folders ahead of the walker, which every
// thread waits for in the end: each folder read asks for its subfolders, and the one the walk
// will meet first is read next, so the walker mostly only numbers what they have read.
//
// Rules. At most a fixed window of items lies between the walker and the hand-over, so a large
// file at the head holds back a bounded number. No lock is taken for an item: each has a state
// word in a ring of slots (listed, then done); one short lock is taken per folder read ahead,
// and a bounded number of folders read ahead are open at once.
// A folder stays open only while its files are examined, and only so many at once. Stop is
// seen within milliseconds by every thread; nothing examined after Stop is handed over, so the
// rows are a prefix of the serial search's. Pause holds the walker and the examining threads
// before their next item, holding no lock. An error of the walk or of one item ends the search
// after the items before it are handed over, as in the serial search.
#pragma once

#include <string>

namespace mirsek {

class TVoSearchThread;

class TParallelSearch {
 public:
  // Whether the process may open the descriptors a search on Threads threads may hold at once;
  // else the search runs on one thread, since a file that could not be opened would be missed.
  static bool DescriptorsSuffice(int Threads);
  // Searches Start (an absolute folder with its trailing "/") for Search on Threads examining
  // threads; on the search's own thread. Rethrows an error of the walk or of an item.
  static void Run(TVoSearchThread& Search, const std::string& Start, int Threads);

 private:
  struct TFolder;
  struct TReadAhead;
  struct TParallel;
  class TSink;
};

}  // namespace mirsek
