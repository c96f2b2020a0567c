// The "General" page: the file mask, the folder, the words and how they are matched, with the
// histories of the mask and the words.
//
// Main thread only. The page keeps the bytes a text came from (a command line, a history
// item, the folder dialog), so that a mask, folder or word that is not valid UTF-8 reaches the
// search unchanged while its field is not edited; Criteria() hands them over. Enter in a text
// field emits StartRequested; starting is the window's business. A handler that fails shows
// its message through Guarded over the window.
#pragma once

#include <QString>
#include <QWidget>
#include <string>

#include "platform/CommandObject.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QRadioButton;

namespace mirsek {

struct TMainSettings;

class TGeneralPage : public QWidget {
  Q_OBJECT

 public:
  explicit TGeneralPage(QWidget* Parent = nullptr);

  // The folder, mask, words, options and match mode as the search takes them.
  TCommandObject Criteria() const;
  // Shows a command line's criteria; the texts keep the command line's bytes.
  void SetCriteria(const TCommandObject& Cmd);
  // Empties the texts and clears the options, Match any; the histories stay.
  void Clear();

  // The box's text joins its history (newest first), unless it is empty or there already:
  // leaving the box does this.
  void cboFilemaskExit();
  void cboKeyWordsExit();
  void LoadHistories(const TMainSettings& S);
  void SaveHistories(TMainSettings& S) const;

  // The window grew by Delta pixels (less than zero: shrank); the three stretching controls
  // follow it.
  void Stretch(int Delta);

  QComboBox* cboFilemask = nullptr;
  QLineEdit* edDirectories = nullptr;
  QCheckBox* chkRecursive = nullptr;
  QComboBox* cboKeyWords = nullptr;
  QCheckBox* chkWholeWords = nullptr;
  QCheckBox* chkCaseSensitive = nullptr;
  QRadioButton* rdWordsAny = nullptr;
  QRadioButton* rdWordsAll = nullptr;
  QRadioButton* rdExact = nullptr;
  QFrame* Bevel1 = nullptr;

 signals:
  // Enter in Filemask, Folders or Words.
  void StartRequested();

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  // A text put into a field together with the bytes it came from.
  struct TFieldOrigin {
    QString Shown;
    std::string Bytes;
  };
  static void SetOrigin(TFieldOrigin& Origin, const QString& Shown, const std::string& Bytes);
  static std::string FieldBytes(const QString& Text, const TFieldOrigin& Origin);
  // A combo box's text as bytes: the origin's, else those of the history item it equals.
  static std::string BoxBytes(const QComboBox* Box, const TFieldOrigin& Origin);
  TFieldOrigin FMaskOrigin;
  TFieldOrigin FDirOrigin;
  TFieldOrigin FWordsOrigin;

  // The widths the three stretching controls are meant to have (they may go below zero
  // when the window is made very narrow and come back when it grows again).
  int FDirWidth = 0;
  int FWordsWidth = 0;
  int FBevelWidth = 0;
};

}  // namespace mirsek
