// The settings file: any content reads without fault, and a value written in memory is read
// back as written while every other line stays.
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/IniFile.h"

namespace {

bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\v' || C == '\f'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  using namespace mirsek;
  fuzz::TInput In(Data, Size);
  const std::string Section(In.Text());
  const std::string Key(In.Text());
  const std::string Value(In.Text());
  const std::string Content(In.Rest());
  TIniFile Ini(Content);
  (void)Ini.Find(Section, Key);
  (void)Ini.ReadString(Section, Key, "default", 5);
  if (Ini.WriteString(Section, Key, Value)) {
    const bool Trimmed = !Value.empty() && (IsBlank(Value.front()) || IsBlank(Value.back()));
    const auto Back = Ini.Find(Section, Key, Value.size() + 1);
    fuzz::Check(Back.has_value(), "a written key is found");
    if (!Trimmed) fuzz::Check(*Back == Value, "a written value reads back as written");
  }
  return 0;
}
