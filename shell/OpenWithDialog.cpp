/*
 * Lists the applications registered for a file's MIME type and starts the chosen one, or a program
 * picked from disk, on that file. The constructor adds one row per application in FApps order, so
 * a row number doubles as an index into FApps. The Open button and activating a row both go
 * through OpenSelected to Launch, while ChooseOther bypasses the list.
 */
#include "shell/OpenWithDialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMimeType>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Process.h"
#include "shell/ErrorBox.h"
#include "shell/FileInfo.h"

namespace mirsek {

TOpenWithDialog::TOpenWithDialog(QWidget* Parent, std::string Path)
    : QDialog(Parent), FPath(std::move(Path)) {
  setObjectName("OpenWithDialog");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Open With");
  const QMimeType Type = MimeTypeOfFile(FPath);
  FApps = AllApplicationsFor(BytesFromText(Type.name()));

  auto* Layout = new QVBoxLayout(this);
  auto* Prompt = new QLabel(this);
  Prompt->setObjectName("lblPrompt");
  // Left to itself, QLabel guesses the format, and a file name holding tags could be drawn as rich
  // text.
  Prompt->setTextFormat(Qt::PlainText);
  if (FApps.empty())
    Prompt->setText(QString("No application is registered for %1 (%2). Choose a program:")
                        .arg(Type.comment(), Type.name()));
  else
    Prompt->setText(
        QString("Choose the program to open \"%1\" with:").arg(TextFromBytes(BaseName(FPath))));
  Prompt->setWordWrap(true);
  Layout->addWidget(Prompt);

  FList = new QListWidget(this);
  FList->setObjectName("lstApplications");
  for (const TApplication& App : FApps) {
    auto* Item = new QListWidgetItem(ApplicationIcon(App), TextFromBytes(App.Name), FList);
    Item->setToolTip(TextFromBytes(App.Id));
  }
  if (!FApps.empty()) FList->setCurrentRow(0);
  Layout->addWidget(FList);

  auto* Buttons = new QDialogButtonBox(this);
  QPushButton* Open = Buttons->addButton("Open", QDialogButtonBox::AcceptRole);
  Open->setObjectName("btnOpen");
  Open->setDefault(true);
  Open->setEnabled(!FApps.empty());
  QPushButton* Other = Buttons->addButton("Other...", QDialogButtonBox::ActionRole);
  Other->setObjectName("btnOther");
  QPushButton* Cancel = Buttons->addButton(QDialogButtonBox::Cancel);
  Cancel->setObjectName("btnCancel");
  Layout->addWidget(Buttons);

  // Launch reports a bad row by throwing, and an exception must not leave a slot into Qt's event
  // loop, so the work runs inside Guarded.
  connect(Open, &QPushButton::clicked, this, [this] { Guarded(this, [&] { OpenSelected(); }); });
  connect(Other, &QPushButton::clicked, this, [this] { Guarded(this, [&] { ChooseOther(); }); });
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FList, &QListWidget::itemActivated, this,
          [this] { Guarded(this, [&] { OpenSelected(); }); });
  resize(420, 360);
}

void TOpenWithDialog::Launch(int Row) {
  // currentRow() gives -1 when no row is current, so this check also covers an empty list.
  if (Row < 0 || Row >= static_cast<int>(FApps.size()))
    throw EShellRequest("No application is selected.");
  LaunchApplication(FApps[static_cast<std::size_t>(Row)].Id, {FPath});
}

// A throw from Launch skips accept(), so the dialog stays open for another choice.
void TOpenWithDialog::OpenSelected() {
  Launch(FList->currentRow());
  accept();
}

void TOpenWithDialog::ChooseOther() {
  const QString Program = QFileDialog::getOpenFileName(this, "Choose a program", "/usr/bin");
  // The name is empty when the file dialog was cancelled; this dialog then stays open.
  if (Program.isEmpty()) return;
  SpawnDetached({QFile::encodeName(Program).toStdString(), FPath}, FolderOf(FPath));
  accept();
}

}  // namespace mirsek
