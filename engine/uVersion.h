// The program's version block: key/value texts kept in an ELF section of the executable.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mirsek {

// The section that holds the block. The block is a run of NUL-terminated pairs, key then
// value, ended by an empty key. "VarFileInfo\Translation" lists the translations as eight
// hexadecimal digits each (language, then code page), separated by blanks; the strings of
// one translation are "StringFileInfo\<language><code page>\<name>".
inline constexpr const char* VersionSectionName = ".mirsek_version";

// A version string of the running executable ("FileVersion", "ProductVersion", ...); empty
// when the executable has no version block or the first translation has no such string.
std::string GetVersionString(const std::string& Name);
// The same for any ELF file.
std::string GetFileVersionString(const std::string& Path, const std::string& Name);

// The bytes of a named section of an ELF file of this machine's byte order; nothing when the
// file cannot be read, is no such ELF file, or has no such section with contents.
std::optional<std::string> ReadElfSection(const std::string& Path, std::string_view SectionName);

// The value stored under exactly SubBlock; false when the block has no such key.
bool VerQueryValue(std::string_view Block, std::string_view SubBlock, std::string& Value);
// Name under the block's first translation; empty when there is none.
std::string QueryVersionString(std::string_view Block, const std::string& Name);

}  // namespace mirsek
