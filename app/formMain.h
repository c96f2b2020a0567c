// The search window: criteria, search control, result list and status bar.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QMargins>
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/HandOverQueue.h"
#include "app/SaveSearch.h"
#include "engine/IndexLive.h"
#include "engine/uFindThread.h"
#include "platform/IniFile.h"
#include "shell/ErrorBox.h"
#include "shell/ShellRequests.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPersistentModelIndex;
class QPoint;
class QRadioButton;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolBar;
class QTableView;

namespace mirsek {

class TConditionsPage;
class TFiltersPage;
class TGeneralPage;
class TResultColumns;
class TResultModel;
class TPreviewPane;
class TResultDrag;
class TSearchAnimation;

// Registers the program's pictures (the window icon, the tool-bar fallbacks).
void InitResources();

// A window larger than the screen it stands on is made to fit and kept wholly on it; Frame is
// the window manager's frame as far as it is known (formMainSettings.cpp).
void FitOnItsScreen(QWidget* Window, const QMargins& Frame);

// Where the preview's and Save Search's settings are kept: a file beside the settings file.
TProfileLocation ExtraSettingsLocation();

enum TSearchState : std::uint8_t { ssIdle = 0, ssSearching = 1, ssPaused = 2 };

class TfrmMain : public QMainWindow, public TSearchWindow, public TResultList {
  Q_OBJECT

 public:
  // Rows waiting for the main thread beyond this make the worker wait.
  static constexpr std::size_t PendingLimit = 20000;
  // How long Close waits for a stopped worker before the window goes without it.
  static constexpr int CloseGraceMs = 5000;

  explicit TfrmMain(QWidget* Parent = nullptr);  // FormCreate
  ~TfrmMain() override;                          // FormDestroy

  // Searches whose workers were left stuck in the kernel (a hung mount) and have not ended:
  // the program ends without waiting for them.
  static bool SearchesLeftBehind();
  // For tests: how long Close waits for a stopped worker.
  void SetCloseGrace(int Ms) { FCloseGraceMs = Ms; }

  TSearchState SearchState() const { return FSearchState; }
  const TVoSearchThread* SearchThread() const { return FSearchThread.get(); }
  TResultModel* Results() const { return FModel; }
  const TVoFileConditions& Conditions() const { return *FConditions; }
  int SortColumn() const { return FSortColumn; }
  bool SortAscending() const { return FSortAscending; }
  QString PanelText(int Panel) const;
  // The width of a result column as the user set it (or as designed), which the settings
  // keep; the list may show it wider.
  int ColumnWidth(int Column) const;

  // The update handlers, as the idle hook runs them.
  void UpdateActions();
  // Main thread: moves the rows handed over so far into the list and shows the latest
  // status. All = everything now; otherwise one slice, the rest in later turns.
  void DrainResults(bool All);

  // Handlers.
  void actSearchStartExecute();
  void actSearchStopExecute();
  void actSearchPauseExecute();
  void actFileClearScreenExecute();
  void actHelpAboutExecute();
  void actFileQuitExecute();
  void actSearchStartUpdate();
  void actSearchStopUpdate();
  void actSearchPauseUpdate();
  void actFileClearScreenUpdate();
  void actSearchOpenFileWithUpdate();
  void actSearchFilepropertiesUpdate();
  void actSearchOpenFileSelectedExecute();
  void actSearchOpenFileWithExecute();
  void actSearchOpenSelectedFolderExecute();
  void actSearchFilepropertiesExecute();
  // Registration of the folder extension (formMainRegister.cpp). RegisterHook loads
  // SettingsFolder() + "mirsekobj.so" and calls its DllRegisterServer (Register) or
  // DllUnregisterServer; true when it succeeded, every failure raised as Exception.
  bool RegisterHook(bool Register);
  void actSearchRegisterHookExecute();
  void actSearchUnregisterHookExecute();
  void actSearchRegisterHookUpdate();
  void actSearchUnregisterHookUpdate();
  void lvwResultsColumnClick(int Column);
  void lvwResultsDblClick();
  // A mouse button pressed on the list (Pos in the list's client coordinates): the right
  // button selects the row under the mouse and shows its file's own menu.
  void lvwResultsMouseDown(Qt::MouseButton Button, const QPoint& Pos);
  void FormResize();

  // The preview, Save Search, Copy and dragging rows out (formMainExtras.cpp).
  void actViewPreviewExecute();
  void actFileSaveSearchExecute();
  void actEditCopyExecute();
  // Writes the rows as the list shows them to Path; raises Exception when that fails.
  void SaveSearchTo(const std::string& Path, TExportFormat Format);
  // Save Search's question for the file and its format; empty when cancelled. Tests put
  // their own in.
  std::function<std::string(TfrmMain& Window, TExportFormat& Format)> ChooseExportFile;
  void LoadExtraSettings();
  void SaveExtraSettings();

  // The instant search over the index of the user's files (formMainIndex.cpp). While it is
  // on, the mask box filters the index as one types and Start examines the index's hits
  // instead of walking.
  void actViewInstantSearchExecute();
  void actSearchIndexSettingsExecute();
  bool InstantMode() const;
  // The index while the instant search is on; null otherwise.
  const TNameIndexSet* Index() const { return FIndex.get(); }
  TIndexLive::TStatus IndexStatus() const;
  TIndexSettings IndexSettings() const { return FIndexSettings; }
  // Index Settings' dialog; false when cancelled. Tests put their own in.
  std::function<bool(TfrmMain& Window, TIndexSettings& Settings)> EditIndexSettings;
  // For tests: the live updates watch no more than this many folders (0: the system's limit).
  std::size_t IndexWatchLimit = 0;

  // Settings and histories (formMainSettings.cpp).
  void LoadSettings();
  void SaveSettings();
  void cboFilemaskExit();
  void cboKeyWordsExit();

  // The hand-overs of a search.
  void UpdateStatus(const TVoSearchThread& Search) override;  // worker thread
  void AddResultRow(const TResultRow& Row) override;          // worker thread
  void TakeResultRow(TResultRow&& Row) override;              // worker thread
  // The list writes the size and date texts of the rows it shows.
  bool WritesRowTexts() const override { return true; }
  void StartAnimation(const TVoSearchThread& Search) override;
  void SearchDone(const TVoSearchThread& Search) override;

  // Controls and actions, named as their objectNames.
  QToolBar* tbToolbar = nullptr;
  TSearchAnimation* aniAnimate = nullptr;
  QTabWidget* pgcCriteria = nullptr;
  TGeneralPage* GeneralPage = nullptr;  // the controls below are its (GeneralPage.cpp)
  QComboBox* cboFilemask = nullptr;
  QLineEdit* edDirectories = nullptr;
  QCheckBox* chkRecursive = nullptr;
  QComboBox* cboKeyWords = nullptr;
  QCheckBox* chkWholeWords = nullptr;
  QCheckBox* chkCaseSensitive = nullptr;
  QRadioButton* rdWordsAny = nullptr;
  QRadioButton* rdWordsAll = nullptr;
  QRadioButton* rdExact = nullptr;
  QFrame* Bevel1 = nullptr;
  TConditionsPage* ConditionsPage = nullptr;
  TFiltersPage* FiltersPage = nullptr;  // more masks, skipped folders, regex (FiltersPage.cpp)
  QSplitter* Splitter1 = nullptr;
  QTableView* lvwResults = nullptr;
  QStatusBar* sbInfoBar = nullptr;
  QLabel* sbPanels[4] = {};
  QMenu* popMenu = nullptr;

  QAction* actSearchStart = nullptr;
  QAction* actSearchStop = nullptr;
  QAction* actSearchPause = nullptr;
  QAction* actFileClearScreen = nullptr;
  QAction* actHelpAbout = nullptr;
  QAction* actSearchOpenFileSelected = nullptr;
  QAction* actSearchOpenFileWith = nullptr;
  QAction* actSearchOpenSelectedFolder = nullptr;
  QAction* actSearchFileproperties = nullptr;
  QAction* actSearchRegisterHook = nullptr;
  QAction* actSearchUnregisterHook = nullptr;
  QAction* actFileQuit = nullptr;
  QAction* mnuSearchPause = nullptr;  // the menu's Pause, with its own shortcut
  TPreviewPane* pnlPreview = nullptr;
  QAction* actViewPreview = nullptr;
  QAction* actFileSaveSearch = nullptr;
  QAction* actEditCopy = nullptr;
  QAction* actViewInstantSearch = nullptr;
  QAction* actSearchIndexSettings = nullptr;

 protected:
  void closeEvent(QCloseEvent* Event) override;  // FormClose
  void resizeEvent(QResizeEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  using TStatus = THandOverQueue::TStatus;

  void BuildActions();
  void BuildMenus();
  void BuildToolbar();
  QWidget* BuildGeneralPage();
  void BuildResultList();
  void BuildStatusBar();
  void FormCreate();
  void FormClose();
  void FormDestroy();
  // Stop requested, hold and back pressure released; the worker ends on its own, and its
  // SearchDone finishes the search.
  void RequestStop();
  // RequestStop, then the end awaited while the hand-overs are served.
  void StopAndWait();
  // A stopped search whose worker has not ended is left to end on its own; see LetGoOfSearch.
  void LetGoOfSearch();
  void FinishSearch(const std::string& ErrorMessage, bool ApplyStatus);
  void ApplyStatus(const TStatus& Status);
  void SetPanel(int Panel, const QString& Text);
  // Without All or Wait, a drain takes nothing while a worker holds the queue's lock.
  void Drain(bool All, bool TakeStatus, bool Wait = false);
  void RequestDrain();  // worker side; called by the queue with its lock held
  void OnDrainTimer();
  int SelectedRow() const;
  int SelectedCount() const;
  // The file's own menu of Row at Global; then the rename it held back, or the row taken out
  // when the chosen entry moved its file away.
  void ShowResultMenu(int Row, const QPoint& Global);
  using TShellRequest = std::function<bool(QWidget*, const std::string&)>;
  void RequestOnSelected(const TShellRequest& Request, bool Folder);
  // Rows of archives' members (formMainMembers.cpp): a member is no file on disk.
  bool IsMemberRow(int Row) const;
  bool SelectedIsMember() const;
  std::string ArchiveOf(int Row) const;  // the file on disk of a member's row
  void ShowMemberMenu(int Row, const QPoint& Global);
  void BeginRenameInPlace(int Row);
  void RenameResult(const QPersistentModelIndex& Index, const QString& NewName);
  void Connect(QAction* Action, void (TfrmMain::*Handler)());
  void BuildExtras();
  void UpdatePreview();
  void UpdateExtraActions();
  std::string AskExportFile(TExportFormat& Format);
  void BuildIndex();
  void StartIndex();
  void StopIndex();
  void EndIndex();  // the window is going
  void SaveIndexSettings();
  // The instant query of what the boxes say now, to the query thread.
  void InstantQuery();
  void InstantHits(const TInstantQuery::TAnswer& Answer);
  void AppendInstantRows();
  void IndexChanged();
  void ShowIndexStatus();
  QString IndexStatusText() const;
  // The index's query for the boxes: the instant mask, the folder, the added filters.
  TIndexQuery InstantQueryOfBoxes() const;
  // Start while the instant search is on: the instant mask, and the index's hits when it
  // covers the folder.
  void PrepareIndexSearch(TSearchRequest& Request);

  TResultDrag* FResultDrag = nullptr;
  int FPreviewHeight = 160;
  std::string FExportFolder;
  TExportFormat FExportFormat = efTabs;

  // The fields of the window, in their order.
  std::unique_ptr<TVoSearchThread> FSearchThread;
  std::int32_t FLastWidth = 0;
  std::int32_t FSortColumn = 1;
  bool FSortAscending = true;
  std::unique_ptr<TVoFileConditions> FConditions = std::make_unique<TVoFileConditions>();
  bool FHookRegistered = false;
  TSearchState FSearchState = ssIdle;

  TResultModel* FModel = nullptr;
  TResultColumns* FColumns = nullptr;
  bool FDestroying = false;

  // Between the worker and the main thread.
  THandOverQueue FQueue{PendingLimit, [this] { RequestDrain(); }};
  // The current search's way into FQueue and the hand-overs; outlives its worker.
  std::unique_ptr<TSearchRelay> FRelay;
  // From Start until the search's SearchDone (or its worker's end without one): a Stop
  // returns at once, and a new search or Clear waits for this.
  bool FAwaitingDone = false;
  int FCloseGraceMs = CloseGraceMs;

  // Main thread only.
  QTimer* FDrainTimer = nullptr;
  QTimer* FSliceTimer = nullptr;
  // A drain that found a worker holding the queue's lock tries again after a millisecond.
  QTimer* FRetryTimer = nullptr;

  // The instant search. The query thread and the live updates go before the index.
  TIndexSettings FIndexSettings;
  std::unique_ptr<TNameIndexSet> FIndex;
  std::unique_ptr<TIndexLive> FIndexLive;
  std::unique_ptr<TInstantQuery> FInstantQuery;
  std::uint64_t FInstantTicket = 0;                // the query whose answer the list is to show
  std::shared_ptr<const TIndexHits> FInstantHits;  // that answer, being moved into the list
  std::size_t FInstantPos = 0;                     // hits moved in so far
  bool FInstantShown = false;                      // the list holds an instant answer
  // The boxes' query when the last search started: a box that only says the same again
  // (a text joining its history) leaves that search's rows in the list.
  std::string FSearchQueryKey;
  std::uint64_t FInstantShownTicket = 0;  // ... of this query
  std::uint64_t FIndexBursts = 0;         // of the live status the list was made from
  bool FIndexReady = false;
  std::string FInstantKeep;  // the selected row's path, to select again
  QTimer* FInstantTimer = nullptr;
  QTimer* FAskTimer = nullptr;     // a query of the boxes, once their changes are done
  QTimer* FFollowTimer = nullptr;  // the list following changes on disk, at a measured pace
  QElapsedTimer FFollowed;
  std::vector<QMetaObject::Connection> FIndexConnections;
};

}  // namespace mirsek
