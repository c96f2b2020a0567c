// item_menu_bench: a right-click on a file until its item menu is on the screen, on Qt's
// offscreen platform, on a desktop of its own: a text type with 50 registered applications
// and 20 installed actions (KDE service menus, FileManager-Actions files, Nemo actions).
//
//   item_menu_bench [Google Benchmark options]
//
// ColdRightClick is the first menu of the process (GIO reads the desktop then);
// RightClickToMenuShown the ones after it: the namespace walk, the menu object, its entries
// and the QMenu built and shown. OpenWithOpened is the cost the Open With submenu adds when it
// opens (the applications are found then). The aim: under 150 ms for a right-click.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QMenu>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ComObj.h"
#include "platform/Menu.h"
#include "platform/PathText.h"
#include "platform/Window.h"
#include "shell/ItemMenu.h"
#include "shell/QtMenuPresenter.h"
#include "shell/ShellNamespace.h"

namespace {

using namespace mirsek;

constexpr int Applications = 50;
constexpr int Actions = 20;

void Write(const std::string& Path, const std::string& Text, bool Executable = false) {
  std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
  std::ofstream(Path, std::ios::binary) << Text;
  if (Executable) chmod(Path.c_str(), 0755);
}

// The desktop: set before the first GIO call, which reads it once per process.
struct TBenchDesktop {
  std::string Root, File;
  TBenchDesktop() {
    char Templ[] = "/tmp/mirsek-menu-bench-XXXXXX";
    Root = mkdtemp(Templ);
    const std::string Data = Root + "/data", Config = Root + "/config";
    std::string Cache = "[MIME Cache]\ntext/plain=";
    for (int I = 0; I < Applications; ++I) {
      const std::string Id = "bench-app-" + std::to_string(I) + ".desktop";
      Write(Data + "/applications/" + Id, "[Desktop Entry]\nType=Application\nName=Bench App " +
                                              std::to_string(I) +
                                              "\nMimeType=text/plain;\nExec=true %f\n");
      Cache += Id + ";";
    }
    Write(Data + "/applications/mimeinfo.cache", Cache + "\n");
    Write(Config + "/mimeapps.list", "[Default Applications]\ntext/plain=bench-app-0.desktop;\n");
    for (int I = 0; I < Actions; ++I) {
      const std::string N = std::to_string(I);
      switch (I % 3) {
        case 0:
          Write(Data + "/kio/servicemenus/bench-" + N + ".desktop",
                "[Desktop Entry]\nType=Service\nMimeType=text/plain;\nActions=a;\n"
                "[Desktop Action a]\nName=Service " +
                    N + "\nExec=true %f\n",
                true);
          break;
        case 1:
          Write(Data + "/file-manager/actions/bench-" + N + ".desktop",
                "[Desktop Entry]\nType=Action\nName=Action " + N +
                    "\nProfiles=p;\n[X-Action-Profile p]\nMimeTypes=text/*;\nExec=true %f\n");
          break;
        default:
          Write(Data + "/nemo/actions/bench-" + N + ".nemo_action",
                "[Nemo Action]\nName=Nemo " + N + "\nSelection=s\nExtensions=txt;\nExec=true %F\n");
      }
    }
    std::filesystem::create_directories(Root + "/sys");
    std::filesystem::create_symlink("/usr/share/mime", Root + "/sys/mime");
    File = Root + "/files/notes.txt";
    Write(File, "hello\n");
    setenv("HOME", Root.c_str(), 1);
    setenv("XDG_DATA_HOME", Data.c_str(), 1);
    setenv("XDG_DATA_DIRS", (Root + "/sys").c_str(), 1);
    setenv("XDG_CONFIG_HOME", Config.c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (Root + "/config-sys").c_str(), 1);
  }
  ~TBenchDesktop() {
    std::error_code Ec;
    std::filesystem::remove_all(Root, Ec);
  }
};

TBenchDesktop* gDesktop = nullptr;

// One right-click as the window makes it; answers the menu object for further use.
TComPtr<IContextMenu3> RightClick(HMENU Menu) {
  TComPtr<IShellFolder> Root, Folder;
  TComPtr<IContextMenu3> Object;
  SHGetDesktopFolder(Root.Put());
  LPITEMIDLIST FolderList = nullptr, Item = nullptr;
  const std::string Path = gDesktop->File;
  Root->ParseDisplayName(nullptr, nullptr, FolderPrefix(Path).c_str(), nullptr, &FolderList,
                         nullptr);
  Root->BindToObject(FolderList, nullptr, IID_IShellFolder, Folder.PutVoid());
  Folder->ParseDisplayName(nullptr, nullptr, "notes.txt", nullptr, &Item, nullptr);
  LPCITEMIDLIST Items[] = {Item};
  Folder->GetUIObjectOf(nullptr, 1, Items, IID_IContextMenu3, nullptr, Object.PutVoid());
  Object->QueryContextMenu(Menu, 0, 1, 0x7FFF, CMF_EXPLORE | CMF_CANRENAME);
  ILFree(Item);
  ILFree(FolderList);
  return Object;
}

void ShowAndClose(HMENU Menu) {
  SetQtMenuShownHookForTesting([](QMenu* Shown) { Shown->close(); });
  TrackPopupMenuEx(Menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, 10, 10, nullptr, nullptr);
}

void RightClickToMenuShown(benchmark::State& State) {
  for (auto _ : State) {
    HMENU Menu = CreatePopupMenu();
    {
      TComPtr<IContextMenu3> Object = RightClick(Menu);
      ShowAndClose(Menu);
      State.counters["entries"] = GetMenuItemCount(Menu);
    }
    DestroyMenu(Menu);
  }
}

void OpenWithOpened(benchmark::State& State) {
  for (auto _ : State) {
    State.PauseTiming();
    HMENU Menu = CreatePopupMenu();
    TComPtr<IContextMenu3> Object = RightClick(Menu);
    HMENU Sub = GetSubMenu(Menu, 1);
    State.ResumeTiming();
    LRESULT Result = 0;
    Object->HandleMenuMsg2(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(Sub), 1, &Result);
    State.counters["applications"] = GetMenuItemCount(Sub) - 2;
    State.PauseTiming();
    Object.Reset();
    DestroyMenu(Menu);
    State.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(RightClickToMenuShown)
    ->Name("ColdRightClick")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RightClickToMenuShown)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenWithOpened)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  TBenchDesktop Fixture;
  gDesktop = &Fixture;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  QWidget Main;
  Main.show();
  InstallQtMenuPresenter(&Main);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  RemoveQtMenuPresenter();
  return 0;
}
