/*
 * Checks the version block reader at two levels: lookups run directly on an in-memory block, and
 * lookups through ELF files built byte by byte and written to a temporary path. One shared block
 * feeds both, so a file test gives the same answers as a block test once its section has been
 * found. The last test reads the running test executable itself.
 */
#include "engine/uVersion.h"

#include <elf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace mirsek {
namespace {

using namespace std::string_literals;

// The s suffix keeps the embedded NULs, and the last "\0" is the empty key that ends the block.
// Each text is a literal of its own because "\0" directly followed by "04" would be read as one
// octal escape.
const std::string Block =
    "VarFileInfo\\Translation\0"
    "040904E4\0"
    "StringFileInfo\\040904E4\\FileVersion\0"
    "1.5.0.1\0"
    "StringFileInfo\\040904E4\\ProductName\0"
    "Mirsek\0"
    "StringFileInfo\\040704B0\\FileVersion\0"
    "9.9\0"
    "\0"s;

// A minimal ELF64 file: header, the sections' bytes, the name table, the section table.
std::string MakeElf(const std::string& SectionName, const std::string& Contents,
                    std::uint32_t Type = SHT_PROGBITS, std::uint64_t SizeOverride = 0) {
  // Offset 0 holds the empty name, ".shstrtab" starts at 1 and its NUL is at 10, so SectionName
  // starts at 11; the sh_name values below depend on this layout.
  const std::string Names = "\0.shstrtab\0"s + SectionName + '\0';
  // Reserves the header's space, which is filled last, when ShOff is known.
  std::string Out(sizeof(Elf64_Ehdr), '\0');
  const std::uint64_t DataOff = Out.size();
  Out += Contents;
  const std::uint64_t NamesOff = Out.size();
  Out += Names;
  while (Out.size() % 8) Out += '\0';
  const std::uint64_t ShOff = Out.size();

  // Entry 0 stays all zero, as ELF reserves it for the null section.
  Elf64_Shdr Sh[3] = {};
  Sh[1].sh_name = 1;
  Sh[1].sh_type = SHT_STRTAB;
  Sh[1].sh_offset = NamesOff;
  Sh[1].sh_size = Names.size();
  Sh[2].sh_name = 11;
  Sh[2].sh_type = Type;
  Sh[2].sh_offset = DataOff;
  // Zero means the true size, so an override can only claim a nonzero one.
  Sh[2].sh_size = SizeOverride ? SizeOverride : Contents.size();
  Out.append(reinterpret_cast<const char*>(Sh), sizeof Sh);

  Elf64_Ehdr Eh = {};
  std::memcpy(Eh.e_ident, ELFMAG, SELFMAG);
  Eh.e_ident[EI_CLASS] = ELFCLASS64;
  Eh.e_ident[EI_DATA] = ELFDATA2LSB;
  Eh.e_ident[EI_VERSION] = EV_CURRENT;
  Eh.e_type = ET_EXEC;
  Eh.e_version = EV_CURRENT;
  Eh.e_ehsize = sizeof Eh;
  Eh.e_shoff = ShOff;
  Eh.e_shentsize = sizeof(Elf64_Shdr);
  Eh.e_shnum = 3;
  Eh.e_shstrndx = 1;
  std::memcpy(Out.data(), &Eh, sizeof Eh);
  return Out;
}

class TVersionFile : public testing::Test {
 protected:
  std::string Write(const std::string& Bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the path is used; each call replaces the earlier contents.
    std::ofstream(FPath, std::ios::binary) << Bytes;
    return FPath;
  }
  void TearDown() override { std::filesystem::remove(FPath); }
  // The process id keeps test programs running at once off each other's file.
  std::string FPath = testing::TempDir() + "mirsek_version_" + std::to_string(::getpid());
};

TEST(VersionBlock, QueriesTheFirstTranslation) {
  EXPECT_EQ(QueryVersionString(Block, "FileVersion"), "1.5.0.1");
  EXPECT_EQ(QueryVersionString(Block, "ProductName"), "Mirsek");
  EXPECT_EQ(QueryVersionString(Block, "InternalName"), "");
  EXPECT_EQ(QueryVersionString(Block, "fileversion"), "");  // names match exactly
}

TEST(VersionBlock, TranslationDecidesTheStringTable) {
  struct TCase {
    std::string Translation;
    std::string Expected;
  };
  const TCase Cases[] = {
      {"040704B0 040904E4", "9.9"},  // the first one counts
      {"040904e4", "1.5.0.1"},       // hex digits in either case
      {"0409", ""},                  // too short
      {"0409G4E4", ""},
      {"", ""},
  };
  for (const TCase& C : Cases) {
    std::string B = Block;
    // Only the eight digits are replaced and their NUL stays, so a shorter or empty translation
    // still leaves well-formed pairs.
    B.replace(B.find("040904E4\0"s), 8, C.Translation);
    EXPECT_EQ(QueryVersionString(B, "FileVersion"), C.Expected) << C.Translation;
  }
  EXPECT_EQ(QueryVersionString(Block.substr(Block.find("StringFileInfo")), "FileVersion"), "")
      << "no translation table";
}

TEST(VersionBlock, DamagedBlocksGiveNothing) {
  std::string V;
  EXPECT_FALSE(VerQueryValue("", "A", V));
  EXPECT_FALSE(VerQueryValue("A\0"s, "A", V));  // a key without its value
  EXPECT_FALSE(
      VerQueryValue("A\0"
                    "1"s,
                    "A", V));
  EXPECT_FALSE(
      VerQueryValue("\0A\0"
                    "1\0"s,
                    "A", V));  // the empty key ends the block
  // An empty value is still found, unlike a missing one.
  EXPECT_TRUE(VerQueryValue("A\0\0"s, "A", V));
  EXPECT_EQ(V, "");
}

TEST_F(TVersionFile, ReadsTheSectionOfAnElfFile) {
  const std::string Path = Write(MakeElf(VersionSectionName, Block));
  EXPECT_EQ(GetFileVersionString(Path, "FileVersion"), "1.5.0.1");
  EXPECT_EQ(GetFileVersionString(Path, "ProductName"), "Mirsek");
}

TEST_F(TVersionFile, FilesWithoutAUsableSectionGiveNothing) {
  struct TCase {
    const char* What;
    std::string Bytes;
  };
  // The section table comes last, so cutting 10 bytes damages its final entry.
  const std::string Good = MakeElf(VersionSectionName, Block);
  const TCase Cases[] = {
      {"other section name", MakeElf(".mirsek_versio", Block)},
      {"no contents", MakeElf(VersionSectionName, Block, SHT_NOBITS)},
      {"size beyond the file", MakeElf(VersionSectionName, Block, SHT_PROGBITS, 1u << 20)},
      {"cut before the section table", Good.substr(0, Good.size() - 10)},
      {"not ELF", std::string(200, 'x')},
      {"empty", ""},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(GetFileVersionString(Write(C.Bytes), "FileVersion"), "") << C.What;
  EXPECT_EQ(GetFileVersionString("/nonexistent/mirsek", "FileVersion"), "");
}

TEST(VersionString, AnExecutableWithoutTheBlockHasNone) {
  // This test program carries no version block.
  EXPECT_EQ(GetVersionString("FileVersion"), "");
  EXPECT_FALSE(ReadElfSection("/proc/self/exe", VersionSectionName).has_value());
  // Shows that the executable can be read, so the missing result above comes from the absent
  // section.
  EXPECT_TRUE(ReadElfSection("/proc/self/exe", ".text").has_value());
}

}  // namespace
}  // namespace mirsek
