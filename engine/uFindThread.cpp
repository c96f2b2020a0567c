#include "engine/uFindThread.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/ParallelSearch.h"
#include "platform/FileMap.h"
#include "platform/LongPath.h"
#include "platform/PathText.h"
#include "platform/ProcessLimits.h"
#include "platform/WorkerPool.h"

namespace mirsek {

namespace {

// Closes an enumeration however the pass ends (a callback may throw).
class TFindCloser {
 public:
  explicit TFindCloser(TFileFinder& Find) : FFind(Find) {}
  ~TFindCloser() { FFind.FindClose(); }
  TFindCloser(const TFindCloser&) = delete;
  TFindCloser& operator=(const TFindCloser&) = delete;

 private:
  TFileFinder& FFind;
};

// OpenForReadAt for an entry of the folder open on DirFd; by its whole Path when the folder
// has no descriptor of its own.
int OpenAt(int DirFd, const std::string& Name, const std::string& Path, bool ListedRegular,
           TSearchRec* Rec) {
  if (DirFd >= 0) return OpenForReadAt(DirFd, Name.c_str(), ListedRegular, Rec);
  const TAtPath At(Path);
  return At.Ok() ? OpenForReadAt(At.Fd(), At.Name(), ListedRegular, Rec) : -1;
}

// Whether the entry Name of the folder open on DirFd (by its whole Path when there is no
// descriptor) is a regular file that would open for reading, with its record.
bool ReadableRegularAt(int DirFd, const std::string& Name, const std::string& Path,
                       TSearchRec& Rec) {
  if (DirFd >= 0) return GetReadableRegularFileRecAt(DirFd, Name.c_str(), Rec);
  const TAtPath At(Path);
  return At.Ok() && GetReadableRegularFileRecAt(At.Fd(), At.Name(), Rec);
}

// The name of a compressed file without its compression's suffix; the name itself when it
// has none.
std::string_view WithoutCompressionSuffix(std::string_view Name) {
  static constexpr std::string_view Suffixes[] = {".gz", ".bz2", ".xz", ".zst", ".lz4", ".Z"};
  for (const std::string_view S : Suffixes) {
    if (Name.size() <= S.size()) continue;
    const std::string_view Tail = Name.substr(Name.size() - S.size());
    bool Same = true;
    for (std::size_t I = 0; I < S.size() && Same; ++I) Same = (Tail[I] | 0x20) == (S[I] | 0x20);
    if (Same) return Name.substr(0, Name.size() - S.size());
  }
  return Name;
}

// A rotated file's name without its rotation number: "app.log" of "app.log.3"; the name
// itself when it ends in none.
std::string_view WithoutRotationNumber(std::string_view Name) {
  std::size_t I = Name.size();
  while (I > 0 && Name[I - 1] >= '0' && Name[I - 1] <= '9') --I;
  if (I == Name.size() || I < 2 || Name[I - 1] != '.') return Name;
  return Name.substr(0, I - 1);
}

// A reader's reason in words, where it gives none of its own.
std::string ReasonText(TReadFailure Failure, std::string Text) {
  if (!Text.empty()) return Text;
  switch (Failure) {
    case rfBomb:
      return "skipped: too large decompressed";
    case rfEncrypted:
      return "encrypted";
    case rfDamaged:
      return "damaged";
    default:
      return "could not be read";
  }
}

}  // namespace

// The serial search: each entry is examined as it is met, by the callback of the walk.
class TVoSearchThread::TSerialSink final : public TWalkSink {
 public:
  TSerialSink(TVoSearchThread& Search, TCallback Callback) : FSearch(Search), FCallback(Callback) {}
  void FolderMet(std::size_t /*Depth*/, const std::string& Dir) override {
    FSearch.HandOverFolder(Dir);
  }
  void FolderFailed(const std::string& Dir, int Error) override {
    FSearch.HandOverFailure(Dir, Error);
  }
  void Entry(const std::string& Dir, TFd& /*DirFd*/, const TSearchRec& Rec) override {
    (FSearch.*FCallback)(Dir, Rec);
  }

 private:
  TVoSearchThread& FSearch;
  TCallback FCallback;
};

// The serial search hands an archive's results over as they come.
class TVoSearchThread::TSerialMembers final : public TVoSearchThread::TMemberSink {
 public:
  explicit TSerialMembers(TVoSearchThread& Search) : FSearch(Search) {}
  void Member(TMemberResult& M) override { FSearch.HandOverMember(M); }

 private:
  TVoSearchThread& FSearch;
};

TVoSearchThread::TVoSearchThread() = default;

TVoSearchThread::~TVoSearchThread() {
  Terminate();
  // A held worker never sees the stop request: let it go on to its next check.
  if (Started() && Suspended()) Resume();
  WaitFor();
}

void TVoSearchThread::HandOverStatus() {
  SafePoint();
  if (Window != nullptr) Window->UpdateStatus(*this);
}

void TVoSearchThread::Execute() {
  try {
    ScannedCount = 0;
    FoundCount = 0;
    FoundKB = 0;
    StatusText.clear();
    ErrorMessage.clear();
    UnsearchedCount = 0;
    HandOverStatus();
    if (ListView != nullptr && !Terminated()) {
      // The added name options (uSearchExtras), null when none is in use; then the content
      // test, null when no file is read.
      FExtras = TSearchExtrasRun::Make(Extras);
      FMatcher = MakeContentMatcher(ContentCriteria());
      if (FMatcher != nullptr) {
        // Stop reaches the scan of one large file, not only the walk between files.
        FMatcher->SetStopCheck(
            [](const void* Self) {
              return static_cast<const TVoSearchThread*>(Self)->Terminated();
            },
            this);
      }
      FSerial.Matcher = FMatcher.get();
      FReaders = Extras.Readers.Any();
      if (FReaders) {
        FSerialMembers = std::make_unique<TSerialMembers>(*this);
        FSerial.Members = FSerialMembers.get();
        // Inside a huge member Stop is seen and Pause holds, as between entries.
        FSerial.Stop = [](const void* Self) {
          auto* S = const_cast<TVoSearchThread*>(static_cast<const TVoSearchThread*>(Self));
          S->SafePoint();
          return S->Terminated();
        };
        FSerial.StopContext = this;
      }
      const std::string Start = AbsoluteFolder(Folder);
      CheckStartFolder(Start);
      if (Window != nullptr) Synchronize([this] { Window->StartAnimation(*this); });
      // The index holds names only: an archive or compressed file whose own name fails the
      // mask may still hold rows, so with the readers the walk decides.
      if (IndexHits != nullptr && !FReaders) {
        ExamineIndexHits(*IndexHits);
      } else if (Threads > 1 && TParallelSearch::DescriptorsSuffice(Threads)) {
        TParallelSearch::Run(*this, Start, Threads);
      } else {
        WalkFolder(Start, Mask, Recursive, &TVoSearchThread::ProcessEntry, faAnyFile);
      }
      if (UnsearchedCount > 0) {
        // The last progress text would hide that files were left out: "none found" may be
        // wrong.
        StatusText = "Incomplete: " + std::to_string(UnsearchedCount) +
                     (UnsearchedCount == 1 ? " file" : " files") + " could not be searched";
        HandOverStatus();
      }
    }
  } catch (const std::exception& E) {
    ErrorMessage = E.what();
    if (ErrorMessage.empty()) ErrorMessage = "The search ended on an error";
  } catch (...) {
    ErrorMessage = "The search ended on an error";
  }
  // The last file's view would pin its file (and its file system) for as long as the window
  // keeps this object.
  if (FMatcher != nullptr) FMatcher->Release();
  if (Window == nullptr) return;
  try {
    // A Pause after the walk has ended does not hold the search from its end.
    Synchronize([this] { Window->SearchDone(*this); }, false);
  } catch (const std::exception& E) {
    if (ErrorMessage.empty()) ErrorMessage = E.what();
  } catch (...) {
  }
}

void TVoSearchThread::WalkFolder(const std::string& Dir, const std::string& Mask, bool Recursive,
                                 TCallback Callback, std::int32_t AttrSet) {
  TSerialSink Sink(*this, Callback);
  Walk(Dir, Mask, Recursive, AttrSet, Sink);
}

void TVoSearchThread::Walk(const std::string& Dir, const std::string& Mask, bool Recursive,
                           std::int32_t AttrSet, TWalkSink& Sink) {
  FMask = Mask;
  FRecursive = Recursive;
  FAttrSet = AttrSet;
  if (FLevels.empty()) FLevels.emplace_back();
  std::string& D = FLevels[0].Dir;
  D = Dir;
  if (D.empty() || D.back() != '/') D += '/';
  WalkLevel(0, Sink);
}

// One folder: the entries that match the mask, then each subfolder, depth first. The folder
// is read once, names and kinds only, and closed after its file pass: both passes take their
// entries from that one read, in the order the OS gave them, and a deep tree holds no open
// folder per level. Size, times and the read-only bit of a file come from the descriptor the
// file is opened on (Accepts).
void TVoSearchThread::WalkLevel(std::size_t Depth, TWalkSink& Sink) {
  TLevel& Level = FLevels[Depth];
  const std::string& D = Level.Dir;
  Sink.FolderMet(Depth, D);

  Level.Names.clear();
  Level.Kinds.clear();
  {
    // The folder stays open through the file pass: its entries are examined relative to it.
    TFindCloser Closer(FFind);
    TFd Owned;  // the sink's hold on the folder
    if (!Sink.TakeListing(Depth, Level.Names, Level.Kinds, Owned)) {
      if (!ReadFolderNames(FFind, D, FRec, Level.Names, Level.Kinds,
                           [this] { return Terminated(); }))
        return;
      // A folder gone since its parent was read is no failure.
      if (const int E = FFind.Error(); E != 0 && E != ENOENT && E != ENOTDIR)
        Sink.FolderFailed(D, E);
      Sink.Listed(FFind, Owned);
    }

    const int DirFd = Owned.Valid() ? Owned.Get() : FFind.DirFd();
    std::size_t Pos = 0;
    for (std::size_t I = 0; I < Level.Kinds.size(); ++I) {
      const std::string_view Name(Level.Names.data() + Pos);
      Pos += Name.size() + 1;
      if (Terminated()) return;
      if (!MatchesMask(Name, FMask) && (FExtras == nullptr || !FExtras->AlsoMatches(Name))) {
        // With the readers a regular file's content decides: a compressed file or an
        // archive may still hold what the masks ask for.
        if (!FReaders || (Level.Kinds[I] & (faDirectory | faSymLink | faSysFile)) != 0) continue;
      }
      // A skipped folder is neither entered nor counted (uSearchExtras).
      if (FExtras != nullptr && (Level.Kinds[I] & faDirectory) != 0 && FExtras->SkipsFolder(Name))
        continue;
      FRec.Name.assign(Name);
      if ((Level.Kinds[I] & faSymLink) != 0) {
        // A link takes its target's bits, so it is looked at in full now.
        if (!GetFileRecAt(DirFd, FRec.Name, FRec)) continue;  // gone since the read
      } else {
        FRec.Attr = Level.Kinds[I];
        FRec.Time = 0;
        FRec.Size = 0;
        FRec.FindData = TFindData{};
      }
      if ((FRec.Attr & FAttrSet) == 0) continue;
      Sink.Entry(D, Owned, FRec);
    }
    Sink.EndFilePass();
  }
  if (!FRecursive) return;

  // Folder pass: the system and volume entries that the set 18 leaves out are never folders
  // here; a link is never entered, even to a folder: no loops, no leaving the tree.
  if (FLevels.size() <= Depth + 1) FLevels.emplace_back();
  // std::deque keeps references to its elements valid when it grows at the back.
  TLevel& Next = FLevels[Depth + 1];
  std::vector<std::size_t> Subs;  // where the names of the folders to enter are in Level.Names
  std::size_t Pos = 0;
  for (std::size_t I = 0; I < Level.Kinds.size(); ++I) {
    const std::string_view Name(Level.Names.data() + Pos);
    if (EntersFolder(Name, Level.Kinds[I])) Subs.push_back(Pos);
    Pos += Name.size() + 1;
  }
  Sink.Subfolders(Depth, D, Level.Names, Subs);
  for (std::size_t J = 0; J < Subs.size(); ++J) {
    if (Terminated()) return;
    Sink.Entering(Depth, J);
    Next.Dir.assign(D).append(Level.Names.data() + Subs[J]).push_back('/');
    WalkLevel(Depth + 1, Sink);
  }
}

bool TVoSearchThread::EntersFolder(std::string_view Name, std::int32_t Kind) const {
  return (Kind & faDirectory) != 0 && (Kind & (faSymLink | faSysFile | faVolumeID)) == 0 &&
         Name != "." && Name != ".." && (FExtras == nullptr || !FExtras->SkipsFolder(Name));
}

// Whether the entry, a non-folder, is found; then its complete record. The tests run in the
// order: openable, conditions, words; a file that fails one is not put to the next.
// Rec is FRec: an entry of the folder FFind has open.
const TSearchRec* TVoSearchThread::Accepts(const TSearchRec& Rec) {
  return Examine(FSerial, FFind.DirFd(), Rec, FPath);
}

// Accepts for an entry of the folder open on DirFd, with X's finder and record; Path is the
// entry's path. Any examining thread.
const TSearchRec* TVoSearchThread::Examine(TExaminer& X, int DirFd, const TSearchRec& Rec,
                                           const std::string& Path) {
  X.Failure = 0;
  X.HandOver = true;
  if (!X.Reason.empty()) X.Reason.clear();
  // With the readers a name that fails the masks is looked at only for what its content may
  // make of it; without them the walk gives none.
  const bool NameOk = !FReaders || NameMatches(Rec.Name);
  if (!NameOk) X.HandOver = false;
  // Devices, FIFOs, sockets and dangling links are never opened: opening one can block or
  // have side effects.
  if ((Rec.Attr & faSysFile) != 0) return nullptr;
  const bool ReadsContent = X.Matcher != nullptr;
  if (ReadsContent && !X.Matcher->HasWords()) return nullptr;  // blanks alone: no word can match
  // One open relative to the folder: the descriptor's own record says that it is a regular
  // file (whatever the name turned into since the folder was read) and is the row's data.
  // An entry listed as a regular file is opened without following links (see OpenForRead).
  const bool Link = (Rec.Attr & faSymLink) != 0;
  TFd Fd;
  // What the calls leave in errno tells why; a file gone or no regular file leaves no error.
  // A name that fails the masks is no entry of the search: nothing to report.
  const auto Failed = [&X, NameOk](int E) {
    X.Failure = !NameOk || E == ENOENT || E == ENOTDIR ? 0 : E;
    return nullptr;
  };
  errno = 0;
  if (!ReadsContent && !Link && !FReaders) {
    // Nothing is to be read: the kernel says whether the file would open, and its record is
    // the row's data; nothing is opened.
    if (!ReadableRegularAt(DirFd, Rec.Name, Path, X.Full)) return Failed(errno);
  } else {
    Fd.Reset(OpenAt(DirFd, Rec.Name, Path, !Link, &X.Full));
    if (!Fd.Valid()) return Failed(errno);
  }
  // A link keeps the record of its listing: the link's own bits with its target's data.
  const TSearchRec* Full = &Rec;
  if (!Link) {
    X.Full.Attr |= Rec.Attr & faHidden;
    Full = &X.Full;
  }
  if (FReaders) {
    if (Full == &X.Full) X.Full.Name = Rec.Name;
    if (const TSearchRec* F = nullptr; ExamineContainer(X, Fd, *Full, NameOk, Path, F)) return F;
    // A plain file: as without the readers, if its name is one the search looks for.
    if (!NameOk) return nullptr;
  }
  if (!ConditionsPass(*Full)) return nullptr;
  if (ReadsContent) {
    // The size the file's own record gives spares a read to find the end of a small file.
    bool Hit = false;
    int Error = 0;
    try {
      Hit = X.Matcher->FileMatches(std::move(Fd), Path, !Link, X.Full.Size);
      Error = X.Matcher->ReadError();
    } catch (const std::bad_alloc&) {
      Error = ENOMEM;  // a limit on memory: this file is left out, the search goes on
    }
    if (!Hit) return Failed(Error);
  }
  if (Full == &X.Full) X.Full.Name = Rec.Name;
  return Full;
}

bool TVoSearchThread::ConditionsPass(const TSearchRec& Rec) {
  if (Conditions == nullptr || Conditions->Count() == 0) return true;
  const std::lock_guard<std::mutex> G(FConditionsLock);
  Conditions->LoadFileValues(Rec);
  return Conditions->Matches();
}

bool TVoSearchThread::NameMatches(std::string_view Name) const {
  return MatchesMask(Name, FMask) || (FExtras != nullptr && FExtras->AlsoMatches(Name));
}

// The file open on Fd, whose row record is Full, through its reader: false for a plain file,
// Fd left as it was; else true, with Found the file's row record when it is found.
bool TVoSearchThread::ExamineContainer(TExaminer& X, TFd& Fd, const TSearchRec& Full, bool NameOk,
                                       const std::string& Path, const TSearchRec*& Found) {
  Found = nullptr;
  std::unique_ptr<TContainerReader> Reader;
  // A reader that fails or throws costs this one file, never the search.
  const auto Unreadable = [&X, &Fd, NameOk](std::string Why) {
    Fd.Reset();
    if (NameOk) X.Reason = std::move(Why);
    return true;
  };
  try {
    Reader = TContainerReader::Open(Fd, Full.Name, Extras.Readers, X.Stop, X.StopContext);
  } catch (const std::bad_alloc&) {
    return Unreadable(std::generic_category().message(ENOMEM));
  } catch (const std::exception& E) {
    return Unreadable(E.what());
  }
  if (Reader == nullptr) {
    if (Fd.Valid()) return false;  // a plain file
    return Unreadable(std::generic_category().message(EIO));
  }
  Fd.Reset();
  const TContainerKind Kind = Reader->Kind();
  if (Kind == ckArchive) {
    X.HandOver = false;
    ExamineMembers(X, *Reader, Full, NameOk, Path);
    return true;
  }
  // A compressed file is also found by its name without the suffix, and a rotated one without
  // its number too: *.log finds app.log.gz and app.log.3.gz.
  if (!NameOk && Kind == ckCompressed) {
    const std::string_view Base = WithoutCompressionSuffix(Full.Name);
    NameOk = Base.size() < Full.Name.size() &&
             (NameMatches(Base) || NameMatches(WithoutRotationNumber(Base)));
  }
  if (!NameOk) return true;
  X.HandOver = true;
  if (!ConditionsPass(Full)) return true;
  if (X.Matcher == nullptr) {
    Found = &Full;
    return true;
  }
  try {
    TTextStream& Text = Reader->Text();
    if (X.Matcher->StreamMatches(Text)) {
      Found = &Full;
      return true;
    }
    const TReadFailure F = Text.Failure();
    if (F != rfNone && F != rfStopped) X.Reason = ReasonText(F, Text.FailureText());
  } catch (const std::bad_alloc&) {
    X.Reason = std::generic_category().message(ENOMEM);
  } catch (const std::exception& E) {
    X.Reason = E.what();
  }
  return true;
}

// The archive's own result (an entry when its name matches), then each regular member's, then
// the damage that ended the archive early, if any. A member is examined as a file: its name
// against the masks, its record against the conditions, its text against the words.
void TVoSearchThread::ExamineMembers(TExaminer& X, TContainerReader& Reader, const TSearchRec& Full,
                                     bool NameOk, const std::string& Path) {
  TMemberResult M;
  if (NameOk) {
    M.Path = Path;
    M.NameAt = Path.size() - Full.Name.size();
    M.Counted = true;
    // Its words are its members': with words, the archive itself is no row.
    M.Found = X.Matcher == nullptr && ConditionsPass(Full);
    if (M.Found) M.Rec = Full;
    X.Members->Member(M);
  }
  TSearchRec& Mem = X.Member;
  const auto Stopped = [&X] { return X.Stop != nullptr && X.Stop(X.StopContext); };
  const auto Clear = [&Mem] {
    Mem.Time = Mem.Attr = 0;
    Mem.Size = 0;
    Mem.FindData = TFindData{};
    return true;
  };
  try {
    while (!Stopped() && Clear() && Reader.NextMember(Mem)) {
      const std::size_t Slash = Mem.Name.rfind('/');
      const std::string_view Own = std::string_view(Mem.Name).substr(Slash + 1);
      if (Own.empty() || !NameMatches(Own)) continue;
      M = TMemberResult{};
      M.Path.reserve(Path.size() + MemberSeparator.size() + Mem.Name.size());
      M.Path.assign(Path).append(MemberSeparator).append(Mem.Name);
      M.NameAt = M.Path.size() - Own.size();
      M.Counted = true;
      // What the archive does not record, the member has of the archive.
      if (Mem.Attr == 0) Mem.Attr = faArchive;
      if (Mem.Time == 0 && Mem.FindData.ftLastWriteTime == 0) {
        Mem.Time = Full.Time;
        Mem.FindData.ftLastWriteTime = Full.FindData.ftLastWriteTime;
      }
      if (Mem.FindData.ftCreationTime == 0)
        Mem.FindData.ftCreationTime = Full.FindData.ftCreationTime;
      if (Mem.FindData.ftLastAccessTime == 0)
        Mem.FindData.ftLastAccessTime = Full.FindData.ftLastAccessTime;
      Mem.Name.erase(0, Slash + 1);
      if (ConditionsPass(Mem)) {
        if (X.Matcher == nullptr) {
          M.Found = true;
        } else {
          TTextStream& Text = Reader.Text();
          M.Found = X.Matcher->StreamMatches(Text);
          const TReadFailure F = M.Found ? rfNone : Text.Failure();
          if (F == rfStopped) return;  // cut short: no verdict
          if (F != rfNone) M.Reason = ReasonText(F, Text.FailureText());
        }
      }
      if (M.Found) M.Rec = Mem;
      X.Members->Member(M);
    }
  } catch (const std::bad_alloc&) {
    M = TMemberResult{};
    M.Path = Path;
    M.Reason = std::generic_category().message(ENOMEM);
    X.Members->Member(M);
    return;
  } catch (const std::exception& E) {
    M = TMemberResult{};
    M.Path = Path;
    M.Reason = E.what();
    X.Members->Member(M);
    return;
  }
  const TReadFailure F = Reader.Failure();
  if (F == rfNone || F == rfStopped || Stopped()) return;
  M = TMemberResult{};
  M.Path = Path;
  M.Reason = ReasonText(F, Reader.FailureText());
  X.Members->Member(M);
}

void TVoSearchThread::ProcessEntry(const std::string& Dir, const TSearchRec& Rec) {
  if ((Rec.Attr & faDirectory) != 0) {
    HandOverEntry(Dir, Rec, nullptr, nullptr, 0);
    return;
  }
  FPath.assign(Dir).append(Rec.Name);
  const TSearchRec* Found = Accepts(Rec);
  if (!FSerial.HandOver) return;  // no entry, or an archive handed over already
  HandOverEntry(Dir, Rec, Found, nullptr, FSerial.Failure, FSerial.Reason);
}

namespace {

// The listing record of an index hit in the folder open on DirFd (Dir when it has none): a
// link looked at in full, as the walk does. False when it is gone since it was indexed.
bool HitRecord(const TIndexHits& Hits, std::size_t I, int DirFd, const std::string& Dir,
               TSearchRec& Rec) {
  Rec.Name.assign(Hits.Name(I));
  if ((Hits.Attr(I) & faSymLink) != 0)
    return DirFd >= 0 ? GetFileRecAt(DirFd, Rec.Name, Rec) : GetFileRec(Dir + Rec.Name, Rec);
  Rec.Attr = Hits.Attr(I);
  Rec.Time = 0;
  Rec.Size = 0;
  Rec.FindData = TFindData{};
  return true;
}

// Whether hit I's folder holds the next hit too: then opening the folder spares looking its
// path up for each; a hit alone in its folder is looked at by its path.
bool OneOfMany(const TIndexHits& Hits, std::size_t I) {
  return I + 1 < Hits.Size() && Hits.Folder(I + 1) == Hits.Folder(I);
}

}  // namespace

// The entries the index gave, examined as the walk examines the entries it lists: the same
// tests, the same hand-overs in the same order. The entries the walk would have handed over
// without examining them (folders, "." and "..") are counted at the end. On several threads
// the hits are examined a window at a time, each thread with its own matcher, and the
// window is handed over in order before the next is examined.
void TVoSearchThread::ExamineIndexHits(const TIndexHits& Hits) {
  std::int64_t Handed = 0;
  const std::size_t N = Hits.Size();
  // The folders that could not be read, at their places: met, then failed, as in the walk.
  std::size_t NextFailure = 0;
  const auto FailuresBefore = [&](std::size_t I) {
    for (; NextFailure < Hits.Failures.size() && Hits.Failures[NextFailure].Before <= I;
         ++NextFailure) {
      const TIndexHits::TFailure& F = Hits.Failures[NextFailure];
      HandOverFolder(F.Path);
      HandOverFailure(F.Path, F.Error);
    }
  };
  if (Threads <= 1 || N < 256) {
    std::string Dir;
    TFd DirFd;
    for (std::size_t I = 0; I < N; ++I) {
      if (Terminated()) return;
      FailuresBefore(I);
      if (Hits.Folder(I) != Dir) {
        Dir.assign(Hits.Folder(I));
        HandOverFolder(Dir);
        DirFd.Reset(OneOfMany(Hits, I) ? OpenFolder(Dir) : -1);
      }
      if (!HitRecord(Hits, I, DirFd.Get(), Dir, FRec) || (FRec.Attr & faAnyFile) == 0) continue;
      ++Handed;
      const TSearchRec* Found = nullptr;
      int Failure = 0;
      if ((FRec.Attr & faDirectory) == 0) {
        FPath.assign(Dir).append(FRec.Name);
        Found = Examine(FSerial, DirFd.Get(), FRec, FPath);
        Failure = FSerial.Failure;
      }
      HandOverEntry(Dir, FRec, Found, nullptr, Failure);
    }
  } else {
    struct TResult {
      bool Kept = false;
      bool Found = false;
      int Failure = 0;
      TSearchRec Rec, Full;
    };
    // One examiner for each of the threads, which take the blocks of a window in turn.
    std::vector<std::unique_ptr<TContentMatcher>> Matchers;
    std::vector<TExaminer> Examiners;
    const std::size_t Count = std::min<std::size_t>(static_cast<std::size_t>(Threads), N / 64);
    for (std::size_t K = 0; K < Count; ++K) {
      if (FMatcher != nullptr) {
        Matchers.push_back(FMatcher->Clone());
        Matchers.back()->SetStopCheck(
            [](const void* Self) {
              return static_cast<const TVoSearchThread*>(Self)->Terminated();
            },
            this);
      }
      Examiners.emplace_back().Matcher = FMatcher != nullptr ? Matchers.back().get() : nullptr;
    }
    constexpr std::size_t Window = 4096, Block = 64;
    std::vector<TResult> Results(Window);
    std::string Dir;
    for (std::size_t W = 0; W < N && !Terminated(); W += Window) {
      const std::size_t End = std::min(N, W + Window);
      const std::size_t Blocks = (End - W + Block - 1) / Block;
      std::atomic<std::size_t> Next{0};
      TWorkerPool::Shared().Run(Count, [&](std::size_t K) {
        TExaminer* X = &Examiners[K];
        std::string D, Path;
        TFd DirFd;
        for (std::size_t B; (B = Next.fetch_add(1)) < Blocks;) {
          for (std::size_t I = W + B * Block; I < std::min(End, W + (B + 1) * Block); ++I) {
            TResult& R = Results[I - W];
            R = TResult{};
            if (Terminated()) break;
            if (Hits.Folder(I) != D) {
              D.assign(Hits.Folder(I));
              DirFd.Reset(OneOfMany(Hits, I) ? OpenFolder(D) : -1);
            }
            R.Kept = HitRecord(Hits, I, DirFd.Get(), D, R.Rec) && (R.Rec.Attr & faAnyFile) != 0;
            if (!R.Kept || (R.Rec.Attr & faDirectory) != 0) continue;
            Path.assign(D).append(R.Rec.Name);
            const TSearchRec* Found = Examine(*X, DirFd.Get(), R.Rec, Path);
            R.Failure = X->Failure;
            if (Found != nullptr) {
              R.Found = true;
              R.Full = *Found;
            }
          }
        }
      });
      for (std::size_t I = W; I < End; ++I) {
        if (Terminated()) return;
        FailuresBefore(I);
        if (Hits.Folder(I) != Dir) {
          Dir.assign(Hits.Folder(I));
          HandOverFolder(Dir);
        }
        TResult& R = Results[I - W];
        if (!R.Kept) continue;
        ++Handed;
        HandOverEntry(Dir, R.Rec, R.Found ? &R.Full : nullptr, nullptr, R.Failure);
      }
    }
    for (auto& M : Matchers) M->Release();
    if (Terminated()) return;
  }
  FailuresBefore(N);
  ScannedCount += std::max<std::int64_t>(0, Hits.Scanned - Handed);
  if (!Hits.WalkEnd.empty()) StatusText = Hits.WalkEnd;
  HandOverStatus();
}

void TVoSearchThread::HandOverFolder(const std::string& Dir) {
  StatusText.assign("(D) ").append(Dir);
  HandOverStatus();
}

void TVoSearchThread::HandOverEntry(const std::string& Dir, const TSearchRec& Rec,
                                    const TSearchRec* Found, TResultRow* Made, int Failure,
                                    const std::string& Reason) {
  StatusText.assign("(F) ").append(Dir).append(Rec.Name);
  ++ScannedCount;
  if (Failure != 0) HandOverFailure(Dir + Rec.Name, Failure);
  if (!Reason.empty()) HandOverFailure(Dir + Rec.Name, Reason);
  if (Found != nullptr) {
    FoundPath.assign(Dir).append(Rec.Name);
    FoundRec = *Found;
    HandOverRow(Dir, Made);
    ++FoundCount;
    FoundKB += FoundRec.Size / 1024;
  }
  HandOverStatus();
}

void TVoSearchThread::HandOverMember(TMemberResult& M) {
  if (M.Counted) {
    StatusText.assign("(F) ").append(M.Path);
    ++ScannedCount;
  }
  if (!M.Reason.empty()) HandOverFailure(M.Path, M.Reason);
  if (M.Found) {
    FoundPath = M.Path;
    FoundRec = M.Rec;
    HandOverRow(std::string_view(M.Path).substr(0, M.NameAt), M.Made ? &M.Row : nullptr);
    ++FoundCount;
    FoundKB += FoundRec.Size / 1024;
  }
  if (M.Counted) HandOverStatus();
}

void TVoSearchThread::HandOverFailure(const std::string& Path, const std::string& Reason) {
  ++UnsearchedCount;
  SafePoint();
  if (Window != nullptr) Window->ReadFailed(*this, Path, false, Reason);
}

void TVoSearchThread::HandOverFailure(const std::string& Path, int Error) {
  const bool Denied = Error == EACCES || Error == EPERM;
  if (!Denied) ++UnsearchedCount;
  SafePoint();
  if (Window == nullptr) return;
  // A folder is named without the "/" the walk gives it, as other tools name it.
  const std::string_view P = Path.size() > 1 && Path.back() == '/'
                                 ? std::string_view(Path).substr(0, Path.size() - 1)
                                 : std::string_view(Path);
  Window->ReadFailed(*this, std::string(P), Denied, std::generic_category().message(Error));
}

void TVoSearchThread::HandOverRow(std::string_view Dir, TResultRow* Made) {
  SafePoint();
  if (ListView == nullptr) return;
  ListView->TakeResultRow(
      Made != nullptr ? std::move(*Made)
                      : RowInFolder(Dir, FoundRec, RowDetailsFor(ListView), FormatSettings()));
}

TResultRow TVoSearchThread::MakeResultRow() const { return MakeResultRow(FormatSettings()); }

TResultRow TVoSearchThread::MakeResultRow(const TFormatSettings& Fs) const {
  return ResultRow(FoundPath, FoundRec, true, Fs);
}

TResultRow ResultRow(const std::string& Path, const TSearchRec& Rec, bool Details,
                     const TFormatSettings& Fs) {
  return RowInFolder(FolderPrefix(Path), Rec, Details, Fs);
}

TResultRow RowInFolder(std::string_view Folder, const TSearchRec& Rec, bool Details,
                       const TFormatSettings& Fs) {
  return RowInFolder(Folder, Rec, Details ? TRowDetails::Texts : TRowDetails::None, Fs);
}

TResultRow RowInFolder(std::string_view Folder, const TSearchRec& Rec, TRowDetails Details,
                       const TFormatSettings& Fs) {
  TResultRow Row;
  Row.Caption = Rec.Name;
  Row.SubItems[0].assign(Folder);
  // Without details only the name and the folder: the texts of the size and the dates cost
  // more than the rest of the search of a name.
  if (Details == TRowDetails::None) return Row;
  if (Details == TRowDetails::Values) {
    Row.HasValues = true;
    Row.Values = {Rec.Size, ModifiedDateTime(Rec), AccessedDateTime(Rec), CreatedDateTime(Rec)};
    return Row;
  }
  Row.SubItems[1] = RowSizeText(Rec.Size);
  Row.SubItems[2] = RowDateTimeText(ModifiedDateTime(Rec), Fs);
  Row.SubItems[3] = RowDateTimeText(AccessedDateTime(Rec), Fs);
  Row.SubItems[4] = RowDateTimeText(CreatedDateTime(Rec), Fs);
  return Row;
}

TRowDetails RowDetailsFor(const TResultList* List) {
  if (List == nullptr || !List->WantsRowDetails()) return TRowDetails::None;
  return List->WritesRowTexts() ? TRowDetails::Values : TRowDetails::Texts;
}

std::string RowSizeText(std::int64_t Size) { return std::to_string(Size); }

std::string RowSubItemText(const TResultRow& Row, int K, const TFormatSettings& Fs) {
  if (K < 0 || K > 4) return {};
  if (!Row.HasValues || K == 0) return Row.SubItems[static_cast<std::size_t>(K)];
  switch (K) {
    case 1:
      return RowSizeText(Row.Values.Size);
    case 2:
      return RowDateTimeText(Row.Values.Modified, Fs);
    case 3:
      return RowDateTimeText(Row.Values.Accessed, Fs);
    default:
      return RowDateTimeText(Row.Values.Created, Fs);
  }
}

int DefaultSearchThreads() { return UsableProcessors(); }

std::string AbsoluteFolder(const std::string& Folder) {
  if (Folder.empty()) return Folder;
  if (Folder.front() == '/') {
    std::string Out;
    Out.reserve(Folder.size());
    for (const char C : Folder)
      if (C != '/' || Out.empty() || Out.back() != '/') Out += C;
    return Out;
  }
  std::string Cwd(4096, '\0');
  while (getcwd(Cwd.data(), Cwd.size()) == nullptr) {
    if (errno != ERANGE) throw EStartFolder("Cannot find the working folder for " + Folder);
    Cwd.resize(Cwd.size() * 2);
  }
  Cwd.resize(std::strlen(Cwd.c_str()));
  if (Cwd.back() != '/') Cwd += '/';
  return AbsoluteFolder(Cwd + Folder);
}

void CheckStartFolder(const std::string& Folder) {
  const std::string Path = Folder.empty() ? std::string("/") : Folder;
  int Error = 0;
  switch (ProbeFolder(Path, Error)) {
    case fsListable:
      return;
    case fsMissing:
      throw EStartFolder("The folder " + Path + " does not exist");
    case fsNotFolder:
      throw EStartFolder(Path + " is not a folder");
    case fsUnreadable:
      // The walk passes over folders it cannot read; the start folder is what was asked for.
      throw EStartFolder("Cannot read the folder " + Path + ": " + std::strerror(Error));
  }
}

TContentCriteria TVoSearchThread::ContentCriteria() const {
  TContentCriteria C;
  C.Words = SearchWords;
  C.CaseSensitive = CaseSensitive;
  C.WholeWords = WholeWords;
  C.MatchMode = MatchMode;
  C.Regex = Extras.Regex;
  C.UnicodeCase = Extras.UnicodeCase;
  return C;
}

void SetSearchCriteria(TVoSearchThread& Search, const TCommandObject& Cmd) {
  Search.Folder = Cmd.Directory;
  Search.Mask = Cmd.Mask;
  Search.SearchWords = Cmd.Query;
  Search.Recursive = Cmd.Options.Contains(soSubfolders);
  Search.CaseSensitive = Cmd.Options.Contains(soCaseSensitive);
  Search.WholeWords = Cmd.Options.Contains(soWholeWords);
  Search.MatchMode = Cmd.MatchMode;
}

void SetSearchRequest(TVoSearchThread& Search, const TSearchRequest& Request) {
  SetSearchCriteria(Search, Request.Criteria);
  Search.Extras = Request.Extras;
  Search.Conditions = Request.Conditions;
  Search.Threads = Request.Threads;
  Search.IndexHits = Request.IndexHits;
}

bool IsFileLocked(const std::string& Path) { return TestOpenForRead(Path) == otNotOpenable; }

double KBToMB(std::int64_t KB) { return static_cast<double>(KB) / 1024.0; }

std::array<std::string, 4> StatusPanels(std::int64_t ScannedCount, std::int64_t FoundCount,
                                        std::int64_t FoundKB, const std::string& StatusText,
                                        const TFormatSettings& Fs) {
  return {std::to_string(ScannedCount), std::to_string(FoundCount),
          FormatFixed(KBToMB(FoundKB), 8, 3, Fs.DecimalSeparator) + " MB", StatusText};
}

std::string RowDateTimeText(TDateTime Value, const TFormatSettings& Fs) {
  return DateTimeToStr(Value, Fs);
}

namespace {

bool SameFormats(const TFormatSettings& A, const TFormatSettings& B) {
  return A.ShortDateFormat == B.ShortDateFormat && A.LongTimeFormat == B.LongTimeFormat &&
         A.DateSeparator == B.DateSeparator && A.TimeSeparator == B.TimeSeparator &&
         A.DecimalSeparator == B.DecimalSeparator && A.TimeAMString == B.TimeAMString &&
         A.TimePMString == B.TimePMString;
}

// Whether the picture writes each of Letters once as a number (a year with four digits) and
// nothing else but separators and, in a time, the AM/PM mark: its text then reads back as the
// parts it was written from. Quoted text, milliseconds, digits and other letters say no.
bool PlainPicture(std::string_view Pic, std::string_view Letters, bool& AmPm) {
  AmPm = false;
  std::string Seen;
  for (std::size_t I = 0; I < Pic.size();) {
    const char C = AsciiLower(Pic[I]);
    if (C == 'a' && SameText(Pic.substr(I, 4), "ampm")) {
      if (AmPm) return false;
      AmPm = true;
      I += 4;
      continue;
    }
    if (C == '"' || C == '\'' || (C >= '0' && C <= '9')) return false;
    if (C < 'a' || C > 'z') {
      ++I;
      continue;
    }
    std::size_t N = 1;
    while (I + N < Pic.size() && AsciiLower(Pic[I + N]) == C) ++N;
    if (Letters.find(C) == std::string_view::npos || Seen.find(C) != std::string::npos ||
        (C == 'y' && N < 3))
      return false;
    Seen += C;
    I += N;
  }
  return Seen.size() == Letters.size();
}

}  // namespace

TRowDateKeys::TRowDateKeys(const TFormatSettings& Shown, const TFormatSettings& Read)
    : FShown(Shown), FRead(Read) {
  bool DateMark = false, TimeMark = false;
  FDirect = SameFormats(Shown, Read) && PlainPicture(Shown.ShortDateFormat, "dmy", DateMark) &&
            !DateMark && PlainPicture(Shown.LongTimeFormat, "hns", TimeMark) &&
            (!TimeMark || (!Shown.TimeAMString.empty() && !Shown.TimePMString.empty() &&
                           Shown.TimeAMString != Shown.TimePMString));
}

TDateTime TRowDateKeys::operator()(TDateTime Value) const {
  if (FDirect) {
    int Y = 0, M = 0, D = 0, H = 0, N = 0, S = 0, Ms = 0;
    DecodeDate(Value, Y, M, D);
    DecodeTime(Value, H, N, S, Ms);
    TDateTime Day = 0, Time = 0;
    // Years of fewer digits read otherwise; dates from files never have them.
    if (Y >= 1000 && Y <= 9999 && TryEncodeDate(Y, M, D, Day) && TryEncodeTime(H, N, S, 0, Time))
      // The day and the time composed as the reading composes them.
      return Day >= 0 ? Day + Time : Day - Time;
  }
  TDateTime Out = 0;
  if (!TryStrToDateTime(RowDateTimeText(Value, FShown), Out, FRead)) Out = 0;
  return Out;
}

}  // namespace mirsek
