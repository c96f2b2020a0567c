#include "platform/ProcessLimits.h"

#include <dirent.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace mirsek {

namespace {

// The descriptors the process has open; counts the listing's own one too: one to spare.
long OpenDescriptors() {
  DIR* D = opendir("/proc/self/fd");
  if (D == nullptr) return 64;  // no /proc: a guess
  long N = 0;
  while (const dirent* E = readdir(D)) N += E->d_name[0] != '.';
  closedir(D);
  return N;
}

}  // namespace

int UsableProcessors() {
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

bool EnsureDescriptorRoom(long Need) {
  rlimit L{};
  if (getrlimit(RLIMIT_NOFILE, &L) != 0) return false;
  const rlim_t Want = static_cast<rlim_t>(OpenDescriptors() + Need);
  if (L.rlim_cur != RLIM_INFINITY && L.rlim_cur < Want) {
    if (L.rlim_max != RLIM_INFINITY && L.rlim_max < Want) return false;
    L.rlim_cur = Want;
    if (setrlimit(RLIMIT_NOFILE, &L) != 0) return false;
  }
  return true;
}

void SetWorkerThreadTraits(const char* Name) {
  char Short[16] = {};
  std::strncpy(Short, Name, sizeof Short - 1);
  pthread_setname_np(pthread_self(), Short);
  prctl(PR_SET_TIMERSLACK, 1UL);
}

}  // namespace mirsek
