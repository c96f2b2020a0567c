// What assistive technology says for the window's controls: a name for each (a field's is
// its label's text, never its content) and a description of what it does.
#pragma once

#include <QString>

class QWidget;

namespace mirsek {

// Fills in the names and descriptions of Window's controls that have none; the captions of
// buttons, check boxes and menus already name them. Safe to call again after controls are
// added.
void DescribeControls(QWidget* Window);

// A caption as it reads: without the "&" of its mnemonic ("&&" stays one "&").
QString WithoutMnemonic(const QString& Caption);

}  // namespace mirsek
