// The search window's program.
#include <QApplication>
#include <clocale>
#include <cstring>
#include <string>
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

int main(int argc, char** argv) {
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

  mirsek::TfrmMain Window;
  // Popup menus of the shell (a result's own menu) open as Qt menus over the window.
  mirsek::InstallQtMenuPresenter(&Window);
  Window.show();
  const int Result = QApplication::exec();
  mirsek::RemoveQtMenuPresenter();
  return Result;
}
