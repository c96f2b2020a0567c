/*
 * Checks the REGEDIT4 text form and the in-memory store it is read into. The text tests send a
 * string through ParseRegistryText into a fresh TRegStore and out again through
 * FormatRegistryText, so one comparison covers reader and writer together; texts that must be
 * refused are judged by the start of their message. The store tests work on TRegStore and its
 * nodes directly, for case folding, order and deletion. Each test builds its own stores in memory,
 * so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/RegistryStore.h"

namespace mirsek {
namespace {

// A failed parse gives its message in angle brackets. That cannot equal a canonical text, which
// starts with REGEDIT4, and a failed comparison then prints the reason. Error is written on
// failure only, so a caller's empty string that is still empty means the text parsed.
std::string Reformat(const std::string& Text, std::string* Error = nullptr) {
  TRegStore Store;
  std::string E;
  if (!ParseRegistryText(Text, Store, E)) {
    if (Error != nullptr) *Error = E;
    return "<" + E + ">";
  }
  return FormatRegistryText(Store);
}

const std::string Head = "REGEDIT4\n\n";

TEST(RegistryText, CanonicalTextsComeBackByteForByte) {
  // The last case traced: 25 bytes and the closing 00 make 26. The first 24, 01 to 18, fill one
  // line that ends in a comma and a backslash; 19 and 00 follow on the next line after two blanks.
  const std::string Cases[] = {
      Head,
      Head + "[HKEY_CURRENT_USER]\n\n",
      Head +
          "[HKEY_LOCAL_MACHINE]\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\n@=\"d\"\n"
          "\"Name\"=\"a \\\"q\\\" \\\\ b = [c]\"\n\n",
      // Values that are not printable UTF-8 are written in hex, with their closing 00.
      Head + "[HKEY_CURRENT_USER]\n\"cr lf\"=hex(1):61,0d,0a,62,00\n\"latin\"=hex(1):e9,00\n\n",
      // Names keep their case and all but "\" in key names; UTF-8 stays as it is.
      Head +
          "[HKEY_CURRENT_USER]\n\n[HKEY_CURRENT_USER\\Ab \"q\" = [x] ]\n"
          "\"\\\\\\\"=[\"=\"\xC3\xA9\xE2\x82\xAC\"\n\n",
      // The order first written, the sub-keys of a key not side by side.
      Head +
          "[HKEY_CURRENT_USER]\n\n[HKEY_CURRENT_USER\\b]\n\n[HKEY_CURRENT_USER\\a]\n\n"
          "[HKEY_CURRENT_USER\\b\\c]\n\n[HKEY_LOCAL_MACHINE]\n\n",
      // 24 bytes to a hex line.
      Head +
          "[HKEY_CURRENT_USER]\n\"v\"=hex(1):01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,"
          "10,11,12,13,14,15,16,17,18,\\\n  19,00\n\n",
  };
  for (const std::string& Text : Cases) EXPECT_EQ(Reformat(Text), Text);
}

// The content decides the output, not the way it was written. For example hex(1):41,42,00 loses
// its closing 00, leaves the printable text AB and so comes out quoted, while 0a,ff has to stay
// hex and only changes to small letters and the writer's own wrapping.
TEST(RegistryText, OtherValidFormsComeOutCanonical) {
  struct TCase {
    const char* Name;
    std::string In, Out;
  };
  const TCase Cases[] = {
      {"CR LF", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER]\r\n\"a\"=\"b\"\r\n\r\n",
       Head + "[HKEY_CURRENT_USER]\n\"a\"=\"b\"\n\n"},
      {"parents added", Head + "[HKEY_CURRENT_USER\\a\\b]\n\"v\"=\"1\"\n",
       Head + "[HKEY_CURRENT_USER]\n\n[HKEY_CURRENT_USER\\a]\n\n[HKEY_CURRENT_USER\\a\\b]\n"
              "\"v\"=\"1\"\n\n"},
      {"parent listed after its child",
       Head + "[HKEY_CURRENT_USER\\a\\b]\n\n[HKEY_CURRENT_USER\\a]\n\"v\"=\"1\"\n",
       Head + "[HKEY_CURRENT_USER]\n\n[HKEY_CURRENT_USER\\a]\n\"v\"=\"1\"\n\n"
              "[HKEY_CURRENT_USER\\a\\b]\n\n"},
      {"the classes root lives under the machine", Head + "[HKEY_CLASSES_ROOT\\CLSID]\n@=\"x\"\n",
       Head + "[HKEY_LOCAL_MACHINE]\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes]\n\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\CLSID]\n@=\"x\"\n\n"},
      {"hive names in any case", Head + "[hkey_current_user\\A]\n\n",
       Head + "[HKEY_CURRENT_USER]\n\n[HKEY_CURRENT_USER\\A]\n\n"},
      {"blank lines", "REGEDIT4\n[HKEY_CURRENT_USER]\n\n\n\n\"a\"=\"b\"\n\n\n",
       Head + "[HKEY_CURRENT_USER]\n\"a\"=\"b\"\n\n"},
      {"hex of a printable text", Head + "[HKEY_CURRENT_USER]\n\"a\"=hex(1):41,42,00\n",
       Head + "[HKEY_CURRENT_USER]\n\"a\"=\"AB\"\n\n"},
      {"hex in capitals, wrapped elsewhere",
       Head + "[HKEY_CURRENT_USER]\n\"a\"=hex(1):0A,\\\n\t\tFF,\\\n00\n",
       Head + "[HKEY_CURRENT_USER]\n\"a\"=hex(1):0a,ff,00\n\n"},
  };
  for (const TCase& C : Cases) EXPECT_EQ(Reformat(C.In), C.Out) << C.Name;
}

TEST(RegistryText, WhatDoesNotParseNamesItsLine) {
  struct TCase {
    const char* Name;
    std::string Text;
    const char* Error;  // the start of the message
  };
  const std::string Key = Head + "[HKEY_CURRENT_USER]\n";  // a value goes on line 4
  const TCase Cases[] = {
      {"empty", "", "line 1: "},
      {"another header", "REGEDIT5\n\n", "line 1: "},
      {"the Unicode export's header", "Windows Registry Editor Version 5.00\n", "line 1: "},
      {"cut short in a line", Key + "\"a\"=\"b", "line 4: the last line has no line end"},
      {"cut short in a hex list", Key + "\"a\"=hex(1):61,\\\n", "line 4: "},
      {"value before a key", Head + "\"a\"=\"b\"\n", "line 3: a value before the first key"},
      {"comment", Key + "; note\n", "line 4: "},
      {"junk", Key + "a=b\n", "line 4: "},
      {"unknown hive", Head + "[HKEY_USERS\\x]\n", "line 3: an unknown hive"},
      {"key line not closed", Head + "[HKEY_CURRENT_USER\\a\n", "line 3: "},
      {"blank after the key line", Head + "[HKEY_CURRENT_USER] \n", "line 3: "},
      {"empty name part", Head + "[HKEY_CURRENT_USER\\a\\\\b]\n", "line 3: "},
      {"trailing backslash", Head + "[HKEY_CURRENT_USER\\a\\]\n", "line 3: "},
      {"key name of 256 bytes", Head + "[HKEY_CURRENT_USER\\" + std::string(256, 'k') + "]\n",
       "line 3: "},
      {"control byte in a key name", Head + "[HKEY_CURRENT_USER\\a\tb]\n", "line 3: "},
      {"key listed twice", Key + "\n[HKEY_CURRENT_USER\\a]\n\n[HKEY_CURRENT_USER\\A]\n",
       "line 7: the key is listed twice"},
      {"value listed twice", Key + "\"a\"=\"1\"\n\"A\"=\"2\"\n",
       "line 5: the value is listed twice"},
      {"unknown escape", Key + "\"a\"=\"\\n\"\n", "line 4: "},
      {"quote not closed", Key + "\"a\"=\"b\n", "line 4: a quote is not closed"},
      {"text after the quote", Key + "\"a\"=\"b\" \n", "line 4: "},
      {"blank around =", Key + "\"a\" = \"b\"\n", "line 4: "},
      {"a number value", Key + "\"a\"=dword:00000001\n", "line 4: "},
      {"empty quoted name", Key + "\"\"=\"b\"\n", "line 4: "},
      {"tab in a quoted text", Key + "\"a\"=\"b\tc\"\n", "line 4: "},
      {"quoted text not UTF-8", Key + "\"a\"=\"\xE9\"\n", "line 4: "},
      {"overlong UTF-8", Key + "\"a\"=\"\xC0\xAF\"\n", "line 4: "},
      {"hex without its 00", Key + "\"a\"=hex(1):61\n", "line 4: "},
      {"hex with a 00 inside", Key + "\"a\"=hex(1):61,00,62,00\n", "line 4: "},
      {"hex ends with a comma", Key + "\"a\"=hex(1):61,00,\n", "line 4: "},
      {"hex of one digit", Key + "\"a\"=hex(1):6,00\n", "line 4: "},
      {"hex(2)", Key + "\"a\"=hex(2):61,00\n", "line 4: "},
      {"a line of 1 MB", Key + "\"a\"=\"" + std::string(1 << 20, 'x') + "\"\n",
       "line 4: the line is longer than"},
  };
  for (const TCase& C : Cases) {
    // Starts empty for each case. A text that parses against expectation leaves it so, and the
    // prefix is then not found.
    std::string Error;
    Reformat(C.Text, &Error);
    // rfind from position 0 can match at the very start only, so it gives 0 for a prefix and npos
    // otherwise, without searching the rest.
    EXPECT_EQ(Error.rfind(C.Error, 0), 0u) << C.Name << ": " << Error;
  }
}

// Every byte from 1 to 255, in a value and around it, goes through the text and back.
TEST(RegistryText, ValuesKeepEveryByte) {
  std::string AllBytes;
  // Zero is left out because a value ends at its first 00; the parser refuses one inside. B is an
  // int because an 8-bit counter could not pass 255 and the loop would not end.
  for (int B = 1; B <= 255; ++B) AllBytes.push_back(static_cast<char>(B));
  const std::string Values[] = {
      AllBytes,
      "line\nend",
      "cr\r",
      "\xFF\xFE not UTF-8",
      "\\ \" = [ ] @",
      "",
      std::string(MaxRegLineLength, 'a'),  // too long for one line: hex, wrapped
      "\xED\xA0\x80",                      // a UTF-16 surrogate: not UTF-8
  };
  TRegStore Store;
  TRegNode* Node = Store.Create(hvCurrentUser, "Software\\Bytes");
  for (std::size_t I = 0; I < std::size(Values); ++I)
    Node->SetValue("v" + std::to_string(I), Values[I]);
  // The empty name is the default value. The text has its own form for it, @=, and refuses an
  // empty name in quotes, so it needs a check apart from the named values.
  Node->SetValue("", AllBytes);

  const std::string Text = FormatRegistryText(Store);
  TRegStore Back;
  std::string Error;
  ASSERT_TRUE(ParseRegistryText(Text, Back, Error)) << Error;
  // Path and value names are asked for in another case than they were created in, so the store
  // that was parsed has to fold case just like one built by calls.
  const TRegNode* Read = Back.Find(hvCurrentUser, "software\\bytes");
  ASSERT_NE(Read, nullptr);
  for (std::size_t I = 0; I < std::size(Values); ++I) {
    const TRegValue* V = Read->FindValue("V" + std::to_string(I));
    ASSERT_NE(V, nullptr) << I;
    EXPECT_EQ(V->Data, Values[I]) << I;
  }
  ASSERT_NE(Read->FindValue(""), nullptr);
  EXPECT_EQ(Read->FindValue("")->Data, AllBytes);
  // Writing the second store must give the same bytes. This also catches a changed order or
  // changed case of names, which the lookups above would let through.
  EXPECT_EQ(FormatRegistryText(Back), Text);

  // No line grows past the limit, whatever the values hold.
  std::size_t Start = 0, Longest = 0;
  // Lengths are taken without the line end. The text ends in one, so the loop also measures the
  // last line before it stops.
  for (std::size_t Nl; (Nl = Text.find('\n', Start)) != std::string::npos; Start = Nl + 1)
    Longest = std::max(Longest, Nl - Start);
  EXPECT_LE(Longest, MaxRegLineLength);
}

// A key name has 1 to 255 bytes and no backslash, since that separates the parts of a path. A
// value name may be empty, may hold backslashes and may have up to 16383 bytes. Control bytes, 7F
// and bytes that are not UTF-8 are refused in both.
TEST(RegistryText, NamesThatCanBeKept) {
  struct TCase {
    std::string Name;
    bool Key, Value;
  };
  const TCase Cases[] = {
      {"plain", true, true},
      {"", false, true},  // the default value; no key has an empty name
      {"with \\ backslash", false, true},
      {"\" = [ ] @ ;", true, true},
      {"caf\xC3\xA9", true, true},
      {"caf\xE9", false, false},
      {"tab\t", false, false},
      {"line\nend", false, false},
      {"del\x7F", false, false},
      {std::string(255, 'n'), true, true},
      {std::string(256, 'n'), false, true},
      {std::string(16383, 'n'), false, true},
      {std::string(16384, 'n'), false, false},
  };
  for (const TCase& C : Cases) {
    // Only the first 20 bytes go into the message, as some of the names are thousands of bytes
    // long.
    EXPECT_EQ(IsValidKeyName(C.Name), C.Key) << C.Name.substr(0, 20);
    EXPECT_EQ(IsValidValueName(C.Name), C.Value) << C.Name.substr(0, 20);
  }
  // The empty path is valid although an empty key name is not: it stands for the hive itself.
  EXPECT_TRUE(IsValidKeyPath(""));
  EXPECT_TRUE(IsValidKeyPath("a\\b\\c"));
  EXPECT_FALSE(IsValidKeyPath("\\a"));
  EXPECT_FALSE(IsValidKeyPath("a\\"));
  EXPECT_FALSE(IsValidKeyPath("a\\\\b"));
  // Each round adds 201 bytes, a part of 200 that is a valid name and its backslash, until the
  // limit is passed.
  std::string Long;
  while (Long.size() <= MaxKeyPathLength) Long += std::string(200, 'p') + "\\";
  // Without this last part the path would end in a backslash and be refused for that, and the
  // length would go untested.
  Long += "p";
  EXPECT_FALSE(IsValidKeyPath(Long));
}

TEST(RegistryStore, KeysMatchInAnyCaseAndKeepTheirFirstCase) {
  TRegStore S;
  bool Created = false;
  TRegNode* A = S.Create(hvLocalMachine, "SOFTWARE\\Classes\\CLSID", &Created);
  EXPECT_TRUE(Created);
  // Creating a key that exists gives back the same node and sets Created to false; the new
  // spelling is dropped.
  EXPECT_EQ(S.Create(hvLocalMachine, "software\\CLASSES\\clsid", &Created), A);
  EXPECT_FALSE(Created);
  EXPECT_EQ(A->Path, "SOFTWARE\\Classes\\CLSID");
  // The new key takes its parents' names as stored, not as asked for here, so its path mixes the
  // old "SOFTWARE\Classes" with the new "Folder".
  TRegNode* B = S.Create(hvLocalMachine, "software\\classes\\Folder");
  EXPECT_EQ(B->Path, "SOFTWARE\\Classes\\Folder");
  EXPECT_EQ(S.Find(hvCurrentUser, "SOFTWARE"), nullptr);  // hives are apart

  EXPECT_TRUE(A->SetValue("Name", "1"));
  EXPECT_FALSE(A->SetValue("NAME", "1"));  // the same value: nothing to save
  EXPECT_TRUE(A->SetValue("NAME", "2"));
  ASSERT_EQ(A->Values.size(), 1u);
  EXPECT_EQ(A->Values[0].Name, "Name");
  EXPECT_EQ(A->Values[0].Data, "2");

  TRegNode* Classes = S.Find(hvLocalMachine, "Software\\Classes");
  EXPECT_FALSE(S.Delete(Classes));  // it has sub-keys
  // A is not used after this. B was made after A, and has to stay valid and move up to be the only
  // child.
  EXPECT_TRUE(S.Delete(A));
  EXPECT_EQ(S.Find(hvLocalMachine, "SOFTWARE\\Classes\\CLSID"), nullptr);
  ASSERT_EQ(Classes->Children.size(), 1u);
  EXPECT_EQ(Classes->Children[0], B);
  // Created again, it comes last and takes the new case.
  EXPECT_EQ(S.Create(hvLocalMachine, "software\\classes\\clsid")->Path, "SOFTWARE\\Classes\\clsid");
  EXPECT_EQ(S.Nodes().back()->Name, "clsid");
}

// Only ASCII letters fold: long names, names with bytes above 127 (whose low seven bits may
// look like capitals) and the bytes around A-Z.
TEST(RegistryStore, OnlyAsciiLettersFold) {
  struct TCase {
    std::string Written, Asked;
    bool Same;
  };
  // The pairs that must differ are 20 hex apart, just like a capital and its small letter: @ is 40
  // and ` is 60, C1 and E1 are A and a with the top bit set. A fold that flips that bit without
  // checking the range would match them.
  const TCase Cases[] = {
      {"Software\\Classes\\CLSID\\{5A3C7E94-2B6D-4F18}",
       "software\\classes\\clsid\\{5a3c7e94-2b6d-4f18}", true},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz", true},
      {"@[`{", "@[`{", true},
      {"@@@@@@@@[[[[", "````````{{{{", false},  // the neighbours of A-Z and a-z
      {"\xC3\x89"
       "cole Normale",
       "\xC3\x89"
       "COLE NORMALE",
       true},
      {"\xC3\x89"
       "cole Normale",
       "\xC3\xA9"
       "cole Normale",
       false},  // E acute is not ASCII
      {"\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8", "\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8", false},
  };
  for (const TCase& C : Cases) {
    TRegStore S;
    TRegNode* N = S.Create(hvCurrentUser, C.Written);
    // Both checks are needed: where the names differ, the first would also pass if Find gave some
    // other node, such as a parent key.
    EXPECT_EQ(S.Find(hvCurrentUser, C.Asked) == N, C.Same) << C.Asked;
    EXPECT_EQ(S.Find(hvCurrentUser, C.Asked) == nullptr, !C.Same) << C.Asked;
  }
}

}  // namespace
}  // namespace mirsek
