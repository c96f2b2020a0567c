// One face for the tests of a file's content: the word finder, the regular expression and the
// Unicode letters now, the readers of documents and archives next. A search, each of its
// examining threads and the preview take their matcher from MakeContentMatcher, so all of them
// choose alike from the same criteria.
//
// A matcher belongs to one thread at a time; Clone gives another thread its own, with the same
// criteria and buffers of its own. A file that cannot be read is no match; ReadError says why.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/uFinder.h"
#include "platform/FileDescriptor.h"
#include "platform/MatchMode.h"

namespace mirsek {

// What a search looks for inside files: its words with their options.
struct TContentCriteria {
  std::string Words;
  bool CaseSensitive = false;
  bool WholeWords = false;
  TMatchMode MatchMode = mmAny;
  bool Regex = false;        // the words are one RE2 expression
  bool UnicodeCase = false;  // without CaseSensitive: simple case folding of UTF-8 letters
};

class TContentMatcher {
 public:
  enum TKind : std::uint8_t { ckWords, ckRegex, ckUnicode };
  using TStopCheck = TBMHWordsFinder::TStopCheck;

  virtual ~TContentMatcher() = default;
  virtual TKind Kind() const = 0;

  // False when no word can match (the words are blanks only): no file is a match, and none
  // needs to be opened.
  virtual bool HasWords() const = 0;
  // Whether the regular file open on Fd holds a match; the matcher takes Fd over and closes
  // it. Path names the file; ListedRegular: its folder listed it as a regular file; Size: the
  // size its record just gave (-1 when not known).
  virtual bool FileMatches(TFd Fd, const std::string& Path, bool ListedRegular,
                           std::int64_t Size) = 0;
  // The first hits of the file Path, positions counted from 1, at most MaxHits, reading no
  // further than MaxBytes from its start where the matcher can stop early: what the preview
  // shows. ScannedTo gets how far the file was searched (INT64_MAX: all of it), Shrunk
  // whether it shrank while it was read (no hits then). Stop, when set, ends the read early.
  virtual std::vector<TFoundWord> FirstHits(const std::string& Path, std::size_t MaxHits,
                                            std::int64_t MaxBytes, std::int64_t* ScannedTo,
                                            bool* Shrunk, const std::atomic<bool>* Stop) = 0;
  // Whether the stream holds a match: read once from its start in blocks of bounded size,
  // with the same hits a file of the same bytes gives FileMatches. False when the stream
  // fails before a match (its Failure says why) or the stop check answers true.
  virtual bool StreamMatches(TTextStream& Text) = 0;
  // FirstHits over a stream, for the preview of a member or a document's text. ScannedTo
  // gets how far it was searched (INT64_MAX: to its end).
  virtual std::vector<TFoundWord> StreamFirstHits(TTextStream& Text, std::size_t MaxHits,
                                                  std::int64_t MaxBytes, std::int64_t* ScannedTo,
                                                  const std::atomic<bool>* Stop) = 0;
  // Why the last file FileMatches found no hit in could not be searched (the system's error
  // number); 0 when it was searched.
  virtual int ReadError() const = 0;
  // Looked at between blocks of a large file: once it answers true the file is no match.
  virtual void SetStopCheck(TStopCheck Check, const void* Context) = 0;
  // Lets go of the last file read (a mapping would pin its file system).
  virtual void Release() {}
  // A matcher of the same criteria for another thread.
  virtual std::unique_ptr<TContentMatcher> Clone() const = 0;
};

// The matcher for the criteria; null when there are no words (the search reads no file).
// Raises EPatternTooLarge for words of 256 bytes or more (not for an expression) and
// ERegexError for an expression RE2 refuses.
std::unique_ptr<TContentMatcher> MakeContentMatcher(const TContentCriteria& Criteria);

}  // namespace mirsek
