// The registry's text form: the strict parser and the canonical writer (see RegistryStore.h).
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "platform/RegistryStore.h"
#include "platform/SysUtils.h"

namespace mirsek {

namespace {

constexpr std::string_view Header = "REGEDIT4";
constexpr std::string_view HexPrefix = "hex(1):";
// Used by the writer only; the parser takes lists wrapped at any byte.
constexpr std::size_t HexBytesPerLine = 24;

int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

std::string Folded(std::string_view S) {
  std::string F(S);
  for (char& C : F) C = AsciiLower(C);
  return F;
}

bool IsPlain(std::string_view Data) {
  return std::none_of(Data.begin(), Data.end(), IsControlByte) && IsValidUtf8(Data);
}

void AppendQuoted(std::string& Out, std::string_view S) {
  Out.push_back('"');
  for (char C : S) {
    // QuotedText undoes these two escapes and refuses others, so the two must change together.
    if (C == '\\' || C == '"') Out.push_back('\\');
    Out.push_back(C);
  }
  Out.push_back('"');
}

void AppendHex(std::string& Out, std::string_view Data) {
  static constexpr char Digits[] = "0123456789abcdef";
  // A line feed alone comes out as hex(1):0a,00.
  Out.append(HexPrefix);
  // The string's bytes and its closing NUL.
  for (std::size_t I = 0; I <= Data.size(); ++I) {
    // The break comes before bytes 24, 48 and so on, so a line ends in ",\" only when another byte
    // follows.
    if (I > 0) Out.append(I % HexBytesPerLine == 0 ? ",\\\n  " : ",");
    const auto B = I < Data.size() ? static_cast<unsigned char>(Data[I]) : 0u;
    Out.push_back(Digits[B >> 4]);
    Out.push_back(Digits[B & 15]);
  }
}

void AppendValue(std::string& Out, const TRegValue& V) {
  const std::size_t Start = Out.size();
  if (V.Name.empty()) {
    Out.push_back('@');
  } else {
    AppendQuoted(Out, V.Name);
  }
  Out.push_back('=');
  const std::size_t DataStart = Out.size();
  if (IsPlain(V.Data)) {
    AppendQuoted(Out, V.Data);
    // Counts the name, the quotes and the added backslashes, but not the line end, just as
    // ReadLine measures a line.
    if (Out.size() - Start <= MaxRegLineLength) {
      Out.push_back('\n');
      return;
    }
    // Cuts back to just after the "=", so the name stays. Even a name of 16,383 escaped bytes
    // takes 32,768 with its quotes, which leaves room for the first hex line.
    Out.resize(DataStart);  // too long for one line: the hex list wraps
  }
  AppendHex(Out, V.Data);
  Out.push_back('\n');
}

// Reads the text once from front to back. ReadLine moves FPos, FLine and FLineNo together; KeyLine
// sets FKey, to which the following ValueLine calls add. The first Fail ends the parse, and as no
// line is read after it, FLineNo still names the line at fault, even inside a wrapped hex list.
class TParser {
 public:
  TParser(std::string_view Text, TRegStore& Store) : FText(Text), FStore(Store) {}

  bool Run(std::string& Error) {
    // Only a guess at the number of keys, to spare regrowth; a wrong one does no harm to the
    // result.
    FStore.Reserve(FText.size() / 96);
    const bool Ok = Parse();
    if (!Ok) Error = "line " + std::to_string(FLineNo) + ": " + FError;
    return Ok;
  }

 private:
  bool Parse() {
    if (FText.empty()) {
      FLineNo = 1;
      return Fail("the text is empty; its first line must be REGEDIT4");
    }
    // ReadLine relies on this check: without a final LF its search would give npos, and npos + 1
    // would set FPos back to 0 and read the text again.
    if (FText.back() != '\n') {
      FLineNo = static_cast<std::size_t>(std::count(FText.begin(), FText.end(), '\n')) + 1;
      return Fail("the last line has no line end: the text is cut short");
    }
    if (!ReadLine()) return false;
    if (FLine != Header) return Fail("the first line is not REGEDIT4");
    while (FPos < FText.size()) {
      if (!ReadLine()) return false;
      // Blank lines may stand anywhere and do not end the current key.
      if (FLine.empty()) continue;
      if (FLine.front() == '[') {
        if (!KeyLine()) return false;
      } else if (FLine.front() == '@' || FLine.front() == '"') {
        if (!ValueLine()) return false;
      } else {
        return Fail("neither a [key] line nor a value line");
      }
    }
    return true;
  }

  bool Fail(std::string_view Why) {
    FError = Why;
    return false;
  }

  // The next line without its line end (LF or CR LF); false when it is too long.
  bool ReadLine() {
    const std::size_t Nl = FText.find('\n', FPos);
    FLine = FText.substr(FPos, Nl - FPos);
    FPos = Nl + 1;
    ++FLineNo;
    if (!FLine.empty() && FLine.back() == '\r') FLine.remove_suffix(1);
    if (FLine.size() > MaxRegLineLength) {
      return Fail("the line is longer than " + std::to_string(MaxRegLineLength) + " bytes");
    }
    return true;
  }

  bool KeyLine() {
    if (FLine.size() < 2 || FLine.back() != ']') return Fail("a key line must end with ]");
    const std::string_view Full = FLine.substr(1, FLine.size() - 2);
    const std::size_t Sep = Full.find('\\');
    const std::string_view HiveText = Full.substr(0, Sep);
    std::string Path(Sep == std::string_view::npos ? std::string_view() : Full.substr(Sep + 1));
    // "[HKEY_CURRENT_USER]" is the hive itself, but "[HKEY_CURRENT_USER\]" is not; IsValidKeyPath
    // would accept its empty path, so it is refused here.
    if (Sep != std::string_view::npos && Path.empty()) return Fail("an empty key name");
    THive Hive = hvLocalMachine;
    if (SameText(HiveText, "HKEY_CURRENT_USER")) {
      Hive = hvCurrentUser;
    } else if (SameText(HiveText, "HKEY_CLASSES_ROOT")) {
      Path = Path.empty() ? std::string(ClassesPath) : std::string(ClassesPath) + "\\" + Path;
    } else if (!SameText(HiveText, "HKEY_LOCAL_MACHINE")) {
      return Fail("an unknown hive; the store keeps HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER");
    }
    // Checked after the Classes prefix is added, so the length limit applies to the path as
    // stored.
    if (!IsValidKeyPath(Path)) {
      return Fail("not a valid key path (names of 1 to 255 bytes of UTF-8 without control bytes)");
    }
    // Create appends missing parents first and the key last. If [HKEY_LOCAL_MACHINE\A\B] comes
    // first, nodes 0 and 1 (the root and A) go into FUnlisted and B does not. A later line for A
    // erases its entry and passes; a second one finds nothing to erase and fails.
    const std::size_t Before = FStore.Nodes().size();
    bool Created = false;
    FKey = FStore.Create(Hive, Path, &Created, FKey);
    if (Created) {
      // Parents that were not listed yet may be listed later, once.
      for (std::size_t I = Before; I + 1 < FStore.Nodes().size(); ++I)
        FUnlisted.insert(FStore.Nodes()[I].get());
    } else if (FUnlisted.erase(FKey) == 0) {
      return Fail("the key is listed twice");
    }
    // An empty set tells IsListed that it has not been built for this key yet.
    FValueNames.clear();
    return true;
  }

  bool ValueLine() {
    if (FKey == nullptr) return Fail("a value before the first key");
    std::string_view Rest = FLine.substr(1);
    std::string Name;
    if (FLine.front() == '"') {
      if (!QuotedText(Rest, Name)) return false;
      if (Name.empty()) return Fail("the default value is written @");
      // QuotedText has already refused control bytes and bad UTF-8, so only the length can fail
      // here.
      if (!IsValidValueName(Name)) return Fail("the value name is too long");
    }
    if (Rest.empty() || Rest.front() != '=') return Fail("expected = after the value name");
    Rest.remove_prefix(1);
    std::string Data;
    if (!Rest.empty() && Rest.front() == '"') {
      Rest.remove_prefix(1);
      if (!QuotedText(Rest, Data)) return false;
      if (!Rest.empty()) return Fail("text after the value's closing quote");
    } else if (Rest.substr(0, HexPrefix.size()) == HexPrefix) {
      if (!HexList(Rest.substr(HexPrefix.size()), Data)) return false;
    } else {
      return Fail("only string values are kept: \"text\" or hex(1):");
    }
    // Must run before Name is moved away, and once per value, since it may add Name to the set.
    if (IsListed(Name)) return Fail("the value is listed twice in its key");
    FKey->Values.push_back({std::move(Name), std::move(Data)});
    return true;
  }

  // Rest starts after an opening quote; afterwards it starts after the closing one.
  bool QuotedText(std::string_view& Rest, std::string& Out) {
    std::size_t I = 0;
    for (;;) {
      const std::size_t Start = I;
      while (I < Rest.size() && Rest[I] != '"' && Rest[I] != '\\' && !IsControlByte(Rest[I])) ++I;
      Out.append(Rest.data() + Start, I - Start);
      if (I >= Rest.size()) return Fail("a quote is not closed");
      if (Rest[I] == '"') break;
      if (IsControlByte(Rest[I])) {
        return Fail("a control byte in a quoted text (such a text is written as hex(1):)");
      }
      // Steps past the backslash to the escaped byte, which is then copied without being taken for
      // a closing quote.
      if (++I >= Rest.size() || (Rest[I] != '\\' && Rest[I] != '"')) {
        return Fail("only \\\\ and \\\" are escapes in a quoted text");
      }
      Out.push_back(Rest[I++]);
    }
    Rest.remove_prefix(I + 1);
    // Checked on the joined text, after the escapes are undone.
    if (!IsValidUtf8(Out)) return Fail("a quoted text that is not UTF-8");
    return true;
  }

  // The bytes of a string and its closing 00, continued over lines ending in ",\".
  bool HexList(std::string_view Rest, std::string& Out) {
    for (;;) {
      const int Hi = Rest.size() >= 2 ? HexDigit(Rest[0]) : -1;
      const int Lo = Rest.size() >= 2 ? HexDigit(Rest[1]) : -1;
      if (Hi < 0 || Lo < 0) return Fail("expected a byte of two hex digits");
      Out.push_back(static_cast<char>(Hi * 16 + Lo));
      Rest.remove_prefix(2);
      if (Rest.empty()) break;
      if (Rest.front() != ',') return Fail("expected , between the hex bytes");
      Rest.remove_prefix(1);
      // The list goes on in the next line. ReadLine moves the parser's own position, so Parse
      // resumes after the last continued line.
      if (Rest == "\\") {
        if (FPos >= FText.size()) return Fail("the hex list goes on past the end");
        if (!ReadLine()) return false;
        Rest = FLine;
        while (!Rest.empty() && (Rest.front() == ' ' || Rest.front() == '\t'))
          Rest.remove_prefix(1);
      } else if (Rest.empty()) {
        return Fail("the hex list ends with ,");
      }
    }
    // Out holds at least one byte here. "68,69,00" gives "hi" once the closing 00 is dropped, a
    // lone "00" gives the empty string, and "68,00,69,00" is refused below.
    if (Out.back() != 0) return Fail("a string's hex list must end with 00");
    Out.pop_back();
    if (Out.find('\0') != std::string::npos) return Fail("a 00 inside a string's hex list");
    return true;
  }

  std::string_view FText;
  TRegStore& FStore;
  std::size_t FPos = 0;
  std::size_t FLineNo = 0;
  std::string_view FLine;
  std::string FError;
  // Whether FKey has a value of this name: a look along its few values, or a set of the
  // folded names once it has many.
  bool IsListed(std::string_view Name) {
    constexpr std::size_t Few = 16;
    if (FKey->Values.size() < Few) return FKey->FindValue(Name) != nullptr;
    // Built when the key already has 16 values; from then on the insert below adds each new name,
    // which keeps the set level with Values.
    if (FValueNames.empty())
      for (const TRegValue& V : FKey->Values) FValueNames.insert(Folded(V.Name));
    return !FValueNames.insert(Folded(Name)).second;
  }

  // The key of the last key line, null before the first; also handed to Create as the place to
  // look for the next key's parent.
  TRegNode* FKey = nullptr;
  std::unordered_set<const TRegNode*> FUnlisted;  // parents added before their own line
  std::unordered_set<std::string> FValueNames;    // of FKey, folded, once it has many values
};

}  // namespace

bool ParseRegistryText(std::string_view Text, TRegStore& Store, std::string& Error) {
  return TParser(Text, Store).Run(Error);
}

std::string FormatRegistryText(const TRegStore& Store) {
  std::string Out(Header);
  Out.append("\n\n");
  // Nodes come parents first, so the parser meets each key on its own line and adds none in
  // between. An empty store gives just the header and a blank line.
  for (const auto& Node : Store.Nodes()) {
    Out.push_back('[');
    Out.append(HiveName(Node->Hive));
    if (!Node->Path.empty()) Out.append("\\").append(Node->Path);
    Out.append("]\n");
    for (const TRegValue& V : Node->Values) AppendValue(Out, V);
    Out.push_back('\n');
  }
  return Out;
}

}  // namespace mirsek
