// The window's side of the settings and histories.
#include "app/formMain.h"

namespace mirsek {

void TfrmMain::LoadSettings() {}

void TfrmMain::SaveSettings() {}

void TfrmMain::cboFilemaskExit() {}

void TfrmMain::cboKeyWordsExit() {}

}  // namespace mirsek
