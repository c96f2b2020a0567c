// Comma texts: any text reads without fault, and any list comes back from its text.
#include <vector>

#include "fuzz/FuzzInput.h"
#include "platform/CommaText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  using namespace mirsek;
  const std::string_view Raw(reinterpret_cast<const char*>(Data), Size);
  const std::vector<std::string> Read = FromCommaText(Raw);
  // What was read, written and read again, is the same list.
  fuzz::Check(FromCommaText(ToCommaText(Read)) == Read, "comma text of a read list");
  // A list cut from the input at the 0x01 bytes: items of any bytes but NUL.
  std::vector<std::string> Items;
  std::string Item;
  for (char C : Raw) {
    if (C == '\0') continue;
    if (C == '\x01') {
      Items.push_back(Item);
      Item.clear();
    } else {
      Item += C;
    }
  }
  Items.push_back(Item);
  fuzz::Check(FromCommaText(ToCommaText(Items)) == Items, "comma text round trip");
  return 0;
}
