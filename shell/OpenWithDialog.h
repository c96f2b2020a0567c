// Our own program chooser, for desktops without the portal's: the applications for the file's
// type (Applications.h), recommended ones first, then every other installed application; or a
// command the user types, or any program file the user picks, started on the file.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "shell/Applications.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace mirsek {

// Non-modal; deletes itself when closed. Controls: lstApplications, edCommand, chkTerminal,
// btnOpen, btnOther, btnCancel, lblPrompt. Open starts the command when one is typed, else the
// application selected; typing clears the selection and selecting clears the command.
class TOpenWithDialog : public QDialog {
  Q_OBJECT

 public:
  TOpenWithDialog(QWidget* Parent, std::string Path);

  const std::vector<TApplication>& Apps() const { return FApps; }
  // How many of Apps, from the first, are registered for the file's type.
  std::size_t TypeAppCount() const { return FTypeApps; }
  // Starts the application in that row of the list on the file; raises EShellRequest.
  void Launch(int Row);

 private:
  void OpenSelected();
  void ChooseOther();

  std::string FPath;
  std::vector<TApplication> FApps;
  std::size_t FTypeApps = 0;
  QListWidget* FList;
  QLineEdit* FCommand;
  QCheckBox* FTerminal;
};

}  // namespace mirsek
