#include "engine/uFindThread.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <string_view>

#include "platform/FileMap.h"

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

}  // namespace

TVoSearchThread::TVoSearchThread() : FFinder(std::make_unique<TBMHWordsFinder>()) {
  // Stop reaches the scan of one large file, not only the walk between files.
  FFinder->SetStopCheck(
      [](const void* Self) { return static_cast<const TVoSearchThread*>(Self)->Terminated(); },
      this);
}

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
    HandOverStatus();
    if (ListView != nullptr && !Terminated()) {
      // The added options (uSearchExtras); null when none is in use.
      FExtras = TSearchExtrasRun::Make(Extras, SearchWords, CaseSensitive, WholeWords, MatchMode);
      if (FExtras != nullptr) {
        FExtras->SetStopCheck(
            [](const void* Self) {
              return static_cast<const TVoSearchThread*>(Self)->Terminated();
            },
            this);
      }
      FFinder->SetPattern(FExtras != nullptr && FExtras->OwnsWords() ? std::string() : SearchWords);
      FFinder->SetIgnoreCase(!CaseSensitive);
      FFinder->SetWholeWords(WholeWords);
      FFinder->SetMatchMode(MatchMode);
      FContentSearch = !FFinder->WorkPattern().empty();
      FHasWords = false;
      for (const std::string& W : FFinder->Words()) FHasWords = FHasWords || !W.empty();
      if (FExtras != nullptr && FExtras->OwnsWords())
        FContentSearch = FHasWords = !SearchWords.empty();
      const std::string Start = AbsoluteFolder(Folder);
      CheckStartFolder(Start);
      if (Window != nullptr) Synchronize([this] { Window->StartAnimation(*this); });
      WalkFolder(Start, Mask, Recursive, &TVoSearchThread::ProcessEntry, faAnyFile);
    }
  } catch (const std::exception& E) {
    ErrorMessage = E.what();
    if (ErrorMessage.empty()) ErrorMessage = "The search ended on an error";
  } catch (...) {
    ErrorMessage = "The search ended on an error";
  }
  // The last file's view would pin its file (and its file system) for as long as the window
  // keeps this object.
  FFinder->UnmapFile();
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
  FMask = Mask;
  FRecursive = Recursive;
  if (FLevels.empty()) FLevels.emplace_back();
  std::string& D = FLevels[0].Dir;
  D = Dir;
  if (D.empty() || D.back() != '/') D += '/';
  WalkLevel(0, Callback, AttrSet);
}

// One folder: the entries that match the mask, then each subfolder, depth first. The folder
// is read once, names and kinds only, and closed after its file pass: both passes take their
// entries from that one read, in the order the OS gave them, and a deep tree holds no open
// folder per level. Size, times and the read-only bit of a file come from the descriptor the
// file is opened on (Accepts).
void TVoSearchThread::WalkLevel(std::size_t Depth, TCallback Callback, std::int32_t AttrSet) {
  TLevel& Level = FLevels[Depth];
  const std::string& D = Level.Dir;
  StatusText.assign("(D) ").append(D);
  HandOverStatus();

  Level.Names.clear();
  Level.Kinds.clear();
  {
    // The folder stays open through the file pass: its entries are examined relative to it.
    TFindCloser Closer(FFind);
    if (FFind.FindFirst(D, "*.*", faAnyFile, FRec, TFileFinder::fdKindOnly)) {
      do {
        if (Terminated()) return;
        Level.Names.append(FRec.Name).push_back('\0');
        Level.Kinds.push_back(FRec.Attr);
      } while (FFind.FindNext(FRec));
    }

    // File pass.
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
        if (!GetFileRecAt(FFind.DirFd(), FRec.Name, FRec)) continue;  // gone since the read
      } else {
        FRec.Attr = Level.Kinds[I];
        FRec.Time = 0;
        FRec.Size = 0;
        FRec.FindData = TFindData{};
      }
      if ((FRec.Attr & AttrSet) != 0) (this->*Callback)(D, FRec);
    }
  }
  if (!FRecursive) return;

  // Folder pass: the system and volume entries that the set 18 leaves out are never folders
  // here; a link is never entered, even to a folder: no loops, no leaving the tree.
  if (FLevels.size() <= Depth + 1) FLevels.emplace_back();
  // std::deque keeps references to its elements valid when it grows at the back.
  TLevel& Next = FLevels[Depth + 1];
  std::size_t Pos = 0;
  for (std::size_t I = 0; I < Level.Kinds.size(); ++I) {
    const std::string_view Name(Level.Names.data() + Pos);
    Pos += Name.size() + 1;
    if (Terminated()) return;
    const std::int32_t Kind = Level.Kinds[I];
    if ((Kind & faDirectory) == 0 || (Kind & (faSymLink | faSysFile | faVolumeID)) != 0 ||
        Name == "." || Name == "..") {
      continue;
    }
    if (FExtras != nullptr && FExtras->SkipsFolder(Name)) continue;
    Next.Dir.assign(D).append(Name).push_back('/');
    WalkLevel(Depth + 1, Callback, AttrSet);
  }
}

// Whether the entry, a non-folder, is found; then its complete record. The tests run in the
// order: openable, conditions, words; a file that fails one is not put to the next.
// Rec is FRec: an entry of the folder FFind has open.
const TSearchRec* TVoSearchThread::Accepts(const TSearchRec& Rec) {
  // Devices, FIFOs, sockets and dangling links are never opened: opening one can block or
  // have side effects.
  if ((Rec.Attr & faSysFile) != 0) return nullptr;
  if (FContentSearch && !FHasWords) return nullptr;  // blanks alone: no word can match
  // One open relative to the folder: the descriptor's own record says that it is a regular
  // file (whatever the name turned into since the folder was read) and is the row's data.
  // An entry listed as a regular file is opened without following links (see OpenForRead).
  const bool Link = (Rec.Attr & faSymLink) != 0;
  const int Fd = OpenForReadAt(FFind.DirFd(), Rec.Name.c_str(), !Link, &FFull);
  if (Fd < 0) return nullptr;
  // A link keeps the record of its listing: the link's own bits with its target's data.
  const TSearchRec* Full = &Rec;
  if (!Link) {
    FFull.Attr |= Rec.Attr & faHidden;
    Full = &FFull;
  }
  if (Conditions != nullptr && Conditions->Count() > 0) {
    Conditions->LoadFileValues(*Full);
    if (!Conditions->Matches()) {
      close(Fd);
      return nullptr;
    }
  }
  if (!FContentSearch) {
    close(Fd);
  } else if (FExtras != nullptr && FExtras->OwnsContent()) {
    // The added matchers read the open file themselves (uSearchExtras).
    const bool Hit = FExtras->ContentMatches(Fd, FPath, !Link);
    close(Fd);
    if (!Hit) return nullptr;
  } else {
    FFinder->MapOpenFile(Fd, FFull.Size, FPath);
    if (FFinder->Find() <= 0) return nullptr;
  }
  if (Full == &FFull) FFull.Name = Rec.Name;
  return Full;
}

void TVoSearchThread::ProcessEntry(const std::string& Dir, const TSearchRec& Rec) {
  StatusText.assign("(F) ").append(Dir).append(Rec.Name);
  ++ScannedCount;
  if ((Rec.Attr & faDirectory) == 0) {
    FPath.assign(Dir).append(Rec.Name);
    if (const TSearchRec* Full = Accepts(Rec)) {
      FoundPath = FPath;
      FoundRec = *Full;
      SafePoint();
      if (ListView != nullptr) ListView->AddResultRow(MakeResultRow());
      ++FoundCount;
      FoundKB += Full->Size / 1024;
    }
  }
  HandOverStatus();
}

TResultRow TVoSearchThread::MakeResultRow() const { return MakeResultRow(FormatSettings()); }

TResultRow TVoSearchThread::MakeResultRow(const TFormatSettings& Fs) const {
  TResultRow Row;
  Row.Caption = FoundRec.Name;
  const std::size_t Slash = FoundPath.rfind('/');
  if (Slash != std::string::npos) Row.SubItems[0].assign(FoundPath, 0, Slash + 1);
  Row.SubItems[1] = std::to_string(FoundRec.Size);
  Row.SubItems[2] = RowDateTimeText(ModifiedDateTime(FoundRec), Fs);
  Row.SubItems[3] = RowDateTimeText(AccessedDateTime(FoundRec), Fs);
  Row.SubItems[4] = RowDateTimeText(CreatedDateTime(FoundRec), Fs);
  return Row;
}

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
  struct stat Info;
  if (::stat(Path.c_str(), &Info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR)
      throw EStartFolder("The folder " + Path + " does not exist");
    throw EStartFolder("Cannot read the folder " + Path + ": " + std::strerror(errno));
  }
  if (!S_ISDIR(Info.st_mode)) throw EStartFolder(Path + " is not a folder");
  // The walk passes over folders it cannot read; the start folder is what was asked for.
  const int Fd = ::open(Path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0) throw EStartFolder("Cannot read the folder " + Path + ": " + std::strerror(errno));
  ::close(Fd);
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
