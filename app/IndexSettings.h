// Search > Index Settings...: what the instant search's index holds — its roots, the folders
// it leaves out (the Skip folders syntax) and whether hidden entries count. Main thread only;
// the window keeps the settings and starts the index anew when they change.
#pragma once

#include <QDialog>

#include "engine/NameIndex.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace mirsek {

class TfrmIndexSettings : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmIndexSettings(QWidget* Parent = nullptr);

  void SetSettings(const TIndexSettings& Settings);
  // The settings as shown; roots end with "/", the same root is named once.
  TIndexSettings Settings() const;
  // Adds a root as the folder dialog would (tests call it directly).
  void AddRoot(const std::string& Folder);

  QListWidget* lstRoots = nullptr;
  QPushButton* btnAddRoot = nullptr;
  QPushButton* btnRemoveRoot = nullptr;
  QLineEdit* edSkipFolders = nullptr;
  QCheckBox* chkHidden = nullptr;

 private:
  void btnAddRootClick();
  void btnRemoveRootClick();
};

}  // namespace mirsek
