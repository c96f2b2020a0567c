// File times (100 ns since 1601, UTC), DOS date-time packing and their date-time values.
#pragma once

#include <cstdint>

#include "platform/SysUtils.h"

namespace mirsek {

using TFileTime = std::int64_t;

// Seconds and nanoseconds since 1970 as a file time; times a file time cannot hold (before
// 1601-01-01 or after 30828-09-14 02:48:05 UTC, both kept by tmpfs) are clamped to its ends.
TFileTime UnixToFileTime(std::int64_t Seconds, std::uint32_t Nanoseconds);
// The same instant in the local time zone (for the local wall clock at that instant); clamped
// to the ends of the file-time range, so the earliest local time shown is 1601-01-01 too.
TFileTime FileTimeToLocalFileTime(TFileTime Utc);
// Packs a file time as it stands (no zone conversion): bits 25-31 year-1980, 21-24 month,
// 16-20 day, 11-15 hour, 5-10 minute, 0-4 seconds/2. False outside 1980..2107.
bool FileTimeToDosDateTime(TFileTime Time, std::int32_t& Dos);
// The date-time value of a packed DOS date-time; false for a packing that names no date.
bool TryDosDateTimeToDateTime(std::int32_t Dos, TDateTime& Out);
// The exact date-time value of a file time as it stands (no zone conversion), any range.
TDateTime FileTimeToDateTime(TFileTime Time);
// A file time cut to whole seconds, toward the past; at the bottom of the range, where no
// whole second lies below, the lowest whole second the type holds.
TFileTime FileTimeWholeSeconds(TFileTime Time);

}  // namespace mirsek
