/*
 * Looks up version strings stored as text pairs in a section of an ELF file. The section is first
 * copied out of the file by name, then searched as a block of zero-terminated keys and values. A
 * string lookup takes two steps: the translation entry gives a language and code page, and these
 * form part of the key for the wanted string. Nothing is cached, so each lookup by path opens and
 * reads the file again. Failures are not told apart: they come back as an empty optional, false or
 * an empty string.
 */
#include "engine/uVersion.h"

#include <elf.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/FileMap.h"

namespace mirsek {

namespace {

// A section larger than this is no version block; it also bounds what a damaged file costs.
constexpr std::uint64_t MaxSectionSize = 16u << 20;

// The file whose sections are read: a regular file, opened without blocking.
class TElfFile {
 public:
  explicit TElfFile(const std::string& Path) : FFd(OpenForRead(Path)) {}

  bool Ok() const { return FFd.Valid(); }
  std::uint64_t Size() const {
    // An error and an empty file both become 0, which ReadElfSection then rejects as too small for
    // a header.
    const std::int64_t N = RegularFileSize(FFd.Get());
    return N > 0 ? static_cast<std::uint64_t>(N) : 0;
  }
  // Exactly Count bytes at Offset, or false.
  bool ReadAt(std::uint64_t Offset, void* Buffer, std::size_t Count) const {
    return ReadExactlyAt(FFd.Get(), Offset, Buffer, Count);
  }

 private:
  TFd FFd;
};

// Subtracts instead of adding, since Offset + Size from a damaged header could wrap round. With a
// FileSize of 100, Offset 90 passes with Size 10 and fails with 11.
bool InFile(std::uint64_t Offset, std::uint64_t Size, std::uint64_t FileSize) {
  return Offset <= FileSize && Size <= FileSize - Offset;
}

// The section table of one ELF class, read into one common form.
struct TSection {
  std::uint32_t Name = 0;
  std::uint32_t Type = 0;
  std::uint64_t Offset = 0;
  std::uint64_t Size = 0;
  std::uint32_t Link = 0;
};

template <class Ehdr, class Shdr>
std::optional<std::string> ReadSection(const TElfFile& F, std::uint64_t FileSize,
                                       std::string_view Wanted) {
  Ehdr Eh;
  if (!F.ReadAt(0, &Eh, sizeof Eh)) return std::nullopt;
  // ReadShdr steps through the table by sizeof(Shdr), so any other entry size would misplace every
  // header after the first.
  if (Eh.e_shoff == 0 || Eh.e_shentsize != sizeof(Shdr)) return std::nullopt;

  auto ReadShdr = [&](std::uint64_t Index, TSection& S) {
    const std::uint64_t Off = Eh.e_shoff + Index * sizeof(Shdr);
    if (!InFile(Off, sizeof(Shdr), FileSize)) return false;
    Shdr H;
    if (!F.ReadAt(Off, &H, sizeof H)) return false;
    S.Name = H.sh_name;
    S.Type = H.sh_type;
    S.Offset = H.sh_offset;
    S.Size = H.sh_size;
    S.Link = H.sh_link;
    return true;
  };

  // Extended numbering keeps the real count and string-table index in section 0.
  std::uint64_t Count = Eh.e_shnum;
  std::uint64_t StrIndex = Eh.e_shstrndx;
  if (Count == 0 || StrIndex == SHN_XINDEX) {
    TSection First;
    if (!ReadShdr(0, First)) return std::nullopt;
    if (Count == 0) Count = First.Size;
    if (StrIndex == SHN_XINDEX) StrIndex = First.Link;
  }
  if (Count == 0 || StrIndex >= Count) return std::nullopt;
  // The division catches a product that wrapped: 2^58 headers of 64 bytes multiply to 0 and pass
  // InFile, but exceed FileSize / 64.
  if (!InFile(Eh.e_shoff, Count * sizeof(Shdr), FileSize) || Count > FileSize / sizeof(Shdr))
    return std::nullopt;

  TSection Names;
  // A SHT_NOBITS section occupies no bytes in the file, so there would be nothing to read at its
  // offset.
  if (!ReadShdr(StrIndex, Names) || Names.Type == SHT_NOBITS || Names.Size > MaxSectionSize ||
      !InFile(Names.Offset, Names.Size, FileSize))
    return std::nullopt;
  std::string Table(Names.Size, '\0');
  if (!F.ReadAt(Names.Offset, Table.data(), Table.size())) return std::nullopt;

  for (std::uint64_t I = 1; I < Count; ++I) {
    TSection S;
    if (!ReadShdr(I, S)) return std::nullopt;
    if (S.Name >= Table.size()) continue;
    const char* Name = Table.data() + S.Name;
    // The length is bounded by the rest of the table, as a damaged table may lack the final zero
    // byte.
    const std::size_t Len = ::strnlen(Name, Table.size() - S.Name);
    if (std::string_view(Name, Len) != Wanted) continue;
    // The first section of the wanted name decides: if it is unusable, no later one is tried.
    if (S.Type == SHT_NOBITS || S.Size > MaxSectionSize || !InFile(S.Offset, S.Size, FileSize))
      return std::nullopt;
    std::string Data(S.Size, '\0');
    if (!F.ReadAt(S.Offset, Data.data(), Data.size())) return std::nullopt;
    return Data;
  }
  return std::nullopt;
}

// Fills the digits from the right, padded with zeros and in upper case: 1033 gives "0409". Bits
// above the low 16 are dropped.
std::string Hex4(unsigned V) {
  static const char Digits[] = "0123456789ABCDEF";
  std::string S(4, '0');
  for (int I = 3; I >= 0; --I, V >>= 4) S[static_cast<std::size_t>(I)] = Digits[V & 15u];
  return S;
}

// The first translation's language and code page, from "LLLLCCCC" hex digits.
bool FirstTranslation(std::string_view Value, unsigned& Lang, unsigned& CodePage) {
  std::size_t P = 0;
  while (P < Value.size() && Value[P] == ' ') ++P;
  if (Value.size() - P < 8) return false;
  unsigned V[2] = {0, 0};
  for (std::size_t I = 0; I < 8; ++I) {
    const char C = Value[P + I];
    unsigned D;
    if (C >= '0' && C <= '9')
      D = static_cast<unsigned>(C - '0');
    else if (C >= 'A' && C <= 'F')
      D = static_cast<unsigned>(C - 'A' + 10);
    else if (C >= 'a' && C <= 'f')
      D = static_cast<unsigned>(C - 'a' + 10);
    else
      return false;
    // The first four digits go to V[0], the next four to V[1]: "040904B0" gives 0x0409 and 0x04B0.
    V[I / 4] = V[I / 4] * 16 + D;
  }
  // A ninth character other than a space means a longer token, not a translation; further
  // translations after a space are ignored.
  if (P + 8 < Value.size() && Value[P + 8] != ' ') return false;
  Lang = V[0];
  CodePage = V[1];
  return true;
}

}  // namespace

std::optional<std::string> ReadElfSection(const std::string& Path, std::string_view SectionName) {
  TElfFile F(Path);
  if (!F.Ok()) return std::nullopt;
  const std::uint64_t FileSize = F.Size();
  unsigned char Ident[EI_NIDENT];
  // Rejects only what is too small for both classes; the size is checked again below for the class
  // found.
  if (FileSize < sizeof(Elf64_Ehdr) && FileSize < sizeof(Elf32_Ehdr)) return std::nullopt;
  if (!F.ReadAt(0, Ident, sizeof Ident)) return std::nullopt;
  if (std::memcmp(Ident, ELFMAG, SELFMAG) != 0) return std::nullopt;
  const unsigned char Native =
      std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
  // Headers are read straight into the structs without swapping bytes, so only the machine's own
  // byte order can be understood.
  if (Ident[EI_DATA] != Native) return std::nullopt;
  if (Ident[EI_CLASS] == ELFCLASS64 && FileSize >= sizeof(Elf64_Ehdr))
    return ReadSection<Elf64_Ehdr, Elf64_Shdr>(F, FileSize, SectionName);
  if (Ident[EI_CLASS] == ELFCLASS32 && FileSize >= sizeof(Elf32_Ehdr))
    return ReadSection<Elf32_Ehdr, Elf32_Shdr>(F, FileSize, SectionName);
  return std::nullopt;
}

// Walks key, zero, value, zero. In "A\0x\0B\0y\0" the second pair starts at 4, just past the zero
// at 3. Keys must match exactly, the first of duplicates wins, and Value is left untouched on
// false.
bool VerQueryValue(std::string_view Block, std::string_view SubBlock, std::string& Value) {
  std::size_t P = 0;
  while (P < Block.size()) {
    const std::size_t KeyEnd = Block.find('\0', P);
    if (KeyEnd == std::string_view::npos || KeyEnd == P) return false;  // end of the block
    const std::size_t ValEnd = Block.find('\0', KeyEnd + 1);
    if (ValEnd == std::string_view::npos) return false;  // a cut-off pair is no pair
    if (Block.substr(P, KeyEnd - P) == SubBlock) {
      Value.assign(Block.substr(KeyEnd + 1, ValEnd - KeyEnd - 1));
      return true;
    }
    P = ValEnd + 1;
  }
  return false;
}

std::string QueryVersionString(std::string_view Block, const std::string& Name) {
  std::string Translation;
  if (!VerQueryValue(Block, "VarFileInfo\\Translation", Translation)) return {};
  unsigned Lang = 0, CodePage = 0;
  if (!FirstTranslation(Translation, Lang, CodePage)) return {};
  std::string Value;
  // Hex4 writes upper case, so the block's key must too, even where the translation was given in
  // lower case.
  if (!VerQueryValue(Block, "StringFileInfo\\" + Hex4(Lang) + Hex4(CodePage) + "\\" + Name, Value))
    return {};
  return Value;
}

std::string GetFileVersionString(const std::string& Path, const std::string& Name) {
  const std::optional<std::string> Block = ReadElfSection(Path, VersionSectionName);
  if (!Block) return {};
  return QueryVersionString(*Block, Name);
}

std::string GetVersionString(const std::string& Name) {
  // On Linux this path names the executable of the running process, wherever it was started from.
  return GetFileVersionString("/proc/self/exe", Name);
}

}  // namespace mirsek
