#include "shell/Trash.h"

#include "shell/ErrorBox.h"
#include "shell/GioUtil.h"

namespace mirsek {

void MoveToTrash(const std::string& Path) {
  const gio::TObject<GFile> File(g_file_new_for_path(Path.c_str()));
  GError* Error = nullptr;
  // GIO only ever renames into the trash; where it can't, it fails and the file stays.
  const gboolean Ok = g_file_trash(File.get(), nullptr, &Error);
  const std::string Message = gio::TakeError(Error);
  if (!Ok) throw EShellRequest("\"" + Path + "\" could not be moved to the trash: " + Message);
}

}  // namespace mirsek
