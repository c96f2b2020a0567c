// What the process may use: processors, open descriptors, and the traits of its own worker
// threads. Each call reads the system afresh; any thread.
#pragma once

namespace mirsek {

// The processors this process may run on: its affinity mask, within a container's CPU quota
// (cgroup v2); at least 1.
int UsableProcessors();

// Whether the process may have Need descriptors open beyond those it has open now. The soft
// limit is raised towards the hard one when it is lower; false when even that is not enough.
bool EnsureDescriptorRoom(long Need);

// Names the calling thread (top and perf show it; at most 15 bytes are kept) and makes its
// short sleeps as short as asked: a timer slack of a nanosecond.
void SetWorkerThreadTraits(const char* Name);

}  // namespace mirsek
