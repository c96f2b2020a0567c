/*
 * Recognises archive and document formats from their leading bytes, opens them through libarchive
 * and reads a member's data under limits. The format that Sniff returns decides which libarchive
 * decoders NewReader enables. OpenArchive then feeds libarchive from a buffer or a file descriptor
 * that can seek, and OpenArchiveOnStream from a forward-only stream. The reader object passed to
 * either one is libarchive's callback data, so it must outlive the returned archive. TMemberData
 * pulls decoded bytes from such an archive, and its Start must run before a member is read, as it
 * resets the counters, the peeked bytes and the failure state.
 */
#include "engine/ArchiveSupport.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/FileMap.h"

namespace mirsek::detail {

namespace {

// The length test comes first, so a short input gives false and is not read past its end.
bool StartsWith(const unsigned char* P, std::size_t N, std::string_view S, std::size_t At = 0) {
  return N >= At + S.size() && std::memcmp(P + At, S.data(), S.size()) == 0;
}

// An old tar header without the "ustar" magic: its checksum field must hold the sum of its
// bytes, the field itself counted as blanks.
bool OldTarHeader(const unsigned char* P, std::size_t N) {
  if (N < 512 || P[0] == 0) return false;
  unsigned Sum = 0;
  // The eight checksum bytes at 148 to 155 add 8 * 32 = 256 whatever they hold, because the sum
  // was taken before the field was filled in.
  for (std::size_t I = 0; I < 512; ++I) Sum += I >= 148 && I < 156 ? ' ' : P[I];
  unsigned Stored = 0;
  std::size_t I = 148;
  while (I < 156 && P[I] == ' ') ++I;
  const std::size_t Digits = I;
  while (I < 156 && P[I] >= '0' && P[I] <= '7') Stored = Stored * 8 + (P[I++] - '0');
  // At least one octal digit is required, and the digits must run to the field's end or stop at a
  // blank or a NUL.
  if (I == Digits || (I < 156 && P[I] != ' ' && P[I] != 0)) return false;
  return Stored == Sum;
}

}  // namespace

// The first match wins, so the exact magics are tried before the looser tests such as the PDF
// search. N is what the caller has at hand: a format whose mark lies beyond it falls through to a
// later test or to snPlain.
TSniff Sniff(const unsigned char* P, std::size_t N) {
  if (N >= 2 && P[0] == 0x1F && (P[1] == 0x8B || P[1] == 0x9D)) return snCompressed;
  // bzip2: "BZh", the block size, then a block's or the end's magic.
  if (N >= 10 && StartsWith(P, N, "BZh") && P[3] >= '1' && P[3] <= '9' &&
      (StartsWith(P, N, "\x31\x41\x59\x26\x53\x59", 4) ||
       StartsWith(P, N, "\x17\x72\x45\x38\x50\x90", 4)))
    return snCompressed;
  // The length is given because the magic ends in a NUL, which a plain literal would lose. The
  // literal is split so that the 7 is not read as part of the hex escape.
  if (StartsWith(P, N, std::string_view("\xFD" "7zXZ\0", 6))) return snCompressed;
  if (StartsWith(P, N, "\x28\xB5\x2F\xFD")) return snCompressed;                  // zstd
  if (StartsWith(P, N, "\x04\x22\x4D\x18") || StartsWith(P, N, "\x02\x21\x4C\x18"))  // lz4
    return snCompressed;
  // lzma alone: properties byte 0x5D and a dictionary size that is a power of two.
  if (N >= 13 && P[0] == 0x5D && P[1] == 0 && P[2] == 0 && (P[3] & (P[3] - 1)) == 0 &&
      P[4] == 0 && P[3] != 0)
    return snCompressed;
  if (StartsWith(P, N, std::string_view("PK\x03\x04", 4)) ||
      StartsWith(P, N, std::string_view("PK\x05\x06", 4)) ||
      StartsWith(P, N, std::string_view("PK\x07\x08", 4)))
    return snZip;
  if (StartsWith(P, N, "7z\xBC\xAF\x27\x1C")) return sn7z;
  if (StartsWith(P, N, "!<arch>\n")) return snAr;
  if (StartsWith(P, N, "070707") || StartsWith(P, N, "070701") || StartsWith(P, N, "070702"))
    return snCpio;
  if (N >= 2 && ((P[0] == 0xC7 && P[1] == 0x71) || (P[0] == 0x71 && P[1] == 0xC7)))
    return snCpio;  // binary cpio
  if (StartsWith(P, N, "ustar", 257) || OldTarHeader(P, N)) return snTar;
  // The volume descriptor starts at sector 16 and its mark one byte later: 16 * 2048 + 1 = 32769.
  // An ISO image is thus recognised only when N is at least 32774.
  if (StartsWith(P, N, "CD001", 32769)) return snIso;
  // A PDF's header may follow some bytes of other matter; readers look in the first KiB.
  const std::size_t Look = std::min<std::size_t>(N, 1024);
  if (Look >= 5) {
    const std::string_view Head(reinterpret_cast<const char*>(P), Look);
    if (Head.find("%PDF-") != std::string_view::npos) return snPdf;
  }
  return snPlain;
}

// Tells whether the 7z end header named in the 32-byte start header lies within the file. P must
// hold at least 28 bytes, since the two fields are read from 12 to 27.
bool SevenZipHeaderFits(const unsigned char* P, std::int64_t Size) {
  auto U64 = [&](int At) {
    std::uint64_t V = 0;
    // The fields are little-endian, so the highest byte goes in first.
    for (int I = 7; I >= 0; --I) V = V << 8 | P[At + I];
    return V;
  };
  if (Size < 32) return false;
  const std::uint64_t Room = static_cast<std::uint64_t>(Size) - 32;
  const std::uint64_t Offset = U64(12);
  const std::uint64_t Length = U64(20);
  // Subtracting from Room avoids the overflow that Offset + Length could have. With Size 100, Room
  // is 68: Offset 60 with Length 8 fits, with Length 9 it does not.
  return Offset <= Room && Length <= Room - Offset;
}

// The first local header is judged before the file's name. The name's extension counts only when
// that header is absent, cut short or tells nothing.
TZipDocument ZipDocumentKind(const unsigned char* P, std::size_t N, std::string_view Name) {
  // A local header: the name's length at 26, the extra field's at 28, the name at 30.
  if (N >= 30 && StartsWith(P, N, std::string_view("PK\x03\x04", 4))) {
    // Both lengths are little-endian 16-bit values. For "mimetype" with no extra field, the stored
    // type starts at 30 + 8 + 0 = 38.
    const std::size_t NameLen = P[26] | (P[27] << 8);
    const std::size_t ExtraLen = P[28] | (P[29] << 8);
    if (N >= 30 + NameLen) {
      const std::string_view First(reinterpret_cast<const char*>(P) + 30, NameLen);
      // OpenDocument: a first part "mimetype", stored, holding the type.
      if (First == "mimetype" && P[8] == 0 && P[9] == 0 &&
          StartsWith(P, N, "application/vnd.oasis.opendocument.", 30 + NameLen + ExtraLen))
        return zdOpenDocument;
      // These names or prefixes can also open an ordinary zip, so a match gives only a candidate.
      for (std::string_view Office :
           {"[Content_Types].xml", "_rels/", "docProps/", "word/", "xl/", "ppt/"})
        if (First.starts_with(Office)) return zdOfficeCandidate;
    }
  }
  // Each extension below is five bytes long, so the last five bytes of the name suffice, and a
  // shorter name is taken whole.
  std::string Lower(Name.substr(Name.size() >= 5 ? Name.size() - 5 : 0));
  for (char& C : Lower) C = static_cast<char>(C >= 'A' && C <= 'Z' ? C + 0x20 : C);
  for (std::string_view Ext : {".docx", ".xlsx", ".pptx", ".docm", ".xlsm", ".pptm"})
    if (Lower.ends_with(Ext)) return zdOfficeCandidate;
  return zdNone;
}

void TArchiveFree::operator()(archive* A) const { archive_read_free(A); }

namespace {

// libarchive's read callback: it points Block at the bytes and returns their count, with 0 meaning
// the end. The block must stay valid until the next call, which is why the buffer belongs to the
// reader.
la_ssize_t SourceRead(archive* A, void* Data, const void** Block) {
  auto& R = *static_cast<TSourceReader*>(Data);
  if (R.Source.Data != nullptr) {
    // A buffer: handed over whole, from where the last seek left it.
    const std::int64_t Left = std::max<std::int64_t>(R.Source.Size - R.Pos, 0);
    *Block = R.Source.Data + R.Pos;
    R.Pos += Left;
    return static_cast<la_ssize_t>(Left);
  }
  if (!R.Buffer) R.Buffer = std::make_unique<unsigned char[]>(TSourceReader::BufferSize);
  const std::int64_t N = ReadAt(R.Source.Fd, R.Buffer.get(), TSourceReader::BufferSize, R.Pos);
  if (N < 0) {
    // The errno value is kept so that FailureOf can tell a failed read from damaged data.
    R.Error = errno;
    archive_set_error(A, errno, "%s", std::strerror(errno));
    return ARCHIVE_FATAL;
  }
  R.Pos += N;
  *Block = R.Buffer.get();
  return static_cast<la_ssize_t>(N);
}

// SEEK_SET leaves Offset as the target. With Size 1000, SEEK_END and -22 give 978. A target past
// the end is accepted, and for a buffer the next read then returns 0.
la_int64_t SourceSeek(archive*, void* Data, la_int64_t Offset, int Whence) {
  auto& R = *static_cast<TSourceReader*>(Data);
  std::int64_t To = Offset;
  if (Whence == SEEK_CUR) To = R.Pos + Offset;
  if (Whence == SEEK_END) To = R.Source.Size + Offset;
  if (To < 0) return ARCHIVE_FATAL;
  R.Pos = To;
  return To;
}

// Skips no further than the end and returns the distance really moved: with 100 bytes left, a
// request for 4096 gives 100.
la_int64_t SourceSkip(archive*, void* Data, la_int64_t Request) {
  auto& R = *static_cast<TSourceReader*>(Data);
  const std::int64_t Left = std::max<std::int64_t>(R.Source.Size - R.Pos, 0);
  const std::int64_t Step = std::min<std::int64_t>(Request, Left);
  R.Pos += Step;
  return Step;
}

// The stream can only go forward, so libarchive passes over unwanted data by reading it through
// here.
la_ssize_t StreamRead(archive* A, void* Data, const void** Block) {
  auto& R = *static_cast<TStreamReader*>(Data);
  if (!R.Buffer) R.Buffer = std::make_unique<unsigned char[]>(TStreamReader::BufferSize);
  const std::int64_t N = R.Stream->Read(R.Buffer.get(), TStreamReader::BufferSize);
  if (N < 0) {
    archive_set_error(A, EIO, "%s", R.Stream->FailureText().c_str());
    return ARCHIVE_FATAL;
  }
  *Block = R.Buffer.get();
  return static_cast<la_ssize_t>(N);
}

// Which filters libarchive decodes itself: one it can only run through an outside program
// answers ARCHIVE_WARNING, and is left out.
struct TFilterSupport {
  bool Gzip, Bzip2, Xz, Lzma, Zstd, Lz4, Compress;
};

const TFilterSupport& Filters() {
  // A function's static is initialised once, even with several threads calling, so the probing
  // archive is made a single time.
  static const TFilterSupport S = [] {
    TFilterSupport F{};
    archive* A = archive_read_new();
    F.Gzip = archive_read_support_filter_gzip(A) == ARCHIVE_OK;
    F.Bzip2 = archive_read_support_filter_bzip2(A) == ARCHIVE_OK;
    F.Xz = archive_read_support_filter_xz(A) == ARCHIVE_OK;
    F.Lzma = archive_read_support_filter_lzma(A) == ARCHIVE_OK;
    F.Zstd = archive_read_support_filter_zstd(A) == ARCHIVE_OK;
    F.Lz4 = archive_read_support_filter_lz4(A) == ARCHIVE_OK;
    F.Compress = archive_read_support_filter_compress(A) == ARCHIVE_OK;
    archive_read_free(A);
    return F;
  }();
  return S;
}

// Enables only the decoders for the sniffed format, so libarchive cannot settle on another one.
// The caller owns the result, which is null when libarchive could not allocate it.
archive* NewReader(TSniff Format, bool Seekable) {
  archive* A = archive_read_new();
  if (A == nullptr) return nullptr;
  switch (Format) {
    case snCompressed: {
      const TFilterSupport& F = Filters();
      if (F.Gzip) archive_read_support_filter_gzip(A);
      if (F.Bzip2) archive_read_support_filter_bzip2(A);
      if (F.Xz) archive_read_support_filter_xz(A);
      if (F.Lzma) archive_read_support_filter_lzma(A);
      if (F.Zstd) archive_read_support_filter_zstd(A);
      if (F.Lz4) archive_read_support_filter_lz4(A);
      if (F.Compress) archive_read_support_filter_compress(A);
      // The raw format presents the decompressed bytes as one member, whatever they contain.
      archive_read_support_format_raw(A);
      break;
    }
    case snTar:
      archive_read_support_format_tar(A);
      break;
    case snCpio:
      archive_read_support_format_cpio(A);
      break;
    case snAr:
      archive_read_support_format_ar(A);
      break;
    case snIso:
      archive_read_support_format_iso9660(A);
      break;
    case sn7z:
      archive_read_support_format_7zip(A);
      break;
    case snZip:
      // The seekable reader works from the central directory at the end of the file, while the
      // streamable one must rely on the local headers as they come.
      if (Seekable) {
        archive_read_support_format_zip_seekable(A);
      } else {
        archive_read_support_format_zip_streamable(A);
      }
      break;
    default:
      break;
  }
  return A;
}

// The text is copied into a string, so it outlives the archive that is freed when opening fails.
std::string ErrorText(archive* A, const char* Fallback) {
  const char* E = archive_error_string(A);
  return E != nullptr && *E != 0 ? E : Fallback;
}

}  // namespace

TArchivePtr OpenArchive(TSourceReader& Reader, TSniff Format, std::string& Error) {
  TArchivePtr A(NewReader(Format, true));
  if (!A) {
    Error = "out of memory";
    return nullptr;
  }
  // Starting from 0 lets the same reader be opened again after an earlier pass has moved it.
  Reader.Pos = 0;
  // libarchive accepts the seek callback only before the archive is opened.
  archive_read_set_seek_callback(A.get(), SourceSeek);
  if (archive_read_open2(A.get(), &Reader, nullptr, SourceRead, SourceSkip, nullptr) !=
      ARCHIVE_OK) {
    Error = ErrorText(A.get(), "not readable");
    return nullptr;
  }
  return A;
}

TArchivePtr OpenArchiveOnStream(TStreamReader& Reader, TSniff Format, std::string& Error) {
  TArchivePtr A(NewReader(Format, false));
  if (!A) {
    Error = "out of memory";
    return nullptr;
  }
  // Reading begins wherever the stream stands, as nothing here can rewind it.
  if (archive_read_open2(A.get(), &Reader, nullptr, StreamRead, nullptr, nullptr) != ARCHIVE_OK) {
    Error = ErrorText(A.get(), "not readable");
    return nullptr;
  }
  return A;
}

TReadFailure FailureOf(const char* Error) {
  if (Error == nullptr) return rfDamaged;
  const std::string_view E(Error);
  // The first letters are left off so that "Encrypted" and "encrypted" both match.
  for (std::string_view W : {"ncrypt", "assphrase", "password"})
    if (E.find(W) != std::string_view::npos) return rfEncrypted;
  return rfDamaged;
}

TReadFailure FailureOf(archive* A, const TSourceReader* Source) {
  // A failed read of the source comes first, because libarchive's own message may only describe
  // its consequence. Source may be null when the data does not come from a TSourceReader.
  if (Source != nullptr && Source->Error != 0) return rfError;
  return FailureOf(archive_error_string(A));
}

// Drops empty and "." parts, so "./a//b/" becomes "a/b" and "/a" becomes "a". A ".." part is kept
// as it stands, and a name with no real part gives an empty string.
std::string NormalisedMemberName(std::string_view Name) {
  std::string Out;
  std::size_t I = 0;
  while (I <= Name.size()) {
    std::size_t J = Name.find('/', I);
    // Without this, J + 1 would wrap to 0 after the last part and the loop would never end.
    if (J == std::string_view::npos) J = Name.size();
    const std::string_view Part = Name.substr(I, J - I);
    if (!Part.empty() && Part != ".") {
      if (!Out.empty()) Out += '/';
      Out.append(Part);
    }
    I = J + 1;
  }
  return Out;
}

// ---- TMemberData ----

void TMemberData::Start(bool Whole) {
  // Filter -1 counts the bytes taken from the source, before any decompression. Unless Whole is
  // set, the count so far is the baseline for this member's ratio.
  FRawAtStart = Whole ? 0 : archive_filter_bytes(FA, -1);
  // Part of the member may already have been read ahead and counted in the baseline, so one
  // buffer's worth is allowed on top.
  FSlack = Whole ? 0 : static_cast<std::int64_t>(TSourceReader::BufferSize);
  FOutput = 0;
  FPeekSize = 0;
  FPeekAt = 0;
  FEnd = false;
  FFailure = rfNone;
  FFailureText.clear();
}

void TMemberData::Fail(TReadFailure Failure, std::string Text) {
  FFailure = Failure;
  FFailureText = std::move(Text);
}

// Peek, Read and SkipRest all draw from the archive through here, so the stop check and the limits
// cover each of them. A failure is lasting: later calls return -1 until Start.
std::int64_t TMemberData::ReadArchive(unsigned char* Buf, std::size_t Len) {
  if (FFailure != rfNone) return -1;
  if (FEnd) return 0;
  if (FStop()) {
    Fail(rfStopped, "stopped");
    return -1;
  }
  const la_ssize_t N = archive_read_data(FA, Buf, Len);
  if (N < 0) {
    // When the archive below has failed, its reason is passed up, or a stop or a limit reached
    // there would show as damage here.
    if (FBelow != nullptr && FBelow->Failure() != rfNone) {
      Fail(FBelow->Failure(), FBelow->FailureText());
    } else {
      const char* E = archive_error_string(FA);
      Fail(FailureOf(FA, FSource), E != nullptr ? E : "damaged");
    }
    return -1;
  }
  if (N == 0) {
    FEnd = true;
    return 0;
  }
  FOutput += N;
  // The floor of 1 keeps the comparison meaningful when no input has been counted yet.
  const std::int64_t Raw =
      std::max<std::int64_t>(archive_filter_bytes(FA, -1) - FRawAtStart + FSlack, 1);
  if (FOutputBound && FOutput > FOptions.MaxOutput) {
    Fail(rfBomb, "more than " + std::to_string(FOptions.MaxOutput >> 20) + " MiB uncompressed");
    return -1;
  }
  // Up to 1 MiB of output is exempt from the ratio. Dividing avoids an overflowing product: with
  // MaxRatio 100 and Raw 20000, an output of 2000099 passes and 2000100 fails.
  if (FOutput > (std::int64_t{1} << 20) && FOptions.MaxRatio > 0 &&
      FOutput / FOptions.MaxRatio > Raw) {
    Fail(rfBomb, "more than " + std::to_string(FOptions.MaxRatio) +
                     " times its compressed size");
    return -1;
  }
  return N;
}

// Returns up to Want bytes without consuming them, and fewer if the member ends or fails. More is
// fetched only until Read first takes a peeked byte; after that, just the unread rest is returned.
// The view points into FPeek, so a later Peek that enlarges the buffer invalidates it.
std::string_view TMemberData::Peek(std::size_t Want) {
  if (FPeekAt == 0 && FPeekSize < Want) {
    if (FPeekCapacity < Want) {
      // Every member is peeked at: the buffer is kept, and only what was read is ever looked
      // at, so it is not cleared first.
      auto Bigger = std::make_unique_for_overwrite<unsigned char[]>(Want);
      if (FPeekSize > 0) std::memcpy(Bigger.get(), FPeek.get(), FPeekSize);
      FPeek = std::move(Bigger);
      FPeekCapacity = Want;
    }
    while (FPeekSize < Want) {
      const std::int64_t N = ReadArchive(FPeek.get() + FPeekSize, Want - FPeekSize);
      if (N <= 0) break;
      FPeekSize += static_cast<std::size_t>(N);
    }
  }
  return {reinterpret_cast<const char*>(FPeek.get()) + FPeekAt, FPeekSize - FPeekAt};
}

// Peeked bytes go out first and are not topped up from the archive: with 10 left and Len 4096 it
// returns 10. A short count is therefore not the end; only 0 is.
std::int64_t TMemberData::Read(unsigned char* Buf, std::size_t Len) {
  if (FPeekAt < FPeekSize) {
    const std::size_t N = std::min(Len, FPeekSize - FPeekAt);
    std::memcpy(Buf, FPeek.get() + FPeekAt, N);
    FPeekAt += N;
    return static_cast<std::int64_t>(N);
  }
  return ReadArchive(Buf, Len);
}

// Drops the peeked bytes and decodes the rest, so true means the member was read to its end
// without a failure or a limit reached.
bool TMemberData::SkipRest() {
  FPeekAt = FPeekSize;
  unsigned char Scratch[16 << 10];
  for (;;) {
    const std::int64_t N = ReadArchive(Scratch, sizeof Scratch);
    if (N == 0) return true;
    if (N < 0) return false;
  }
}

std::int64_t TBufferStream::Read(unsigned char* Buf, std::size_t Len) {
  // FAt never passes the size, so the subtraction cannot wrap, and at the end N is 0.
  const std::size_t N = std::min(Len, FBytes.size() - FAt);
  std::memcpy(Buf, FBytes.data() + FAt, N);
  FAt += N;
  return static_cast<std::int64_t>(N);
}

}  // namespace mirsek::detail
