/*
 * Pins how a command line becomes a search request, one stage at a time: splitting raw text into
 * arguments, cutting the value out of one argument, and storing values in a TCommandObject. The
 * tables hold many odd inputs whose results follow from the state table and from the order in
 * which option names are searched, so a change to either shows up here. The last test runs
 * splitting and parsing together. The recorded program arguments are shared state, which the test
 * that sets them empties again.
 */
#include "platform/CommandObject.h"

#include <gtest/gtest.h>

namespace mirsek {
namespace {

TEST(CommandObject, DefaultsAndTheGlobalObject) {
  const TCommandObject C;
  EXPECT_EQ(C.Mask, "*.*");
  EXPECT_EQ(C.Directory, "/");
  EXPECT_EQ(C.Query, "");
  EXPECT_EQ(C.Options.Bits, 1);
  EXPECT_TRUE(C.Options.Contains(soSubfolders));
  EXPECT_EQ(C.MatchMode, mmAny);
  EXPECT_FALSE(C.Parsed);
  EXPECT_FALSE(C.RunSearch);
  // The global object still has its defaults because the tests here parse into objects of their
  // own.
  ASSERT_NE(CommandObject, nullptr);
  EXPECT_EQ(CommandObject->Mask, "*.*");
  EXPECT_EQ(CommandObject->Directory, "/");
}

TEST(CommandObject, ExtractOptionValue) {
  // In an argument without quotes a value starts only after an equals sign. In --qry=-abc the
  // hyphen leads back to the name state, so abc is dropped; in --qry= = abc the blanks and the
  // second equals sign just keep the machine waiting. Once a plain byte opens the value, hyphens,
  // blanks and equals signs are kept until a quote comes. In ab"x=yz the quote and x are kept, the
  // equals sign is dropped, and yz joins the same value.
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"", ""},
      {"--dir", ""},
      {"--dirC:\\Temp", ""},
      {"--dir=C:\\Temp", "C:\\Temp"},
      {"--qry=-abc", ""},
      {"--qry==abc", "abc"},
      {"--qry= = abc", "abc"},
      {"--qry=a b-c=d", "a b-c=d"},
      {"--msk=a.txt--dir=C:\\", "a.txt--dir=C:\\"},
      // A quote right after "=" is the value's first byte; blanks after it are dropped.
      {"--qry=\"a b\"", "\"ab"},
      // After a quote in a plain value, blanks drop and "=" starts a new value.
      {"--qry=ab\" cd", "ab\"cd"},
      {"--qry=ab\"x=yz", "ab\"xyz"},
      {"--qry=ab\"x-yz", "ab\"x"},
      {"--qry=ab\"\"cd", "ab\"cd"},
      {"x=y", "y"},
      {"=", ""},
      {"-=v", "v"},
  };
  for (const auto& [Arg, Value] : Cases) EXPECT_EQ(ExtractOptionValue(Arg), Value) << Arg;
}

// The initializers repeat the defaults of TCommandObject, so a row needs to list fields only up to
// the last one it expects to differ.
struct TParseCase {
  const char* Name;
  std::vector<std::string> Args;
  bool Result;
  std::string Mask = "*.*";
  std::string Directory = "/";
  std::string Query = "";
  // A --cmd value that is not empty replaces the whole set, default included: --cmd=W gives 2, not
  // 3, and --cmd=sw gives 0.
  std::uint8_t Options = 1;
  TMatchMode MatchMode = mmAny;
  bool RunSearch = false;
};

TEST(CommandObject, ParseCommandLine) {
  const std::vector<TParseCase> Cases = {
      {"no arguments", {}, false},
      {"run alone", {"--run"}, false, "*.*", "/", "", 1, mmAny, true},
      {"cmd and mtc alone", {"--cmd=SWC", "--mtc=ALL"}, false, "*.*", "/", "", 7, mmAll},
      {"a folder alone", {"--dir=C:\\Temp"}, true, "*.*", "C:\\Temp"},
      {"a folder with blanks", {"--dir=/home/me/My Files"}, true, "*.*", "/home/me/My Files"},
      {"no equals sign", {"--dir", "--dirC:\\Temp"}, false},
      {"a value that begins with a hyphen", {"--qry=-abc"}, false},
      {"a doubled equals sign", {"--qry==abc"}, true, "*.*", "/", "abc"},
      {"an empty cmd value", {"--cmd="}, false},
      {"cmd lower case", {"--cmd=sw"}, false, "*.*", "/", "", 0},
      {"cmd other letters", {"--cmd=x"}, false, "*.*", "/", "", 0},
      {"cmd CS", {"--cmd=CS"}, false, "*.*", "/", "", 1 | 4},
      {"cmd W only", {"--cmd=W"}, false, "*.*", "/", "", 2},
      {"mtc lower case", {"--mtc=all"}, false},
      {"mtc unknown", {"--mtc=BOTH"}, false},
      {"mtc exact", {"--mtc=EXACT"}, false, "*.*", "/", "", 1, mmExact},
      {"mtc any after all", {"--mtc=ALL", "--mtc=ANY"}, false},
      {"a name inside an argument", {"abc--dir=C:\\"}, true, "*.*", "C:\\"},
      {"two options in one argument", {"--msk=a.txt--dir=C:\\"}, true, "a.txt--dir=C:\\", "C:\\"},
      {"the copy is cut before later names", {"--qry=abc--dir=C:\\"}, true, "*.*", "C:\\"},
      {"run before a folder is lost", {"--run--dir=C:\\"}, true, "*.*", "C:\\"},
      {"a folder then run", {"--dir=C:\\--run"}, true, "*.*", "C:\\--run", "", 1, mmAny, true},
      {"a later value wins", {"--dir=a", "--dir=b"}, true, "*.*", "b"},
      {"an empty later value keeps the earlier", {"--dir=a", "--dir="}, true, "*.*", "a"},
      {"a mask alone", {"--msk=*.txt"}, true, "*.txt"},
      {"upper-case names are not names", {"--DIR=x", "--Qry=y"}, false},
      {"a quote left in an argument (the quote states)",
       {"--dir=/srv/a b", "--qry=\"hello world\" foo", "--run"},
       true,
       "*.*",
       "/srv/a b",
       "\"helloworldfoo",
       1,
       mmAny,
       true},
      {"all fields",
       {"--msk=*.c", "--dir=/src", "--qry=main", "--cmd=WC", "--mtc=EXACT"},
       true,
       "*.c",
       "/src",
       "main",
       2 | 4,
       mmExact},
  };
  for (const TParseCase& C : Cases) {
    // The parser leaves a field alone when it finds no value for it, so each row needs a fresh
    // object.
    TCommandObject Cmd;
    EXPECT_EQ(ParseCommandLine(&Cmd, C.Args), C.Result) << C.Name;
    EXPECT_EQ(Cmd.Mask, C.Mask) << C.Name;
    EXPECT_EQ(Cmd.Directory, C.Directory) << C.Name;
    EXPECT_EQ(Cmd.Query, C.Query) << C.Name;
    EXPECT_EQ(Cmd.Options.Bits, C.Options) << C.Name;
    EXPECT_EQ(Cmd.MatchMode, C.MatchMode) << C.Name;
    EXPECT_EQ(Cmd.RunSearch, C.RunSearch) << C.Name;
    EXPECT_FALSE(Cmd.Parsed) << C.Name;  // the program start sets it, not the parser
  }
  EXPECT_FALSE(ParseCommandLine(nullptr, {"--dir=x"}));
}

TEST(CommandObject, ParseCommandLineReadsTheProgramArguments) {
  const char* Argv[] = {"/usr/lib/mirsek/mirsek", "--dir=/tmp", "--qry=word", "--run"};
  SetProgramArguments(4, Argv);
  EXPECT_EQ(ProgramArguments(), (std::vector<std::string>{"--dir=/tmp", "--qry=word", "--run"}));
  TCommandObject Cmd;
  EXPECT_TRUE(ParseCommandLine(&Cmd));
  EXPECT_EQ(Cmd.Directory, "/tmp");
  EXPECT_EQ(Cmd.Query, "word");
  EXPECT_TRUE(Cmd.RunSearch);
  EXPECT_FALSE(ParseCommandLine(nullptr));
  // A count of 1 covers just the program name, so this call empties the recorded list.
  SetProgramArguments(1, Argv);
  EXPECT_TRUE(ProgramArguments().empty());
}

TEST(CommandObject, SplitCommandLine) {
  using V = std::vector<std::string>;
  // Doubled quotes do not stand for a quote here: in --qry="say ""hi""" they close one group and
  // open the next. The literal with \x01 is split because b is a hex digit and would join the
  // escape.
  const std::vector<std::pair<std::string, V>> Cases = {
      {"", {}},
      {"   \t ", {}},
      {"a b", {"a", "b"}},
      {" \t a\x01"
       "b\n",
       {"a", "b"}},
      {"\"/opt/my apps/mirsek\" --dir=\"/home/me/My Files\"",
       {"/opt/my apps/mirsek", "--dir=/home/me/My Files"}},
      // A backslash escapes nothing, so a quoted folder that ends in one keeps it.
      {"p --dir=\"C:\\My Dir\\\" --run", {"p", "--dir=C:\\My Dir\\", "--run"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"unclosed arg", {"unclosed arg"}},
      // A pair of quotes at an argument's start is skipped, not an empty argument.
      {"a \"\" b", {"a", "b"}},
      {"\"\"x", {"x"}},
      {"x\"\"y", {"xy"}},
      {"--qry=\"say \"\"hi\"\"\"", {"--qry=say hi"}},
      {std::string("a\0b", 3), {"a"}},
  };
  for (const auto& [Raw, Args] : Cases) EXPECT_EQ(SplitCommandLine(Raw), Args) << Raw;
}

TEST(CommandObject, TheExtensionsCommandLineRoundTrips) {
  using V = std::vector<std::string>;
  TCommandObject Cmd;
  // The splitter removes the quotes, so the parser sees plain values and keeps their blanks. With
  // the quotes left in, the query would come out as "redapple with its opening quote.
  const V Args = SplitCommandLine(
      "\"/usr/lib/mirsek/mirsek\" --dir=\"/home/me/a b/\" --qry=\"red apple\" --run");
  ASSERT_EQ(Args.size(), 4u);
  // The program path is left out, as SetProgramArguments leaves out argv[0].
  EXPECT_TRUE(ParseCommandLine(&Cmd, V(Args.begin() + 1, Args.end())));
  EXPECT_EQ(Cmd.Directory, "/home/me/a b/");
  EXPECT_EQ(Cmd.Query, "red apple");
  EXPECT_TRUE(Cmd.RunSearch);
}

}  // namespace
}  // namespace mirsek
