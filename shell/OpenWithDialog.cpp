/*
 * Starts a program on one file in one of three ways: a listed application by its Id, a typed
 * command line, or a program file picked from disk. FApps and the rows of FList are filled in the
 * same order and stay unchanged afterwards, so one row number serves both. Two signal handlers
 * keep the list selection and the command text from standing side by side. The dialog closes only
 * after the start call has returned, since an exception from it skips accept().
 */
#include "shell/OpenWithDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeType>
#include <QPushButton>
#include <QVBoxLayout>
#include <set>

#include "platform/Process.h"
#include "shell/ErrorBox.h"
#include "shell/FileInfo.h"

namespace mirsek {

TOpenWithDialog::TOpenWithDialog(QWidget* Parent, std::string Path)
    : QDialog(Parent), FPath(std::move(Path)) {
  setObjectName("OpenWithDialog");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("Open With"));
  const QMimeType Type = MimeTypeOfFile(FPath);
  FApps = AllApplicationsFor(BytesFromText(Type.name()));
  // Must be taken before the other applications are appended: with 2 registered and 10 in all it
  // stays 2, and rows 0 and 1 are the file type's own.
  FTypeApps = FApps.size();
  std::set<std::string> Listed;
  for (const TApplication& App : FApps) Listed.insert(App.Id);
  for (TApplication& App : InstalledApplications())
    if (!Listed.contains(App.Id)) FApps.push_back(std::move(App));

  auto* Layout = new QVBoxLayout(this);
  auto* Prompt = new QLabel(this);
  Prompt->setObjectName("lblPrompt");
  // Keeps a file name that contains markup from being rendered as rich text.
  Prompt->setTextFormat(Qt::PlainText);
  if (FTypeApps == 0)
    Prompt->setText(
        tr("No application is registered for %1 (%2). Choose one, or type a command:")
            .arg(Type.comment(), Type.name()));
  else
    Prompt->setText(
        tr("Choose the program to open \"%1\" with:").arg(TextFromBytes(BaseName(FPath))));
  Prompt->setWordWrap(true);
  Layout->addWidget(Prompt);

  FList = new QListWidget(this);
  FList->setObjectName("lstApplications");
  for (const TApplication& App : FApps) {
    auto* Item = new QListWidgetItem(ApplicationIcon(App), TextFromBytes(App.Name), FList);
    Item->setToolTip(TextFromBytes(App.Id));
  }
  if (FTypeApps > 0) FList->setCurrentRow(0);
  Layout->addWidget(FList);

  auto* CommandLabel = new QLabel(tr("&Command:"), this);
  FCommand = new QLineEdit(this);
  FCommand->setObjectName("edCommand");
  FCommand->setPlaceholderText(tr("A program and its options; the file comes last"));
  CommandLabel->setBuddy(FCommand);
  FTerminal = new QCheckBox(tr("Run in a &terminal"), this);
  FTerminal->setObjectName("chkTerminal");
  auto* CommandRow = new QHBoxLayout;
  CommandRow->addWidget(CommandLabel);
  CommandRow->addWidget(FCommand, 1);
  CommandRow->addWidget(FTerminal);
  Layout->addLayout(CommandRow);

  auto* Buttons = new QDialogButtonBox(this);
  QPushButton* Open = Buttons->addButton(tr("Open"), QDialogButtonBox::AcceptRole);
  Open->setObjectName("btnOpen");
  Open->setDefault(true);
  // Uses the same trimmed test as OpenSelected, so a command of blanks alone does not count. The
  // handlers below keep copies of this lambda, as the local one ends with the constructor.
  auto UpdateOpen = [this, Open] {
    Open->setEnabled(FList->currentRow() >= 0 || !FCommand->text().trimmed().isEmpty());
  };
  // Needed once by hand: the first row was selected before any signal was connected.
  UpdateOpen();
  QPushButton* Other = Buttons->addButton(tr("Other..."), QDialogButtonBox::ActionRole);
  Other->setObjectName("btnOther");
  QPushButton* Cancel = Buttons->addButton(QDialogButtonBox::Cancel);
  Cancel->setObjectName("btnCancel");
  Layout->addWidget(Buttons);

  connect(Open, &QPushButton::clicked, this, [this] { Guarded(this, [&] { OpenSelected(); }); });
  connect(Other, &QPushButton::clicked, this, [this] { Guarded(this, [&] { ChooseOther(); }); });
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FList, &QListWidget::itemActivated, this,
          [this] { Guarded(this, [&] { OpenSelected(); }); });
  // Row is -1 when typing drops the selection; without the test, that would clear the text just
  // typed.
  connect(FList, &QListWidget::currentRowChanged, this, [this, UpdateOpen](int Row) {
    if (Row >= 0) FCommand->clear();
    UpdateOpen();
  });
  // textEdited reports only the user's typing, so the clear() above does not come back here and
  // undo the new selection.
  connect(FCommand, &QLineEdit::textEdited, this, [this, UpdateOpen] {
    FList->setCurrentRow(-1);
    UpdateOpen();
  });
  resize(420, 360);
}

// Leaves the dialog open; closing is up to OpenSelected. With 3 applications, rows 0 to 2 pass,
// while 3 and the list's -1 for no selection raise before the cast to an unsigned index.
void TOpenWithDialog::Launch(int Row) {
  if (Row < 0 || Row >= static_cast<int>(FApps.size()))
    throw EShellRequest("No application is selected.");
  LaunchApplication(FApps[static_cast<std::size_t>(Row)].Id, {FPath});
}

// A typed command wins over a row, and the terminal box counts for a command only.
void TOpenWithDialog::OpenSelected() {
  // The user's own command, run on the file as typed: no shell sees it or the file's name.
  if (!FCommand->text().trimmed().isEmpty())
    LaunchCommandLine(BytesFromText(FCommand->text()), {FPath}, FTerminal->isChecked());
  else
    Launch(FList->currentRow());
  accept();
}

void TOpenWithDialog::ChooseOther() {
  const QString Program = QFileDialog::getOpenFileName(this, tr("Choose a program"), "/usr/bin");
  // Cancelling the file dialog gives an empty name and leaves this one open.
  if (Program.isEmpty()) return;
  SpawnDetached({QFile::encodeName(Program).toStdString(), FPath}, FolderOf(FPath));
  accept();
}

}  // namespace mirsek
