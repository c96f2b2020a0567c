#include "shell/Applications.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <set>

#include "shell/ErrorBox.h"
#include "shell/ExecLine.h"
#include "shell/FileInfo.h"
#include "shell/GioUtil.h"

namespace mirsek {

namespace {

using gio::TObject;

// An Exec line that says what it runs. GIO splits Exec as a shell would and quotes what it
// puts in: a code inside quotes would end up quoted twice.
bool ExecReadable(GAppInfo* Info) {
  if (!G_IS_DESKTOP_APP_INFO(Info)) return true;
  const char* Exec = g_app_info_get_commandline(Info);
  if (Exec == nullptr || *Exec == 0)  // only D-Bus activatable entries may go without one
    return g_desktop_app_info_get_boolean(G_DESKTOP_APP_INFO(Info), "DBusActivatable");
  return SplitExecLine(Exec, edShellWords).has_value();
}

// Offered here: meant for this desktop, and runnable.
bool Usable(GAppInfo* Info) {
  if (G_IS_DESKTOP_APP_INFO(Info) &&
      !g_desktop_app_info_get_show_in(G_DESKTOP_APP_INFO(Info), nullptr))
    return false;
  return ExecReadable(Info);
}

TApplication Describe(GAppInfo* Info) {
  TApplication App;
  if (const char* Id = g_app_info_get_id(Info)) App.Id = Id;
  if (const char* Name = g_app_info_get_name(Info)) App.Name = Name;
  if (GIcon* Icon = g_app_info_get_icon(Info)) {
    // A themed icon of one name gives that name, a file icon its path.
    const gio::TString Text(g_icon_to_string(Icon));
    if (Text) App.Icon = Text.get();
  }
  return App;
}

// Appends the usable entries of List that are not listed yet, and frees List.
void Take(GList* List, std::vector<TApplication>& Out, std::set<std::string>& Listed) {
  for (GList* I = List; I != nullptr; I = I->next) {
    auto* Info = static_cast<GAppInfo*>(I->data);
    if (!Usable(Info)) continue;
    TApplication App = Describe(Info);
    if (Listed.insert(App.Id).second) Out.push_back(std::move(App));
  }
  g_list_free_full(List, g_object_unref);
}

// GSpawn runs this in the child between fork and exec: nothing but system calls. The folder
// was checked before; should it vanish meanwhile, the program does not run elsewhere.
void EnterFolder(gpointer Folder) {
  if (::chdir(static_cast<const char*>(Folder)) != 0) ::_exit(127);
}

std::string StartupId(const std::string& AppId) {
  static std::atomic<unsigned> Count{0};
  return "mirsek-" + std::to_string(::getpid()) + "-" + std::to_string(++Count) + "-" + AppId;
}

// Starts Info on the files, beside the first of them unless the entry names its own folder.
void Launch(GDesktopAppInfo* Info, const std::string& Name, const std::vector<std::string>& Paths,
            bool StartupNotify) {
  const std::string AppId = g_app_info_get_id(G_APP_INFO(Info)) != nullptr
                                ? g_app_info_get_id(G_APP_INFO(Info))
                                : std::string("command");
  const TObject<GAppLaunchContext> Context(g_app_launch_context_new());
  if (StartupNotify)
    g_app_launch_context_setenv(Context.get(), "DESKTOP_STARTUP_ID", StartupId(AppId).c_str());
  // Without a Path key of its own, the program starts beside the (first) file.
  const gio::TString OwnPath(g_desktop_app_info_get_string(Info, "Path"));
  const std::string Folder = Paths.empty() || OwnPath ? std::string() : FolderOf(Paths.front());
  if (!Folder.empty() && ::access(Folder.c_str(), X_OK) != 0)
    throw EShellRequest("\"" + Name + "\" could not be started in " + Folder + ": " +
                        std::strerror(errno));
  // GIO takes URIs here; each comes from a GFile made of the path's bytes, and GIO gives %f
  // the same bytes back.
  GList* Uris = nullptr;
  for (const std::string& Path : Paths) {
    const TObject<GFile> File(g_file_new_for_path(Path.c_str()));
    Uris = g_list_append(Uris, g_file_get_uri(File.get()));
  }
  GError* Error = nullptr;
  const gboolean Ok = g_desktop_app_info_launch_uris_as_manager(
      Info, Uris, Context.get(), G_SPAWN_SEARCH_PATH, Folder.empty() ? nullptr : EnterFolder,
      Folder.empty() ? nullptr : const_cast<char*>(Folder.c_str()), nullptr, nullptr, &Error);
  g_list_free_full(Uris, g_free);
  const std::string Message = gio::TakeError(Error);
  if (!Ok) throw EShellRequest("\"" + Name + "\" could not be started: " + Message);
}

}  // namespace

std::optional<TApplication> DefaultApplicationFor(const std::string& MimeType) {
  const TObject<GAppInfo> Default(g_app_info_get_default_for_type(MimeType.c_str(), FALSE));
  if (Default && Usable(Default.get())) return Describe(Default.get());
  // The default is not meant for this desktop: the first recommended one that is.
  std::vector<TApplication> Apps;
  std::set<std::string> Listed;
  Take(g_app_info_get_recommended_for_type(MimeType.c_str()), Apps, Listed);
  if (Apps.empty()) return std::nullopt;
  return Apps.front();
}

std::vector<TApplication> RecommendedApplicationsFor(const std::string& MimeType) {
  // GIO leaves a default out of its list unless the entry names the type too.
  std::vector<TApplication> Apps;
  std::set<std::string> Listed;
  if (std::optional<TApplication> Default = DefaultApplicationFor(MimeType)) {
    Listed.insert(Default->Id);
    Apps.push_back(std::move(*Default));
  }
  Take(g_app_info_get_recommended_for_type(MimeType.c_str()), Apps, Listed);
  return Apps;
}

std::vector<TApplication> AllApplicationsFor(const std::string& MimeType) {
  std::vector<TApplication> Apps = RecommendedApplicationsFor(MimeType);
  std::set<std::string> Listed;
  for (const TApplication& App : Apps) Listed.insert(App.Id);
  Take(g_app_info_get_all_for_type(MimeType.c_str()), Apps, Listed);
  return Apps;
}

void LaunchApplication(const std::string& AppId, const std::vector<std::string>& Paths) {
  const TObject<GDesktopAppInfo> Info(g_desktop_app_info_new(AppId.c_str()));
  if (!Info) throw EShellRequest("The application \"" + AppId + "\" is not installed.");
  GAppInfo* App = G_APP_INFO(Info.get());
  const std::string Name = g_app_info_get_name(App) != nullptr ? g_app_info_get_name(App) : AppId;
  if (!ExecReadable(App))
    throw EShellRequest("The desktop entry of \"" + Name +
                        "\" has an Exec line that cannot be read.");

  Launch(Info.get(), Name, Paths, g_desktop_app_info_get_boolean(Info.get(), "StartupNotify"));
}

std::vector<TApplication> InstalledApplications() {
  std::vector<TApplication> Apps;
  std::set<std::string> Listed;
  GList* All = g_app_info_get_all();
  GList* Shown = nullptr;
  for (GList* I = All; I != nullptr; I = I->next) {
    auto* Info = static_cast<GAppInfo*>(I->data);
    if (g_app_info_should_show(Info)) Shown = g_list_prepend(Shown, g_object_ref(Info));
  }
  g_list_free_full(All, g_object_unref);
  Take(g_list_reverse(Shown), Apps, Listed);
  std::stable_sort(Apps.begin(), Apps.end(), [](const TApplication& A, const TApplication& B) {
    return g_utf8_collate(A.Name.c_str(), B.Name.c_str()) < 0;
  });
  return Apps;
}

void LaunchCommandLine(const std::string& CommandLine, const std::vector<std::string>& Paths,
                       bool Terminal) {
  if (CommandLine.find_first_not_of(" \t") == std::string::npos)
    throw EShellRequest("Type the command to open the file with.");
  // GIO's own check of the words, with its message.
  GError* Error = nullptr;
  int Argc = 0;
  char** Argv = nullptr;
  if (!g_shell_parse_argv(CommandLine.c_str(), &Argc, &Argv, &Error))
    throw EShellRequest("The command \"" + CommandLine +
                        "\" cannot be read: " + gio::TakeError(Error));
  g_strfreev(Argv);
  const GAppInfoCreateFlags Flags =
      Terminal ? G_APP_INFO_CREATE_NEEDS_TERMINAL : G_APP_INFO_CREATE_NONE;
  // GIO appends %f: each file comes as one argument of its exact bytes.
  const TObject<GAppInfo> Info(
      g_app_info_create_from_commandline(CommandLine.c_str(), nullptr, Flags, &Error));
  const std::string Message = gio::TakeError(Error);
  if (!Info || !G_IS_DESKTOP_APP_INFO(Info.get()))
    throw EShellRequest("The command \"" + CommandLine + "\" cannot be started: " + Message);
  Launch(G_DESKTOP_APP_INFO(Info.get()), CommandLine, Paths, false);
}

QIcon ApplicationIcon(const TApplication& App) {
  const QString Name = TextFromBytes(App.Icon);
  QIcon Icon;
  if (Name.startsWith('/'))
    Icon = QIcon(Name);
  else if (!Name.isEmpty())
    Icon = QIcon::fromTheme(Name);
  if (Icon.isNull()) Icon = QIcon::fromTheme("application-x-executable");
  return Icon;
}

}  // namespace mirsek
