#include "app/formMain.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <system_error>

#include "app/Accessibility.h"
#include "app/ConditionsPage.h"
#include "app/FiltersPage.h"
#include "app/GeneralPage.h"
#include "app/ItemProp.h"
#include "app/RenameFile.h"
#include "app/ResultColumns.h"
#include "app/ResultModel.h"
#include "app/ResultView.h"
#include "app/SearchAnimation.h"
#include "app/formAbout.h"
#include "platform/CommandObject.h"
#include "platform/FileOps.h"
#include "shell/FileInfo.h"

// The resources sit in a static library, whose registration nothing would pull in otherwise.
static void InitMirsekResources() { Q_INIT_RESOURCE(mirsek); }

namespace mirsek {

void InitResources() {
  static const bool Done = (InitMirsekResources(), true);
  (void)Done;
}

// ---- Waking the main thread for the hand-overs ----

namespace {

const QEvent::Type WakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Runs the queued hand-overs on the main thread when a worker asks for it. Lives as long
// as the application object.
class TSyncPump : public QObject {
 public:
  explicit TSyncPump(QObject* Parent) : QObject(Parent) {}
  ~TSyncPump() override;

  std::atomic<bool> Posted{false};

 protected:
  bool event(QEvent* E) override {
    if (E->type() != WakeEvent) return QObject::event(E);
    Posted = false;  // before serving, so a hand-over queued meanwhile posts again
    TThread::CheckSynchronize();
    return true;
  }
};

std::atomic<TSyncPump*> gPump{nullptr};

TSyncPump::~TSyncPump() { gPump = nullptr; }

void WakeMainThread() {
  TSyncPump* P = gPump.load();
  if (P != nullptr && !P->Posted.exchange(true))
    QCoreApplication::postEvent(P, new QEvent(WakeEvent));
}

void InstallWakeHook() {
  if (gPump.load() != nullptr) return;
  gPump = new TSyncPump(QCoreApplication::instance());
  TThread::SetWakeMainThread(&WakeMainThread);
}

// Searches let go of while their workers were stuck in the kernel, each with what its worker
// still reads; they are dropped once their workers have ended. Never freed: a worker that is
// still stuck when the program ends must not have its search destroyed under it.
struct TLetGoSearch {
  std::unique_ptr<TVoFileConditions> Conditions;
  std::unique_ptr<TSearchRelay> Relay;
  std::unique_ptr<TVoSearchThread> Thread;  // destroyed first
};

std::vector<TLetGoSearch>& LetGoSearches() {
  static auto* Searches = new std::vector<TLetGoSearch>;
  return *Searches;
}

void DropEndedSearches() {
  std::erase_if(LetGoSearches(), [](const TLetGoSearch& S) { return S.Thread->Finished(); });
}

}  // namespace

bool TfrmMain::SearchesLeftBehind() {
  DropEndedSearches();
  return !LetGoSearches().empty();
}

namespace {

// The icon of a tool-bar picture: the theme's, else ours.
QIcon ToolbarIcon(const char* Name) {
  const QString N = QString::fromLatin1(Name);
  return QIcon::fromTheme(N, QIcon(QStringLiteral(":/icons/") + N + QStringLiteral(".svg")));
}

// One slice of rows moved into the list takes at most this long, so the window keeps
// answering while a search pours in rows (a slice moves tens of thousands of rows).
constexpr qint64 SliceMs = 10;
constexpr std::size_t AppendStep = 2000;
constexpr int DrainIntervalMs = 40;

// Where the criteria controls stand, at 96 DPI, for the designed window width of 596.
constexpr int DesignWidth = 596;
constexpr int DesignHeight = 529;
constexpr int CriteriaHeight = 248;

}  // namespace

// ---- Construction ----

TfrmMain::TfrmMain(QWidget* Parent) : QMainWindow(Parent) {
  InitResources();
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Mirsek"));
  setWindowIcon(QIcon(QStringLiteral(":/icons/mirsek.svg")));
  // No tool-bar toggle menu on a right-click: the tool bar is part of the window.
  setContextMenuPolicy(Qt::NoContextMenu);
  move(200, 119);
  resize(DesignWidth, DesignHeight);

  FModel = new TResultModel(this);
  FDrainTimer = new QTimer(this);
  FDrainTimer->setInterval(DrainIntervalMs);
  connect(FDrainTimer, &QTimer::timeout, this, [this] { Guarded(this, [&] { OnDrainTimer(); }); });
  FSliceTimer = new QTimer(this);
  FSliceTimer->setSingleShot(true);
  FSliceTimer->setInterval(0);
  connect(FSliceTimer, &QTimer::timeout, this,
          [this] { Guarded(this, [&] { DrainResults(false); }); });
  FRetryTimer = new QTimer(this);
  FRetryTimer->setSingleShot(true);
  FRetryTimer->setInterval(1);
  connect(FRetryTimer, &QTimer::timeout, this,
          [this] { Guarded(this, [&] { DrainResults(false); }); });

  BuildActions();
  BuildMenus();
  BuildToolbar();

  auto* Criteria = new QWidget;
  Criteria->setObjectName(QStringLiteral("pnlCriteria"));
  auto* CriteriaLayout = new QVBoxLayout(Criteria);
  CriteriaLayout->setContentsMargins(4, 4, 4, 0);
  pgcCriteria = new QTabWidget(Criteria);
  pgcCriteria->setObjectName(QStringLiteral("pgcCriteria"));
  pgcCriteria->addTab(BuildGeneralPage(), tr("&General"));
  ConditionsPage = new TConditionsPage;
  pgcCriteria->addTab(ConditionsPage, tr("File C&onditions"));
  FiltersPage = new TFiltersPage;
  pgcCriteria->addTab(FiltersPage, tr("F&ilters"));
  // Enter in its boxes starts the search as in the General ones.
  for (QComboBox* Box : {FiltersPage->cboAlsoMasks, FiltersPage->cboSkipFolders}) {
    connect(Box->lineEdit(), &QLineEdit::returnPressed, this, [this] {
      UpdateActions();
      if (actSearchStart->isEnabled()) actSearchStart->trigger();
    });
  }
  pgcCriteria->setCurrentIndex(0);
  CriteriaLayout->addWidget(pgcCriteria);

  BuildResultList();
  Splitter1 = new QSplitter(Qt::Vertical);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setChildrenCollapsible(false);
  Splitter1->addWidget(Criteria);
  Splitter1->addWidget(lvwResults);
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  setCentralWidget(Splitter1);
  Splitter1->setSizes({CriteriaHeight, DesignHeight - CriteriaHeight});

  BuildStatusBar();
  BuildExtras();
  BuildIndex();
  DescribeControls(this);

  InstallWakeHook();
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          [this] {
            if (!FDestroying) Guarded(this, [&] { UpdateActions(); });
          });

  Guarded(this, [&] { FormCreate(); });
  UpdateActions();
  cboFilemask->setFocus();
}

TfrmMain::~TfrmMain() { FormDestroy(); }

void TfrmMain::Connect(QAction* Action, void (TfrmMain::*Handler)()) {
  connect(Action, &QAction::triggered, this,
          [this, Handler] { Guarded(this, [&] { (this->*Handler)(); }); });
}

void TfrmMain::BuildActions() {
  struct TDef {
    QAction** Field;
    const char* Name;
    const char* Category;
    const char* Caption;
    const char* Hint;
    const char* Icon;  // tool-bar picture, or none
    int ImageIndex;
    QKeySequence Shortcut;
    void (TfrmMain::*Execute)();
  };
  const TDef Defs[] = {
      {&actSearchStart, "actSearchStart", "Search", QT_TR_NOOP("&Start"),
       QT_TR_NOOP("Start Search"), "media-playback-start", 0,
       QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), &TfrmMain::actSearchStartExecute},
      {&actSearchStop, "actSearchStop", "Search", QT_TR_NOOP("S&top"), "", "media-playback-stop", 1,
       QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T), &TfrmMain::actSearchStopExecute},
      {&actSearchPause, "actSearchPause", "Search", QT_TR_NOOP("&Pause"),
       QT_TR_NOOP("Pause search"), "media-playback-pause", 4, QKeySequence(),
       &TfrmMain::actSearchPauseExecute},
      {&actFileClearScreen, "actFileClearScreen", "File", QT_TR_NOOP("&Clear"),
       QT_TR_NOOP("Clear the current screen"), "edit-clear", 2, QKeySequence(),
       &TfrmMain::actFileClearScreenExecute},
      {&actHelpAbout, "actHelpAbout", "Help", QT_TR_NOOP("&About..."),
       QT_TR_NOOP("What is this about?"), nullptr, -1, QKeySequence(),
       &TfrmMain::actHelpAboutExecute},
      {&actSearchOpenFileSelected, "actSearchOpenFileSelected", "Search",
       QT_TR_NOOP("&Open selected..."), QT_TR_NOOP("Open a file with the default viewer"), nullptr,
       -1, QKeySequence(), &TfrmMain::actSearchOpenFileSelectedExecute},
      {&actSearchOpenFileWith, "actSearchOpenFileWith", "Search",
       QT_TR_NOOP("Open selected &with..."),
       QT_TR_NOOP("Choose the program to open selection with..."), nullptr, -1, QKeySequence(),
       &TfrmMain::actSearchOpenFileWithExecute},
      {&actSearchOpenSelectedFolder, "actSearchOpenSelectedFolder", "Search",
       QT_TR_NOOP("Open &folder..."), QT_TR_NOOP("Opens the folder of current selected item"),
       nullptr, -1, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E),
       &TfrmMain::actSearchOpenSelectedFolderExecute},
      {&actSearchFileproperties, "actSearchFileproperties", "Search",
       QT_TR_NOOP("File P&roperties..."), QT_TR_NOOP("Show properties of selected file"),
       "document-properties", 3, QKeySequence(), &TfrmMain::actSearchFilepropertiesExecute},
      {&actSearchRegisterHook, "actSearchRegisterHook", "Search", QT_TR_NOOP("Re&gister ShellHook"),
       QT_TR_NOOP("Registers the Mirsek ShellHook"), nullptr, -1, QKeySequence(),
       &TfrmMain::actSearchRegisterHookExecute},
      {&actSearchUnregisterHook, "actSearchUnregisterHook", "Search",
       QT_TR_NOOP("&Unregister ShellHook"), QT_TR_NOOP("Unregisters Mirsek Shell services"),
       nullptr, -1, QKeySequence(), &TfrmMain::actSearchUnregisterHookExecute},
      {&actFileQuit, "actFileQuit", "File", QT_TR_NOOP("&Quit"), QT_TR_NOOP("Close the window"),
       nullptr, -1, QKeySequence(Qt::CTRL | Qt::Key_Q), &TfrmMain::actFileQuitExecute},
  };
  for (const TDef& D : Defs) {
    auto* A = new QAction(tr(D.Caption), this);
    A->setObjectName(QString::fromLatin1(D.Name));
    A->setProperty("category", QString::fromLatin1(D.Category));
    A->setProperty("imageIndex", D.ImageIndex);
    const QString Hint = *D.Hint != '\0' ? tr(D.Hint) : QString();
    if (!Hint.isEmpty()) {
      A->setStatusTip(Hint);
      A->setToolTip(Hint);
    }
    if (D.Icon != nullptr) A->setIcon(ToolbarIcon(D.Icon));
    if (!D.Shortcut.isEmpty()) A->setShortcut(D.Shortcut);
    if (D.Execute != nullptr)
      Connect(A, D.Execute);
    else
      A->setEnabled(false);
    addAction(A);
    *D.Field = A;
  }

  actFileQuit->setIcon(QIcon::fromTheme(QStringLiteral("application-exit")));
  actFileQuit->setMenuRole(QAction::QuitRole);
  // Escape stops a running search too; while none runs the action is disabled and Escape
  // reaches the focused control as usual.
  actSearchStop->setShortcuts({actSearchStop->shortcut(), QKeySequence(Qt::Key_Escape)});

  // The menu's Pause carries a shortcut of its own and serves the action.
  mnuSearchPause = new QAction(actSearchPause->icon(), actSearchPause->text(), this);
  mnuSearchPause->setObjectName(QStringLiteral("mnuSearchPause"));
  mnuSearchPause->setStatusTip(actSearchPause->statusTip());
  mnuSearchPause->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
  connect(mnuSearchPause, &QAction::triggered, actSearchPause, &QAction::trigger);
  addAction(mnuSearchPause);
}

void TfrmMain::BuildMenus() {
  auto NoCommand = [this](QMenu* Menu, const char* Caption) {
    QAction* A = Menu->addAction(tr(Caption));
    A->setEnabled(false);
  };
  QMenuBar* Bar = menuBar();
  Bar->setObjectName(QStringLiteral("mnuMain"));

  QMenu* File = Bar->addMenu(tr("&File"));
  File->setObjectName(QStringLiteral("mnuFile"));
  File->addAction(actFileClearScreen);
  NoCommand(File, QT_TR_NOOP("&Save Search...."));
  File->addSeparator();
  File->addAction(actFileQuit);

  // The "&" only underlines the letter that opens the menu with Alt; the caption is unchanged.
  QMenu* Edit = Bar->addMenu(tr("&Edit"));
  Edit->setObjectName(QStringLiteral("mnuEdit"));
  NoCommand(Edit, QT_TR_NOOP("Cu&t"));
  NoCommand(Edit, QT_TR_NOOP("&Copy"));
  NoCommand(Edit, QT_TR_NOOP("&Paste"));

  QMenu* Search = Bar->addMenu(tr("Sear&ch"));
  Search->setObjectName(QStringLiteral("mnuSearch"));
  Search->addAction(actSearchStart);
  Search->addAction(mnuSearchPause);
  Search->addAction(actSearchStop);
  Search->addSeparator();
  Search->addAction(actSearchOpenFileSelected);
  Search->addAction(actSearchOpenFileWith);
  Search->addAction(actSearchOpenSelectedFolder);
  Search->addSeparator();
  Search->addAction(actSearchRegisterHook);
  Search->addAction(actSearchUnregisterHook);
  Search->addSeparator();
  Search->addAction(actSearchFileproperties);

  QMenu* Help = Bar->addMenu(tr("&Help"));
  Help->setObjectName(QStringLiteral("mnuHelp"));
  Help->addAction(actHelpAbout);

  // Kept for the result's menu; nothing shows it.
  popMenu = new QMenu(this);
  popMenu->setObjectName(QStringLiteral("popMenu"));
  popMenu->addAction(actSearchOpenFileSelected);
  popMenu->setDefaultAction(actSearchOpenFileSelected);
  popMenu->addAction(actSearchOpenFileWith);
  popMenu->addSeparator();
  popMenu->addAction(actSearchFileproperties);
}

void TfrmMain::BuildToolbar() {
  tbToolbar = new QToolBar(tr("Toolbar"), this);
  tbToolbar->setObjectName(QStringLiteral("tbToolbar"));
  tbToolbar->setMovable(false);
  tbToolbar->setFloatable(false);
  tbToolbar->setIconSize(QSize(16, 16));
  tbToolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  tbToolbar->setContextMenuPolicy(Qt::PreventContextMenu);
  tbToolbar->addAction(actFileClearScreen);
  tbToolbar->addSeparator();
  tbToolbar->addAction(actSearchStart);
  tbToolbar->addAction(actSearchPause);
  tbToolbar->addAction(actSearchStop);
  tbToolbar->addSeparator();
  tbToolbar->addAction(actSearchFileproperties);
  auto* Spacer = new QWidget(tbToolbar);
  Spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  tbToolbar->addWidget(Spacer);
  aniAnimate = new TSearchAnimation(tbToolbar);
  tbToolbar->addWidget(aniAnimate);
  addToolBar(Qt::TopToolBarArea, tbToolbar);
}

QWidget* TfrmMain::BuildGeneralPage() {
  GeneralPage = new TGeneralPage;
  cboFilemask = GeneralPage->cboFilemask;
  edDirectories = GeneralPage->edDirectories;
  chkRecursive = GeneralPage->chkRecursive;
  cboKeyWords = GeneralPage->cboKeyWords;
  chkWholeWords = GeneralPage->chkWholeWords;
  chkCaseSensitive = GeneralPage->chkCaseSensitive;
  rdWordsAny = GeneralPage->rdWordsAny;
  rdWordsAll = GeneralPage->rdWordsAll;
  rdExact = GeneralPage->rdExact;
  Bevel1 = GeneralPage->Bevel1;
  // Enter in a text field starts the search, as Start would (only when it is enabled).
  connect(GeneralPage, &TGeneralPage::StartRequested, this, [this] {
    UpdateActions();
    if (actSearchStart->isEnabled()) actSearchStart->trigger();
  });
  return GeneralPage;
}

void TfrmMain::BuildResultList() {
  lvwResults = new TResultView;
  lvwResults->setObjectName(QStringLiteral("lvwResults"));
  lvwResults->setModel(FModel);
  lvwResults->verticalHeader()->hide();
  lvwResults->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  lvwResults->verticalHeader()->setDefaultSectionSize(lvwResults->fontMetrics().height() + 4);
  lvwResults->setShowGrid(false);
  lvwResults->setWordWrap(false);
  lvwResults->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvwResults->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab leaves the list for the next control; the arrows move in it.
  lvwResults->setTabKeyNavigation(false);
  lvwResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvwResults->setSortingEnabled(false);
  lvwResults->setTextElideMode(Qt::ElideRight);
  lvwResults->setIconSize(QSize(16, 16));
  // The right button, the Menu key and Shift+F10 bring up the file's own menu
  // (lvwResultsMouseDown, eventFilter); the list has no other.
  lvwResults->setContextMenuPolicy(Qt::PreventContextMenu);
  // The selection stays as visible when another control has the focus.
  QPalette Pal = lvwResults->palette();
  Pal.setColor(QPalette::Inactive, QPalette::Highlight,
               Pal.color(QPalette::Active, QPalette::Highlight));
  Pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
               Pal.color(QPalette::Active, QPalette::HighlightedText));
  lvwResults->setPalette(Pal);

  QHeaderView* Header = lvwResults->horizontalHeader();
  Header->setStretchLastSection(false);
  Header->setSectionsClickable(true);
  Header->setSectionsMovable(false);
  Header->setHighlightSections(false);  // a selected row does not turn every heading bold
  Header->setSortIndicatorShown(false);
  Header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FColumns = new TResultColumns(lvwResults);
  connect(Header, &QHeaderView::sectionClicked, this,
          [this](int Column) { Guarded(this, [&] { lvwResultsColumnClick(Column); }); });
  lvwResults->viewport()->installEventFilter(this);
  lvwResults->installEventFilter(this);
  // Rename... of the file's menu: the caption is editable for that one edit. The rename runs
  // after the editor has closed, so an error box can't make the editor commit a second time.
  FModel->SetRenameHandler([this](int Row, const QString& NewName) {
    const QPersistentModelIndex Index(FModel->index(Row, 0));
    QTimer::singleShot(
        0, this, [this, Index, NewName] { Guarded(this, [&] { RenameResult(Index, NewName); }); });
  });
  connect(lvwResults->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
          [this] { FModel->SetRenameRow(-1); });
}

void TfrmMain::BuildStatusBar() {
  sbInfoBar = new QStatusBar(this);
  sbInfoBar->setObjectName(QStringLiteral("sbInfoBar"));
  const int Widths[4] = {100, 75, 125, 50};
  for (int I = 0; I < 4; ++I) {
    auto* L = new QLabel(sbInfoBar);
    L->setObjectName(QStringLiteral("sbInfoBarPanel%1").arg(I));
    L->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    L->setIndent(3);
    if (I < 3) {
      L->setFixedWidth(Widths[I]);
      L->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      sbInfoBar->addPermanentWidget(L, 0);
    } else {
      L->setMinimumWidth(Widths[I]);
      L->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      L->setTextFormat(Qt::PlainText);
      L->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      sbInfoBar->addPermanentWidget(L, 1);
    }
    sbPanels[I] = L;
  }
  setStatusBar(sbInfoBar);
}

// ---- Form events ----

void TfrmMain::FormCreate() {
  FSearchState = ssIdle;
  FLastWidth = width();
  FSortColumn = 1;
  FSortAscending = true;
  LoadSettings();
  FiltersPage->SetModeButtons({rdWordsAny, rdWordsAll, rdExact});
  FiltersPage->LoadSettings(TIniFile::Load(ExtraSettingsLocation().ReadPath));
  ConditionsPage->SelectNoCell();
  FConditions = std::make_unique<TVoFileConditions>();

  const TCommandObject& Cmd = *CommandObject;
  if (Cmd.Parsed) {
    GeneralPage->SetCriteria(Cmd);
    if (Cmd.RunSearch) actSearchStartExecute();
  }
}

void TfrmMain::closeEvent(QCloseEvent* Event) {
  Guarded(this, [&] { FormClose(); });
  Event->accept();
}

void TfrmMain::FormClose() {
  if (FAwaitingDone) {
    // The window goes at once; the worker's end (a file on a slow mount may hold it for
    // seconds) is awaited while events are served, so nothing of the window freezes. One
    // stuck in the kernel for good (a hung mount) is left behind after a while, so that the
    // settings are kept and the program ends.
    hide();
    RequestStop();
    QEventLoop Wait;
    QTimer Poll;
    QElapsedTimer Waited;
    Waited.start();
    connect(&Poll, &QTimer::timeout, &Wait, [this, &Wait, &Waited] {
      if (!FAwaitingDone || Waited.elapsed() >= FCloseGraceMs) Wait.quit();
    });
    Poll.start(10);
    Wait.exec();
    if (FAwaitingDone) LetGoOfSearch();
  }
  StopAndWait();
  SaveSettings();
  SaveExtraSettings();
  FiltersPage->SaveSettings(ExtraSettingsLocation());
  SaveIndexSettings();
}

void TfrmMain::FormDestroy() {
  FDestroying = true;
  FDrainTimer->stop();
  FSliceTimer->stop();
  FRetryTimer->stop();
  try {
    StopAndWait();
  } catch (...) {
    // Nothing can be shown any more; the window is going.
  }
  FSearchThread.reset();
  FRelay.reset();
  FConditions.reset();
  EndIndex();
  DropEndedSearches();
}

void TfrmMain::resizeEvent(QResizeEvent* Event) {
  QMainWindow::resizeEvent(Event);
  Guarded(this, [&] { FormResize(); });
}

void TfrmMain::FormResize() {
  if (edDirectories == nullptr) return;
  const int D = width() - FLastWidth;
  if (D != 0) GeneralPage->Stretch(D);
  FLastWidth = width();
}

bool TfrmMain::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::ToolTip && Watched == lvwResults->viewport()) {
    // A cell whose text is cut off shows it whole; a cell shown whole shows no tip.
    const auto* Help = static_cast<QHelpEvent*>(Event);
    const QModelIndex At = lvwResults->indexAt(Help->pos());
    const QString Text = At.isValid() ? At.data().toString() : QString();
    const QRect Cell = lvwResults->visualRect(At);
    int Room =
        Cell.width() - 2 * lvwResults->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) - 2;
    if (At.column() == 0) Room -= lvwResults->iconSize().width() + 4;
    if (!Text.isEmpty() && lvwResults->fontMetrics().horizontalAdvance(Text) > Room)
      QToolTip::showText(Help->globalPos(), Text, lvwResults->viewport(), Cell);
    else
      QToolTip::hideText();
    return true;
  } else if (Event->type() == QEvent::MouseButtonDblClick && Watched == lvwResults->viewport()) {
    // Let the view select the row under the mouse first.
    QTimer::singleShot(0, this, [this] { Guarded(this, [&] { lvwResultsDblClick(); }); });
  } else if (Event->type() == QEvent::MouseButtonPress && Watched == lvwResults->viewport()) {
    const auto* Mouse = static_cast<QMouseEvent*>(Event);
    const Qt::MouseButton Button = Mouse->button();
    const QPoint Pos = Mouse->position().toPoint();
    Guarded(this, [&] { lvwResultsMouseDown(Button, Pos); });
    // The right press is the menu's; the view must not start a drag or a selection with it.
    if (Button == Qt::RightButton) return true;
  } else if (Event->type() == QEvent::KeyPress && Watched == lvwResults) {
    const auto* Key = static_cast<QKeyEvent*>(Event);
    const bool MenuKey = Key->key() == Qt::Key_Menu && Key->modifiers() == Qt::NoModifier;
    const bool ShiftF10 = Key->key() == Qt::Key_F10 && Key->modifiers() == Qt::ShiftModifier;
    if ((Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) &&
        Key->modifiers() == Qt::NoModifier) {
      // The rename editor passes its Enter on to the list after taking it: that one only
      // ends the rename, and the file under its old name is not opened.
      if (FModel->RenameRow() < 0) Guarded(this, [&] { lvwResultsDblClick(); });
      return true;
    }
    if (MenuKey || ShiftF10) {
      Guarded(this, [&] {
        if (SelectedCount() != 1) return;
        const int Row = SelectedRow();
        const QModelIndex Index = FModel->index(Row, 0);
        lvwResults->scrollTo(Index);
        const QRect Cell = lvwResults->visualRect(Index);
        ShowResultMenu(Row, lvwResults->viewport()->mapToGlobal(
                                QPoint(Cell.left() + Cell.height(), Cell.bottom())));
      });
      return true;
    }
  }
  return QMainWindow::eventFilter(Watched, Event);
}

// ---- Search control ----

void TfrmMain::actSearchStartExecute() {
  // A search started from the keyboard never leaves the boxes: their texts join the
  // histories here, as leaving them would.
  cboFilemaskExit();
  cboKeyWordsExit();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    FModel->Clear();
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
  DropEndedSearches();
  if (FAwaitingDone) LetGoOfSearch();
  FConditions->Clear();
  FSearchThread.reset();
  FQueue.Reset();
  FRelay = std::make_unique<TSearchRelay>(*this, *this);
  FSearchThread = std::make_unique<TVoSearchThread>();

  try {
    TVoSearchThread& S = *FSearchThread;
    TSearchRequest Request;
    if (ConditionsPage->BuildConditions(*FConditions) > 0) {
      FConditions->Combination = static_cast<std::uint8_t>(ConditionsPage->MatchIndex());
      Request.Conditions = FConditions.get();
    }
    Request.Criteria = GeneralPage->Criteria();
    Request.Extras = FiltersPage->Extras();
    Request.Threads = DefaultSearchThreads();  // the rows are the same as on one
    if (InstantMode()) PrepareIndexSearch(Request);
    SetSearchRequest(S, Request);
    FiltersPage->AddToHistories();
    S.ListView = FRelay.get();
    S.Window = FRelay.get();
    FSearchState = ssSearching;
    FAwaitingDone = true;
    FDrainTimer->start(DrainIntervalMs);
    S.Resume();
  } catch (const std::system_error& E) {
    // A limit on processes or memory: say what failed, not only the system's words.
    FDrainTimer->stop();
    FSearchState = ssIdle;
    FAwaitingDone = false;
    FSearchThread.reset();
    throw Exception(tr("The search thread could not be started: %1")
                        .arg(QString::fromStdString(E.code().message()))
                        .toStdString());
  } catch (...) {
    // Start tells nothing when the criteria cannot be filled in.
    FDrainTimer->stop();
    FSearchState = ssIdle;
    FAwaitingDone = false;
    FSearchThread.reset();
  }
}

void TfrmMain::RequestStop() {
  if (!FSearchThread) return;
  FQueue.Release();
  FSearchThread->Terminate();
  if (FSearchThread->Suspended()) FSearchThread->Resume();
}

void TfrmMain::StopAndWait() {
  if (!FSearchThread) return;
  RequestStop();
  FSearchThread->WaitFor();
  if (FAwaitingDone) FinishSearch(FSearchThread->ErrorMessage, true);
}

// A stopped worker may be stuck in a read of a hung mount for good. It keeps its search (the
// criteria, the conditions, the relay) and ends whenever the read returns, while nothing it
// hands over from now on reaches the window: a new search owns the list and the panels.
void TfrmMain::LetGoOfSearch() {
  if (!FSearchThread) return;
  RequestStop();  // no hand-over waits in FQueue from now on, so LetGo cannot wait for one
  FRelay->LetGo();
  FDrainTimer->stop();
  FSliceTimer->stop();
  FRetryTimer->stop();
  aniAnimate->SetActive(false);
  FAwaitingDone = false;
  LetGoSearches().push_back({std::move(FConditions), std::move(FRelay), std::move(FSearchThread)});
  FConditions = std::make_unique<TVoFileConditions>();
}

// The window does not wait for the worker: a file on a slow mount may hold it for seconds.
// The scan notices the request within a block; SearchDone then brings in the last rows.
void TfrmMain::actSearchStopExecute() {
  RequestStop();
  FSearchState = ssIdle;
}

void TfrmMain::actSearchPauseExecute() {
  switch (FSearchState) {
    case ssSearching:
      Drain(false, true, true);  // the panels show where the search stood
      FSearchThread->Suspend();
      SetPanel(3, tr("-- PAUSED --"));
      aniAnimate->SetActive(false);
      FSearchState = ssPaused;
      break;
    case ssPaused:
      // The hold is requested at once; the worker may still be on its way to it (a long
      // file, a hand-over waiting for this thread), and the request is then simply taken back.
      if (FSearchThread && FSearchThread->Suspended()) {
        FSearchThread->Resume();
        aniAnimate->SetActive(true);
        FSearchState = ssSearching;
      }
      break;
    case ssIdle:
      break;
  }
}

void TfrmMain::actFileClearScreenExecute() {
  if (FAwaitingDone && FSearchState == ssIdle) LetGoOfSearch();
  GeneralPage->Clear();
  FiltersPage->Clear();
  FModel->Clear();
  for (int I = 0; I < 4; ++I) SetPanel(I, QString());
  cboFilemask->setFocus();
}

void TfrmMain::actHelpAboutExecute() {
  TfrmAbout About(nullptr);
  About.exec();
}

void TfrmMain::actFileQuitExecute() { close(); }

int TfrmMain::ColumnWidth(int Column) const { return FColumns->Width(Column); }

// ---- Update handlers ----

void TfrmMain::UpdateActions() {
  UpdateExtraActions();
  actSearchStartUpdate();
  actSearchStopUpdate();
  actSearchPauseUpdate();
  actFileClearScreenUpdate();
  actSearchOpenFileWithUpdate();
  actSearchFilepropertiesUpdate();
  actSearchRegisterHookUpdate();
  actSearchUnregisterHookUpdate();
}

void TfrmMain::actSearchStartUpdate() {
  // Also while a stopped worker has yet to end: it may never (a hung mount).
  actSearchStart->setEnabled(FSearchState == ssIdle);
}
void TfrmMain::actSearchStopUpdate() { actSearchStop->setEnabled(FSearchState == ssSearching); }
void TfrmMain::actSearchPauseUpdate() {
  const bool On = FSearchState == ssSearching || FSearchState == ssPaused;
  actSearchPause->setEnabled(On);
  mnuSearchPause->setEnabled(On);
}
void TfrmMain::actFileClearScreenUpdate() {
  actFileClearScreen->setEnabled(FSearchState == ssIdle);
}
void TfrmMain::actSearchOpenFileWithUpdate() {
  const bool On = SelectedCount() > 0;
  actSearchOpenFileSelected->setEnabled(On);
  actSearchOpenFileWith->setEnabled(On);
  actSearchOpenSelectedFolder->setEnabled(On);
}
void TfrmMain::actSearchFilepropertiesUpdate() {
  // A member has no sheet of its own; its size and dates are the row's.
  actSearchFileproperties->setEnabled(SelectedCount() == 1 && !SelectedIsMember());
}

// ---- Result list ----

int TfrmMain::SelectedCount() const {
  return static_cast<int>(lvwResults->selectionModel()->selectedRows().size());
}

int TfrmMain::SelectedRow() const {
  const QModelIndexList Rows = lvwResults->selectionModel()->selectedRows();
  return Rows.isEmpty() ? -1 : Rows.first().row();
}

void TfrmMain::lvwResultsColumnClick(int Column) {
  FSortColumn = Column;
  FSortAscending = !FSortAscending;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    FModel->Sort(FSortColumn, FSortAscending);
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
  // The header shows the column the rows are now sorted by, and which way.
  lvwResults->horizontalHeader()->setSortIndicatorShown(true);
  lvwResults->horizontalHeader()->setSortIndicator(
      FSortColumn, FSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
  if (const int Row = SelectedRow(); Row >= 0) lvwResults->scrollTo(FModel->index(Row, 0));
}

void TfrmMain::lvwResultsDblClick() {
  if (SelectedRow() >= 0) actSearchOpenFileSelectedExecute();
}

void TfrmMain::lvwResultsMouseDown(Qt::MouseButton Button, const QPoint& Pos) {
  if (Button != Qt::RightButton) return;
  // The row under the mouse first, as file managers do; a press beside the rows selects none.
  const QModelIndex At = lvwResults->indexAt(Pos);
  QItemSelectionModel* Selection = lvwResults->selectionModel();
  if (!At.isValid())
    Selection->clearSelection();
  else if (!Selection->isRowSelected(At.row(), QModelIndex()))
    Selection->setCurrentIndex(FModel->index(At.row(), 0),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  if (SelectedCount() != 1) return;
  ShowResultMenu(SelectedRow(), lvwResults->viewport()->mapToGlobal(Pos));
}

void TfrmMain::ShowResultMenu(int Row, const QPoint& Global) {
  if (IsMemberRow(Row)) {
    ShowMemberMenu(Row, Global);
    return;
  }
  const QPersistentModelIndex Index(FModel->index(Row, 0));
  const std::string Path = FModel->Path(Row);
  const bool Existed = EntryExists(Path);
  bool HeldBack = false;
  ShowItemMenu(Path, WidgetHandle(this), POINT{Global.x(), Global.y()}, HeldBack);
  // The menu's loop ran the hand-overs of a search meanwhile; find the row again.
  if (!Index.isValid() || FModel->Path(Index.row()) != Path) return;
  if (HeldBack) {
    BeginRenameInPlace(Index.row());
  } else if (Existed && EntryGone(Path)) {
    // Moved to the trash, or moved away by a command of the menu: the row would lie.
    FModel->RemoveRow(Index.row());
  }
}

void TfrmMain::BeginRenameInPlace(int Row) {
  const QModelIndex Index = FModel->index(Row, 0);
  FModel->SetRenameRow(Row);
  lvwResults->setCurrentIndex(Index);
  lvwResults->scrollTo(Index);
  lvwResults->setFocus();
  lvwResults->edit(Index);
  // The name without its extension is what one usually retypes, as in file managers.
  if (auto* Editor = qobject_cast<QLineEdit*>(lvwResults->indexWidget(Index))) {
    const QString Name = Editor->text();
    const qsizetype Dot = Name.lastIndexOf(QLatin1Char('.'));
    Editor->setSelection(0, static_cast<int>(Dot > 0 ? Dot : Name.size()));
  }
}

void TfrmMain::RenameResult(const QPersistentModelIndex& Index, const QString& NewName) {
  if (!Index.isValid()) return;
  const int Row = Index.row();
  if (IsMemberRow(Row)) return;  // a member is renamed with its archive's own tools
  // The name as shown, untouched: nothing to do (a name that is not UTF-8 keeps its bytes).
  if (NewName == FModel->data(Index, Qt::EditRole).toString()) return;
  const QByteArray Bytes = NewName.toUtf8();
  const std::string NewCaption(Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
  RenameFile(std::string(FModel->Folder(Row)), std::string(FModel->Caption(Row)), NewCaption);
  FModel->SetCaption(Row, NewCaption);
}

// The selected row's file (or its folder) handed to Request; a request that found nothing to
// carry it out says so instead of leaving the user with nothing.
void TfrmMain::RequestOnSelected(const TShellRequest& Request, bool Folder) {
  const int Row = SelectedRow();
  if (Row < 0) return;
  std::string Path = Folder ? std::string(FModel->Folder(Row)) : FModel->Path(Row);
  if (IsMemberRow(Row)) {
    // The archive stands for its member: opened with its application, shown in its folder.
    Path = ArchiveOf(Row);
    if (Folder) {
      if (!ShellRequestHooks().ShowInFolder(this, Path))
        throw EShellRequest("Nothing on this desktop could show \"" + Path + "\".");
      return;
    }
  }
  if (!Request(this, Path))
    throw EShellRequest("Nothing on this desktop could open \"" + Path + "\".");
}

void TfrmMain::actSearchOpenFileSelectedExecute() {
  RequestOnSelected(ShellRequestHooks().Open, false);
}

void TfrmMain::actSearchOpenFileWithExecute() {
  RequestOnSelected(ShellRequestHooks().OpenWith, false);
}

void TfrmMain::actSearchOpenSelectedFolderExecute() {
  RequestOnSelected(ShellRequestHooks().OpenFolder, true);
}

void TfrmMain::actSearchFilepropertiesExecute() {
  if (SelectedIsMember()) return;
  RequestOnSelected(ShellRequestHooks().Properties, false);
}

// ---- Hand-overs ----

void TfrmMain::UpdateStatus(const TVoSearchThread& Search) {
  FQueue.SetStatus(Search.ScannedCount, Search.FoundCount, Search.FoundKB, Search.StatusText);
}

// The queue copies the row's texts; the row is freed here, on the worker's side.
void TfrmMain::AddResultRow(const TResultRow& Row) { FQueue.Push(Row); }

void TfrmMain::TakeResultRow(TResultRow&& Row) { FQueue.Push(Row); }

void TfrmMain::RequestDrain() {
  QMetaObject::invokeMethod(
      this, [this] { Guarded(this, [&] { DrainResults(false); }); }, Qt::QueuedConnection);
}

// A Pause made before this hand-over ran keeps the animation still until the search resumes.
void TfrmMain::StartAnimation(const TVoSearchThread&) {
  aniAnimate->SetActive(FSearchState == ssSearching);
}

void TfrmMain::SearchDone(const TVoSearchThread& Search) {
  FinishSearch(Search.ErrorMessage, FSearchState != ssPaused);
}

void TfrmMain::FinishSearch(const std::string& ErrorMessage, bool ApplyLatest) {
  // Paused, the rows still go in but the panels keep what Pause left.
  Drain(true, ApplyLatest);
  FDrainTimer->stop();
  FSliceTimer->stop();
  FRetryTimer->stop();
  aniAnimate->SetActive(false);
  FSearchState = ssIdle;
  FAwaitingDone = false;
  if (!ErrorMessage.empty() && !FDestroying) {
    // After the hand-over returns, so the worker can end while the box is up.
    QMetaObject::invokeMethod(
        this, [this, ErrorMessage] { ShowErrorBox(this, ErrorMessage); }, Qt::QueuedConnection);
  }
}

void TfrmMain::OnDrainTimer() {
  DrainResults(false);
  // Keep the list's own layout work to a fraction of the main thread's time.
  const qint64 Layout = static_cast<TResultView*>(lvwResults)->LastLayoutMs;
  const int Interval = static_cast<int>(std::clamp<qint64>(Layout * 4, DrainIntervalMs, 1000));
  if (Interval != FDrainTimer->interval()) FDrainTimer->setInterval(Interval);
  // A worker that ended without its last hand-over leaves the window searching otherwise.
  if (FSearchThread && FSearchThread->Finished() && FAwaitingDone) {
    std::string Message = FSearchThread->ErrorMessage;
    if (Message.empty()) Message = FSearchThread->FatalMessage();
    FinishSearch(Message, FSearchState != ssPaused);
  }
}

void TfrmMain::DrainResults(bool All) { Drain(All, FSearchState != ssPaused); }

void TfrmMain::Drain(bool All, bool TakeStatus, bool Wait) {
  QElapsedTimer Clock;
  Clock.start();
  bool More = false;
  for (;;) {
    // A drain while the search runs does not wait for the queue's lock; the next one takes
    // what this one left.
    bool Busy = false;
    const TPackedRun Run = FQueue.Next(AppendStep, All || Wait, &Busy);
    // The worker that holds the lock may have asked for this drain: it asks once.
    if (Busy && !FRetryTimer->isActive()) FRetryTimer->start();
    if (Run.empty()) break;
    FModel->Append(Run);
    if (!All && Clock.elapsed() >= SliceMs) {
      More = true;
      break;
    }
  }
  if (More && !FSliceTimer->isActive()) FSliceTimer->start();
  if (TakeStatus)
    if (const std::optional<TStatus> Status = FQueue.TakeStatus(All || Wait)) ApplyStatus(*Status);
}

void TfrmMain::ApplyStatus(const TStatus& S) {
  const std::array<std::string, 4> Texts =
      StatusPanels(S.ScannedCount, S.FoundCount, S.FoundKB, S.StatusText);
  for (std::size_t I = 0; I < 4; ++I) SetPanel(static_cast<int>(I), TextFromBytes(Texts[I]));
}

void TfrmMain::SetPanel(int Panel, const QString& Text) {
  QLabel* L = sbPanels[Panel];
  if (L->text() != Text) L->setText(Text);
}

QString TfrmMain::PanelText(int Panel) const { return sbPanels[Panel]->text(); }

}  // namespace mirsek
