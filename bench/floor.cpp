// floor DIR [--threads N] [--names]: what any content search of DIR must do and nothing more,
// to time a search against. Reads every folder, and opens, fstat's, reads to its end and closes
// every regular file below it (links are not followed); with --names only reads the folders,
// the floor of a search of names. On N threads the folders are shared out from
// one stack; each thread reads the files of the folders it takes. Prints the counts of files
// and bytes read. Knows nothing of the engine on purpose.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The search's own read size for a small file: one read takes it whole.
constexpr std::size_t BufferSize = 256 * 1024;
// Page-aligned, as the search's own buffer: the kernel copies a read into the 16 bytes past a
// page boundary that a large new[] gives about a third slower, and the floor is to cost no
// more than it must.
constexpr std::size_t PageSize = 4096;

struct TWork {
  std::mutex Lock;
  std::condition_variable Changed;
  std::vector<std::string> Folders;
  int Busy = 0;  // threads reading a folder, who may push more
  std::atomic<long long> Files{0};
  std::atomic<long long> Bytes{0};
  bool NamesOnly = false;
};

void ReadFile(int DirFd, const char* Name, char* Buffer, long long& Files, long long& Bytes) {
  const int Fd = openat(DirFd, Name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (Fd < 0) return;
  struct stat St;
  if (fstat(Fd, &St) == 0 && S_ISREG(St.st_mode)) {
    ++Files;
    for (off_t Got = 0; Got < St.st_size;) {
      const ssize_t N = read(Fd, Buffer, BufferSize);
      if (N <= 0) break;
      Got += N;
      Bytes += N;
    }
  }
  close(Fd);
}

// Reads the folder Dir: its subfolders go to Subs, its regular files are read here.
void ReadFolder(const std::string& Dir, std::vector<std::string>& Subs, char* Buffer,
                long long& Files, long long& Bytes, bool NamesOnly) {
  const int Fd = open(Dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0) return;
  DIR* D = fdopendir(Fd);
  if (D == nullptr) {
    close(Fd);
    return;
  }
  while (const dirent* E = readdir(D)) {
    if (E->d_name[0] == '.' && (E->d_name[1] == 0 || (E->d_name[1] == '.' && E->d_name[2] == 0)))
      continue;
    unsigned char Type = E->d_type;
    if (Type == DT_UNKNOWN) {
      struct stat St;
      if (fstatat(Fd, E->d_name, &St, AT_SYMLINK_NOFOLLOW) != 0) continue;
      Type = S_ISDIR(St.st_mode) ? DT_DIR : S_ISREG(St.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    if (Type == DT_DIR) {
      Subs.push_back(Dir + '/' + E->d_name);
    } else if (Type == DT_REG && NamesOnly) {
      ++Files;
    } else if (Type == DT_REG) {
      ReadFile(Fd, E->d_name, Buffer, Files, Bytes);
    }
  }
  closedir(D);
}

void Worker(TWork& W) {
  const std::unique_ptr<char, decltype(&std::free)> Buffer(
      static_cast<char*>(std::aligned_alloc(PageSize, BufferSize)), &std::free);
  if (!Buffer) {
    std::fprintf(stderr, "floor: out of memory\n");
    std::exit(1);
  }
  std::vector<std::string> Subs;
  long long Files = 0;
  long long Bytes = 0;
  std::unique_lock<std::mutex> G(W.Lock);
  for (;;) {
    W.Changed.wait(G, [&W] { return !W.Folders.empty() || W.Busy == 0; });
    if (W.Folders.empty()) break;
    std::string Dir = std::move(W.Folders.back());
    W.Folders.pop_back();
    ++W.Busy;
    G.unlock();
    Subs.clear();
    ReadFolder(Dir, Subs, Buffer.get(), Files, Bytes, W.NamesOnly);
    G.lock();
    --W.Busy;
    for (std::string& S : Subs) W.Folders.push_back(std::move(S));
    if (!Subs.empty() || W.Busy == 0) W.Changed.notify_all();
  }
  W.Files += Files;
  W.Bytes += Bytes;
}

}  // namespace

int main(int Argc, char** Argv) {
  std::string Dir;
  int Threads = 1;
  bool NamesOnly = false;
  for (int I = 1; I < Argc; ++I) {
    if (std::strcmp(Argv[I], "--names") == 0) {
      NamesOnly = true;
    } else if (std::strcmp(Argv[I], "--threads") == 0 && I + 1 < Argc) {
      Threads = std::atoi(Argv[++I]);
    } else if (Dir.empty()) {
      Dir = Argv[I];
    } else {
      Dir.clear();
      break;
    }
  }
  if (Dir.empty() || Threads < 1) {
    std::fprintf(stderr, "usage: floor DIR [--threads N] [--names]\n");
    return 2;
  }
  while (Dir.size() > 1 && Dir.back() == '/') Dir.pop_back();
  TWork W;
  W.NamesOnly = NamesOnly;
  W.Folders.push_back(Dir);
  std::vector<std::thread> T;
  for (int K = 1; K < Threads; ++K) T.emplace_back([&W] { Worker(W); });
  Worker(W);
  for (std::thread& X : T) X.join();
  std::printf("%lld files, %lld bytes\n", W.Files.load(), W.Bytes.load());
  return 0;
}
