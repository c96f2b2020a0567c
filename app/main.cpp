// The search window's program.
#include <unistd.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/ItemProp.h"
#include "app/Translations.h"
#include "app/formMain.h"
#include "platform/CommandObject.h"
#include "platform/FolderOperand.h"
#include "platform/SysUtils.h"
#include "platform/Thread.h"
#include "shell/QtMenuPresenter.h"

// The version block, read back by the About box from the executable's file.
__attribute__((section(".mirsek_version"), used)) static const char MirsekVersionBlock[] =
    "VarFileInfo\\Translation\0"
    "040904E4\0"
    "StringFileInfo\\040904E4\\FileVersion\0"
    "1.5.0.1\0"
    "StringFileInfo\\040904E4\\ProductVersion\0"
    "1.0.0.0\0"
    "StringFileInfo\\040904E4\\ProductName\0"
    "Mirsek\0"
    "StringFileInfo\\040904E4\\InternalName\0"
    "mirsek\0"
    "StringFileInfo\\040904E4\\OriginalFilename\0"
    "mirsek\0"
    "StringFileInfo\\040904E4\\FileDescription\0"
    "Mirsek file search\0"
    "StringFileInfo\\040904E4\\CompanyName\0"
    "The Mirsek developers\0";

namespace {

constexpr std::string_view Usage =
    "Usage: mirsek [--msk=MASK] [--dir=FOLDER] [--qry=WORDS] [--cmd=LETTERS]\n"
    "              [--mtc=ANY|ALL|EXACT] [--run] [-- FOLDER [WORDS]]\n"
    "Opens the search window, filled in from the options: it takes them when --msk, --dir\n"
    "or --qry is given, or a folder after --. Each value follows its option after \"=\";\n"
    "other arguments are ignored.\n"
    "\n"
    "  --msk=MASK       the file mask: * any run, ? one character, letters in any case\n"
    "  --dir=FOLDER     the folder to search\n"
    "  --qry=WORDS      words to find in the files; \"two words\" in double quotes is one word\n"
    "  --cmd=LETTERS    S search subfolders, W whole words only, C case-sensitive (default S)\n"
    "  --mtc=MODE       ANY word (default), ALL words, or the EXACT text as one phrase\n"
    "  --run            start the search at once\n"
    "  -- FOLDER [WORDS]\n"
    "                   the folder to search and the words to find, each taken exactly as\n"
    "                   given and never read as an option\n"
    "  --help, -h       show this text\n"
    "  --version, -V    show the version\n";

bool WriteOut(std::string_view Text) {
  while (!Text.empty()) {
    const ssize_t N = ::write(STDOUT_FILENO, Text.data(), Text.size());
    if (N <= 0) return false;
    Text.remove_prefix(static_cast<std::size_t>(N));
  }
  return true;
}

constexpr std::string_view Version = "mirsek " MIRSEK_VERSION "\n";

// The text --help or --version before "--" asks for instead of the window; empty for none.
// Looked for before Qt starts, so it needs no display.
std::string_view InfoText(int Argc, char** Argv) {
  for (int I = 1; I < Argc && std::strcmp(Argv[I], "--") != 0; ++I) {
    const std::string_view A = Argv[I];
    if (A == "--help" || A == "-h") return Usage;
    if (A == "--version" || A == "-V") return Version;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::string_view Info = InfoText(argc, argv); !Info.empty())
    return WriteOut(Info) ? 0 : 1;
  // OLE for the main thread, from before the window is made until after everything is gone.
  const mirsek::TOleSession Ole;
  std::setlocale(LC_ALL, "");
  mirsek::FormatSettings() = mirsek::LocaleFormatSettings();

  // What follows "--" is a folder, kept from Qt: it would take one such as "-reverse" for its
  // own option. Qt sees the arguments before it.
  int QtArgc = argc;
  for (int I = 1; I < argc; ++I) {
    if (std::strcmp(argv[I], "--") == 0) {
      QtArgc = I;
      break;
    }
  }
  const std::vector<std::string> FolderPart(argv + QtArgc, argv + argc);

  QApplication App(QtArgc, argv);
  QApplication::setApplicationName(QStringLiteral("mirsek"));
  QApplication::setApplicationDisplayName(QStringLiteral("Mirsek"));
  // The desktop entry's ID: the window is matched to it (Wayland app id, startup notice).
  QGuiApplication::setDesktopFileName(QStringLiteral("org.mirsek.Mirsek"));
  mirsek::InstallTranslations(QLocale(), mirsek::ProgramTranslationsFolder());

  // Qt has taken its own options out of argv by now; the folder part follows them.
  std::vector<const char*> All(argv, argv + QtArgc);
  for (const std::string& A : FolderPart) All.push_back(A.c_str());
  mirsek::SetProgramArguments(static_cast<int>(All.size()), All.data());
  const auto& Args = mirsek::ProgramArguments();
  if (!Args.empty() && !Args.front().empty()) {
    mirsek::CommandObject->Parsed = false;
    mirsek::CommandObject->Parsed = mirsek::ParseCommandLineWithFolder(mirsek::CommandObject, Args);
  }
  mirsek::TThread::SetMainThread();

  int Result = 0;
  {
    mirsek::TfrmMain Window;
    // Popup menus of the shell (a result's own menu) open as Qt menus over the window.
    mirsek::InstallQtMenuPresenter(&Window);
    Window.show();
    Result = QApplication::exec();
    mirsek::RemoveQtMenuPresenter();
  }
  // A worker stuck in the kernel (a hung mount) would meet the program's objects being
  // destroyed when it wakes: the settings are written, so end here, as the process is.
  if (mirsek::TfrmMain::SearchesLeftBehind()) std::_Exit(Result);
  return Result;
}
