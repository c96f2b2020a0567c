/*
 * Finds the PDF reader module on disk, loads it at run time and hands out its table of entry
 * points. Paths derived from the running program's own location are tried in order, and the first
 * module that loads, reports the expected interface version and has every entry point is taken.
 * The outcome, success or failure, is settled on the first request and kept for the life of the
 * process.
 */
#include "engine/PdfLoader.h"

#include <cerrno>
#include <cstring>

#include "platform/ComLibrary.h"

#ifndef MIRSEK_PDF_MODULE_NAME
#define MIRSEK_PDF_MODULE_NAME "mirsek-pdf.so"
#endif
// The install's folders, relative to its prefix (or absolute).
#ifndef MIRSEK_INSTALL_BIN_DIR
#define MIRSEK_INSTALL_BIN_DIR "bin"
#endif
#ifndef MIRSEK_INSTALL_WINDOW_DIR
#define MIRSEK_INSTALL_WINDOW_DIR "libexec/mirsek"
#endif
#ifndef MIRSEK_INSTALL_MODULE_DIR
#define MIRSEK_INSTALL_MODULE_DIR "lib/mirsek"
#endif

namespace mirsek::detail {

namespace {

// Empty both without a slash and for a file directly under "/", so neither yields a candidate
// beside the program.
std::string Folder(const std::string& Path) {
  const std::size_t Slash = Path.rfind('/');
  return Slash == std::string::npos ? std::string() : Path.substr(0, Slash);
}

template <typename T>
bool Take(HMODULE M, const char* Name, T& Out) {
  Out = reinterpret_cast<T>(GetProcAddress(M, Name));
  return Out != nullptr;
}

}  // namespace

std::vector<std::string> PdfModuleCandidates(const std::string& ProgramPath) {
  const std::string Name = MIRSEK_PDF_MODULE_NAME;
  const std::string ModuleDir = MIRSEK_INSTALL_MODULE_DIR;
  std::vector<std::string> Out;
  auto Add = [&](std::string Path) {
    for (const std::string& P : Out)
      if (P == Path) return;
    Out.push_back(std::move(Path));
  };
  const std::string Dir = Folder(ProgramPath);
  if (!Dir.empty()) Add(Dir + "/" + Name);
  if (!ModuleDir.empty() && ModuleDir[0] == '/') {
    Add(ModuleDir + "/" + Name);
    return Out;
  }
  // With the default folders, /usr/bin/prog has Dir "/usr/bin"; cutting the tail "/bin" leaves
  // "/usr", giving /usr/lib/mirsek/mirsek-pdf.so. A Dir of just "/bin" is passed over, as no
  // prefix would remain.
  for (const std::string Installed : {MIRSEK_INSTALL_BIN_DIR, MIRSEK_INSTALL_WINDOW_DIR}) {
    const std::string Tail = "/" + Installed;
    if (Installed.empty() || Installed[0] == '/' || Dir.size() <= Tail.size() ||
        Dir.compare(Dir.size() - Tail.size(), Tail.size(), Tail) != 0)
      continue;
    Add(Dir.substr(0, Dir.size() - Tail.size()) + "/" + ModuleDir + "/" + Name);
  }
  return Out;
}

bool LoadPdfModule(const std::vector<std::string>& Candidates, TPdfModule& Module,
                   std::string& Why) {
  // A candidate failing with exactly this text is skipped silently; the first other failure is
  // kept for Why, even if later candidates are merely absent.
  const std::string Missing =
      std::string("cannot open shared object file: ") + std::strerror(ENOENT);
  std::string Failed;
  for (const std::string& Path : Candidates) {
    HMODULE M = LoadLibraryA(Path.c_str());
    if (M == nullptr) {
      const std::string Reason = LastLoadLibraryError();
      if (Reason != Missing && Failed.empty())
        Failed = "the PDF reader " + Path + " cannot be loaded: " + Reason;
      continue;
    }
    TMirsekPdfVersion Version = nullptr;
    TPdfModule P;
    // The version is compared before the other entry points are looked up. P is local, so Module
    // stays untouched unless all are found.
    if (!Take(M, "MirsekPdfVersion", Version) || Version() != MirsekPdfInterfaceVersion ||
        !Take(M, "MirsekPdfOpen", P.Open) || !Take(M, "MirsekPdfState", P.State) ||
        !Take(M, "MirsekPdfPages", P.Pages) || !Take(M, "MirsekPdfPageText", P.PageText) ||
        !Take(M, "MirsekPdfError", P.Error) || !Take(M, "MirsekPdfClose", P.Close)) {
      FreeLibrary(M);
      if (Failed.empty()) Failed = "the PDF reader " + Path + " is of another version";
      continue;
    }
    // M stays loaded, because the pointers now in Module lead into it.
    Module = P;
    return true;
  }
  Why = !Failed.empty() ? Failed
                        : std::string("the PDF reader " MIRSEK_PDF_MODULE_NAME " is not installed");
  return false;
}

const TPdfModule* PdfModule(std::string& Why) {
  struct TLoaded {
    TPdfModule Module;
    std::string Why;
    bool Ok = false;
  };
  // A local static is initialised once even when several threads arrive together, and the returned
  // pointer stays valid afterwards.
  static const TLoaded Loaded = [] {
    TLoaded L;
    L.Ok = LoadPdfModule(PdfModuleCandidates(ThisModuleFileName()), L.Module, L.Why);
    return L;
  }();
  if (!Loaded.Ok) Why = Loaded.Why;
  return Loaded.Ok ? &Loaded.Module : nullptr;
}

}  // namespace mirsek::detail
