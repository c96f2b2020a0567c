// The words dialog of the folder extension: one editable box that offers the program's word
// history and answers with a modal result (1 OK, 2 Cancel or the close box).
//
// The form has no meta-object of its own (no Q_OBJECT): the library is loaded and unloaded
// inside other programs, and nothing of it may stay registered with Qt after the form is gone.
#pragma once

#include <QDialog>
#include <string>

class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace mirsek {

constexpr int mrOk = 1;
constexpr int mrCancel = 2;

class TfrmSearch : public QDialog {
 public:
  explicit TfrmSearch(QWidget* Parent = nullptr);

  // Fills the box's list from the word history of the settings file in Folder (which ends
  // with "/"), read where the program reads it: its per-user copy when Folder is not the
  // user's to write. A missing, unreadable or corrupt file leaves the list empty. The box's
  // text stays empty and no item is selected.
  void LoadWordHistory(const std::string& Folder);

  // The box's text as the user left it. A history item that is still shown as it was picked
  // gives the bytes the settings file held, also when they are not UTF-8.
  std::string GetWords() const;

  // The close box gives Cancel's result.
  void reject() override;

  QFrame* Panel1;
  QLabel* Label1;
  QComboBox* cboKeys;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 protected:
  // Escape does nothing: Cancel is not the dialog's cancel button.
  void keyPressEvent(QKeyEvent* Event) override;
};

}  // namespace mirsek
