// The C interface of the PDF text module (mirsek-pdf.so, engine/pdf/): poppler and what it
// links weigh more at start-up than the rest of a search program, so only the first PDF a
// program reads loads them. The engine finds the module beside the program, or where the
// install puts it, and takes these functions from it by name; a program without it reads no
// PDF and says why (engine/PdfLoader.h).
//
// Rules: a handle is used by one thread at a time; handles of one module may be used on many
// threads at once. Nothing throws across the interface. The bytes given to MirsekPdfOpen must
// stay where they are, unchanged, until MirsekPdfClose: the module reads them in place.
#pragma once

#include <cstddef>

extern "C" {

// Raised whenever a function below changes; a module of another version is not used.
inline constexpr int MirsekPdfInterfaceVersion = 1;

struct MirsekPdf;

// What MirsekPdfState says of an opened document.
enum : int { MirsekPdfReadable = 0, MirsekPdfDamaged = 1, MirsekPdfLocked = 2 };
// What MirsekPdfPageText says besides the text.
enum : int { MirsekPdfPageOk = 0, MirsekPdfNoPage = 1, MirsekPdfNoMemory = 2, MirsekPdfFailed = 3 };

// The version this module was built with.
using TMirsekPdfVersion = int (*)();
// The document in Data (Size bytes); null only when out of memory. A damaged or locked
// document gives a handle whose state says so.
using TMirsekPdfOpen = MirsekPdf* (*)(const char* Data, std::size_t Size);
using TMirsekPdfState = int (*)(const MirsekPdf* Doc);
// Pages of a readable document; 0 otherwise.
using TMirsekPdfPages = int (*)(const MirsekPdf* Doc);
// The text of page Index (from 0) as UTF-8, in reading order, into *Text and *Len; it stays
// valid until the next call on Doc. MirsekPdfNoPage for a page poppler cannot make;
// MirsekPdfFailed with the reason in MirsekPdfError.
using TMirsekPdfPageText = int (*)(MirsekPdf* Doc, int Index, const char** Text,
                                   std::size_t* Len);
// The reason of the last failure on Doc ("" when none).
using TMirsekPdfError = const char* (*)(const MirsekPdf* Doc);
using TMirsekPdfClose = void (*)(MirsekPdf* Doc);

}  // extern "C"
