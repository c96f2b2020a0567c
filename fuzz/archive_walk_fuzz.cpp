// The walk of compressed files and archives: any bytes open, give their members with clean
// names and end with a clear outcome, within the bounds. Input: an options byte, then the
// file's bytes.
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "engine/ContainerReader.h"
#include "engine/ContentMatcher.h"
#include "fuzz/FuzzInput.h"

namespace {

using namespace mirsek;

int FileDescriptor() {
  static const int Fd = memfd_create("mirsek-fuzz", MFD_CLOEXEC);
  return Fd;
}

// Every part of a member's name: no leading "/" or "./", no empty part.
void CheckName(const std::string& Name) {
  std::size_t From = 0;
  for (;;) {
    const std::size_t To = Name.find(MemberSeparator, From);
    const std::string Part = Name.substr(From, To == std::string::npos ? std::string::npos : To - From);
    fuzz::Check(!Part.empty(), "an empty member name");
    fuzz::Check(Part[0] != '/', "a name with a leading slash");
    fuzz::Check(!Part.starts_with("./") && Part != ".", "a name with a leading ./");
    fuzz::Check(Part.back() != '/', "a name with a trailing slash");
    if (To == std::string::npos) break;
    From = To + MemberSeparator.size();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  fuzz::TInput In(Data, Size);
  const std::uint8_t Options = In.Byte();
  const std::string_view Bytes = In.Rest();
  const int Fd = FileDescriptor();
  fuzz::Check(Fd >= 0, "memfd_create");
  fuzz::Check(ftruncate(Fd, 0) == 0, "ftruncate");
  fuzz::Check(pwrite(Fd, Bytes.data(), Bytes.size(), 0) == static_cast<ssize_t>(Bytes.size()),
              "pwrite");

  TReaderOptions O;
  O.Archives = true;
  O.Documents = (Options & 1) != 0;
  O.MaxOutput = 4 << 20;
  O.MaxDepth = 1 + (Options >> 1) % 3;
  static const auto Matcher = [] {
    TContentCriteria C;
    C.Words = "needle";
    return MakeContentMatcher(C);
  }();
  TFd Copy(dup(Fd));
  auto R = TContainerReader::Open(Copy, "f", O);
  if (R == nullptr) return 0;
  fuzz::Check(R->Kind() != ckPlainFile, "a reader of a plain file");
  if (R->Kind() != ckArchive) {
    Matcher->StreamMatches(R->Text());
    return 0;
  }
  TSearchRec M;
  int Count = 0;
  while (R->NextMember(M)) {
    CheckName(M.Name);
    fuzz::Check(M.Size >= 0, "a negative size");
    // Every other member read, the others passed over unread.
    if (++Count % 2 == 1) Matcher->StreamMatches(R->Text());
  }
  fuzz::Check(R->NextMember(M) == false, "a member after the end");
  return 0;
}
