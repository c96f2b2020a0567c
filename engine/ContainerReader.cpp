#include "engine/ContainerReader.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <utility>

#include "engine/ArchiveSupport.h"
#include "engine/DocumentText.h"
#include "platform/FileMap.h"
#include "platform/FileTimes.h"

namespace mirsek {

using namespace detail;

namespace {

// Enough of a member to tell its kind; the ISO 9660 descriptor lies furthest in.
constexpr std::size_t MemberHead = HeadWanted;

TFileTime EntryTime(archive_entry* E, int (*IsSet)(archive_entry*),
                    time_t (*Seconds)(archive_entry*), long (*Nanos)(archive_entry*)) {
  if (IsSet(E) == 0) return 0;
  const long N = Nanos(E);
  // libarchive's zip reader gives a member without a time field of its own the epoch: that
  // is no date, and the member takes the archive's instead.
  if (Seconds(E) == 0 && N == 0) return 0;
  return UnixToFileTime(Seconds(E), static_cast<std::uint32_t>(N >= 0 && N < 1000000000 ? N : 0));
}

void FillRecord(TSearchRec& R, archive_entry* E, std::string Name) {
  R = TSearchRec{};
  R.Name = std::move(Name);
  R.Size = archive_entry_size_is_set(E) != 0 ? std::max<std::int64_t>(archive_entry_size(E), 0) : 0;
  // As the platform marks a file: hidden when its own name begins with ".".
  const std::size_t Slash = R.Name.rfind('/');
  const bool Hidden = R.Name.size() > Slash + 1 && R.Name[Slash + 1] == '.' &&
                      R.Name.compare(Slash + 1, std::string::npos, ".") != 0 &&
                      R.Name.compare(Slash + 1, std::string::npos, "..") != 0;
  R.Attr = faArchive | (Hidden ? faHidden : 0);
  R.FindData.ftLastWriteTime =
      EntryTime(E, archive_entry_mtime_is_set, archive_entry_mtime, archive_entry_mtime_nsec);
  R.FindData.ftLastAccessTime =
      EntryTime(E, archive_entry_atime_is_set, archive_entry_atime, archive_entry_atime_nsec);
  R.FindData.ftCreationTime = EntryTime(E, archive_entry_birthtime_is_set,
                                        archive_entry_birthtime, archive_entry_birthtime_nsec);
  if (R.FindData.ftCreationTime == 0) R.FindData.ftCreationTime = R.FindData.ftLastWriteTime;
  if (R.FindData.ftLastWriteTime != 0) {
    std::int32_t Dos = 0;
    if (FileTimeToDosDateTime(FileTimeToLocalFileTime(R.FindData.ftLastWriteTime), Dos))
      R.Time = Dos;
  }
}

// One archive being read: the file itself, or a member of the level above it. A compressed
// stream is a level of the raw format with one member; when that member is an archive (a
// .tar.gz) the archive is the level above it, and the two count as one level of nesting.
struct TLevel {
  TSniff Format = snPlain;
  TSourceReader Source;  // the file, or a member held in memory
  TStreamReader Stream;  // a member of the level below, read as it comes
  std::shared_ptr<std::vector<unsigned char>> Held;
  TArchivePtr A;
  std::unique_ptr<TMemberData> Data;
  std::string Prefix;  // the members' names begin with it
  std::string Name;    // as a member of the level below, for the failures
  bool Sequential = false;
  archive_entry* Pending = nullptr;  // a header read, not given yet
  bool Raw() const { return Format == snCompressed; }
};

class TArchiveReader final : public TContainerReader {
 public:
  TArchiveReader(TFd Fd, const TReaderOptions& Options, TStop Stop)
      : FFd(std::move(Fd)), FOptions(Options), FStop(Stop) {}

  void OpenRoot(std::int64_t Size, TSniff Format) {
    FKind = Format == snCompressed ? ckCompressed : ckArchive;
    const TByteSource Bytes{FFd.Get(), Size, nullptr};
    std::string Error;
    auto L = OpenLevel(Format, &Bytes, nullptr, nullptr, "", "", Error);
    if (L == nullptr) return Broken(FOpenFailure, Error);
    if (!L->Raw()) {
      FLevels.push_back(std::move(L));
      return;
    }
    if (L->Pending == nullptr) return Broken(rfDamaged, "no data");
    L->Data->Start(true);
    L->Pending = nullptr;
    const TSniff Inner = SniffData(*L->Data);
    FLevels.push_back(std::move(L));
    if (!IsArchive(Inner)) {
      FText = FLevels.back()->Data.get();
      return;
    }
    // A compressed archive: its members are the file's.
    FKind = ckArchive;
    FLevels.back()->Data->NoOutputBound();
    if (!PushInner(*FLevels.back(), Inner, -1, "", "")) {
      const bool Stopped = FFailure == rfStopped;
      const TReadFailure F = Stopped ? FFailure : FInnerFailure;
      const std::string T = Stopped ? FFailureText : FInnerFailureText;
      FLevels.clear();
      Broken(F, T);
    }
  }

  TContainerKind Kind() const override { return FKind; }

  bool NextMember(TSearchRec& Member) override {
    try {
      return Next(Member);
    } catch (const std::bad_alloc&) {
      return Fatal(rfError, "out of memory");
    } catch (const std::exception& E) {
      return Fatal(rfError, E.what());
    }
  }

  TTextStream& Text() override { return FText != nullptr ? *FText : FNone; }
  TReadFailure Failure() const override { return FFailure; }
  std::string FailureText() const override { return FFailureText; }

 private:
  void Broken(TReadFailure F, const std::string& Text) {
    FFailure = F == rfNone ? rfDamaged : F;
    FFailureText = Text;
    FBroken = TFixedStream(FFailure, FFailureText);
    FText = &FBroken;
    FDone = true;
  }

  bool Fatal(TReadFailure F, std::string Text) {
    FFailure = F;
    FFailureText = std::move(Text);
    FDone = true;
    FText = &FNone;
    FLevels.clear();
    return false;
  }

  // Opens a level of Format over Bytes, a buffer Held, or the stream Below, and reads its
  // first header. Null with Error set when libarchive cannot.
  std::unique_ptr<TLevel> OpenLevel(TSniff Format, const TByteSource* Bytes,
                                    std::shared_ptr<std::vector<unsigned char>> Held,
                                    TTextStream* Below, std::string Name, std::string Prefix,
                                    std::string& Error) {
    FOpenFailure = rfNone;
    auto L = std::make_unique<TLevel>();
    L->Format = Format;
    L->Name = std::move(Name);
    L->Prefix = std::move(Prefix);
    if (Format == sn7z) {
      unsigned char Start[32] = {};
      const bool Read =
          Held != nullptr ? Held->size() >= 32 && (std::memcpy(Start, Held->data(), 32), true)
          : Bytes != nullptr && Bytes->Data == nullptr ? ReadExactlyAt(Bytes->Fd, 0, Start, 32)
          : Bytes != nullptr && Bytes->Size >= 32 && (std::memcpy(Start, Bytes->Data, 32), true);
      const std::int64_t Size = Held != nullptr ? static_cast<std::int64_t>(Held->size())
                                : Bytes != nullptr ? Bytes->Size
                                                   : 0;
      if (!Read || !SevenZipHeaderFits(Start, Size)) {
        Error = "the 7z header lies past the end";
        FOpenFailure = rfDamaged;
        return nullptr;
      }
    }
    if (Held != nullptr) {
      L->Held = std::move(Held);
      L->Source.Source =
          TByteSource{-1, static_cast<std::int64_t>(L->Held->size()), L->Held->data()};
      L->A = OpenArchive(L->Source, Format, Error);
    } else if (Bytes != nullptr) {
      L->Source.Source = *Bytes;
      L->A = OpenArchive(L->Source, Format, Error);
    } else {
      L->Sequential = true;
      L->Stream.Stream = Below;
      L->A = OpenArchiveOnStream(L->Stream, Format, Error);
    }
    if (!L->A) {
      FOpenFailure = L->Source.Error != 0 ? rfError : FailureOf(Error.c_str());
      return nullptr;
    }
    L->Data = std::make_unique<TMemberData>(L->A.get(), FOptions, FStop);
    L->Data->SetBelow(Below);
    if (!L->Sequential) L->Data->SetSource(&L->Source);
    archive_entry* E = nullptr;
    const int R = archive_read_next_header(L->A.get(), &E);
    if (R == ARCHIVE_EOF) return L;  // no members
    if (R < ARCHIVE_WARN) {
      Error = ErrorText(L->A.get(), Below);
      FOpenFailure = Below != nullptr && Below->Failure() != rfNone
                         ? Below->Failure()
                         : FailureOf(L->A.get(), L->Sequential ? nullptr : &L->Source);
      return nullptr;
    }
    L->Pending = E;
    return L;
  }

  // The failure text of a level's archive; a failure of the stream below it is the cause.
  static std::string ErrorText(archive* A, TTextStream* Below) {
    if (Below != nullptr && Below->Failure() != rfNone) return Below->FailureText();
    const char* E = archive_error_string(A);
    return E != nullptr ? E : "damaged";
  }
  static TReadFailure FailureFor(TLevel& L, TTextStream* Below) {
    if (Below != nullptr && Below->Failure() != rfNone) return Below->Failure();
    return FailureOf(L.A.get(), L.Sequential ? nullptr : &L.Source);
  }

  static TSniff SniffData(TMemberData& D) {
    const std::string_view Head = D.Peek(MemberHead);
    return Sniff(reinterpret_cast<const unsigned char*>(Head.data()), Head.size());
  }

  int Depth() const {
    int D = 0;
    for (const auto& L : FLevels) D += L->Raw() ? 0 : 1;
    return D;
  }

  // Opens the archive of Format in the current member of L as the level above it: a 7z and
  // a zip need seeking, so they are read into memory first (up to MaxHeldMember; a larger zip
  // is read as it comes, a larger 7z skipped); the others are read as they come. Size: the
  // member's size where known, else -1. False, with the failure noted, when it cannot be read.
  bool PushInner(TLevel& L, TSniff Format, std::int64_t Size, const std::string& Name,
                 const std::string& Prefix,
                 std::shared_ptr<std::vector<unsigned char>> Held = nullptr) {
    if (Held == nullptr && (Format == sn7z || Format == snZip) &&
        (Size < 0 || Size <= MaxHeldMember || Format == sn7z)) {
      if (Size > MaxHeldMember) {
        NoteInner(Name, rfError,
                  "a 7z larger than " + std::to_string(MaxHeldMember >> 20) +
                      " MiB inside another archive is not read");
        return false;
      }
      Held = HoldMember(L);
      if (Held == nullptr) {
        NoteInner(Name, L.Data->Failure(), L.Data->FailureText());
        return false;
      }
    }
    std::string Error;
    auto C = OpenLevel(Format, nullptr, std::move(Held), L.Data.get(), Name, Prefix, Error);
    if (C == nullptr) {
      NoteInner(Name, L.Data->Failure() != rfNone ? L.Data->Failure() : FOpenFailure, Error);
      return false;
    }
    FLevels.push_back(std::move(C));
    return true;
  }

  // The end of the level on top: damage there ends the whole read for the file itself; for
  // an archive inside it is kept and said at the end, and the level below goes on.
  void EndLevel(TReadFailure F, const std::string& Text) {
    const std::string Name = FLevels.back()->Name;
    FLevels.pop_back();
    // A compressed stream whose archive ended is done with.
    while (!FLevels.empty() && FLevels.back()->Raw()) FLevels.pop_back();
    if (F == rfNone) return;
    if (FLevels.empty() || F == rfStopped) {
      FFailure = F;
      FFailureText = Text;
      FLevels.clear();
      return;
    }
    NoteInner(Name, F, Text);
  }

  void NoteInner(const std::string& Name, TReadFailure F, const std::string& Text) {
    if (F == rfNone) F = rfDamaged;
    if (F == rfStopped) {
      Fatal(F, Text);
      return;
    }
    if (FInnerFailure == rfNone) {
      FInnerFailure = F;
      FInnerFailureText = Name.empty() ? Text : Name + ": " + Text;
    }
  }

  // Leaves the current member of L: what is left of it is read past where the next header
  // can only be reached so (a member of a stream, a 7z); false when it cannot be.
  bool LeaveMember(TLevel& L) {
    if (L.Data->AtEnd()) return true;
    const TReadFailure F = L.Data->Failure();
    // libarchive seeks past the rest, but for a 7z, whose solid blocks it would decompress
    // to the member's end without a stop check or a bound.
    if (!L.Sequential && L.Format != sn7z) return F != rfStopped;
    if (F != rfNone) return false;
    return L.Data->SkipRest();
  }

  bool Next(TSearchRec& Member) {
    if (FKind != ckArchive) return false;
    FText = &FNone;
    FChild.reset();
    FDocument.reset();
    for (;;) {
      if (FDone || FLevels.empty()) {
        FDone = true;
        FLevels.clear();
        if (FFailure == rfNone && FInnerFailure != rfNone) {
          FFailure = FInnerFailure;
          FFailureText = FInnerFailureText;
        }
        return false;
      }
      if (FStop()) return Fatal(rfStopped, "stopped");
      TLevel& L = *FLevels.back();
      if (FEnter != snPlain) {
        // The archive member given last is entered now.
        const TSniff Format = std::exchange(FEnter, snPlain);
        PushInner(L, Format, FEnterSize, FLastName, L.Prefix + FLastName + std::string(MemberSeparator),
                  std::move(FHeldForEnter));
        continue;
      }
      archive_entry* E = std::exchange(L.Pending, nullptr);
      if (E == nullptr) {
        if (L.Raw()) {
          EndLevel(rfNone, {});
          continue;
        }
        if (!LeaveMember(L)) {
          EndLevel(L.Data->Failure() == rfNone ? rfDamaged : L.Data->Failure(),
                   L.Data->FailureText());
          continue;
        }
        const int R = archive_read_next_header(L.A.get(), &E);
        if (R == ARCHIVE_EOF) {
          EndLevel(rfNone, {});
          continue;
        }
        if (R < ARCHIVE_WARN) {
          TTextStream* Below = L.Sequential ? L.Stream.Stream : nullptr;
          EndLevel(FailureFor(L, Below), ErrorText(L.A.get(), Below));
          continue;
        }
      }
      // ar writes no file type: every member of it is a file.
      const unsigned Type = archive_entry_filetype(E);
      if (Type != AE_IFREG && !(Type == 0 && L.Format == snAr)) continue;
      // A hard link of tar carries no data of its own.
      if (archive_entry_hardlink(E) != nullptr && archive_entry_size(E) == 0) continue;
      const char* Path = archive_entry_pathname(E);
      if (Path == nullptr) Path = archive_entry_pathname_utf8(E);
      std::string Name = NormalisedMemberName(Path != nullptr ? Path : "");
      if (Name.empty()) Name = "-";
      FillRecord(Member, E, L.Prefix + Name);
      L.Data->Start();
      FText = L.Data.get();
      if (archive_entry_is_data_encrypted(E) != 0) {
        L.Data->Fail(rfEncrypted, "encrypted");
        return true;
      }
      FLastName = Name;
      FEnterSize = archive_entry_size_is_set(E) != 0 ? archive_entry_size(E) : -1;
      ClassifyMember(L, Name);
      return true;
    }
  }

  // Looks at the first bytes of the member just given: a compressed member gives its
  // decompressed bytes as its text, a document its text, and an archive is given as a member
  // with no text of its own and entered at the next call.
  void ClassifyMember(TLevel& L, const std::string& Name) {
    const bool Deeper = Depth() < FOptions.MaxDepth;
    if (!Deeper && !FOptions.Documents) return;
    const std::string_view Head = L.Data->Peek(MemberHead);
    const auto* H = reinterpret_cast<const unsigned char*>(Head.data());
    const TSniff S = Sniff(H, Head.size());
    if (S == snPlain) return;
    if (FOptions.Documents && (S == snPdf || S == snZip)) {
      const TZipDocument Z = S == snZip ? ZipDocumentKind(H, Head.size(), Name) : zdNone;
      if (S == snPdf || Z != zdNone) {
        auto Held = HoldMember(L);
        if (Held == nullptr) return;  // the member's text says why
        TDocumentSource Source{
            TByteSource{-1, static_cast<std::int64_t>(Held->size()), Held->data()}, Held};
        FDocument = OpenDocumentText(Source, S, Z, FOptions, FStop);
        if (FDocument == nullptr) {
          // An ordinary zip after all.
          if (Deeper) {
            FHeldForEnter = std::move(Held);
            FEnter = snZip;
            FText = &FNone;
            return;
          }
          FDocument = std::make_unique<TBufferStream>(
              std::string(reinterpret_cast<const char*>(Held->data()), Held->size()));
        }
        FText = FDocument.get();
        return;
      }
    }
    if (!Deeper || S == snPdf) return;
    if (S == snCompressed) {
      // Decompressed as it is read; a compressed archive is entered as one level.
      std::string Error;
      auto C = OpenLevel(snCompressed, nullptr, nullptr, L.Data.get(), Name, L.Prefix, Error);
      if (C == nullptr || C->Pending == nullptr) {
        L.Data->Fail(L.Data->Failure() != rfNone ? L.Data->Failure() : rfDamaged,
                     C == nullptr ? Error : "no data");
        return;
      }
      C->Pending = nullptr;
      C->Data->Start(true);
      const TSniff Inner = SniffData(*C->Data);
      if (IsArchive(Inner)) {
        C->Data->NoOutputBound();
        FLevels.push_back(std::move(C));
        FEnter = Inner;
        FEnterSize = -1;
        FText = &FNone;
        return;
      }
      FChild = std::move(C);
      FText = FChild->Data.get();
      return;
    }
    FEnter = S;
    FText = &FNone;
  }

  // Reads the whole member into memory, up to MaxHeldMember; null when it is larger or fails
  // (its data says why).
  std::shared_ptr<std::vector<unsigned char>> HoldMember(TLevel& L) {
    auto Held = std::make_shared<std::vector<unsigned char>>();
    for (;;) {
      const std::size_t Have = Held->size();
      if (static_cast<std::int64_t>(Have) > MaxHeldMember) {
        L.Data->Fail(rfError, "larger than " + std::to_string(MaxHeldMember >> 20) +
                                  " MiB inside an archive");
        return nullptr;
      }
      Held->resize(Have + (256 << 10));
      const std::int64_t N = L.Data->Read(Held->data() + Have, Held->size() - Have);
      if (N < 0) return nullptr;
      Held->resize(Have + static_cast<std::size_t>(N));
      if (N == 0) {
        Held->shrink_to_fit();
        return Held;
      }
    }
  }

  TFd FFd;
  TReaderOptions FOptions;
  TStop FStop;
  TContainerKind FKind = ckArchive;
  std::vector<std::unique_ptr<TLevel>> FLevels;
  std::unique_ptr<TLevel> FChild;          // the compressed member being read
  std::unique_ptr<TTextStream> FDocument;  // the document member being read
  std::shared_ptr<std::vector<unsigned char>> FHeldForEnter;
  TSniff FEnter = snPlain;  // the member given last is an archive of this format
  std::int64_t FEnterSize = -1;
  std::string FLastName;
  TTextStream* FText = nullptr;
  TFixedStream FNone;
  TFixedStream FBroken;
  bool FDone = false;
  TReadFailure FFailure = rfNone;
  std::string FFailureText;
  TReadFailure FInnerFailure = rfNone;
  std::string FInnerFailureText;
  TReadFailure FOpenFailure = rfNone;  // of the last OpenLevel that failed
};

// A document on disk: its text at once.
class TDocumentReader final : public TContainerReader {
 public:
  TDocumentReader(TFd Fd, std::unique_ptr<TTextStream> Text)
      : FFd(std::move(Fd)), FText(std::move(Text)) {}
  TContainerKind Kind() const override { return ckDocument; }
  bool NextMember(TSearchRec&) override { return false; }
  TTextStream& Text() override { return *FText; }
  TReadFailure Failure() const override { return FText->Failure(); }
  std::string FailureText() const override { return FText->FailureText(); }

 private:
  TFd FFd;
  std::unique_ptr<TTextStream> FText;
};

}  // namespace

std::unique_ptr<TContainerReader> TContainerReader::Open(TFd& Fd, const std::string& Name,
                                                         const TReaderOptions& Options,
                                                         TStopCheck Stop,
                                                         const void* StopContext) {
  if (!Options.Any() || !Fd.Valid()) return nullptr;
  try {
    const std::int64_t Size = RegularFileSize(Fd.Get());
    if (Size <= 0) return nullptr;
    std::vector<unsigned char> Head(static_cast<std::size_t>(std::min<std::int64_t>(Size, 512)));
    if (!ReadExactlyAt(Fd.Get(), 0, Head.data(), Head.size())) return nullptr;
    TSniff S = Sniff(Head.data(), Head.size());
    if (S == snPlain && Options.Archives && Size >= static_cast<std::int64_t>(HeadWanted)) {
      // An ISO 9660 image says so 32 KiB in.
      Head.resize(HeadWanted);
      if (ReadExactlyAt(Fd.Get(), 0, Head.data(), Head.size()))
        S = Sniff(Head.data(), Head.size());
    }
    const TStop Check{Stop, StopContext};
    // A password-protected Office file is no zip but an OLE compound file around it.
    if (Options.Documents && Head.size() >= 8 &&
        std::memcmp(Head.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) == 0 &&
        ZipDocumentKind(nullptr, 0, Name) == zdOfficeCandidate)
      return std::make_unique<TDocumentReader>(
          std::move(Fd), std::make_unique<TFixedStream>(rfEncrypted, "password-protected"));
    if (Options.Documents && (S == snPdf || S == snZip)) {
      const TZipDocument Z = S == snZip ? ZipDocumentKind(Head.data(), Head.size(), Name) : zdNone;
      if (S == snPdf || Z != zdNone) {
        auto Text = OpenDocumentText(TDocumentSource{TByteSource{Fd.Get(), Size, nullptr}, {}}, S,
                                     Z, Options, Check);
        if (Text != nullptr) return std::make_unique<TDocumentReader>(std::move(Fd), std::move(Text));
      }
    }
    if (!Options.Archives || S == snPlain || S == snPdf) return nullptr;
    auto R = std::make_unique<TArchiveReader>(std::move(Fd), Options, Check);
    R->OpenRoot(Size, S);
    return R;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::string_view DiskPath(std::string_view RowPath) {
  const std::size_t At = RowPath.find(MemberSeparator);
  return At == std::string_view::npos ? RowPath : RowPath.substr(0, At);
}

std::vector<std::string> MemberParts(std::string_view RowPath) {
  std::vector<std::string> Parts;
  std::size_t At = RowPath.find(MemberSeparator);
  while (At != std::string_view::npos) {
    const std::size_t From = At + MemberSeparator.size();
    const std::size_t Next = RowPath.find(MemberSeparator, From);
    Parts.emplace_back(RowPath.substr(From, Next == std::string_view::npos ? std::string_view::npos
                                                                          : Next - From));
    At = Next;
  }
  return Parts;
}

namespace {

// The text of one member, with the reader it belongs to.
class TRowText final : public TTextStream {
 public:
  explicit TRowText(std::unique_ptr<TContainerReader> R) : FReader(std::move(R)) {}
  std::int64_t Read(unsigned char* Buf, std::size_t Len) override {
    return FReader->Text().Read(Buf, Len);
  }
  TReadFailure Failure() const override { return FReader->Text().Failure(); }
  std::string FailureText() const override { return FReader->Text().FailureText(); }

 private:
  std::unique_ptr<TContainerReader> FReader;
};

}  // namespace

std::unique_ptr<TTextStream> OpenRowText(const std::string& RowPath, const TReaderOptions& Options,
                                         TReadFailure* Failure, std::string* FailureText,
                                         const std::atomic<bool>* Stop) {
  auto Fail = [&](TReadFailure F, std::string Text) -> std::unique_ptr<TTextStream> {
    if (Failure != nullptr) *Failure = F;
    if (FailureText != nullptr) *FailureText = std::move(Text);
    return nullptr;
  };
  if (Failure != nullptr) *Failure = rfNone;
  const std::string Disk(DiskPath(RowPath));
  const std::vector<std::string> Parts = MemberParts(RowPath);
  TFd Fd(OpenForRead(Disk));
  if (!Fd.Valid()) return Fail(rfError, std::strerror(errno != 0 ? errno : ENOENT));
  const std::size_t Slash = Disk.rfind('/');
  const auto Stopped = [](const void* C) {
    return static_cast<const std::atomic<bool>*>(C)->load(std::memory_order_relaxed);
  };
  auto R = TContainerReader::Open(Fd, Slash == std::string::npos ? Disk : Disk.substr(Slash + 1),
                                  Options, Stop != nullptr ? +Stopped : nullptr, Stop);
  if (R == nullptr) {
    if (Parts.empty()) return nullptr;
    return Fail(rfError, "not an archive");
  }
  if (Parts.empty()) {
    if (R->Kind() == ckArchive) return nullptr;  // the archive's own bytes
    return std::make_unique<TRowText>(std::move(R));
  }
  std::string Wanted;
  for (const std::string& P : Parts) {
    if (!Wanted.empty()) Wanted += MemberSeparator;
    Wanted += P;
  }
  TSearchRec M;
  while (R->NextMember(M)) {
    if (M.Name == Wanted) return std::make_unique<TRowText>(std::move(R));
  }
  // A stop while the archive was opened may leave it looking like no archive at all.
  if (Stop != nullptr && Stop->load(std::memory_order_relaxed)) return Fail(rfStopped, "stopped");
  if (R->Failure() != rfNone) return Fail(R->Failure(), R->FailureText());
  return Fail(rfError, "no member " + Wanted);
}

}  // namespace mirsek
