/*
 * Turns the result list into comma- or tab-separated text and writes it to disk. ExportRows builds
 * a heading line and then one line per row in the list's current order, passing each cell through
 * ExportField and each date through IsoDateTime as well. SaveExport takes the finished text and
 * throws if the path is of a refused kind or the write fails.
 */
#include "app/SaveSearch.h"


#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/ResultModel.h"
#include "platform/FileOps.h"
#include "platform/IniFile.h"

namespace mirsek {

// Only position ties a heading to its cells: the order must match the arguments of the row line in
// ExportRows.
const char* const ExportColumns[10] = {"Filename",
                                       "Folder",
                                       "Path",
                                       "Size (bytes)",
                                       "Date last modified",
                                       "Modified (ISO 8601)",
                                       "Date last accessed",
                                       "Accessed (ISO 8601)",
                                       "Date created",
                                       "Created (ISO 8601)"};

std::string ExportField(std::string_view Text, TExportFormat Format) {
  const char Separator = Format == efTabs ? '\t' : ',';
  // Only the separator in use forces quotes, so a,b stays bare between tabs. Inner quotes are
  // doubled: a"b becomes "a""b".
  if (Text.find_first_of(std::string{Separator, '"', '\r', '\n'}) == std::string_view::npos)
    return std::string(Text);
  std::string Out = "\"";
  for (const char C : Text) {
    if (C == '"') Out += '"';
    Out += C;
  }
  Out += '"';
  return Out;
}

std::string IsoDateTime(std::string_view Shown, const TFormatSettings& Fs) {
  TDateTime Value = 0;
  // A date that is empty or that Fs cannot read leaves the ISO cell empty; the shown text is still
  // exported beside it.
  if (Shown.empty() || !TryStrToDateTime(Shown, Value, Fs)) return {};
  int Y = 0, Mo = 0, D = 0, H = 0, Mi = 0, S = 0, Ms = 0;
  DecodeDate(Value, Y, Mo, D);
  DecodeTime(Value, H, Mi, S, Ms);
  char Text[48];
  const int Length =
      std::snprintf(Text, sizeof Text, "%04d-%02d-%02dT%02d:%02d:%02d", Y, Mo, D, H, Mi, S);
  // The list shows local time; its offset from UTC at that moment makes the value exact for
  // whoever reads the file elsewhere (a time the clock skipped gets the offset after the skip).
  std::tm Local{};
  Local.tm_year = Y - 1900;
  Local.tm_mon = Mo - 1;
  Local.tm_mday = D;
  Local.tm_hour = H;
  Local.tm_min = Mi;
  Local.tm_sec = S;
  // Has mktime work out whether summer time holds at that moment.
  Local.tm_isdst = -1;
  errno = 0;
  // -1 is also the valid time one second before the epoch, so only errno tells it from a failure.
  // On failure the text goes out without an offset.
  if (std::mktime(&Local) != std::time_t(-1) || errno == 0) {
    // Offsets of old local mean times have seconds, which ISO 8601 has not: to the minute.
    const long Minutes = std::lround(static_cast<double>(Local.tm_gmtoff) / 60.0);
    // The sign is printed apart from the digits: -12600 seconds are -210 minutes, written as
    // -03:30.
    const long Abs = Minutes < 0 ? -Minutes : Minutes;
    std::snprintf(Text + Length, sizeof Text - static_cast<std::size_t>(Length), "%c%02ld:%02ld",
                  Minutes < 0 ? '-' : '+', Abs / 60, Abs % 60);
  }
  return Text;
}

std::string ExportRows(const TResultModel& Model, TExportFormat Format, const TFormatSettings& Fs) {
  const char Separator = Format == efTabs ? '\t' : ',';
  std::string Out;
  Out.reserve(static_cast<std::size_t>(Model.Count()) * 160 + 200);
  auto Line = [&](const auto&... Fields) {
    bool First = true;
    ((Out += First ? "" : std::string(1, Separator), Out += ExportField(Fields, Format),
      First = false),
     ...);
    Out += "\r\n";
  };
  Line(std::string_view(ExportColumns[0]), std::string_view(ExportColumns[1]),
       std::string_view(ExportColumns[2]), std::string_view(ExportColumns[3]),
       std::string_view(ExportColumns[4]), std::string_view(ExportColumns[5]),
       std::string_view(ExportColumns[6]), std::string_view(ExportColumns[7]),
       std::string_view(ExportColumns[8]), std::string_view(ExportColumns[9]));
  for (int R = 0; R < Model.Count(); ++R) {
    const std::string Size = Model.Text(R, 2);
    const std::string Modified = Model.Text(R, 3);
    const std::string Accessed = Model.Text(R, 4);
    const std::string Created = Model.Text(R, 5);
    const std::string Path = Model.Path(R);
    // The temporary strings from IsoDateTime live until this whole call ends, so the views of them
    // stay valid inside Line.
    Line(Model.Caption(R), Model.Folder(R), std::string_view(Path), std::string_view(Size),
         std::string_view(Modified),
         std::string_view(IsoDateTime(Modified, Fs)), Accessed,
         std::string_view(IsoDateTime(Accessed, Fs)), Created,
         std::string_view(IsoDateTime(Created, Fs)));
  }
  return Out;
}

void SaveExport(const std::string& Path, const std::string& Content) {
  const std::string Shown = "Unable to save the search to " + Path + ": ";
  // A device or a FIFO is never replaced by a file, nor written into.
  int Error = 0;
  const TPathKind Kind = PathKind(Path, Error);
  // An unreadable path goes on to the save, whose errno can then give the reason.
  if (Kind != pkRegular && Kind != pkMissing && Kind != pkUnreadable)
    throw Exception(Shown + "it is not a regular file.");
  // Cleared so that a failure which sets no errno is not reported with an older call's error.
  errno = 0;
  if (!SaveFileAtomic(Path, Content)) {
    // Copied first, since building the message may change errno.
    const int Error = errno;
    throw Exception(Shown + (Error != 0 ? std::strerror(Error) : "the file could not be written") +
                    ".");
  }
}

}  // namespace mirsek
