/*
 * Lets the user edit what a name index covers: its root folders, the folders left out and whether
 * hidden entries count. SetSettings fills the widgets and Settings reads them back; in between the
 * widgets are the only store, so the caller must ask for the result. Roots from SetSettings and
 * from the folder dialog both pass through AddRoot, which keeps them absolute, ending in a slash
 * and free of duplicates.
 */
#include "app/IndexSettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/FileInfo.h"

namespace mirsek {

namespace {

// A root's bytes ride along with its row: a folder name that is not UTF-8 stays exact.
constexpr int BytesRole = Qt::UserRole;

}  // namespace

TfrmIndexSettings::TfrmIndexSettings(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("frmIndexSettings"));
  setWindowTitle(tr("Index Settings"));
  auto* Grid = new QGridLayout(this);

  auto* RootsLabel = new QLabel(tr("&Folders to index:"), this);
  lstRoots = new QListWidget(this);
  lstRoots->setObjectName(QStringLiteral("lstRoots"));
  lstRoots->setSelectionMode(QAbstractItemView::ExtendedSelection);
  RootsLabel->setBuddy(lstRoots);
  btnAddRoot = new QPushButton(tr("&Add..."), this);
  btnAddRoot->setObjectName(QStringLiteral("btnAddRoot"));
  btnRemoveRoot = new QPushButton(tr("&Remove"), this);
  btnRemoveRoot->setObjectName(QStringLiteral("btnRemoveRoot"));
  auto* Buttons = new QVBoxLayout;
  Buttons->addWidget(btnAddRoot);
  Buttons->addWidget(btnRemoveRoot);
  Buttons->addStretch(1);
  Grid->addWidget(RootsLabel, 0, 0, 1, 2);
  Grid->addWidget(lstRoots, 1, 0);
  Grid->addLayout(Buttons, 1, 1);

  auto* SkipLabel = new QLabel(tr("&Leave out these folders (names or masks, separated by ;):"), this);
  edSkipFolders = new QLineEdit(this);
  edSkipFolders->setObjectName(QStringLiteral("edSkipFolders"));
  SkipLabel->setBuddy(edSkipFolders);
  Grid->addWidget(SkipLabel, 2, 0, 1, 2);
  Grid->addWidget(edSkipFolders, 3, 0, 1, 2);

  chkHidden = new QCheckBox(tr("Count &hidden entries (names beginning with a dot)"), this);
  chkHidden->setObjectName(QStringLiteral("chkHidden"));
  Grid->addWidget(chkHidden, 4, 0, 1, 2);

  auto* Note = new QLabel(tr("Other file systems are left out unless they are named here."), this);
  Note->setWordWrap(true);
  Grid->addWidget(Note, 5, 0, 1, 2);

  auto* Box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  Box->setObjectName(QStringLiteral("btnsIndexSettings"));
  connect(Box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Grid->addWidget(Box, 6, 0, 1, 2);

  connect(btnAddRoot, &QPushButton::clicked, this, [this] { btnAddRootClick(); });
  connect(btnRemoveRoot, &QPushButton::clicked, this, [this] { btnRemoveRootClick(); });
  // Remove acts on the selection, so it is enabled only while there is one. No signal comes for
  // the empty list at the start, hence the explicit disabling below.
  connect(lstRoots, &QListWidget::itemSelectionChanged, this,
          [this] { btnRemoveRoot->setEnabled(!lstRoots->selectedItems().isEmpty()); });
  btnRemoveRoot->setEnabled(false);
  resize(460, 340);
}

// Replaces what is shown. A root that AddRoot turns down, being relative or a repeat, is dropped
// here and does not come back from Settings.
void TfrmIndexSettings::SetSettings(const TIndexSettings& Settings) {
  lstRoots->clear();
  for (const std::string& Root : Settings.Roots) AddRoot(Root);
  edSkipFolders->setText(TextFromBytes(Settings.SkipFolders));
  chkHidden->setChecked(Settings.Hidden);
}

TIndexSettings TfrmIndexSettings::Settings() const {
  TIndexSettings S;
  for (int I = 0; I < lstRoots->count(); ++I)
    S.Roots.push_back(lstRoots->item(I)->data(BytesRole).toByteArray().toStdString());
  S.SkipFolders = BytesFromText(edSkipFolders->text());
  S.Hidden = chkHidden->isChecked();
  return S;
}

// Ignores an empty or relative folder without a message; the test for empty must come first, as
// front() needs a character.
void TfrmIndexSettings::AddRoot(const std::string& Folder) {
  if (Folder.empty() || Folder.front() != '/') return;
  std::string Root = Folder;
  // Done before the comparison, so "/home" and "/home/" count as one root; "/" stays as it is.
  if (Root.back() != '/') Root += '/';
  for (int I = 0; I < lstRoots->count(); ++I)
    if (lstRoots->item(I)->data(BytesRole).toByteArray().toStdString() == Root) return;
  // Given the list as its parent, the item is appended at once and belongs to the list.
  auto* Item = new QListWidgetItem(ScreenText(Root), lstRoots);
  Item->setData(BytesRole, QByteArray::fromStdString(Root));
}

void TfrmIndexSettings::btnAddRootClick() {
  const QString Dir = QFileDialog::getExistingDirectory(this, tr("Select a directory:"));
  // Dir is empty when the user cancels. encodeName turns the text into the bytes used for file
  // names, the form in which AddRoot keeps a root.
  if (!Dir.isEmpty()) AddRoot(QFile::encodeName(Dir).toStdString());
}

// Deleting an item also takes it out of its widget. selectedItems returns a list of its own, so
// the deletions do not disturb the loop.
void TfrmIndexSettings::btnRemoveRootClick() { qDeleteAll(lstRoots->selectedItems()); }

}  // namespace mirsek
