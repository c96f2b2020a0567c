// The word finder and the file conditions.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ContainerReader.h"
#include "platform/FileFind.h"
#include "platform/FileMap.h"
#include "platform/MatchMode.h"
#include "platform/SysUtils.h"

namespace mirsek {

class EPatternTooLarge : public Exception {
 public:
  EPatternTooLarge();  // "Length of text to be found must be 255 characters or less"
};

// The bytes that count as word boundaries in the whole-word test.
extern const std::array<bool, 256> WordBoundaryChars;

// Upper-cases a to z only; the one mapping of the pattern side and the file side.
extern const std::array<unsigned char, 256> UpperCaseTable;
std::string UpperCaseAscii(const std::string& S);

// One accepted hit; Position counts from 1.
struct TFoundWord {
  std::int64_t Position = 0;
  std::int32_t WordLength = 0;
};

class TFinder {
 public:
  virtual ~TFinder() = default;

  virtual void SetIgnoreCase(bool Value);
  virtual void SetWholeWords(bool Value);
  virtual void SetText(const std::string& S);
  virtual void SetPattern(const std::string& S);
  virtual std::int64_t Find() = 0;
  virtual std::int64_t NextFound() = 0;
  virtual const std::vector<TFoundWord>& FindAll() = 0;

  bool WholeWords() const { return FWholeWords; }
  bool IgnoreCase() const { return FIgnoreCase; }
  const std::string& Pattern() const { return FPattern; }
  const std::string& WorkPattern() const { return FWorkPattern; }
  const std::string& Text() const { return FText; }
  const std::string& WorkText() const { return FWorkText; }

 protected:
  bool FWholeWords = false;
  bool FIgnoreCase = false;
  std::string FPattern;
  std::string FWorkPattern;
  std::string FText;
  std::string FWorkText;
};

// How a word is scanned. Both give the same hits in the same order: skFast filters the
// candidates with vector compares of the word's two rarest bytes, skHorspool is the plain
// skip-table scan (kept as the reference and for machines without vector units).
enum TScanKernel : std::uint8_t { skFast = 0, skHorspool = 1 };

// Boyer-Moore-Horspool over a read-only mapping of one file, one skip table per word.
class TBMHWordsFinder : public TFinder {
 public:
  TBMHWordsFinder();
  ~TBMHWordsFinder() override;

  void SetIgnoreCase(bool Value) override;
  void SetPattern(const std::string& S) override;  // raises EPatternTooLarge
  void SetMatchMode(TMatchMode Mode);
  std::int64_t Find() override;
  // Find over Size bytes at Data that the caller has read already (no file is mapped, nothing
  // read again): the same answer and ScanPos as Find of a file with those bytes.
  std::int64_t FindIn(const unsigned char* Data, std::int64_t Size);
  // The next hit of FindAll after the cursor ScanPos, one per call; 0 at the end.
  std::int64_t NextFound() override;
  // Every accepted hit by position; empty for a file that shrinks while it is read.
  const std::vector<TFoundWord>& FindAll() override;
  // The first accepted hits by position, at most MaxHits of them, reading the file from its
  // start only as far as they need and never past MaxBytes: what a view of the hits shows,
  // also of a huge file. The same hits as FindAll where both reach. ScannedTo gets the size
  // of the file's start that was searched through (FileSize when all of it); Shrunk whether
  // the file shrank while it was read (no hits then). Stop, when set, ends the reading early.
  std::vector<TFoundWord> FindFirstHits(std::size_t MaxHits, std::int64_t MaxBytes,
                                        std::int64_t* ScannedTo = nullptr, bool* Shrunk = nullptr,
                                        const std::atomic<bool>* Stop = nullptr);

  // Whether Text holds a match under the match mode, as Find decides it for a file of the
  // same bytes. Text is read once from its start, all words over each block, and the end of
  // a block carried over to the next; nothing of it is kept. False when Text fails or the
  // stop check answers true before a match.
  bool StreamMatches(TTextStream& Text);
  // FindFirstHits over a stream: the first accepted hits of all words, positions from 1,
  // reading no further than MaxBytes where the hits allow. ScannedTo gets how far the stream
  // was searched (INT64_MAX: to its end). A failure of Text ends the hits where it failed.
  std::vector<TFoundWord> StreamFirstHits(TTextStream& Text, std::size_t MaxHits,
                                          std::int64_t MaxBytes, std::int64_t* ScannedTo,
                                          const std::atomic<bool>* Stop);

  // Find looks at Check(Context) between blocks of a few MiB and, once it answers true, ends
  // with no hit: a stop reaches the scan of one large file within milliseconds. Check runs on
  // the scanning thread inside the bus-error guard: it must not allocate or throw.
  using TStopCheck = bool (*)(const void* Context);
  void SetStopCheck(TStopCheck Check, const void* Context) {
    FStop = Check;
    FStopContext = Context;
  }

  // Reports nothing; a failure leaves FileSize 0. Discards the hits of the previous file.
  // KnownRegular: the caller has just seen a regular file of that name (see TFileMapping).
  // A file that opens but cannot be mapped (a limit on the address space) is kept open and
  // Find reads it in blocks instead, with the same answer; FileSize stays 0 then, so the
  // hit lists see nothing of it.
  void MapFile(const std::string& Name, bool KnownRegular = false);
  // The same for the regular file of that name already open on Fd with Size bytes; Fd is
  // closed in any case. A file larger than ReadBlock is not mapped but kept open, and Find
  // reads it in blocks of ReadBlock bytes (FileSize stays 0): the memory of a search stays
  // the same whatever the sizes of its files.
  void MapOpenFile(int Fd, std::int64_t Size, const std::string& Name);
  static constexpr std::int64_t ReadBlock = 256 << 10;
  void UnmapFile();
  // Why the last file could not be searched: the system's error number of its open, its
  // read or the block buffer (ENOMEM); 0 when it was searched, or is empty, gone or no
  // regular file. Set by MapFile, MapOpenFile and Find.
  int ReadError() const { return FReadError; }

  void SetScanKernel(TScanKernel Kernel) { FScanKernel = Kernel; }
  TScanKernel ScanKernel() const { return FScanKernel; }

  const std::vector<std::string>& Words() const { return FWords; }
  TMatchMode MatchMode() const { return FMatchMode; }
  std::int64_t ScanPos() const { return FScanPos; }
  bool HasFoundList() const { return FFoundList.has_value(); }
  const std::string& FileName() const { return FFileName; }
  const unsigned char* FileBase() const { return FMapping.Data(); }
  std::int64_t FileSize() const { return FMapping.Size(); }
  const std::array<std::uint8_t, 256>& SkipTable(std::size_t Index) const {
    return FSkipTables[Index];
  }

 private:
  void BuildSkipTables();
  std::int64_t FindOver(const unsigned char* Data, std::int64_t Size);
  std::int64_t FindInBlocks(int Fd, std::int64_t Size);
  std::int64_t FindInBlocksOnce(int Fd, std::int64_t Size);
  bool MakeBlock();
  unsigned char* BlockStart() const;
  static constexpr std::int64_t BlockPage = 4096;
  template <class TEnough>
  bool FirstHitsOver(TTextStream& Text, std::vector<std::int64_t>& First, TEnough&& Enough);
  template <class TVisit>
  bool ScanStream(TTextStream& Text, const std::atomic<bool>* Stop, TVisit&& Visit);
  void NoteMapping();

  std::vector<std::string> FWords;
  std::int64_t FScanPos = 0;
  std::vector<std::array<std::uint8_t, 256>> FSkipTables;
  std::vector<std::array<std::uint8_t, 2>> FFilterBytes;  // skFast: the word's two rarest bytes
  std::optional<std::vector<TFoundWord>> FFoundList;
  TMatchMode FMatchMode = mmAny;
  std::string FFileName;
  TFileMapping FMapping;
  TScanKernel FScanKernel = skFast;
  TStopCheck FStop = nullptr;
  const void* FStopContext = nullptr;
  int FReadError = 0;
  std::unique_ptr<unsigned char[]> FBlock;  // FindInBlocks' buffer, made once it is needed
  std::int64_t FBlockStep = 0;              // the starts each of its blocks holds
  TFd FBlockFd;                             // a file of MapOpenFile read in blocks
  std::int64_t FBlockFileSize = 0;
};

// ---- File conditions ----

enum TConditionKind : std::uint8_t { ckSizeKB = 1, ckModified = 2, ckCreated = 3, ckAccessed = 4 };
enum TConditionOperator : std::uint8_t {
  coEquals = 0,
  coNotEquals = 1,
  coGreater = 2,
  coSmaller = 3
};

// A condition that is neither of the two kinds below is kept but neither loaded nor judged.
class TVoMatcher {
 public:
  virtual ~TVoMatcher() = default;
  std::uint8_t Operation = 0;  // a TConditionOperator; 255 for an operator text not known
  std::uint8_t Kind = 0;       // a TConditionKind
};

class TVoIntegermatcher : public TVoMatcher {
 public:
  std::int64_t FileValue = 0;  // the file's size in KB
  std::int64_t Value = 0;      // the size in KB the user entered
  bool Compare() const;        // false for an Operation outside 0..3
};

class TVoDateTimeMatcher : public TVoMatcher {
 public:
  TDateTime FileValue = 0;  // the file's day, no time of day
  TDateTime Value = 0;      // the user's date, compared unchanged
  bool Compare() const;     // false for an Operation outside 0..3
};

// Owns its matchers and combines their verdicts.
class TVoFileConditions {
 public:
  std::uint8_t Combination = 0;  // 0 any (OR), 1 all (AND), other: every file passes

  void Add(std::unique_ptr<TVoMatcher> Matcher);
  int Count() const { return static_cast<int>(FItems.size()); }
  TVoMatcher* Items(int Index) const { return FItems[static_cast<std::size_t>(Index)].get(); }
  void Clear() { FItems.clear(); }

  int LoadFileValues(const TSearchRec& Rec);
  bool Matches() const;
  bool MatchesAll() const;
  bool MatchesAny() const;

 private:
  std::vector<std::unique_ptr<TVoMatcher>> FItems;
};

// The local day of a record's last write, and the UTC day of its creation and last access,
// as the result list shows them; real dates also outside the DOS range.
TDateTime ModifiedDateTime(const TSearchRec& Rec);
TDateTime CreatedDateTime(const TSearchRec& Rec);
TDateTime AccessedDateTime(const TSearchRec& Rec);

}  // namespace mirsek
