// The readers that turn a compressed file, an archive or a document into the text the content
// matchers search: a compressed single file gives its decompressed bytes, an archive its
// members (each like a file of its own, archives inside followed to a depth), a document the
// text a reader of it sees, in reading order. Nothing is written to disk, and a member's name
// never becomes a path of the file system.
//
// A member's place is written after its archive's path with MemberSeparator between the
// levels: "/src/linux.tar.xz//linux/kernel/sched.c". A path Mirsek shows never holds two
// slashes in a row (folders and member names are written with single ones), so the first
// "//" of a row's path always ends the file on disk.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileDescriptor.h"
#include "platform/FileFind.h"

namespace mirsek {

inline constexpr std::string_view MemberSeparator = "//";

// Which readers a search uses; with both off every file is read as its bytes.
struct TReaderOptions {
  bool Archives = false;   // compressed files and archives
  bool Documents = false;  // PDF, OpenDocument and Office Open XML files
  // A member or compressed file stops being read past MaxOutput bytes of output, or past
  // MaxRatio times its compressed size, and is reported as skipped (a decompression bomb).
  std::int64_t MaxOutput = std::int64_t{1} << 30;
  std::int64_t MaxRatio = 200;
  int MaxDepth = 3;  // archives inside archives

  bool Any() const { return Archives || Documents; }
  bool operator==(const TReaderOptions&) const = default;
};

// What a file is, judged by its content.
enum TContainerKind : std::uint8_t {
  ckPlainFile,   // read as its bytes
  ckCompressed,  // one compressed stream (gzip, bzip2, xz, zstd, lz4, compress)
  ckArchive,     // members (zip, tar and compressed tar, 7z, cpio, ar, ISO 9660)
  ckDocument     // text (PDF, OpenDocument, Office Open XML)
};

// Why a file or member could not be read to its end; rfNone when it was.
enum TReadFailure : std::uint8_t {
  rfNone,
  rfBomb,       // past MaxOutput or MaxRatio: skipped
  rfEncrypted,  // an encrypted member or a password-protected document: unreadable
  rfDamaged,    // corrupt or truncated from here on
  rfError,      // the system's or the library's error
  rfStopped     // the stop check answered true
};

// A sequential stream of bytes: a decompressed file, a member, a document's text.
class TTextStream {
 public:
  virtual ~TTextStream() = default;
  // Up to Len bytes into Buf; 0 at the end; -1 when the stream cannot go on (see Failure).
  virtual std::int64_t Read(unsigned char* Buf, std::size_t Len) = 0;
  virtual TReadFailure Failure() const = 0;
  // Why, in words ("encrypted", "more than 200 times its compressed size", the library's text).
  virtual std::string FailureText() const = 0;
};

// One file opened through its reader. For a compressed file or a document, Text is the file's
// text at once; for an archive, NextMember steps through the members, depth first into the
// archives inside (up to MaxDepth), and Text is the current member's.
class TContainerReader {
 public:
  using TStopCheck = bool (*)(const void* Context);

  virtual ~TContainerReader() = default;
  // Null when the file on Fd is none of the kinds Options asks for (a plain file); Fd is
  // taken over in either case (a plain file's descriptor is handed back in Fd untouched).
  // Name: the file's own name, which the readers may use where its content does not say
  // enough (never to refuse a file whose content is clear).
  static std::unique_ptr<TContainerReader> Open(TFd& Fd, const std::string& Name,
                                                const TReaderOptions& Options,
                                                TStopCheck Stop = nullptr,
                                                const void* StopContext = nullptr);

  virtual TContainerKind Kind() const = 0;
  // The next regular member of an archive into Member: Member.Name its path inside the
  // archive with MemberSeparator between nesting levels ("inner.tar//dir/a.txt"), Size and
  // the FindData times as the archive records them (0 where it records none). False at the
  // end, or at damage (then Failure says so; the members before it were given). An archive
  // inside is given first as a member of its own, with an empty text (its name and record
  // may match; its words are its members'), then its members; a compressed member's text is
  // its decompressed bytes, a document member's (with Documents) the document's text. Attr
  // is faArchive, with faHidden when the member's own name begins with ".".
  virtual bool NextMember(TSearchRec& Member) = 0;
  // The text of the file (compressed, document) or of the current member.
  virtual TTextStream& Text() = 0;
  // The archive's own failure (damage after the last member given, a bomb of the outer
  // compression, the library's error); members' failures are their Text's.
  virtual TReadFailure Failure() const = 0;
  virtual std::string FailureText() const = 0;
};

// For the preview and the row commands: the path on disk of a row's path (before its first
// MemberSeparator), and its member parts after it (empty for a file on disk).
std::string_view DiskPath(std::string_view RowPath);
std::vector<std::string> MemberParts(std::string_view RowPath);

// The text of the row's path RowPath (a file on disk read through its reader, or a member of
// an archive), for the preview; null when it is none of the kinds Options reads (the preview
// reads the file itself then). Failure, when set, gets why a member could not be found or read.
// Stop, when set meanwhile, ends the search for the member (rfStopped) and the reading of the
// text given; it must outlive that text.
std::unique_ptr<TTextStream> OpenRowText(const std::string& RowPath, const TReaderOptions& Options,
                                         TReadFailure* Failure = nullptr,
                                         std::string* FailureText = nullptr,
                                         const std::atomic<bool>* Stop = nullptr);

}  // namespace mirsek
