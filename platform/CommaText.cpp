/*
 * Turns a list of strings into one comma-separated text and back. The writer quotes an item only
 * when it holds a byte that the reader would take for a separator, a quote or the end, so lists
 * without NUL bytes survive the round trip. The reader makes one pass with a single position,
 * taking an item, then blanks, then at most one comma.
 */
#include "platform/CommaText.h"

namespace mirsek {

namespace {

bool NeedsQuotes(const std::string& Item) {
  for (unsigned char C : Item) {
    if (C <= 32 || C == '"' || C == ',') return true;
  }
  return false;
}

bool IsBlank(unsigned char C) { return C >= 1 && C <= 32; }

}  // namespace

std::string ToCommaText(const std::vector<std::string>& Items) {
  // Without this case the list would give an empty text, which reads back as no items.
  if (Items.size() == 1 && Items[0].empty()) return "\"\"";
  std::string Result;
  for (std::size_t I = 0; I < Items.size(); ++I) {
    if (I > 0) Result += ',';
    const std::string& Item = Items[I];
    if (!NeedsQuotes(Item)) {
      Result += Item;
      continue;
    }
    Result += '"';
    for (char C : Item) {
      if (C == '"') Result += '"';
      Result += C;
    }
    Result += '"';
  }
  return Result;
}

std::vector<std::string> FromCommaText(std::string_view Text) {
  // The text ends at its first NUL byte.
  if (std::size_t Nul = Text.find('\0'); Nul != std::string_view::npos) Text = Text.substr(0, Nul);

  std::vector<std::string> Items;
  std::size_t P = 0;
  const std::size_t N = Text.size();
  auto SkipBlanks = [&] {
    while (P < N && IsBlank(static_cast<unsigned char>(Text[P]))) ++P;
  };

  SkipBlanks();
  while (P < N) {
    std::string Item;
    if (Text[P] == '"') {
      ++P;
      while (P < N) {
        if (Text[P] == '"') {
          if (P + 1 < N && Text[P + 1] == '"') {
            Item += '"';
            P += 2;
            continue;
          }
          ++P;  // the closing quote
          break;
        }
        Item += Text[P++];
      }
    } else {
      // The scan may take zero bytes: in "a,,b" the second comma stops it at once, and that stores
      // the empty item.
      const std::size_t Start = P;
      while (P<N&& static_cast<unsigned char>(Text[P])> 32 && Text[P] != ',') ++P;
      Item.assign(Text.substr(Start, P - Start));
    }
    Items.push_back(std::move(Item));
    SkipBlanks();
    if (P < N && Text[P] == ',') {
      if (P + 1 == N) Items.emplace_back();
      ++P;
      SkipBlanks();
    }
  }
  return Items;
}

}  // namespace mirsek
