// File masks against a plain reference: "*" any run of bytes, "?" one character (a byte, and
// the continuation bytes after a byte of 0x80 or more), ASCII letters in either case.
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "platform/FileFind.h"

namespace {

char Lower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C + 32) : C; }

bool Reference(std::string_view Name, std::string_view Mask) {
  if (Mask == "*" || Mask == "*.*") return true;
  // Can[M][N]: the mask from M on matches the name from N on.
  const std::size_t NN = Name.size(), NM = Mask.size();
  std::vector<std::vector<char>> Can(NM + 1, std::vector<char>(NN + 1, 0));
  Can[NM][NN] = 1;
  for (std::size_t M = NM; M-- > 0;) {
    for (std::size_t N = NN + 1; N-- > 0;) {
      bool R = false;
      if (Mask[M] == '*') {
        R = Can[M + 1][N] || (N < NN && Can[M][N + 1]);
      } else if (N < NN && Mask[M] == '?') {
        std::size_t Next = N + 1;
        if (static_cast<unsigned char>(Name[N]) >= 0x80) {
          while (Next < NN && (static_cast<unsigned char>(Name[Next]) & 0xC0) == 0x80) ++Next;
        }
        R = Can[M + 1][Next];
      } else if (N < NN) {
        R = Lower(Mask[M]) == Lower(Name[N]) && Can[M + 1][N + 1];
      }
      Can[M][N] = R;
    }
  }
  return Can[0][0];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  mirsek::fuzz::TInput In(Data, Size);
  const std::string_view Mask = In.Text();
  const std::string_view Name = In.Rest();
  if (Mask.size() > 512 || Name.size() > 512) return 0;
  mirsek::fuzz::Check(mirsek::MatchesMask(Name, Mask) == Reference(Name, Mask),
                      "MatchesMask differs from the reference");
  return 0;
}
