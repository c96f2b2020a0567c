// The "Filters" page: more masks, folders to skip, the words as a regular expression, Unicode
// letters regardless of case, words inside compressed files, archives and documents. Its
// settings and histories live in the additions' own file; so do the limits against
// decompression bombs, which have no control and are read again whenever a search starts.
#pragma once

#include <QWidget>
#include <vector>

#include "engine/uSearchExtras.h"
#include "platform/IniFile.h"

class QCheckBox;
class QComboBox;

namespace mirsek {

// The readers' limits as Ini gives them ([Filters] MaxOutput in bytes, MaxRatio); a value that
// is missing, not a whole number or not above 0 gives the default.
void ReadReaderLimits(const TIniFile& Ini, TReaderOptions& Readers);

class TFiltersPage : public QWidget {
  Q_OBJECT

 public:
  explicit TFiltersPage(QWidget* Parent = nullptr);

  // The options as the search takes them, the readers' limits read from the additions' file.
  TSearchExtras Extras() const;
  // The two texts join their histories (newest first, as long as the General ones).
  void AddToHistories();
  // Empties the texts and clears the check boxes; the histories stay.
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
  QCheckBox* chkArchives = nullptr;
  QCheckBox* chkDocuments = nullptr;

 private:
  void UpdateModeButtons();
  std::vector<QWidget*> FModeButtons;
};

}  // namespace mirsek
