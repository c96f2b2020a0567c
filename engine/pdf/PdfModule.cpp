// mirsek-pdf.so: the text of PDF pages through poppler, behind the C interface of
// engine/PdfModule.h. Only those functions are exported.
#include "engine/PdfModule.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <atomic>
#include <climits>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#define MIRSEK_PDF_EXPORT extern "C" __attribute__((visibility("default")))

struct MirsekPdf {
  std::unique_ptr<poppler::document> Doc;
  int State = MirsekPdfDamaged;
  std::string Text;
  std::string Error;
};

namespace {

void QuietPoppler(const std::string&, void*) {}

// Poppler makes its shared sRGB colour profile (lcms2) when it draws its first page, without
// a lock: two threads drawing their first pages at once each make one, and one frees the
// other's. The first page is drawn alone; later pages share the profile made.
std::mutex gFirstPage;
std::atomic<bool> gProfileMade{false};

}  // namespace

MIRSEK_PDF_EXPORT int MirsekPdfVersion() { return MirsekPdfInterfaceVersion; }

MIRSEK_PDF_EXPORT MirsekPdf* MirsekPdfOpen(const char* Data, std::size_t Size) {
  // Poppler's complaints about a damaged file would go to standard error.
  static const bool Quiet = [] {
    poppler::set_debug_error_function(&QuietPoppler, nullptr);
    return true;
  }();
  (void)Quiet;
  auto* P = new (std::nothrow) MirsekPdf;
  if (P == nullptr) return nullptr;
  try {
    if (Size > static_cast<std::size_t>(INT_MAX)) {
      P->Error = "too large";
      return P;
    }
    P->Doc.reset(poppler::document::load_from_raw_data(Data, static_cast<int>(Size)));
    if (P->Doc == nullptr) {
      P->Error = "not a readable PDF";
    } else if (P->Doc->is_locked()) {
      P->State = MirsekPdfLocked;
      P->Error = "password-protected";
    } else {
      P->State = MirsekPdfReadable;
    }
  } catch (const std::bad_alloc&) {
    P->Doc.reset();
    P->Error = "out of memory";
  } catch (const std::exception& E) {
    P->Doc.reset();
    P->Error = E.what();
  } catch (...) {
    P->Doc.reset();
    P->Error = "not a readable PDF";
  }
  return P;
}

MIRSEK_PDF_EXPORT int MirsekPdfState(const MirsekPdf* P) { return P->State; }

MIRSEK_PDF_EXPORT int MirsekPdfPages(const MirsekPdf* P) {
  if (P->State != MirsekPdfReadable) return 0;
  try {
    return P->Doc->pages();
  } catch (...) {
    return 0;
  }
}

MIRSEK_PDF_EXPORT int MirsekPdfPageText(MirsekPdf* P, int Index, const char** Text,
                                        std::size_t* Len) {
  *Text = nullptr;
  *Len = 0;
  if (P->State != MirsekPdfReadable) return MirsekPdfNoPage;
  try {
    P->Text.clear();
    std::unique_lock<std::mutex> Hold(gFirstPage, std::defer_lock);
    if (!gProfileMade.load(std::memory_order_acquire)) Hold.lock();
    std::unique_ptr<poppler::page> Page(P->Doc->create_page(Index));
    if (Page == nullptr) return MirsekPdfNoPage;
    const poppler::byte_array Utf8 =
        Page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout).to_utf8();
    if (Hold.owns_lock()) gProfileMade.store(true, std::memory_order_release);
    P->Text.assign(Utf8.begin(), Utf8.end());
    *Text = P->Text.data();
    *Len = P->Text.size();
    return MirsekPdfPageOk;
  } catch (const std::bad_alloc&) {
    P->Error = "out of memory";
    return MirsekPdfNoMemory;
  } catch (const std::exception& E) {
    P->Error = E.what();
    return MirsekPdfFailed;
  } catch (...) {
    P->Error = "damaged";
    return MirsekPdfFailed;
  }
}

MIRSEK_PDF_EXPORT const char* MirsekPdfError(const MirsekPdf* P) { return P->Error.c_str(); }

MIRSEK_PDF_EXPORT void MirsekPdfClose(MirsekPdf* P) { delete P; }
