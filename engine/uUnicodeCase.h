// Words compared regardless of case by Unicode simple case folding (ICU's default folding),
// for the valid UTF-8 sequences of the words and of the file; other bytes compare as bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/uFinder.h"
#include "platform/MatchMode.h"

namespace mirsek {

// The simple case folding of one code point.
char32_t SimpleFold(char32_t C);
// Every code point whose simple folding equals that of C, C included, ascending.
std::vector<char32_t> FoldOrbit(char32_t C);
// Whether a character of W has a case partner beyond ASCII: else the a-z comparison of the
// word finder gives exactly what simple case folding gives.
bool FoldsBeyondAscii(std::string_view W);

class TUnicodeWordsFinder {
 public:
  TUnicodeWordsFinder();
  ~TUnicodeWordsFinder();
  TUnicodeWordsFinder(const TUnicodeWordsFinder&) = delete;
  TUnicodeWordsFinder& operator=(const TUnicodeWordsFinder&) = delete;

  // The words split as the word finder splits them (raises EPatternTooLarge as it does).
  void SetWords(const std::string& Pattern, TMatchMode Mode, bool WholeWords);
  // Under the match mode, as the word finder's Find decides it.
  bool FileMatches(const std::string& Path, bool ListedRegular = false);
  // The same for a file already open on Fd (read from its start, left open); Path names it
  // for the word finder's first look. Size: the file's size as the caller's fstat of Fd just
  // gave it, -1 when not known; with it a file of one block takes a single read.
  bool FdMatches(int Fd, const std::string& Path, bool ListedRegular = false,
                 std::int64_t Size = -1);
  // FileMatches over a stream, read once from its start in overlapping blocks.
  bool StreamMatches(TTextStream& Text);
  // Whether Text holds an accepted hit of word Index; the edges of Text count as boundaries
  // only where Text is the start or the end of the file. From: where in Text to begin; no hit
  // begins before it.
  bool WordIn(std::size_t Index, std::string_view Text, bool AtStart, bool AtEnd,
              std::size_t From = 0) const;
  std::size_t WordCount() const;

  // Why the last file of FdMatches or FileMatches could not be searched, the system's error
  // number (a read, or the mapping of the required literals' first look); 0 when it was.
  int ReadError() const { return FReadError; }

  using TStopCheck = TBMHWordsFinder::TStopCheck;
  void SetStopCheck(TStopCheck Check, const void* Context) {
    FStop = Check;
    FStopContext = Context;
  }

 private:
  struct TImpl;
  bool MayMatch(const std::string& Path, bool ListedRegular, int Fd, std::vector<bool>& Candidate,
                std::vector<bool>& Seen);
  std::unique_ptr<TImpl> FImpl;
  TMatchMode FMode = mmAny;
  bool FWholeWords = false;
  TStopCheck FStop = nullptr;
  const void* FStopContext = nullptr;
  int FReadError = 0;
};

}  // namespace mirsek
