// Finding and loading the PDF text module (engine/PdfModule.h) the first time a PDF is read.
//
// The module is looked for beside the program (a build folder holds both), then where the
// install puts it, found from the program's own folder: the prefix's bin/ or libexec/mirsek/
// (the window's), to the module folder compiled in. Nothing of the environment or the
// current folder chooses the file. It stays loaded until the program ends. Safe on any
// thread; the first call loads, the others wait for it.
#pragma once

#include <string>
#include <vector>

#include "engine/PdfModule.h"

namespace mirsek::detail {

struct TPdfModule {
  TMirsekPdfOpen Open = nullptr;
  TMirsekPdfState State = nullptr;
  TMirsekPdfPages Pages = nullptr;
  TMirsekPdfPageText PageText = nullptr;
  TMirsekPdfError Error = nullptr;
  TMirsekPdfClose Close = nullptr;
};

// The module, or null with Why saying why no PDF can be read.
const TPdfModule* PdfModule(std::string& Why);

// The files tried for the module of the program at ProgramPath, in order.
std::vector<std::string> PdfModuleCandidates(const std::string& ProgramPath);
// Loads the first of Candidates that is there into Module; false with Why set when none is
// usable. Each call loads afresh (PdfModule keeps the first answer).
bool LoadPdfModule(const std::vector<std::string>& Candidates, TPdfModule& Module,
                   std::string& Why);

}  // namespace mirsek::detail
