// Our own property sheet of one file, for desktops whose file manager offers none.
#pragma once

#include <QDialog>
#include <string>

namespace mirsek {

// Non-modal, beside its parent window, which stays usable; deletes itself when closed. Each
// value stands in a label named "lbl" + what it shows (lblName, lblSize, lblLinkTarget, ...).
class TPropertiesDialog : public QDialog {
  Q_OBJECT

 public:
  TPropertiesDialog(QWidget* Parent, const std::string& Path);
};

}  // namespace mirsek
