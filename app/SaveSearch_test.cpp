// Save Search: the table read back by CSV readers, hostile names included, and writes that fail
// leaving nothing half-written.
#include "app/SaveSearch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/ResultModel.h"
#include "platform/IniFile.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using mirsek::testing::ReadFile;
using mirsek::testing::TTempDir;

using TTable = std::vector<std::vector<std::string>>;

// An RFC 4180 reader written from the RFC, independent of the writer.
TTable ReadCsv(const std::string& Text, char Separator) {
  // Quoted says whether separators and line ends are data. FieldStarted says whether the current
  // field has had a character or an opening quote yet.
  TTable Rows;
  std::vector<std::string> Row;
  std::string Field;
  bool Quoted = false;
  bool FieldStarted = false;
  for (std::size_t I = 0; I < Text.size(); ++I) {
    const char C = Text[I];
    if (Quoted) {
      // Must be tested before the single quote below: inside quotes a pair stands for one quote
      // character and the field goes on, so "a""b" reads as a"b. The extra step skips the second
      // of the pair.
      if (C == '"' && I + 1 < Text.size() && Text[I + 1] == '"') {
        Field += '"';
        ++I;
      } else if (C == '"') {
        Quoted = false;
      } else {
        Field += C;
      }
    } else if (C == '"' && !FieldStarted) {
      // A quote opens a quoted field only as its first character; later in an unquoted field it is
      // plain data. Setting FieldStarted here makes a quoted empty field count even at the end of
      // the text.
      Quoted = FieldStarted = true;
    } else if (C == Separator) {
      Row.push_back(std::move(Field));
      Field.clear();
      FieldStarted = false;
    } else if (C == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') {
      // Only CR LF together, outside quotes, ends a row. A lone CR or LF falls through to the last
      // branch and stays in the field.
      Row.push_back(std::move(Field));
      Rows.push_back(std::move(Row));
      // Row and Field were moved from, so they are cleared to a known empty state before being
      // filled again.
      Row.clear();
      Field.clear();
      FieldStarted = false;
      ++I;
    } else {
      Field += C;
      FieldStarted = true;
    }
  }
  // Takes in a last line that has no CR LF. After a final CR LF both conditions are false, so no
  // empty row is added.
  if (FieldStarted || !Row.empty()) {
    Row.push_back(Field);
    Rows.push_back(Row);
  }
  return Rows;
}

// Sets the local time zone for one test and puts the old one back.
class TLocalZone {
 public:
  explicit TLocalZone(const char* Zone) {
    // The value is copied because the pointer getenv returns may not survive the setenv below.
    if (const char* Old = std::getenv("TZ")) FSaved = Old;
    setenv("TZ", Zone, 1);
    // Makes the C library read TZ again, so local time follows the new zone at once.
    tzset();
  }
  ~TLocalZone() {
    // TZ unset and TZ set to an empty text are different states, so an unset one is removed again
    // rather than set to "".
    if (FSaved)
      setenv("TZ", FSaved->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  TLocalZone(const TLocalZone&) = delete;
  TLocalZone& operator=(const TLocalZone&) = delete;

 private:
  std::optional<std::string> FSaved;
};

// POSIX zone rules, so that no test depends on the machine's time zone data.
const char* const Berlin = "CET-1CEST,M3.5.0,M10.5.0/3";

// These hold both separators, quotes, lone and paired line-end characters, outer blanks, a byte
// that is not valid UTF-8 (\xE9 before a blank) and valid UTF-8 in the last one.
const std::vector<std::string> HostileNames = {
    "plain.txt",        "with,comma.csv", "with\ttab",    "with \"quotes\"",
    "line\nbreak",      "cr\rreturn",     "\"",           "caf\xE9 latin1",
    " lead and trail ", "=1+2",           "crlf\r\nname", "a\"\"b,\"c\"\t\n",
    "\xC3\xA9t\xC3\xA9"};

void Fill(TResultModel& M) {
  for (std::size_t I = 0; I < HostileNames.size(); ++I) {
    // The size differs in each row, so swapped rows would show. The folder has a comma to force
    // quoting in that column too, and the last date is no date, to reach the empty ISO field.
    M.Append(TResultRow{HostileNames[I],
                        {"/some dir,x/", std::to_string(I * 1000), "2026-12-22 09:54:23",
                         "2026-12-21", "not a date"}});
  }
}

TEST(SaveSearch, EveryNameComesBackThroughACsvReaderInBothFormats) {
  const TLocalZone Zone(Berlin);
  TResultModel M;
  Fill(M);
  for (const TExportFormat Format : {efTabs, efCommas}) {
    SCOPED_TRACE(Format == efTabs ? "tabs" : "commas");
    const std::string Text = ExportRows(M, Format, CFormatSettings());
    const TTable Rows = ReadCsv(Text, Format == efTabs ? '\t' : ',');
    ASSERT_EQ(Rows.size(), HostileNames.size() + 1);
    // An ASSERT rather than an EXPECT, since the indexing below would run past a shorter row.
    ASSERT_EQ(Rows[0].size(), 10u);
    for (std::size_t C = 0; C < 10; ++C) EXPECT_EQ(Rows[0][C], ExportColumns[C]);
    for (std::size_t I = 0; I < HostileNames.size(); ++I) {
      const std::vector<std::string>& R = Rows[I + 1];
      ASSERT_EQ(R.size(), 10u) << I;
      EXPECT_EQ(R[0], HostileNames[I]);
      EXPECT_EQ(R[1], "/some dir,x/");
      EXPECT_EQ(R[2], "/some dir,x/" + HostileNames[I]);
      EXPECT_EQ(R[3], std::to_string(I * 1000));
      EXPECT_EQ(R[4], "2026-12-22 09:54:23");
      EXPECT_EQ(R[5], "2026-12-22T09:54:23+01:00");
      // A date alone becomes midnight; December is winter time in this zone, hence +01:00.
      EXPECT_EQ(R[7], "2026-12-21T00:00:00+01:00");
      EXPECT_EQ(R[8], "not a date");
      EXPECT_EQ(R[9], "");
    }
  }
}

TEST(SaveSearch, RowsInTheListsOrderAndDatesOfTheUsersFormat) {
  const TLocalZone Zone(Berlin);
  TResultModel M;
  M.Append(TResultRow{"b", {"/", "10", "12/22/2026 9:54:23 PM", "", ""}});
  M.Append(TResultRow{"a", {"/", "9", "1/2/2026", "", ""}});
  M.Sort(2, true);  // by size, ascending
  TFormatSettings Us;
  Us.ShortDateFormat = "m/d/yyyy";
  Us.LongTimeFormat = "h:nn:ss AMPM";
  Us.DateSeparator = '/';
  const TTable Rows = ReadCsv(ExportRows(M, efCommas, Us), ',');
  ASSERT_EQ(Rows.size(), 3u);
  // Row b was added first, and as text "10" would sort before "9"; a leads only if the sizes
  // compare as numbers.
  EXPECT_EQ(Rows[1][0], "a");
  // Month first, as the format above says: 1/2/2026 is 2 January, not 1 February.
  EXPECT_EQ(Rows[1][5], "2026-01-02T00:00:00+01:00");
  EXPECT_EQ(Rows[2][0], "b");
  EXPECT_EQ(Rows[2][5], "2026-12-22T21:54:23+01:00");
}

// The ISO columns hold the full local time with its offset from UTC at that moment, a
// midnight included, whatever the shown text leaves out; the shown columns stay as they are.
TEST(SaveSearch, TheIsoColumnsCarryTheFullLocalTimeAndItsOffset) {
  struct TCase {
    const char* Zone;
    const char* Shown;
    const char* Iso;
  };
  // POSIX zone offsets count westwards, opposite to ISO: CET-1 is +01:00, and NST3:30 is -03:30,
  // or -02:30 in summer time.
  const TCase Cases[] = {
      {Berlin, "2026-12-22", "2026-12-22T00:00:00+01:00"},
      {Berlin, "2026-12-22 00:00:00", "2026-12-22T00:00:00+01:00"},
      {Berlin, "2026-07-01 23:59:58", "2026-07-01T23:59:58+02:00"},
      {Berlin, "2026-03-29 03:00:00", "2026-03-29T03:00:00+02:00"},  // just after the change
      {"UTC0", "2026-07-01 12:00:00", "2026-07-01T12:00:00+00:00"},
      {"NST3:30NDT,M3.2.0,M11.1.0", "2026-01-15 08:30:00", "2026-01-15T08:30:00-03:30"},
      {"NST3:30NDT,M3.2.0,M11.1.0", "2026-07-15", "2026-07-15T00:00:00-02:30"},
      {"<+0545>-5:45", "1999-12-31 18:15:00", "1999-12-31T18:15:00+05:45"},
      {Berlin, "not a date", ""},
      {Berlin, "", ""},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Zone) + " " + C.Shown);
    // Lives to the end of the pass, so the direct call and the export below both use this case's
    // zone.
    const TLocalZone Zone(C.Zone);
    EXPECT_EQ(IsoDateTime(C.Shown, CFormatSettings()), C.Iso);
    TResultModel M;
    M.Append(TResultRow{"a", {"/", "1", C.Shown, C.Shown, C.Shown}});
    const TTable Rows = ReadCsv(ExportRows(M, efTabs, CFormatSettings()), '\t');
    ASSERT_EQ(Rows.size(), 2u);
    // Each shown date column is followed directly by its ISO column.
    for (const int Column : {4, 6, 8}) {
      EXPECT_EQ(Rows[1][static_cast<std::size_t>(Column)], C.Shown);
      EXPECT_EQ(Rows[1][static_cast<std::size_t>(Column) + 1], C.Iso);
    }
  }
}

// Python's csv module, where there is one, as the reader a user's script would be.
TEST(SaveSearch, PythonsCsvModuleReadsTheNamesBack) {
  if (::access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "no python3";
  TTempDir Dir;
  TResultModel M;
  Fill(M);
  for (const TExportFormat Format : {efTabs, efCommas}) {
    const std::string File = Dir.Write("out", ExportRows(M, Format, CFormatSettings()));
    // newline='' keeps Python from translating line breaks inside quoted names, and
    // surrogateescape carries bytes that are not UTF-8 through decoding and back. Names end in a
    // NUL because they can contain line breaks themselves.
    const std::string Script = Dir.Write(
        "read.py",
        "import csv, sys\n"
        "with open(sys.argv[1], newline='', encoding='utf-8', errors='surrogateescape') as f:\n"
        "    rows = list(csv.reader(f, delimiter=sys.argv[2]))\n"
        "out = open(sys.argv[3], 'wb')\n"
        "for r in rows[1:]:\n"
        "    out.write(r[0].encode('utf-8', 'surrogateescape') + b'\\0')\n");
    const std::string Cmd = "python3 '" + Script + "' '" + File + "' '" +
                            (Format == efTabs ? "\t" : ",") + "' '" + Dir / "names" + "'";
    ASSERT_EQ(std::system(Cmd.c_str()), 0);
    std::string Expected;
    // The character '\0' is appended as a real NUL byte, matching what the script writes after
    // each name.
    for (const std::string& N : HostileNames) Expected += N + '\0';
    EXPECT_EQ(ReadFile(Dir / "names"), Expected);
  }
}

TEST(SaveSearch, AFailedWriteSaysSoAndLeavesNothingHalfWritten) {
  TTempDir Dir;
  const std::string Existing = Dir.Write("old.csv", "the old content");
  SaveExport(Existing, "new content");
  EXPECT_EQ(ReadFile(Existing), "new content");

  // Full disk and other failures after the temporary file exists: the old file stays whole.
  for (const TIniSaveFault Fault : {sfHalfWritten, sfBeforeRename}) {
    SetIniSaveFaultForTesting(Fault);
    EXPECT_THROW(SaveExport(Existing, std::string(100000, 'x')), Exception);
    // Reset at once, so that the fault does not reach later saves. EXPECT_THROW catches what is
    // thrown, so this line is reached either way.
    SetIniSaveFaultForTesting(sfNone);
    EXPECT_EQ(ReadFile(Existing), "new content");
  }
  try {
    SaveExport("/dev/full", "x");
    ADD_FAILURE() << "no error";
  } catch (const Exception& E) {
    EXPECT_EQ(std::string(E.what()),
              "Unable to save the search to /dev/full: it is not a regular file.");
  }
  // Renaming a finished temporary over the path would replace the device node with a plain file,
  // so its type is checked afterwards.
  struct stat St {};
  ASSERT_EQ(::stat("/dev/full", &St), 0);
  EXPECT_TRUE(S_ISCHR(St.st_mode)) << "the device must stay a device";
  EXPECT_THROW(SaveExport(Dir / "no such folder/x.csv", "x"), Exception);

  const std::string ReadOnly = Dir.MakeDir("ro");
  ::chmod(ReadOnly.c_str(), 0555);
  // Root ignores the folder's permission bits, so the save has to run without those rights to
  // fail.
  EXPECT_TRUE(mirsek::testing::RunUnprivileged([&] {
    try {
      SaveExport(ReadOnly + "/x.csv", "x");
      return false;
    } catch (const Exception& E) {
      return std::string(E.what()).starts_with("Unable to save the search to " + ReadOnly);
    }
  }));
  EXPECT_EQ(::access((ReadOnly + "/x.csv").c_str(), F_OK), -1);
  // Nothing but the saved file in the folder: no temporary left behind.
  std::size_t Count = 0;
  // The listing does not descend, so the read-only folder counts as one entry; a temporary left
  // beside old.csv would raise the count above 2.
  for (const auto& E : std::filesystem::directory_iterator(Dir.Path())) {
    (void)E;
    ++Count;
  }
  EXPECT_EQ(Count, 2u);  // old.csv and the read-only folder
}

}  // namespace
}  // namespace mirsek
