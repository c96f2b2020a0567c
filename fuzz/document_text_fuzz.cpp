// The text of documents: any bytes under a document's name give text or a clear failure,
// never more text than the bounds allow. Input: a byte choosing the name, then the file's
// bytes.
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "engine/ContainerReader.h"
#include "fuzz/FuzzInput.h"

namespace {

using namespace mirsek;

int FileDescriptor() {
  static const int Fd = memfd_create("mirsek-fuzz", MFD_CLOEXEC);
  return Fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  fuzz::TInput In(Data, Size);
  static const char* const Names[] = {"f.docx", "f.xlsx", "f.pptx", "f.odt", "f.pdf", "f"};
  const char* Name = Names[In.Byte() % 6];
  const std::string_view Bytes = In.Rest();
  const int Fd = FileDescriptor();
  fuzz::Check(Fd >= 0, "memfd_create");
  fuzz::Check(ftruncate(Fd, 0) == 0, "ftruncate");
  fuzz::Check(pwrite(Fd, Bytes.data(), Bytes.size(), 0) == static_cast<ssize_t>(Bytes.size()),
              "pwrite");
  TReaderOptions O;
  O.Documents = true;
  O.MaxOutput = 4 << 20;
  TFd Copy(dup(Fd));
  auto R = TContainerReader::Open(Copy, Name, O);
  if (R == nullptr) return 0;
  fuzz::Check(R->Kind() == ckDocument, "a document reader gives a document");
  unsigned char Buf[8192];
  std::int64_t Total = 0;
  for (;;) {
    const std::int64_t N = R->Text().Read(Buf, sizeof Buf);
    if (N <= 0) {
      fuzz::Check(N == 0 || R->Text().Failure() != rfNone, "a failure without a reason");
      break;
    }
    Total += N;
    // Text comes from XML the bounds hold, or from a PDF's pages.
    fuzz::Check(Total < (std::int64_t{64} << 20), "text past every bound");
  }
  return 0;
}
