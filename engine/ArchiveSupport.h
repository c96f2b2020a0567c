// What the readers of archives and documents share: recognising a kind by its first bytes,
// libarchive handles over a file or a buffer, and the stream of one member's data with the
// bounds on what it may give.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ContainerReader.h"

struct archive;
struct archive_entry;

namespace mirsek::detail {

// A kind judged by the first bytes of a file or member.
enum TSniff : std::uint8_t {
  snPlain,
  snCompressed,  // gzip, bzip2, xz, lzma, zstd, lz4, compress
  snTar,
  snCpio,
  snAr,
  snIso,
  sn7z,
  snZip,  // a zip: an archive, or an OpenDocument or Office file
  snPdf
};
inline bool IsArchive(TSniff S) { return S >= snTar && S <= snZip; }
// Head: the first bytes (HeadWanted of them where there are so many). The ISO 9660 volume
// descriptor lies 32 KiB in; a head that short does not show it.
inline constexpr std::size_t HeadWanted = 32774;
TSniff Sniff(const unsigned char* Head, std::size_t Size);

// Whether a 7z's start header (its first 32 bytes) places the header within a file of Size
// bytes: libarchive takes the size it declares as is and asks for that much memory.
bool SevenZipHeaderFits(const unsigned char* Start, std::int64_t Size);

// Whether the zip in Head (its first bytes) names itself an OpenDocument file, or looks like
// an Office Open XML one; Name may tell an Office file whose first part says nothing.
enum TZipDocument : std::uint8_t { zdNone, zdOpenDocument, zdOfficeCandidate };
TZipDocument ZipDocumentKind(const unsigned char* Head, std::size_t Size, std::string_view Name);

// Bytes a libarchive reader reads: a file open on a descriptor (read with ReadAt, seekable),
// or a buffer in memory.
struct TByteSource {
  int Fd = -1;
  std::int64_t Size = 0;
  const unsigned char* Data = nullptr;  // when not null, the Size bytes there
};

struct TArchiveFree {
  void operator()(archive* A) const;
};
using TArchivePtr = std::unique_ptr<archive, TArchiveFree>;

// The state libarchive's callbacks read a TByteSource through; lives as long as the handle.
struct TSourceReader {
  TByteSource Source;
  std::int64_t Pos = 0;
  int Error = 0;  // the system's error of the last read that failed
  std::unique_ptr<unsigned char[]> Buffer;
  static constexpr std::size_t BufferSize = 64 << 10;
};

// A reader of the one format Format over Source; for snCompressed the raw format under the
// decompression filters libarchive does in-process (none that would start another program).
// Only the format the content showed is offered: the bidders of the others would read far
// ahead, and a short damaged file would fail before its first member. Null with Error set.
TArchivePtr OpenArchive(TSourceReader& Reader, TSniff Format, std::string& Error);
// The same over a sequential stream (a member of another archive): no seeking.
struct TStreamReader {
  TTextStream* Stream = nullptr;
  std::unique_ptr<unsigned char[]> Buffer;
  static constexpr std::size_t BufferSize = 64 << 10;
};
TArchivePtr OpenArchiveOnStream(TStreamReader& Reader, TSniff Format, std::string& Error);

// The failure a libarchive error text stands for: encrypted or damaged.
TReadFailure FailureOf(const char* Error);
// The failure of archive A reading Source (null for a stream): the system's error of a read
// that failed, else what its text stands for.
TReadFailure FailureOf(archive* A, const TSourceReader* Source);

// A member's name as a row shows it: no leading "/" or "./", no empty or "." parts, no
// trailing "/"; ".." stays a name.
std::string NormalisedMemberName(std::string_view Name);

// Stop check of the reader, bound with its context.
struct TStop {
  TContainerReader::TStopCheck Check = nullptr;
  const void* Context = nullptr;
  bool operator()() const { return Check != nullptr && Check(Context); }
};

// The data of the current member of an archive (or of a compressed file: the one member of
// the raw format). Counts what it gives, and ends with rfBomb past MaxOutput or past MaxRatio
// times the compressed bytes read for it (not judged on the first MiB, which no bomb needs).
// The first bytes may be peeked before the stream is read; a read gives them first.
class TMemberData final : public TTextStream {
 public:
  TMemberData(archive* A, const TReaderOptions& Options, TStop Stop)
      : FA(A), FOptions(Options), FStop(Stop) {}
  // At the member's header. Whole: the member is the whole stream the archive reads (a
  // compressed file), so all its compressed bytes count; else the bytes read since the
  // header, with a block's slack for what libarchive read ahead.
  void Start(bool Whole = false);
  // A compressed archive's stream: its members have bounds of their own, so only the ratio
  // is judged here, not MaxOutput.
  void NoOutputBound() { FOutputBound = false; }
  // The stream a sequential archive reads: its failure is the cause of the member's.
  void SetBelow(TTextStream* Below) { FBelow = Below; }
  // The file libarchive reads: a failed read of it is the system's error, not damage.
  void SetSource(const TSourceReader* Source) { FSource = Source; }
  // Reads up to Want bytes into the peek buffer (fewer at the end); what it holds.
  std::string_view Peek(std::size_t Want);
  void Fail(TReadFailure Failure, std::string Text);
  std::int64_t Read(unsigned char* Buf, std::size_t Len) override;
  TReadFailure Failure() const override { return FFailure; }
  std::string FailureText() const override { return FFailureText; }
  bool AtEnd() const { return FEnd; }
  std::int64_t Output() const { return FOutput; }
  // Reads the rest of the member as far as the bounds allow (checking Stop between blocks);
  // false when it could not be read to its end.
  bool SkipRest();

 private:
  std::int64_t ReadArchive(unsigned char* Buf, std::size_t Len);
  archive* FA;
  TReaderOptions FOptions;
  TStop FStop;
  std::int64_t FRawAtStart = 0;
  std::int64_t FSlack = 0;
  bool FOutputBound = true;
  TTextStream* FBelow = nullptr;
  const TSourceReader* FSource = nullptr;
  std::int64_t FOutput = 0;  // given by libarchive so far
  std::unique_ptr<unsigned char[]> FPeek;
  std::size_t FPeekCapacity = 0;
  std::size_t FPeekSize = 0;  // bytes read into FPeek
  std::size_t FPeekAt = 0;
  bool FEnd = false;
  TReadFailure FFailure = rfNone;
  std::string FFailureText;
};

// A stream that fails at once, or ends at once when Failure is rfNone.
class TFixedStream final : public TTextStream {
 public:
  explicit TFixedStream(TReadFailure Failure = rfNone, std::string Text = {})
      : FFailure(Failure), FText(std::move(Text)) {}
  std::int64_t Read(unsigned char*, std::size_t) override { return FFailure == rfNone ? 0 : -1; }
  TReadFailure Failure() const override { return FFailure; }
  std::string FailureText() const override { return FText; }

 private:
  TReadFailure FFailure;
  std::string FText;
};

// A stream over bytes it owns.
class TBufferStream final : public TTextStream {
 public:
  explicit TBufferStream(std::string Bytes) : FBytes(std::move(Bytes)) {}
  std::int64_t Read(unsigned char* Buf, std::size_t Len) override;
  TReadFailure Failure() const override { return rfNone; }
  std::string FailureText() const override { return {}; }

 private:
  std::string FBytes;
  std::size_t FAt = 0;
};

}  // namespace mirsek::detail
