#include "platform/PathText.h"

namespace mirsek {

std::string FolderPrefix(std::string_view Path) {
  const std::size_t Slash = Path.rfind('/');
  return std::string(Slash == std::string_view::npos ? std::string_view()
                                                     : Path.substr(0, Slash + 1));
}

std::string FolderOf(std::string_view Path) {
  const std::size_t Slash = Path.rfind('/');
  if (Slash == std::string_view::npos) return {};
  return std::string(Slash == 0 ? std::string_view("/") : Path.substr(0, Slash));
}

std::string BaseName(std::string_view Path) {
  const std::size_t Slash = Path.rfind('/');
  return std::string(Slash == std::string_view::npos ? Path : Path.substr(Slash + 1));
}

std::string JoinPath(std::string_view Folder, std::string_view Name) {
  std::string Path(Folder);
  if (Path.empty() || Path.back() != '/') Path += '/';
  return Path.append(Name);
}

}  // namespace mirsek
