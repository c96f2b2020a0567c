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
      const std::string Start = AbsoluteFolder(Folder);
      CheckStartFolder(Start);
      if (Window != nullptr) Synchronize([this] { Window->StartAnimation(*this); });
      if (Threads > 1 && TParallelSearch::DescriptorsSuffice(Threads)) {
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
      if (!MatchesMask(Name, FMask) && (FExtras == nullptr || !FExtras->AlsoMatches(Name)))
        continue;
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
  const auto Failed = [&X](int E) {
    X.Failure = E == ENOENT || E == ENOTDIR ? 0 : E;
    return nullptr;
  };
  errno = 0;
  if (!ReadsContent && !Link) {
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
  if (Conditions != nullptr && Conditions->Count() > 0) {
    bool Matches;
    {
      const std::lock_guard<std::mutex> G(FConditionsLock);
      Conditions->LoadFileValues(*Full);
      Matches = Conditions->Matches();
    }
    if (!Matches) return nullptr;
  }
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

void TVoSearchThread::ProcessEntry(const std::string& Dir, const TSearchRec& Rec) {
  const TSearchRec* Found = nullptr;
  int Failure = 0;
  if ((Rec.Attr & faDirectory) == 0) {
    FPath.assign(Dir).append(Rec.Name);
    Found = Accepts(Rec);
    Failure = FSerial.Failure;
  }
  HandOverEntry(Dir, Rec, Found, nullptr, Failure);
}

void TVoSearchThread::HandOverFolder(const std::string& Dir) {
  StatusText.assign("(D) ").append(Dir);
  HandOverStatus();
}

void TVoSearchThread::HandOverEntry(const std::string& Dir, const TSearchRec& Rec,
                                    const TSearchRec* Found, TResultRow* Made, int Failure) {
  StatusText.assign("(F) ").append(Dir).append(Rec.Name);
  ++ScannedCount;
  if (Failure != 0) HandOverFailure(Dir + Rec.Name, Failure);
  if (Found != nullptr) {
    FoundPath.assign(Dir).append(Rec.Name);
    FoundRec = *Found;
    HandOverRow(Dir, Made);
    ++FoundCount;
    FoundKB += FoundRec.Size / 1024;
  }
  HandOverStatus();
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

void TVoSearchThread::HandOverRow(const std::string& Dir, TResultRow* Made) {
  SafePoint();
  if (ListView == nullptr) return;
  ListView->TakeResultRow(
      Made != nullptr
          ? std::move(*Made)
          : RowInFolder(Dir, FoundRec, ListView->WantsRowDetails(), FormatSettings()));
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
  TResultRow Row;
  Row.Caption = Rec.Name;
  Row.SubItems[0].assign(Folder);
  // Without details only the name and the folder: the texts of the size and the dates cost
  // more than the rest of the search of a name.
  if (!Details) return Row;
  Row.SubItems[1] = std::to_string(Rec.Size);
  Row.SubItems[2] = RowDateTimeText(ModifiedDateTime(Rec), Fs);
  Row.SubItems[3] = RowDateTimeText(AccessedDateTime(Rec), Fs);
  Row.SubItems[4] = RowDateTimeText(CreatedDateTime(Rec), Fs);
  return Row;
}

int DefaultSearchThreads() { return UsableProcessors(); }

std::string AbsoluteFolder(const std::string& Folder) {
  if (Folder.empty() || Folder.front() == '/') return Folder;
  std::string Cwd(4096, '\0');
  while (getcwd(Cwd.data(), Cwd.size()) == nullptr) {
    if (errno != ERANGE) throw EStartFolder("Cannot find the working folder for " + Folder);
    Cwd.resize(Cwd.size() * 2);
  }
  Cwd.resize(std::strlen(Cwd.c_str()));
  if (Cwd.back() != '/') Cwd += '/';
  return Cwd + Folder;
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

}  // namespace mirsek
