// Our own program chooser, for desktops without the portal's: the applications for the file's
// type (Applications.h), recommended ones first, or any program file the user picks, started
// on the file.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "shell/Applications.h"

class QListWidget;

namespace mirsek {

// Non-modal; deletes itself when closed. Controls: lstApplications, btnOpen, btnOther,
// btnCancel, lblPrompt.
class TOpenWithDialog : public QDialog {
  Q_OBJECT

 public:
  TOpenWithDialog(QWidget* Parent, std::string Path);

  const std::vector<TApplication>& Apps() const { return FApps; }
  // Starts the application in that row of the list on the file; raises EShellRequest.
  void Launch(int Row);

 private:
  void OpenSelected();
  void ChooseOther();

  std::string FPath;
  std::vector<TApplication> FApps;
  QListWidget* FList;
};

}  // namespace mirsek
