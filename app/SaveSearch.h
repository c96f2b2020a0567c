// Save Search: the result rows as shown (in the list's current order) written as a table that
// spreadsheets and CSV readers open. Tab- or comma-separated, CR LF line ends, a header line of
// the column names; a field holding the separator, a quote, a CR or a LF is quoted as RFC 4180
// says (quotes doubled), so every name comes back unchanged, bytes that are not UTF-8 too.
// Besides the shown texts the table holds each file's full path, its size in bytes and the
// dates in ISO 8601: the shown local date and time in full, with its offset from UTC.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/SysUtils.h"

namespace mirsek {

class TResultModel;

enum TExportFormat : std::uint8_t { efTabs = 0, efCommas = 1 };

// The column names of the header line, in their order.
extern const char* const ExportColumns[10];

// One field as the format writes it.
std::string ExportField(std::string_view Text, TExportFormat Format);
// The whole table of the model's rows, in their present order.
std::string ExportRows(const TResultModel& Model, TExportFormat Format,
                       const TFormatSettings& Fs = FormatSettings());
// "2026-12-22T09:54:23+01:00" (a date alone is its midnight: "2026-12-22T00:00:00+01:00"), the
// offset being the local zone's at that time; empty when the text is no date.
std::string IsoDateTime(std::string_view Shown, const TFormatSettings& Fs = FormatSettings());

// Writes Content to Path through a temporary file in the same folder, renamed over Path when
// complete, so a failure leaves no half-written file and an existing file intact. Raises
// Exception with a message saying what failed.
void SaveExport(const std::string& Path, const std::string& Content);

}  // namespace mirsek
