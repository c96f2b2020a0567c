// The registry store's text: any text is read or refused without fault, and what was read
// formats to a text that reads back to the same text.
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/RegistryStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  using namespace mirsek;
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  TRegStore Store;
  std::string Error;
  if (!ParseRegistryText(Text, Store, Error)) {
    fuzz::Check(!Error.empty(), "a refused text says why");
    return 0;
  }
  const std::string Canonical = FormatRegistryText(Store);
  TRegStore Again;
  fuzz::Check(ParseRegistryText(Canonical, Again, Error), "the canonical text reads");
  fuzz::Check(FormatRegistryText(Again) == Canonical, "the canonical text is stable");
  return 0;
}
