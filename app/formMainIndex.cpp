// View > Instant search and Search > Index Settings...: the window's side of the index of the
// user's files. The index, its live updates and its queries run on threads of their own; this
// thread only hands queries over and moves answers into the list a slice at a time, so no key
// press waits for the index and no answer, however long, holds the window.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTableView>
#include <QTimer>

#include "app/FiltersPage.h"
#include "app/GeneralPage.h"
#include "app/IndexSettings.h"
#include "app/ResultModel.h"
#include "app/formMain.h"
#include "shell/FileInfo.h"

namespace mirsek {

namespace {

constexpr const char* InstantSection = "InstantSearch";
// The first slice is the query's first hits, so they show at once; the rest come in slices
// that keep the window answering.
constexpr std::size_t InstantStep = 2000;
constexpr qint64 InstantSliceMs = 10;
// The list follows changes on disk at most this often: a busy disk does not keep it
// refilling.
constexpr int FollowEveryMs = 1000;

}  // namespace

void TfrmMain::BuildIndex() {
  actViewInstantSearch = new QAction(tr("&Instant search"), this);
  actViewInstantSearch->setObjectName(QStringLiteral("actViewInstantSearch"));
  actViewInstantSearch->setCheckable(true);
  actViewInstantSearch->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
  const QString Hint = tr("Filter an index of your files as you type the mask");
  actViewInstantSearch->setStatusTip(Hint);
  actViewInstantSearch->setToolTip(Hint);
  Connect(actViewInstantSearch, &TfrmMain::actViewInstantSearchExecute);
  addAction(actViewInstantSearch);
  if (QMenu* View = findChild<QMenu*>(QStringLiteral("mnuView")))
    View->addAction(actViewInstantSearch);

  actSearchIndexSettings = new QAction(tr("&Index Settings..."), this);
  actSearchIndexSettings->setObjectName(QStringLiteral("actSearchIndexSettings"));
  const QString SettingsHint = tr("Choose the folders the instant search indexes");
  actSearchIndexSettings->setStatusTip(SettingsHint);
  actSearchIndexSettings->setToolTip(SettingsHint);
  Connect(actSearchIndexSettings, &TfrmMain::actSearchIndexSettingsExecute);
  addAction(actSearchIndexSettings);
  if (QMenu* Search = findChild<QMenu*>(QStringLiteral("mnuSearch"))) {
    Search->insertAction(actSearchRegisterHook, actSearchIndexSettings);
    Search->insertSeparator(actSearchRegisterHook);
  }

  FInstantTimer = new QTimer(this);
  FInstantTimer->setSingleShot(true);
  FInstantTimer->setInterval(0);
  connect(FInstantTimer, &QTimer::timeout, this,
          [this] { Guarded(this, [&] { AppendInstantRows(); }); });
  FFollowTimer = new QTimer(this);
  FFollowTimer->setSingleShot(true);
  connect(FFollowTimer, &QTimer::timeout, this, [this] {
    Guarded(this, [&] {
      if (InstantMode() && !FAwaitingDone && (FInstantShown || FInstantTicket != 0)) {
        FFollowed.start();
        InstantQuery();
      }
    });
  });

  // Every box the query is made of asks again as it changes.
  // Asked once the event in hand is done: a box set twice in a row (a text joining its
  // history is emptied and set again) asks once, with its last text, and a search that the
  // same event starts owns the list by then.
  FAskTimer = new QTimer(this);
  FAskTimer->setSingleShot(true);
  FAskTimer->setInterval(0);
  connect(FAskTimer, &QTimer::timeout, this, [this] {
    if (InstantMode()) Guarded(this, [&] { InstantQuery(); });
  });
  const auto Ask = [this] {
    if (InstantMode()) FAskTimer->start();
  };
  FIndexConnections = {
      connect(cboFilemask, &QComboBox::editTextChanged, this, Ask),
      connect(edDirectories, &QLineEdit::textChanged, this, Ask),
      connect(chkRecursive, &QCheckBox::toggled, this, Ask),
      connect(FiltersPage->cboAlsoMasks, &QComboBox::editTextChanged, this, Ask),
      connect(FiltersPage->cboSkipFolders, &QComboBox::editTextChanged, this, Ask)};

  EditIndexSettings = [](TfrmMain& W, TIndexSettings& Settings) {
    TfrmIndexSettings Dialog(&W);
    Dialog.SetSettings(Settings);
    if (Dialog.exec() != QDialog::Accepted) return false;
    Settings = Dialog.Settings();
    return true;
  };

  const TIniFile Ini = TIniFile::Load(ExtraSettingsLocation().ReadPath);
  FIndexSettings = ReadIndexSettings(Ini);
  const bool On = Ini.ReadString(InstantSection, "On", "0") == "1";
  actViewInstantSearch->setChecked(On);
  if (On) StartIndex();
}

bool TfrmMain::InstantMode() const {
  return actViewInstantSearch != nullptr && actViewInstantSearch->isChecked() && FIndex != nullptr;
}

TIndexLive::TStatus TfrmMain::IndexStatus() const {
  return FIndexLive != nullptr ? FIndexLive->Status() : TIndexLive::TStatus{};
}

void TfrmMain::actViewInstantSearchExecute() {
  const bool On = actViewInstantSearch->isChecked();
  if (On && FIndex == nullptr) {
    StartIndex();
    FSearchQueryKey.clear();
    InstantQuery();
  } else if (!On && FIndex != nullptr) {
    StopIndex();
    if (FInstantShown) {
      FModel->Clear();
      for (int I = 0; I < 4; ++I) SetPanel(I, QString());
    }
    FInstantShown = false;
  }
  SaveIndexSettings();
}

void TfrmMain::actSearchIndexSettingsExecute() {
  TIndexSettings S = FIndexSettings;
  if (!EditIndexSettings(*this, S)) return;
  const bool Changed = !(S == FIndexSettings);
  FIndexSettings = std::move(S);
  SaveIndexSettings();
  if (Changed && FIndex != nullptr) {
    StopIndex();
    StartIndex();
    FSearchQueryKey.clear();
    InstantQuery();
  }
}

void TfrmMain::StartIndex() {
  FIndex = std::make_unique<TNameIndexSet>(FIndexSettings);
  FIndexReady = false;
  FIndexBursts = 0;
  // The workers tell this thread through its event queue; their objects end before the
  // window does, so nothing is queued for a window that is gone.
  FIndexLive = std::make_unique<TIndexLive>(*FIndex, [this] {
    QMetaObject::invokeMethod(
        this, [this] { Guarded(this, [&] { IndexChanged(); }); }, Qt::QueuedConnection);
  });
  if (IndexWatchLimit != 0) FIndexLive->SetWatchLimit(IndexWatchLimit);
  FInstantQuery = std::make_unique<TInstantQuery>(*FIndex, [this](TInstantQuery::TAnswer A) {
    QMetaObject::invokeMethod(
        this, [this, A = std::move(A)] { Guarded(this, [&] { InstantHits(A); }); },
        Qt::QueuedConnection);
  });
  FIndexLive->Start();
  ShowIndexStatus();
}

void TfrmMain::EndIndex() {
  // The boxes go after the window's own fields: what they say while going is not asked.
  for (const QMetaObject::Connection& C : FIndexConnections) disconnect(C);
  FIndexConnections.clear();
  StopIndex();
}

void TfrmMain::StopIndex() {
  FInstantTimer->stop();
  FAskTimer->stop();
  FFollowTimer->stop();
  FInstantQuery.reset();
  FIndexLive.reset();  // ends its worker, which writes the index
  FIndex.reset();
  FInstantHits.reset();
  FInstantTicket = 0;
}

void TfrmMain::SaveIndexSettings() {
  const TProfileLocation Location = ExtraSettingsLocation();
  const std::vector<TIniEntry> Index = IndexSettingsEntries(FIndexSettings);
  const std::vector<TIniEntry> Instant = {{"On", actViewInstantSearch->isChecked() ? "1" : "0"}};
  if (IniWriteStrings(Location, IndexSettingsSection, Index) != Index.size() ||
      IniWriteStrings(Location, InstantSection, Instant) != Instant.size())
    throw Exception("Unable to write to " + Location.WritePath);
}

namespace {

std::string QueryKey(const TIndexQuery& Q) {
  std::string Key = Q.Folder;
  for (const std::string* Part : {&Q.Mask, &Q.AlsoMasks, &Q.SkipFolders}) (Key += '\0') += *Part;
  return Key += Q.Recursive ? '1' : '0';
}

}  // namespace

TIndexQuery TfrmMain::InstantQueryOfBoxes() const {
  const TCommandObject Criteria = GeneralPage->Criteria();
  const TSearchExtras Extras = FiltersPage->Extras();
  TIndexQuery Q;
  // An empty folder is the root, as for the walk.
  Q.Folder = Criteria.Directory.empty() ? std::string("/") : AbsoluteFolder(Criteria.Directory);
  Q.Recursive = Criteria.Options.Contains(soSubfolders);
  Q.Mask = InstantMask(Criteria.Mask);
  Q.AlsoMasks = Extras.AlsoMasks;
  Q.SkipFolders = Extras.SkipFolders;
  return Q;
}

void TfrmMain::InstantQuery() {
  // A search that runs owns the list; what is typed meanwhile waits for its end.
  if (FInstantQuery == nullptr || FAwaitingDone) return;
  TIndexQuery Q = InstantQueryOfBoxes();
  if (!FInstantShown && !FSearchQueryKey.empty()) {
    if (QueryKey(Q) == FSearchQueryKey) return;
    FSearchQueryKey.clear();
  }
  FInstantTicket = FInstantQuery->Submit(std::move(Q));
}

void TfrmMain::InstantHits(const TInstantQuery::TAnswer& A) {
  if (A.Ticket != FInstantTicket || !InstantMode() || FAwaitingDone) return;
  if (A.Final && A.Extends && FInstantShownTicket == A.Ticket) {
    // The whole answer goes on where its first hits, shown already, end.
    FInstantHits = A.Hits;
    AppendInstantRows();
    return;
  }
  // The row the user stands on stays selected when the new answer holds it too.
  FInstantKeep.clear();
  if (FInstantShown && SelectedCount() == 1) FInstantKeep = FModel->Path(SelectedRow());
  // Emptied and filled in one turn of the event loop: the list is never drawn empty between.
  FModel->Clear();
  FInstantHits = A.Hits;
  FInstantPos = 0;
  FInstantShown = true;
  FInstantShownTicket = A.Ticket;
  FIndexBursts = IndexStatus().Bursts;
  AppendInstantRows();
  SetPanel(0, QString::number(A.Hits->Scanned));
  SetPanel(1, QString::number(A.Hits->Matched));
  SetPanel(2, QString());
  ShowIndexStatus();
}

void TfrmMain::AppendInstantRows() {
  if (FInstantHits == nullptr) return;
  const TIndexHits& H = *FInstantHits;
  QElapsedTimer Clock;
  Clock.start();
  std::vector<TResultRow> Rows(InstantStep);
  const bool First = FInstantPos == 0;
  while (FInstantPos < H.Size()) {
    const std::size_t N =
        std::min(First ? TInstantQuery::FirstHits : InstantStep, H.Size() - FInstantPos);
    for (std::size_t I = 0; I < N; ++I) {
      Rows[I].Caption.assign(H.Name(FInstantPos + I));
      Rows[I].SubItems[0].assign(H.Folder(FInstantPos + I));
    }
    const int Before = FModel->Count();
    FModel->Append(Rows.data(), N);
    FInstantPos += N;
    if (!FInstantKeep.empty()) {
      for (std::size_t I = 0; I < N; ++I) {
        if (Rows[I].SubItems[0] + Rows[I].Caption != FInstantKeep) continue;
        lvwResults->selectionModel()->setCurrentIndex(
            FModel->index(Before + static_cast<int>(I), 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        FInstantKeep.clear();
        break;
      }
    }
    if (First || Clock.elapsed() >= InstantSliceMs) break;
  }
  if (FInstantPos < H.Size()) {
    FInstantTimer->start();
  } else {
    FInstantHits.reset();
    FInstantKeep.clear();
  }
}

void TfrmMain::IndexChanged() {
  if (FIndexLive == nullptr) return;
  const TIndexLive::TStatus S = FIndexLive->Status();
  // A list of instant answers follows the index: once it is ready, and after every burst of
  // changes. A search's rows stay as they are.
  const bool Ready = S.Ready && !FIndexReady;
  FIndexReady = S.Ready;
  const bool Instant = FInstantShown || FInstantTicket != 0;
  if (InstantMode() && !FAwaitingDone && Instant && (Ready || S.Bursts != FIndexBursts)) {
    FIndexBursts = S.Bursts;
    const qint64 Since = FFollowed.isValid() ? FFollowed.elapsed() : FollowEveryMs;
    if (Ready || Since >= FollowEveryMs) {
      FFollowTimer->stop();
      FFollowed.start();
      InstantQuery();
    } else if (!FFollowTimer->isActive()) {
      FFollowTimer->start(static_cast<int>(FollowEveryMs - Since));
    }
  }
  ShowIndexStatus();
}

void TfrmMain::ShowIndexStatus() {
  // A search's own last progress text stays until the next instant answer.
  if (!InstantMode() || FAwaitingDone || (!FInstantShown && FModel->Count() > 0)) return;
  QString Text = IndexStatusText();
  if (FInstantShown && FInstantHits == nullptr && FIndexReady && FModel->Count() == 0) {
    // An answer the index could not give says why the list is empty.
    const TIndexQuery Q = InstantQueryOfBoxes();
    if (!FIndex->Covers(Q.Folder))
      Text =
          tr("The index does not cover %1").arg(ScreenText(Q.Folder)) + QStringLiteral("; ") + Text;
  }
  SetPanel(3, Text);
}

QString TfrmMain::IndexStatusText() const {
  const TIndexLive::TStatus S = IndexStatus();
  if (!S.Ready) {
    if (!S.Error.empty()) return tr("The index cannot be used: %1").arg(ScreenText(S.Error));
    return tr("Bringing the index of your files up to date...");
  }
  const QLocale Locale;
  const QString When =
      Locale.toString(QDateTime::fromSecsSinceEpoch(S.Updated), QLocale::ShortFormat);
  QString Text = tr("Index of %1 names, up to date at %2").arg(Locale.toString(S.Names), When);
  if (!S.Watching) {
    Text += QStringLiteral("; ") + tr("no live updates: %1").arg(ScreenText(S.Error));
  } else if (S.Reason == TIndexLive::prWatchLimit) {
    Text += QStringLiteral("; ") +
            (S.WatchLimit != 0
                 ? tr("live updates partial: the system's limit of %1 watched folders is reached")
                       .arg(Locale.toString(static_cast<qulonglong>(S.WatchLimit)))
                 : tr("live updates partial: the system's limit on watched folders is reached"));
  } else if (S.Reason == TIndexLive::prOverflow) {
    Text +=
        QStringLiteral("; ") +
        tr("live updates partial: changes came too fast to follow, so the index was read again");
  }
  return Text;
}

void TfrmMain::PrepareIndexSearch(TSearchRequest& Request) {
  // What the list showed is replaced by the search's rows.
  FInstantTimer->stop();
  FAskTimer->stop();
  if (FInstantQuery != nullptr) FInstantQuery->Cancel();
  FInstantHits.reset();
  FInstantTicket = 0;
  FInstantShown = false;
  FSearchQueryKey = QueryKey(InstantQueryOfBoxes());
  Request.Criteria.Mask = InstantMask(Request.Criteria.Mask);
  if (FIndex == nullptr || !IndexStatus().Ready) return;  // not ready: a walk
  TIndexQuery Q;
  Q.Folder = Request.Criteria.Directory.empty() ? std::string("/")
                                                : AbsoluteFolder(Request.Criteria.Directory);
  Q.Recursive = Request.Criteria.Options.Contains(soSubfolders);
  Q.Mask = Request.Criteria.Mask;
  Q.AlsoMasks = Request.Extras.AlsoMasks;
  Q.SkipFolders = Request.Extras.SkipFolders;
  auto Hits = std::make_shared<TIndexHits>(FIndex->Query(Q));
  // A folder the index does not cover is walked.
  if (Hits->Complete) Request.IndexHits = std::move(Hits);
}

}  // namespace mirsek
