// The "Filters" page: more masks, folders to skip, the words as a regular expression, Unicode
// letters regardless of case. Its settings and histories live in the additions' own file.
#pragma once

#include <QWidget>
#include <vector>

#include "engine/uSearchExtras.h"
#include "platform/IniFile.h"

class QCheckBox;
class QComboBox;

namespace mirsek {

class TFiltersPage : public QWidget {
  Q_OBJECT

 public:
  explicit TFiltersPage(QWidget* Parent = nullptr);

  // The options as the search takes them.
  TSearchExtras Extras() const;
  // The two texts join their histories (newest first, as long as the General ones).
  void AddToHistories();
  // Empties the texts and clears both boxes; the histories stay.
  void Clear();
  // With the regex box checked these are disabled: the expression is one whole.
  void SetModeButtons(std::vector<QWidget*> Buttons);

  void LoadSettings(const TIniFile& Ini);
  // Raises Exception("Unable to write to <path>") as the other settings do.
  void SaveSettings(const TProfileLocation& Location) const;

  QComboBox* cboAlsoMasks = nullptr;
  QComboBox* cboSkipFolders = nullptr;
  QCheckBox* chkRegex = nullptr;
  QCheckBox* chkUnicodeCase = nullptr;

 private:
  void UpdateModeButtons();
  std::vector<QWidget*> FModeButtons;
};

}  // namespace mirsek
