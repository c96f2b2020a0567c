// The words as one regular expression (RE2: linear time, so no expression can hang a search).
// Lines as grep sees them: "^" and "$" at every line's start and end, "." and classes never
// across a line feed. The file's bytes are read as UTF-8; a byte that is not part of a valid
// sequence is matched by nothing, not even ".", and splits no line.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/uFinder.h"
#include "platform/SysUtils.h"

namespace mirsek {

// An expression RE2 refuses (syntax, or beyond its memory limit): the message and position.
class ERegexError : public Exception {
 public:
  using Exception::Exception;
};

// Literals that every hit of the case-sensitive expression Expr contains as they are written
// (a valid RE2 expression): the runs of plain characters at its top level. Empty when it has
// none or is not plainly read (an alternative at the top level, a flag ignoring case, ...).
std::vector<std::string> ExactRequiredLiterals(std::string_view Expr);

class TRegexFinder {
 public:
  TRegexFinder();
  ~TRegexFinder();
  TRegexFinder(const TRegexFinder&) = delete;
  TRegexFinder& operator=(const TRegexFinder&) = delete;

  // Raises ERegexError. WholeWords takes the word finder's boundary bytes around a hit.
  void Compile(const std::string& Expr, bool CaseSensitive, bool WholeWords);

  // Whether the file holds an accepted hit. The file is read in blocks of whole lines, so a
  // file that shrinks or grows while it is read is never a fault, and Stop is looked at
  // between blocks.
  bool FileMatches(const std::string& Path, bool ListedRegular = false);
  // The same for a file already open on Fd (read from its start, left open); Path names it for
  // the check of the required literals. Size: the file's size as the caller's fstat of Fd just
  // gave it, -1 when not known; with it a file of one block takes a single read.
  bool FdMatches(int Fd, const std::string& Path, bool ListedRegular = false,
                 std::int64_t Size = -1);
  // The first accepted hits of the file, positions counted from 1 as the word finder's.
  std::vector<TFoundWord> FileHits(const std::string& Path, std::size_t MaxHits,
                                   bool ListedRegular = false);

  // The same over a stream, read once from its start in blocks of whole lines. Hits, when
  // set, gets at most MaxHits of them; the read ends past MaxBytes (ScannedTo, when set, gets
  // how far it came, INT64_MAX at the end) or at a stop. A line longer than MaxStreamLine is
  // searched in pieces of that size, each taken as a line: the memory stays bounded.
  bool StreamHits(TTextStream& Text, std::size_t MaxHits, std::vector<TFoundWord>* Hits,
                  std::int64_t MaxBytes = INT64_MAX, std::int64_t* ScannedTo = nullptr,
                  const std::atomic<bool>* Stop = nullptr);
  static constexpr std::size_t MaxStreamLine = 16 << 20;

  // Hits within complete lines (the last one without its line feed); Offset is added to the
  // positions. Stops after MaxHits; returns whether one was found.
  bool LineHits(std::string_view Lines, std::int64_t Offset, std::size_t MaxHits,
                std::vector<TFoundWord>* Hits) const;

  // Why the last file of FdMatches or FileMatches could not be searched, the system's error
  // number (a read, or the mapping of the required literals' first look); 0 when it was.
  int ReadError() const { return FReadError; }

  using TStopCheck = TBMHWordsFinder::TStopCheck;
  void SetStopCheck(TStopCheck Check, const void* Context) {
    FStop = Check;
    FStopContext = Context;
  }

  // The literals any hit must contain (lower-cased), checked with the word finder before the
  // expression runs; empty when the expression has none.
  const std::vector<std::string>& RequiredLiterals() const { return FAtoms; }

 private:
  struct TImpl;
  bool MayMatch(const std::string& Path, bool ListedRegular, int Fd);
  bool LinesWithLiteral(const char* Data, std::size_t Size);
  bool Scan(int Fd, std::size_t MaxHits, std::vector<TFoundWord>* Hits, bool Filter,
            const std::string& Path, bool ListedRegular, std::int64_t Size);

  std::unique_ptr<TImpl> FImpl;
  std::vector<std::string> FAtoms;
  bool FWholeWords = false;
  TStopCheck FStop = nullptr;
  const void* FStopContext = nullptr;
  int FReadError = 0;
};

}  // namespace mirsek
