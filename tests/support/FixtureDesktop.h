// Test helper: a desktop of our own for a whole test program, so that no test sees the
// machine's applications, actions, trash or settings.
//
// GIO reads $HOME, the XDG folders and $XDG_CURRENT_DESKTOP once per process and caches the
// desktop entries it finds there; the desktop must therefore be in place before the first GIO
// call (and before QApplication, whose platform theme may make one). Make one TFixtureDesktop
// through FixtureDesktop() at the start of main; it lasts until the program ends.
//
// What it holds:
//   HOME               Root + "home" (so the trash, $XDG_DATA_HOME/Trash, is on our volume)
//   XDG_DATA_HOME      Root + "data"        applications, action files, Trash
//   XDG_DATA_DIRS      Root + "sys"         a few system applications; mime -> /usr/share/mime
//   XDG_CONFIG_HOME    Root + "config"      mimeapps.list
//   XDG_CONFIG_DIRS    Root + "config-sys"
//   XDG_CURRENT_DESKTOP XFCE
//   PATH               Bin first: the recording program "record" and fake terminals
//   MIRSEK_RECORD_DIR  where each run of "record" leaves one file
// The applications, their types and the mimeapps.list are listed in Apps() and
// MimeAppsList(); the installed actions in the constructor.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestTempDir.h"

namespace mirsek::testing {

// What one run of the recording program saw.
struct TRecord {
  std::string WorkDir;
  std::string StartupId;  // $DESKTOP_STARTUP_ID, empty when unset
  std::vector<std::string> Args;
};

class TFixtureDesktop {
 public:
  struct TApp {
    const char* Id;
    bool System;  // in XDG_DATA_DIRS rather than XDG_DATA_HOME
    const char* MimeTypes;
    const char* Body;  // the rest of the [Desktop Entry] group
  };

  // Every application of the fixture. "record" stands for the recording program; the home
  // folder's mirsek-viewer.desktop hides the system one of the same ID.
  static const std::vector<TApp>& Apps() {
    static const std::vector<TApp> List = {
        {"mirsek-viewer.desktop", false, "text/plain;",
         "Name=Viewer\nName[de]=Betrachter\nIcon=mirsek-viewer\nExec=\"@RECORD@\" --viewer %f\n"},
        {"mirsek-editor.desktop", false, "text/plain;text/x-csrc;",
         "Name=Editor\nIcon=/icons/editor.png\nExec=record --editor %U\n"},
        {"mirsek-default.desktop", false, "image/png;",
         "Name=Default Viewer\nExec=record --default %f\n"},
        {"mirsek-added.desktop", false, "image/png;", "Name=Added\nExec=record --added %f\n"},
        {"mirsek-terminal.desktop", false, "text/plain;",
         "Name=Terminal Viewer\nTerminal=true\nExec=record --terminal %f\n"},
        {"mirsek-kde-only.desktop", false, "text/plain;",
         "Name=KDE Only\nOnlyShowIn=KDE;\nExec=record %f\n"},
        {"mirsek-not-xfce.desktop", false, "text/plain;",
         "Name=Not XFCE\nNotShowIn=XFCE;\nExec=record %f\n"},
        {"mirsek-xfce-only.desktop", false, "text/plain;",
         "Name=XFCE Only\nOnlyShowIn=XFCE;GNOME;\nExec=record --xfce %f\n"},
        {"mirsek-quoted.desktop", false, "text/plain;",
         "Name=Quoted Code\nExec=record \"--file=%f\"\n"},
        {"mirsek-open-quote.desktop", false, "text/plain;",
         "Name=Open Quote\nExec=record \"--file %f\n"},
        {"mirsek-removed.desktop", false, "text/plain;", "Name=Removed\nExec=record %f\n"},
        {"mirsek-tryexec.desktop", false, "text/plain;",
         "Name=Missing\nTryExec=/no/such/program\nExec=record %f\n"},
        {"mirsek-startup.desktop", false, "image/png;",
         "Name=Startup\nStartupNotify=true\nExec=record --startup %f\n"},
        {"mirsek-workdir.desktop", false, "image/png;",
         "Name=Own Folder\nPath=/\nExec=record --workdir %f\n"},
        {"org.example.MirsekActivatable.desktop", false, "image/png;",
         "Name=Activatable\nDBusActivatable=true\nExec=record --activatable %U\n"},
        {"mirsek-viewer.desktop", true, "text/plain;", "Name=Shadowed\nExec=record %f\n"},
        {"mirsek-system.desktop", true, "text/plain;",
         "Name=System Viewer\nExec=record --system %f\n"},
    };
    return List;
  }
  static std::string MimeAppsList() {
    return "[Default Applications]\ntext/plain=mirsek-default.desktop;\n"
           "[Added Associations]\ntext/plain=mirsek-added.desktop;\n"
           "[Removed Associations]\ntext/plain=mirsek-removed.desktop;\n";
  }

  TFixtureDesktop(const TFixtureDesktop&) = delete;
  TFixtureDesktop& operator=(const TFixtureDesktop&) = delete;

  TFixtureDesktop() {
    Root = FDir.Path();
    Home = FDir.MakeDir("home");
    DataHome = FDir.MakeDir("data");
    SysData = FDir.MakeDir("sys");
    ConfigHome = FDir.MakeDir("config");
    FDir.MakeDir("config-sys");
    Bin = FDir.MakeDir("bin dir");
    RecordDir = FDir.MakeDir("records");
    Recorder = Bin + "/record";
    std::filesystem::create_symlink("/usr/share/mime", SysData + "/mime");

    // Leaves one file per run, whole or not at all.
    Program(Recorder,
            "#!/bin/sh\nout=$(mktemp \"$MIRSEK_RECORD_DIR/.run.XXXXXX\") || exit 1\n"
            "printf '%s\\0' \"$(pwd -P)\" \"${DESKTOP_STARTUP_ID-}\" \"$@\" >\"$out\"\n"
            "mv \"$out\" \"$MIRSEK_RECORD_DIR/run${out##*.run}\"\n");
    // GIO runs Terminal=true entries in the first of these it finds.
    for (const char* Terminal : {"gnome-terminal", "mate-terminal", "xfce4-terminal", "tilix",
                                 "konsole", "nxterm", "color-xterm", "rxvt", "dtterm", "xterm"})
      Program(Bin + "/" + Terminal, "#!/bin/sh\nexec \"" + Recorder + "\" \"$@\"\n");

    std::map<std::string, std::map<std::string, std::string>> Caches;  // folder -> type -> ids
    for (const TApp& App : Apps()) {
      const std::string Folder = (App.System ? SysData : DataHome) + "/applications";
      std::filesystem::create_directories(Folder);
      std::string Body = App.Body;
      for (std::size_t At; (At = Body.find("@RECORD@")) != std::string::npos;)
        Body.replace(At, 8, Recorder);
      WriteFile(Folder + "/" + App.Id, "[Desktop Entry]\nType=Application\nMimeType=" +
                                           std::string(App.MimeTypes) + "\n" + Body);
      // GIO takes the types of an entry from the folder's cache, as update-desktop-database
      // writes it.
      std::string Types = App.MimeTypes;
      for (std::size_t Start = 0, End; (End = Types.find(';', Start)) != std::string::npos;
           Start = End + 1)
        Caches[Folder][Types.substr(Start, End - Start)] += std::string(App.Id) + ";";
    }
    for (const auto& [Folder, Types] : Caches) {
      std::string Cache = "[MIME Cache]\n";
      for (const auto& [Type, Ids] : Types) Cache += Type + "=" + Ids + "\n";
      WriteFile(Folder + "/mimeinfo.cache", Cache);
    }
    WriteFile(ConfigHome + "/mimeapps.list", MimeAppsList());

    // One action of each format for text files, and one that mirsek-shell wrote.
    std::filesystem::create_directories(DataHome + "/kio/servicemenus");
    std::filesystem::create_directories(DataHome + "/file-manager/actions");
    std::filesystem::create_directories(DataHome + "/nemo/actions");
    Program(DataHome + "/kio/servicemenus/mirsek-fixture.desktop",
            "[Desktop Entry]\nType=Service\nMimeType=text/plain;\nActions=show;\n"
            "[Desktop Action show]\nName=Show Text\nIcon=document-preview\n"
            "Exec=record --service %f\n");
    Program(DataHome + "/kio/servicemenus/mirsek-generated.desktop",
            "[Desktop Entry]\nType=Service\nX-Mirsek-Generated=true\nMimeType=all/all;\n"
            "Actions=search;\n[Desktop Action search]\nName=Search with Mirsek...\n"
            "Exec=record --generated %f\n");
    WriteFile(DataHome + "/file-manager/actions/mirsek-fixture.desktop",
              "[Desktop Entry]\nType=Action\nName=Inspect\nIcon=dialog-information\n"
              "Profiles=p;\n[X-Action-Profile p]\nMimeTypes=text/*;\nSelectionCount=>0\n"
              "Exec=record --fma %F\n");
    WriteFile(DataHome + "/nemo/actions/mirsek-fixture.nemo_action",
              "[Nemo Action]\nName=Nemo on %N\nIcon-Name=edit-find\nSelection=any\n"
              "Extensions=txt;\nExec=record --nemo %F\n");

    const char* Path = std::getenv("PATH");
    Set("PATH", Bin + ":" + (Path != nullptr && *Path != 0 ? Path : "/usr/bin:/bin"));
    Set("HOME", Home);
    Set("XDG_DATA_HOME", DataHome);
    Set("XDG_DATA_DIRS", SysData);
    Set("XDG_CONFIG_HOME", ConfigHome);
    Set("XDG_CONFIG_DIRS", Root + "config-sys");
    Set("XDG_CURRENT_DESKTOP", "XFCE");
    Set("MIRSEK_RECORD_DIR", RecordDir);
    // Local files only: no gvfs daemon started on the test bus.
    Set("GIO_USE_VFS", "local");
    ::unsetenv("DESKTOP_STARTUP_ID");
  }

  // Forgets the runs recorded so far.
  void ClearRecords() const {
    std::error_code Ec;
    for (const auto& E : std::filesystem::directory_iterator(RecordDir, Ec))
      std::filesystem::remove(E.path(), Ec);
  }

  // The runs recorded, once there are Count of them (or after a minute), oldest first.
  std::vector<TRecord> WaitForRecords(std::size_t Count) const {
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::vector<std::string> Files;
    while (true) {
      Files = RecordFiles();
      if (Files.size() >= Count || std::chrono::steady_clock::now() > Deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::vector<TRecord> Records;
    for (const std::string& F : Files) {
      std::vector<std::string> Fields;
      std::string Field;
      for (char C : ReadFile(F)) {
        if (C != 0) {
          Field += C;
          continue;
        }
        Fields.push_back(Field);
        Field.clear();
      }
      TRecord R;
      if (Fields.size() >= 2) {
        R.WorkDir = Fields[0];
        R.StartupId = Fields[1];
        R.Args.assign(Fields.begin() + 2, Fields.end());
      }
      Records.push_back(std::move(R));
    }
    return Records;
  }

  std::string Root, Home, DataHome, SysData, ConfigHome, Bin, RecordDir, Recorder;

 private:
  static void Set(const char* Name, const std::string& Value) { ::setenv(Name, Value.c_str(), 1); }
  static void Program(const std::string& Path, const std::string& Text) {
    WriteFile(Path, Text);
    ::chmod(Path.c_str(), 0755);
  }
  // Oldest first: by change time, then name.
  std::vector<std::string> RecordFiles() const {
    std::vector<std::pair<std::filesystem::file_time_type, std::string>> Found;
    std::error_code Ec;
    for (const auto& E : std::filesystem::directory_iterator(RecordDir, Ec)) {
      const std::string Name = E.path().filename().string();
      if (Name.rfind("run", 0) == 0) Found.emplace_back(E.last_write_time(Ec), E.path().string());
    }
    std::sort(Found.begin(), Found.end());
    std::vector<std::string> Files;
    for (auto& F : Found) Files.push_back(std::move(F.second));
    return Files;
  }

  TTempDir FDir;
};

// The program's one desktop, made (and its environment set) by the first call.
inline TFixtureDesktop& FixtureDesktop() {
  static TFixtureDesktop Desktop;
  return Desktop;
}

}  // namespace mirsek::testing
