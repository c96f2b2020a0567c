// One search on a worker thread: the walk, the tests of each entry, the hand-overs.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ContentMatcher.h"
#include "engine/NameIndex.h"
#include "engine/uFinder.h"
#include "engine/uSearchExtras.h"
#include "platform/CommandObject.h"
#include "platform/FileDescriptor.h"
#include "platform/FileFind.h"
#include "platform/Thread.h"

namespace mirsek {

// A found file's size and dates as numbers, for a list that writes their texts only for the
// rows it shows: writing them for every row cost a search of names a fifth of its work.
struct TRowValues {
  std::int64_t Size = 0;
  TDateTime Modified = 0;
  TDateTime Accessed = 0;
  TDateTime Created = 0;
};

// One row of the result list: the caption (file name) and five sub-items (folder with its
// trailing "/", size, modified, accessed, created). Folder + caption is the exact path.
// With HasValues, sub-items 1 to 4 are empty and Values stands for them (RowSubItemText).
struct TResultRow {
  std::string Caption;
  std::array<std::string, 5> SubItems;
  bool HasValues = false;
  TRowValues Values{};
};

// What of a row a search makes besides its name and folder.
enum class TRowDetails : std::uint8_t {
  None,    // nothing: the other texts stay empty
  Values,  // the size and dates as numbers (TResultRow::Values)
  Texts,   // the texts of the size and dates
};

class TVoSearchThread;

// What the walk does with the folders and entries it meets, in the order of the serial search.
// The serial search examines each entry at once; the parallel search (ParallelSearch.h)
// numbers them for its examining threads and has folders read ahead of the walk. Called on
// the thread that walks; Depth is the folder's depth below the start (0).
class TWalkSink {
 public:
  virtual void FolderMet(std::size_t Depth, const std::string& Dir) = 0;
  // The folder's entries when they were read already (Names NUL-separated, Kinds their bits),
  // with the folder left open in DirFd; false when the walker is to read it.
  virtual bool TakeListing(std::size_t /*Depth*/, std::string& /*Names*/,
                           std::vector<std::int32_t>& /*Kinds*/, TFd& /*DirFd*/) {
    return false;
  }
  // The walker has read the folder; Find has it open. The sink may take the descriptor into
  // DirFd, the one the file pass then examines its entries on.
  virtual void Listed(TFileFinder& /*Find*/, TFd& /*DirFd*/) {}
  // The read of the folder Dir failed with the system's error Error (its entries read before
  // the failure are still passed on).
  virtual void FolderFailed(const std::string& Dir, int Error) = 0;
  // An entry of the file pass (it matches the mask and the attribute set) of the folder Dir,
  // open on DirFd, or on the finder's descriptor when DirFd holds none.
  virtual void Entry(const std::string& Dir, TFd& DirFd, const TSearchRec& Rec) = 0;
  virtual void EndFilePass() {}
  // The subfolders to be entered, by where their names begin in Names, before the first.
  virtual void Subfolders(std::size_t /*Depth*/, const std::string& /*Dir*/,
                          const std::string& /*Names*/, const std::vector<std::size_t>& /*Subs*/) {}
  // Subfolder J of that list is entered next.
  virtual void Entering(std::size_t /*Depth*/, std::size_t /*J*/) {}

 protected:
  ~TWalkSink() = default;
};

// Receives the rows of a search. Called on the worker thread, one row at a time, in the order
// found; an implementation that shows them hands them to its main thread.
class TResultList {
 public:
  virtual void AddResultRow(const TResultRow& Row) = 0;
  // The same with a row the list may keep: a list that stores rows takes it without a copy.
  virtual void TakeResultRow(TResultRow&& Row) { AddResultRow(Row); }
  // False when only each row's name and folder are used: the other texts are left empty.
  virtual bool WantsRowDetails() const { return true; }
  // True when the list writes the size and date texts itself from the rows' values.
  virtual bool WritesRowTexts() const { return false; }

 protected:
  ~TResultList() = default;
};

// The window a search reports to.
class TSearchWindow {
 public:
  // After every folder met and every entry examined. Called on the worker thread: copy what
  // is needed (counts, StatusText); StatusPanels gives the four panel texts.
  virtual void UpdateStatus(const TVoSearchThread& Search) = 0;
  // Run on the main thread through Synchronize while the worker waits.
  virtual void StartAnimation(const TVoSearchThread& Search) = 0;
  // Always the last hand-over of a search, however it ended; ErrorMessage tells a search
  // that could not run (for instance a word of 256 bytes or more).
  virtual void SearchDone(const TVoSearchThread& Search) = 0;
  // A file or folder that could not be read, at its place among the hand-overs: after the
  // status of its folder, before the status of the entry. Called on the worker thread like
  // UpdateStatus. Denied: for want of permission, which the user may not change and which
  // leaves the search as complete as it can be; otherwise the entry could not be searched
  // and is counted in UnsearchedCount. Reason: the system's text ("Permission denied").
  virtual void ReadFailed(const TVoSearchThread& Search, const std::string& Path, bool Denied,
                          const std::string& Reason) {
    (void)Search, (void)Path, (void)Denied, (void)Reason;
  }

 protected:
  ~TSearchWindow() = default;
};

class TVoSearchThread : public TThread {
 public:
  using TCallback = void (TVoSearchThread::*)(const std::string& Dir, const TSearchRec& Rec);

  TVoSearchThread();
  ~TVoSearchThread() override;  // requests a stop, releases a hold, waits

  // Criteria: written before Resume, only read by the worker afterwards.
  TVoFileConditions* Conditions = nullptr;  // not owned
  std::string Folder;
  std::string Mask;
  std::string SearchWords;
  bool Recursive = false;
  TResultList* ListView = nullptr;  // not owned
  bool CaseSensitive = false;
  TMatchMode MatchMode = mmAny;
  bool WholeWords = false;
  TSearchWindow* Window = nullptr;  // not owned
  // Threads that examine files: 1 is the serial search; more give the same rows, in the same
  // order, with the same counts and progress texts at every hand-over.
  int Threads = 1;
  // The added options (more masks, skipped folders, regex, Unicode letters); all off by default.
  TSearchExtras Extras;
  // When set, the entries to examine come from the index instead of a walk of Folder: these
  // hits, in their order, with the counts of the walk they stand for (TIndexHits::Scanned).
  // The query that made them applied Mask, Recursive and the name options already.
  std::shared_ptr<const TIndexHits> IndexHits;

  // What the hand-overs read.
  std::string FoundPath;
  std::string StatusText;
  TSearchRec FoundRec;
  std::int64_t ScannedCount = 0;
  std::int64_t FoundCount = 0;
  std::int64_t FoundKB = 0;
  std::string ErrorMessage;  // why the search ended early; empty when it ran
  // Files and folders that could not be searched for a reason other than permission (see
  // ReadFailed): the search is incomplete, and its last progress text says so.
  std::int64_t UnsearchedCount = 0;

  void WalkFolder(const std::string& Dir, const std::string& Mask, bool Recursive,
                  TCallback Callback, std::int32_t AttrSet);
  void ProcessEntry(const std::string& Dir, const TSearchRec& Rec);
  // What the search looks for inside files, from the criteria above.
  TContentCriteria ContentCriteria() const;
  // The row of FoundPath and FoundRec.
  TResultRow MakeResultRow() const;
  TResultRow MakeResultRow(const TFormatSettings& Fs) const;

 protected:
  void Execute() override;

 private:
  // One folder as read: its entry names (NUL-separated) and their kind bits, in the order
  // the OS gave them; and the path of the folder. One per depth, so the walk reuses them.
  struct TLevel {
    std::string Names;
    std::vector<std::int32_t> Kinds;
    std::string Dir;
  };

  friend class TParallelSearch;
  class TSerialSink;
  class TSerialMembers;
  // One row-to-be of an archive, the archive itself or one of its members, as examined: what
  // its hand-over needs, in the walk's order.
  struct TMemberResult {
    std::string Path;        // the archive's path, then "//" and the member's path inside
    std::size_t NameAt = 0;  // where its own name begins in Path
    bool Counted = false;    // examined as an entry: a progress text and a count
    bool Found = false;      // Rec is the record of its row
    bool Made = false;       // and Row that row, made already
    TSearchRec Rec;
    TResultRow Row;
    std::string Reason;  // why it could not be read to its end; empty when it was
  };
  // Where an examiner puts an archive's results: the serial search hands each over at once,
  // the parallel one keeps them with the archive's item.
  class TMemberSink {
   public:
    virtual ~TMemberSink() = default;
    virtual void Member(TMemberResult& M) = 0;
  };
  // What one examining thread owns: its content matcher (null when no file is read) and the
  // record of the file it opened.
  struct TExaminer {
    TContentMatcher* Matcher = nullptr;
    TSearchRec Full;
    int Failure = 0;  // why the file could not be read (the system's error number), else 0
    // With the readers: why the file could not be read to its end, in the reader's words.
    std::string Reason;
    // False when the entry has no hand-over of its own: its name fails the masks and its
    // content makes it none of the files they may still find, or it is an archive, whose
    // rows went to Members.
    bool HandOver = true;
    TMemberSink* Members = nullptr;
    // Asked while a reader decompresses: true ends the file; a pause holds the thread in it.
    TContainerReader::TStopCheck Stop = nullptr;
    const void* StopContext = nullptr;
    TSearchRec Member;  // the member under test
  };

  // Walks Dir and, when Recursive, its subfolders for Sink: the entries that match Mask and
  // have a bit of AttrSet.
  void Walk(const std::string& Dir, const std::string& Mask, bool Recursive, std::int32_t AttrSet,
            TWalkSink& Sink);
  void WalkLevel(std::size_t Depth, TWalkSink& Sink);
  void ExamineIndexHits(const TIndexHits& Hits);
  // Whether the walk enters the entry Name of the kind Kind of a folder it read: the walk
  // and those that read folders ahead of it choose the same subfolders. Any thread.
  bool EntersFolder(std::string_view Name, std::int32_t Kind) const;
  const TSearchRec* Accepts(const TSearchRec& Rec);
  const TSearchRec* Examine(TExaminer& X, int DirFd, const TSearchRec& Rec,
                            const std::string& Path);
  // Examine for a file the readers recognise, open on Fd: a compressed file or a document
  // gives its one result, an archive its own and its members' through X.Members.
  bool ExamineContainer(TExaminer& X, TFd& Fd, const TSearchRec& Full, bool NameOk,
                        const std::string& Path, const TSearchRec*& Found);
  void ExamineMembers(TExaminer& X, TContainerReader& Reader, const TSearchRec& Full, bool NameOk,
                      const std::string& Path);
  // Whether the conditions pass Rec.
  bool ConditionsPass(const TSearchRec& Rec);
  // The name matches the mask or one of the added masks.
  bool NameMatches(std::string_view Name) const;
  void HandOverStatus();
  // The hand-over of a folder met, and of an entry examined (Found: its record when it was
  // found; Made: its row made already; Failure: why its file could not be read, else 0): the
  // texts, the counts, the failure and the row, once for both searches.
  void HandOverFolder(const std::string& Dir);
  void HandOverEntry(const std::string& Dir, const TSearchRec& Rec, const TSearchRec* Found,
                     TResultRow* Made, int Failure, const std::string& Reason = {});
  // The hand-over of an archive's result, the same for the archive and for a member.
  void HandOverMember(TMemberResult& M);
  // Path could not be read for the system's error Error (ReadFailed).
  void HandOverFailure(const std::string& Path, int Error);
  // Path could not be read to its end for Reason, a reader's: counted as not searched.
  void HandOverFailure(const std::string& Path, const std::string& Reason);
  // The row of FoundRec in Dir (FoundPath) to ListView; Made: that row made already.
  void HandOverRow(std::string_view Dir, TResultRow* Made);

  // The content test of the serial search, and the model of the examining threads' copies;
  // null when no file is read.
  std::unique_ptr<TContentMatcher> FMatcher;
  std::unique_ptr<TSearchExtrasRun> FExtras;  // the added name options; null when none is in use
  TFileFinder FFind;  // one folder at a time: read whole, closed after its file pass
  TSearchRec FRec;    // the entry handed to the callback
  TSearchRec FFull;   // the record of the file opened for FRec
  std::string FPath;  // the path of the entry under test
  std::string FMask;
  bool FRecursive = false;
  std::int32_t FAttrSet = 0;
  // The readers are on: a file whose name fails the masks is examined all the same, as its
  // content may make it a compressed file or an archive they find.
  bool FReaders = false;
  std::deque<TLevel> FLevels;
  std::mutex FConditionsLock;  // the conditions keep the values of the file under test
  TExaminer FSerial;           // the examiner of the serial search (FMatcher)
  std::unique_ptr<TMemberSink> FSerialMembers;
};

// A start folder that is missing, not a folder or not readable: the search cannot run, which
// is no "nothing found".
class EStartFolder : public Exception {
 public:
  using Exception::Exception;
};

// Folder with a relative path made absolute against the working folder, so that every row
// names its file wherever a later request runs from, and each run of "/" made one: "//"
// in a row's path always ends an archive's path. Empty stays empty: the root.
std::string AbsoluteFolder(const std::string& Folder);
// Raises EStartFolder when Folder (empty: the root) cannot be searched.
void CheckStartFolder(const std::string& Folder);

// The criteria of a request: folder, mask, words, options and match mode. Everything else
// stays as it is.
void SetSearchCriteria(TVoSearchThread& Search, const TCommandObject& Cmd);

// One search as asked for, filled by the window from its pages and by mirsek-find from its
// options, and handed to the search in one call.
struct TSearchRequest {
  TCommandObject Criteria;
  TSearchExtras Extras;
  TVoFileConditions* Conditions = nullptr;      // not owned; null: no conditions
  int Threads = 1;                              // as TVoSearchThread::Threads
  std::shared_ptr<const TIndexHits> IndexHits;  // as TVoSearchThread::IndexHits; null: a walk
};

// The one way the window and mirsek-find hand a request to a search, before Resume.
// ListView and Window stay as they are.
void SetSearchRequest(TVoSearchThread& Search, const TSearchRequest& Request);

// The processors this process may run on (its affinity mask, within a container's CPU quota),
// the default number of threads of a search.
int DefaultSearchThreads();

bool IsFileLocked(const std::string& Path);
double KBToMB(std::int64_t KB);
// The four status panels: examined, found, "%8.3f MB" with the decimal separator, progress.
std::array<std::string, 4> StatusPanels(std::int64_t ScannedCount, std::int64_t FoundCount,
                                        std::int64_t FoundKB, const std::string& StatusText,
                                        const TFormatSettings& Fs = FormatSettings());
// The row of the file at Path with the record Rec; without Details only its name and folder.
TResultRow ResultRow(const std::string& Path, const TSearchRec& Rec, bool Details,
                     const TFormatSettings& Fs = FormatSettings());
// The same for the entry Rec of Folder (with its trailing "/"), which the walk has at hand.
TResultRow RowInFolder(std::string_view Folder, const TSearchRec& Rec, bool Details,
                       const TFormatSettings& Fs = FormatSettings());
TResultRow RowInFolder(std::string_view Folder, const TSearchRec& Rec, TRowDetails Details,
                       const TFormatSettings& Fs = FormatSettings());
// What a search makes of each row for List (null: none).
TRowDetails RowDetailsFor(const TResultList* List);
// A row's date-time text: short date, and the long time unless it is exactly midnight.
std::string RowDateTimeText(TDateTime Value, const TFormatSettings& Fs = FormatSettings());
// The size text of a row.
std::string RowSizeText(std::int64_t Size);
// Sub-item K (1 size, 2 modified, 3 accessed, 4 created) of Row as the list shows it: its
// text, or the one written from its values; the folder for 0.
std::string RowSubItemText(const TResultRow& Row, int K,
                           const TFormatSettings& Fs = FormatSettings());

// What RowDateTimeText(Value, Shown) reads back as with TryStrToDateTime and Read (0 when it
// does not read): the key by which the result list sorts a date column, got without writing
// and reading the text when the pictures keep every part of a date down to the second.
class TRowDateKeys {
 public:
  TRowDateKeys(const TFormatSettings& Shown, const TFormatSettings& Read);
  TDateTime operator()(TDateTime Value) const;

 private:
  const TFormatSettings& FShown;
  const TFormatSettings& FRead;
  bool FDirect = false;
};

}  // namespace mirsek
