// The preview of one result: the lines of its file that hold hits, with their numbers and the
// hits marked, found by the search's own finder settings so that it never disagrees with the
// list. Built on any thread (the pane builds it on a worker); no widget here.
//
// What it shows:
// - with words, the lines holding the first hits, one entry per line, each hit of the shown
//   part marked; a line longer than MaxLineBytes is cut around its first hit ("…" at a cut);
//   CR LF line ends count as one; the file is read from its start only as far as the shown
//   hits need and never past MaxBytes;
// - without words, the file's first lines;
// - a binary file (a NUL byte in its first 8 KiB): a notice with the first hit's offset;
// - a file gone, unreadable, not a regular file (a FIFO, a folder, ...), empty, or changed in
//   size since the search: a notice saying so, never a wait on the file;
// - when the search read inside compressed files, archives or documents: the text their
//   reader gives (for an archive's member, that member's), as for a file, searched no further
//   than MaxTextBytes of it; the lines come from the first KeepTextBytes of the text, kept from
//   the reading that found the hits, or, for hits further on, from a second reading that holds
//   no more than a few lines at a time. A member gone, encrypted, damaged or past the limits
//   against decompression bombs gets a notice saying so, with the hits read before the damage or
//   the limit.
// Bytes are shown as the list shows names (ScreenText: \xE9 for a byte that is not UTF-8),
// tabs as tabs.
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ContainerReader.h"
#include "platform/MatchMode.h"

namespace mirsek {

struct TPreviewRequest {
  std::string Path;
  std::string Words;  // the search's words text, as the finder takes it
  bool CaseSensitive = false;
  bool WholeWords = false;
  TMatchMode MatchMode = mmAny;
  std::int64_t ListedSize = -1;  // the size the result row shows; -1 when not known
  bool Regex = false;            // the words are one regular expression (as the search took them)
  bool UnicodeCase = false;      // the search took letters beyond a to z regardless of case too
  TReaderOptions Readers{};      // the readers the search used

  bool operator==(const TPreviewRequest&) const = default;
};

struct TPreviewLimits {
  std::size_t MaxLines = 100;              // lines with hits shown
  std::size_t MaxHits = 500;               // hits read
  std::int64_t MaxBytes = 256ll << 20;     // of the file's start searched
  std::int64_t MaxTextBytes = 64ll << 20;  // of a reader's text searched
  std::size_t KeepTextBytes = 4 << 20;     // of it kept from the first reading for the lines
  std::size_t MaxLineBytes = 400;          // of one line shown
  std::size_t HeadLines = 60;              // lines shown without words
  std::size_t HeadBytes = 64 * 1024;       // read without words
};

// A marked stretch of a line's Text, in QString positions.
struct TPreviewRange {
  int Start = 0;
  int Length = 0;
  bool operator==(const TPreviewRange&) const = default;
};

struct TPreviewLine {
  std::int64_t Number = 0;  // from 1
  QString Text;
  std::vector<TPreviewRange> Hits;
};

struct TPreview {
  QString Notice;  // above the lines: why there are none, or what changed
  std::vector<TPreviewLine> Lines;
  QString More;              // the "more…" line; empty when everything is shown
  std::size_t HitCount = 0;  // hits read (at most MaxHits + 1)
};

// Stop, when set meanwhile, ends the reading early (the result is then of no use).
TPreview BuildPreview(const TPreviewRequest& Request, const TPreviewLimits& Limits = {},
                      const std::atomic<bool>* Stop = nullptr);

}  // namespace mirsek
