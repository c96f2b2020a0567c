// A growing byte buffer for reading files in blocks: reused from file to file and never
// cleared, so a small file costs only the bytes it has. A read takes at most MaxRead bytes,
// whatever block its caller asks for, and a buffer grown past a few reads (a long line) is
// given back at the next file: each thread's buffer stays small whatever the files.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "platform/FileMap.h"

namespace mirsek {

class TReadBuffer {
 public:
  char* Data() { return FData.get(); }
  std::size_t Size() const { return FSize; }

  static constexpr std::size_t MaxRead = 256 * 1024;

  // Appends up to Block bytes (at most MaxRead) read from Fd at Offset + Size(); the count
  // read, 0 at the end, -1 on an error.
  ssize_t ReadMore(int Fd, std::int64_t Offset, std::size_t Block) {
    Block = std::min(Block, MaxRead);
    if (FCap - FSize < Block) Grow(FSize + Block);
    const auto N = static_cast<ssize_t>(
        ReadAt(Fd, FData.get() + FSize, Block, Offset + static_cast<std::int64_t>(FSize)));
    if (N > 0) FSize += static_cast<std::size_t>(N);
    return N;
  }
  // Drops the first Count bytes.
  void Consume(std::size_t Count) {
    std::memmove(FData.get(), FData.get() + Count, FSize - Count);
    FSize -= Count;
  }
  void Clear() {
    FSize = 0;
    if (FCap > KeepCap) {
      FData.reset();
      FCap = 0;
    }
  }

 private:
  void Grow(std::size_t Need) {
    std::size_t Cap = FCap == 0 ? Need : FCap;
    while (Cap < Need) Cap *= 2;
    // Page-aligned: the kernel copies a read into it markedly faster than into the 16 bytes
    // past a page boundary that a large new[] gives. Left uninitialised on purpose.
    Cap = (Cap + PageSize - 1) / PageSize * PageSize;
    std::unique_ptr<char, TFree> New(static_cast<char*>(std::aligned_alloc(PageSize, Cap)));
    if (!New) throw std::bad_alloc();
    if (FSize > 0) std::memcpy(New.get(), FData.get(), FSize);
    FData = std::move(New);
    FCap = Cap;
  }

  static constexpr std::size_t PageSize = 4096;
  static constexpr std::size_t KeepCap = 4 * MaxRead;
  struct TFree {
    void operator()(char* P) const { std::free(P); }
  };
  std::unique_ptr<char, TFree> FData;
  std::size_t FCap = 0;
  std::size_t FSize = 0;
};

// Maps the file for F: from a duplicate of Fd when one is open (no second look-up of the
// name), else by its name.
template <class TFinderT>
void MapForFinder(TFinderT& F, int Fd, const std::string& Path, bool ListedRegular) {
  if (Fd >= 0) {
    // A duplicate shares the file position, which a read of the mapping may have moved.
    std::int64_t Size = 0;
    const int Copy = DuplicateAtStart(Fd, Size);
    if (Copy >= 0) {
      F.MapOpenFile(Copy, Size, Path);
      return;
    }
  }
  F.MapFile(Path, ListedRegular);
}

}  // namespace mirsek
