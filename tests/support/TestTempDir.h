// Test helper: a fresh folder under $TMPDIR (or /tmp), removed with everything in it.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace mirsek::testing {

class TTempDir {
 public:
  TTempDir() {
    const char* Base = std::getenv("TMPDIR");
    std::string Templ =
        std::string(Base != nullptr && *Base != 0 ? Base : "/tmp") + "/mirsek-XXXXXX";
    if (mkdtemp(Templ.data()) == nullptr) std::abort();
    FPath = Templ + "/";
  }
  ~TTempDir() {
    std::error_code Ec;
    Unlock(FPath);
    std::filesystem::remove_all(FPath, Ec);
  }
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  // The folder with a trailing "/".
  const std::string& Path() const { return FPath; }
  std::string operator/(const std::string& Name) const { return FPath + Name; }

  std::string Write(const std::string& Name, const std::string& Content) const {
    const std::string P = FPath + Name;
    std::ofstream(P, std::ios::binary) << Content;
    return P;
  }
  std::string MakeDir(const std::string& Name) const {
    const std::string P = FPath + Name;
    mkdir(P.c_str(), 0755);
    return P;
  }

 private:
  // Gives back the rights a test took away, so that everything can be removed.
  static void Unlock(const std::filesystem::path& Dir) {
    chmod(Dir.c_str(), 0700);
    std::error_code Ec;
    for (std::filesystem::directory_iterator It(Dir, Ec), End; !Ec && It != End; It.increment(Ec))
      if (It->is_directory(Ec) && !It->is_symlink(Ec)) Unlock(It->path());
  }

  std::string FPath;
};

inline std::string ReadFile(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

// The folders on the way are made as needed.
inline void WriteFile(const std::string& Path, const std::string& Content) {
  std::error_code Ec;
  std::filesystem::create_directories(std::filesystem::path(Path).parent_path(), Ec);
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out << Content;
}

// Runs Check as the unprivileged user nobody (in a child process) when we are root, since root
// passes every access check; otherwise runs it here. Returns Check's answer.
inline bool RunUnprivileged(const std::function<bool()>& Check) {
  if (::geteuid() != 0) return Check();
  const pid_t Pid = ::fork();
  if (Pid == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(Check() ? 0 : 1);
  }
  int Status = 0;
  if (Pid < 0 || ::waitpid(Pid, &Status, 0) != Pid) return false;
  return WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

}  // namespace mirsek::testing
