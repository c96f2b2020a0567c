// The window's additions to the result list: the preview pane (View > Preview), Save Search,
// Edit > Copy and dragging rows out. Their settings live in a file of their own beside the
// settings file, which keeps exactly its own keys.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <algorithm>
#include <charconv>

#include "app/Accessibility.h"
#include "app/PreviewPane.h"
#include "app/ResultDrag.h"
#include "app/ResultModel.h"
#include "app/formMain.h"
#include "app/uSettings.h"
#include "platform/IniFile.h"
#include "shell/Clipboard.h"
#include "shell/FileInfo.h"

namespace mirsek {

namespace {

// Adds four features to a window whose list, splitter, menus and tool bar already stand.
// BuildExtras makes the actions and the pane, ties changes of the model and the selection to
// UpdatePreview, and loads the settings last, because loading may switch the pane on. The handlers
// read their rows from FModel and the words to mark from FSearchThread. FPreviewHeight,
// FExportFolder and FExportFormat carry the user's choices from the handlers to SaveExtraSettings,
// and from LoadExtraSettings into the next session.
constexpr const char* ExtrasFileName = "mirsek-extras.ini";
constexpr int DefaultPreviewHeight = 160;

// The whole text has to be the number: "160" gives 160, while "", " 160", "160px" and a value
// beyond 64 bits give Default.
std::int64_t ToInt64(std::string_view Text, std::int64_t Default) {
  std::int64_t Value = 0;
  const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  return Error == std::errc() && End == Text.data() + Text.size() ? Value : Default;
}

// The action a menu holds under a caption, or none; the mnemonic's "&" plays no part.
QAction* MenuItem(QMenu* Menu, const QString& Caption) {
  if (Menu == nullptr) return nullptr;
  for (QAction* A : Menu->actions())
    if (WithoutMnemonic(A->text()) == WithoutMnemonic(Caption)) return A;
  return nullptr;
}

// Puts the action where the menu's item of that caption stood.
void ReplaceMenuItem(QMenu* Menu, const QString& Caption, QAction* Action) {
  QAction* Old = MenuItem(Menu, Caption);
  // Inserted while Old still marks the place. With no such item Old is null, and Qt then appends
  // the action at the end.
  Menu->insertAction(Old, Action);
  if (Old != nullptr) {
    Menu->removeAction(Old);
    // Taking an action out of a menu does not delete it. The deletion waits for the event loop, so
    // pointers to it hold until then.
    Old->deleteLater();
  }
}

}  // namespace

TProfileLocation ExtraSettingsLocation() {
  return ChooseProfileLocation(SettingsFolder(), ExtrasFileName);
}

// Needs lvwResults, FModel, Splitter1, tbToolbar and the menu bar with its named menus to exist
// already.
void TfrmMain::BuildExtras() {
  // Captions and hints arrive as literals marked by QT_TR_NOOP and are translated here. The field
  // is taken by reference, so the member is set before Connect uses it.
  auto Make = [this](QAction*& Field, const char* Name, const char* Caption, const char* Hint,
                     QKeySequence Key, void (TfrmMain::*Execute)()) {
    Field = new QAction(tr(Caption), this);
    Field->setObjectName(QString::fromLatin1(Name));
    Field->setStatusTip(tr(Hint));
    Field->setToolTip(tr(Hint));
    Field->setShortcut(Key);
    Connect(Field, Execute);
  };
  Make(actViewPreview, "actViewPreview", QT_TR_NOOP("&Preview"),
       QT_TR_NOOP("Show the hits of the selected file"), QKeySequence(Qt::Key_F3),
       &TfrmMain::actViewPreviewExecute);
  actViewPreview->setCheckable(true);
  actViewPreview->setIcon(QIcon::fromTheme(
      QStringLiteral("view-preview"), style()->standardIcon(QStyle::SP_FileDialogContentsView)));
  addAction(actViewPreview);
  Make(actFileSaveSearch, "actFileSaveSearch", QT_TR_NOOP("&Save Search...."),
       QT_TR_NOOP("Save the list as a table for a spreadsheet"), QKeySequence(Qt::CTRL | Qt::Key_S),
       &TfrmMain::actFileSaveSearchExecute);
  addAction(actFileSaveSearch);
  // Ctrl+C copies the file only in the list: the text fields keep their own Copy.
  Make(actEditCopy, "actEditCopy", QT_TR_NOOP("&Copy"), QT_TR_NOOP("Copy the selected file"),
       QKeySequence::Copy, &TfrmMain::actEditCopyExecute);
  actEditCopy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // This shortcut context counts from the widget that holds the action, so the list holds it and
  // not the window.
  lvwResults->addAction(actEditCopy);

  ReplaceMenuItem(findChild<QMenu*>(QStringLiteral("mnuFile")), tr("&Save Search...."),
                  actFileSaveSearch);
  ReplaceMenuItem(findChild<QMenu*>(QStringLiteral("mnuEdit")), tr("&Copy"), actEditCopy);
  auto* View = new QMenu(tr("&View"), this);
  View->setObjectName(QStringLiteral("mnuView"));
  View->addAction(actViewPreview);
  QMenu* Search = findChild<QMenu*>(QStringLiteral("mnuSearch"));
  menuBar()->insertMenu(Search != nullptr ? Search->menuAction() : nullptr, View);

  // The tool bar's toggle stands after File Properties, before the animation.
  const QList<QAction*> Tools = tbToolbar->actions();
  const auto Props = std::find(Tools.begin(), Tools.end(), actSearchFileproperties);
  // The end is tested before stepping past Props, as end() + 1 is no valid position. A null
  // Before, when File Properties is missing or last, appends to the bar.
  QAction* Before = Props != Tools.end() && Props + 1 != Tools.end() ? *(Props + 1) : nullptr;
  tbToolbar->insertSeparator(Before);
  tbToolbar->insertAction(Before, actViewPreview);

  pnlPreview = new TPreviewPane;
  // An explicit hide keeps the pane hidden when the window and the splitter are shown later.
  pnlPreview->hide();
  Splitter1->addWidget(pnlPreview);
  Splitter1->setStretchFactor(2, 0);
  connect(lvwResults->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { Guarded(this, [&] { UpdatePreview(); }); });
  // A reset drops the selection without a selectionChanged, so it needs a connection of its own or
  // the pane would keep a row that is gone.
  connect(FModel, &QAbstractItemModel::modelReset, this,
          [this] { Guarded(this, [&] { UpdatePreview(); }); });
  // The selection changes before removed rows have left the model; this signal comes after, when
  // row numbers are right again.
  connect(FModel, &QAbstractItemModel::rowsRemoved, this,
          [this] { Guarded(this, [&] { UpdatePreview(); }); });
  // A rename changes the path the pane shows and reads.
  connect(FModel, &QAbstractItemModel::dataChanged, this,
          [this] { Guarded(this, [&] { UpdatePreview(); }); });

  FResultDrag = new TResultDrag(lvwResults, FModel);
  // Looked up by path and not by row, since the file may leave long after the drop, when sorting
  // or removals have shifted the rows. A path no longer listed changes nothing.
  FResultDrag->SetMovedAway([this](const std::string& Path) {
    for (int Row = 0; Row < FModel->Count(); ++Row) {
      if (FModel->Path(Row) == Path) {
        FModel->RemoveRow(Row);
        return;
      }
    }
  });

  ChooseExportFile = [](TfrmMain& W, TExportFormat& Format) { return W.AskExportFile(Format); };
  LoadExtraSettings();
}

void TfrmMain::actViewPreviewExecute() {
  const bool On = actViewPreview->isChecked();
  // LoadExtraSettings calls this whatever the stored state is. Without the test, a second run with
  // the pane open would take its height from the list again.
  if (On == !pnlPreview->isHidden()) return;
  if (On) {
    // The pane takes its height from the list, which keeps at least a few rows.
    QList<int> Sizes = Splitter1->sizes();
    // The sizes were read with the pane still hidden, so the list's entry is its full height and
    // the pane's is 0.
    pnlPreview->show();
    if (Sizes.size() == 3) {
      // A list of 300 with a wished height of 160 gives 160 and keeps 140. A list of 150 gives
      // only 90 and keeps 60. Below 100 the pane still gets 40, and the sum of the sizes stays the
      // same.
      const int Pane = std::min(FPreviewHeight, std::max(40, Sizes[1] - 60));
      Sizes[1] -= Pane;
      Sizes[2] = Pane;
      Splitter1->setSizes(Sizes);
    }
    // Selections made while the pane was hidden were passed over, so it catches up here.
    UpdatePreview();
  } else {
    // Measured before hiding, so that the next opening and the settings get the height the user
    // left.
    FPreviewHeight = std::max(40, pnlPreview->height());
    pnlPreview->hide();
    // UpdatePreview ignores a hidden pane, so the file has to be cleared here.
    pnlPreview->ClearFile();
  }
}

void TfrmMain::UpdatePreview() {
  if (pnlPreview == nullptr || pnlPreview->isHidden()) return;
  // Several selected rows count as none: the pane shows one file or nothing.
  const int Row = SelectedCount() == 1 ? SelectedRow() : -1;
  if (Row < 0) {
    pnlPreview->ClearFile();
    return;
  }
  TPreviewRequest R;
  R.Path = FModel->Path(Row);
  // Column 2 holds the size as text; -1 stands for a text that is not a plain number, such as an
  // empty one.
  R.ListedSize = ToInt64(FModel->Text(Row, 2), -1);
  // The words and settings of the search that listed the row, not what the fields say now.
  if (FSearchThread) {
    R.Words = FSearchThread->SearchWords;
    R.CaseSensitive = FSearchThread->CaseSensitive;
    R.WholeWords = FSearchThread->WholeWords;
    R.MatchMode = FSearchThread->MatchMode;
    R.Regex = FSearchThread->Extras.Regex;
    R.UnicodeCase = FSearchThread->Extras.UnicodeCase;
    R.Readers = FSearchThread->Extras.Readers;
  }
  pnlPreview->ShowFile(R);
}

// ---- Save Search ----

std::string TfrmMain::AskExportFile(TExportFormat& Format) {
  const QString Tabs = tr("Tab-separated values (*.tsv)");
  const QString Commas = tr("Comma-separated values (*.csv)");
  QFileDialog Dialog(this, tr("Save Search"));
  Dialog.setAcceptMode(QFileDialog::AcceptSave);
  Dialog.setFileMode(QFileDialog::AnyFile);
  // Replacing a file that exists is asked first (the dialog's own question).
  Dialog.setNameFilters({Tabs, Commas});
  Dialog.selectNameFilter(Format == efCommas ? Commas : Tabs);
  Dialog.setDefaultSuffix(Format == efCommas ? QStringLiteral("csv") : QStringLiteral("tsv"));
  // The suffix is added only to a name typed without one, so it has to follow the chosen filter.
  connect(&Dialog, &QFileDialog::filterSelected, &Dialog, [&](const QString& Filter) {
    Dialog.setDefaultSuffix(Filter == Commas ? QStringLiteral("csv") : QStringLiteral("tsv"));
  });
  const QString Folder =
      FExportFolder.empty() ? QDir::homePath() : QFile::decodeName(FExportFolder.c_str());
  Dialog.setDirectory(Folder);
  Dialog.selectFile(Format == efCommas ? QStringLiteral("search.csv")
                                       : QStringLiteral("search.tsv"));
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return {};
  const QString File = Dialog.selectedFiles().first();
  // The ending of the name outranks the filter: "list.csv" is written with commas even under the
  // tab filter, while "list.txt" follows the filter.
  if (File.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
    Format = efCommas;
  else if (File.endsWith(QStringLiteral(".tsv"), Qt::CaseInsensitive))
    Format = efTabs;
  else
    Format = Dialog.selectedNameFilter() == Commas ? efCommas : efTabs;
  // Back to the file system's bytes, the reverse of the decodeName used for the folder above.
  return QFile::encodeName(File).toStdString();
}

void TfrmMain::actFileSaveSearchExecute() {
  // A copy, so that a cancelled dialog leaves the remembered format alone.
  TExportFormat Format = FExportFormat;
  const std::string Path = ChooseExportFile(*this, Format);
  if (Path.empty()) return;
  // Remembered before the write, so after a failed save the next question still starts in this
  // folder.
  FExportFormat = Format;
  FExportFolder = FolderOf(Path);
  SaveSearchTo(Path, Format);
}

void TfrmMain::SaveSearchTo(const std::string& Path, TExportFormat Format) {
  // Override cursors stack, so each exit needs exactly one restore, the failing one included.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    // The rows are turned into text before SaveExport is called, so a failure in that step leaves
    // Path untouched.
    SaveExport(Path, ExportRows(*FModel, Format));
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
}

// ---- Copy ----

void TfrmMain::actEditCopyExecute() {
  // A member is no file a file manager could paste.
  if (SelectedCount() != 1 || SelectedIsMember()) return;
  CopyFilesToClipboard({FModel->Path(SelectedRow())}, false);
}

void TfrmMain::UpdateExtraActions() {
  // Before BuildExtras has run there are no actions to update.
  if (actEditCopy == nullptr) return;
  actEditCopy->setEnabled(SelectedCount() == 1 && !SelectedIsMember());
  actFileSaveSearch->setEnabled(FModel->Count() > 0);
}

// ---- Settings ----

void TfrmMain::LoadExtraSettings() {
  const std::string File = ExtraSettingsLocation().ReadPath;
  const TIniFile Ini = TIniFile::Load(File);
  const bool Shown = Ini.ReadString("Preview", "Shown", "0") == "1";
  // Clamped in 64 bits before the cast: "99999999999" becomes 4000 instead of a wrapped int, "-5"
  // becomes 40, and a missing value becomes 160.
  FPreviewHeight = static_cast<int>(std::clamp<std::int64_t>(
      ToInt64(Ini.ReadString("Preview", "Height", ""), DefaultPreviewHeight), 40, 4000));
  FExportFolder = Ini.ReadString("Export", "Folder", "");
  FExportFormat = Ini.ReadString("Export", "Format", "tsv") == "csv" ? efCommas : efTabs;
  // setChecked emits no triggered signal, so the handler is called by hand to bring the pane into
  // line.
  actViewPreview->setChecked(Shown);
  actViewPreviewExecute();
}

void TfrmMain::SaveExtraSettings() {
  const TProfileLocation Location = ExtraSettingsLocation();
  // The splitter may have been dragged since the pane opened. A hidden pane keeps the height noted
  // when it was closed.
  if (!pnlPreview->isHidden()) FPreviewHeight = std::max(40, pnlPreview->height());
  const std::vector<TIniEntry> Preview = {{"Shown", !pnlPreview->isHidden() ? "1" : "0"},
                                          {"Height", std::to_string(FPreviewHeight)}};
  // A folder name that can't stand on one line is not kept.
  const bool OneLine = FExportFolder.find_first_of("\r\n") == std::string::npos;
  // An empty Folder reads back as none, and Save Search then starts in the home folder.
  const std::vector<TIniEntry> Export = {{"Folder", OneLine ? FExportFolder : std::string()},
                                         {"Format", FExportFormat == efCommas ? "csv" : "tsv"}};
  // A count below the number of entries means a failed write. The first failure raises at once, so
  // Export is not tried after a failed Preview.
  if (IniWriteStrings(Location, "Preview", Preview) != Preview.size() ||
      IniWriteStrings(Location, "Export", Export) != Export.size())
    throw Exception("Unable to write to " + Location.WritePath);
}

}  // namespace mirsek
