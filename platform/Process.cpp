#include "platform/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern char** environ;

namespace mirsek {

namespace {

bool IsExecutableFile(const std::string& Path) {
  struct stat St {};
  return ::stat(Path.c_str(), &St) == 0 && S_ISREG(St.st_mode) && ::access(Path.c_str(), X_OK) == 0;
}

// What the grandchild reports through the pipe when it does not reach the program.
struct TStartFailure {
  int Step = 0;  // 1 the working folder, 2 the exec
  int Error = 0;
};

}  // namespace

bool FindProgram(const std::string& Program, std::string& Found) {
  if (Program.empty()) return false;
  if (Program.find('/') != std::string::npos) {
    Found = Program;
    return IsExecutableFile(Program);
  }
  const char* Env = std::getenv("PATH");
  std::string_view Path = Env != nullptr && *Env != 0 ? Env : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const std::size_t Colon = Path.find(':');
    // An empty element would mean the current folder: never look for programs there.
    const std::string Dir(Path.substr(0, Colon));
    std::string Candidate = Dir + "/" + Program;
    if (!Dir.empty() && IsExecutableFile(Candidate)) {
      Found = std::move(Candidate);
      return true;
    }
    if (Colon == std::string_view::npos) return false;
    Path.remove_prefix(Colon + 1);
  }
}

void SpawnDetached(const std::vector<std::string>& Argv, const std::string& WorkDir) {
  if (Argv.empty()) throw EProcessStart("No program was given.");
  std::string Program;
  if (!FindProgram(Argv[0], Program))
    throw EProcessStart("The program \"" + Argv[0] + "\" was not found.");
  // Everything the children need is made here: between fork and exec only async-signal-safe
  // calls are allowed.
  std::vector<char*> CArgv;
  for (const std::string& A : Argv) CArgv.push_back(const_cast<char*>(A.c_str()));
  CArgv.push_back(nullptr);
  const char* Dir = WorkDir.empty() ? nullptr : WorkDir.c_str();
  int Pipe[2];
  if (::pipe2(Pipe, O_CLOEXEC) != 0) throw EProcessStart(std::strerror(errno));
  const pid_t Child = ::fork();
  if (Child < 0) {
    const int Err = errno;
    ::close(Pipe[0]);
    ::close(Pipe[1]);
    throw EProcessStart(std::strerror(Err));
  }
  if (Child == 0) {
    // The middle child leaves at once, so the program is nobody's child of ours; the pipe
    // (closed by a successful exec) carries a failure back.
    ::setsid();
    const pid_t Grandchild = ::fork();
    TStartFailure F;
    if (Grandchild == 0) {
      sigset_t None;
      sigemptyset(&None);
      ::sigprocmask(SIG_SETMASK, &None, nullptr);
      struct sigaction Dfl {};
      Dfl.sa_handler = SIG_DFL;
      ::sigaction(SIGPIPE, &Dfl, nullptr);
      if (Dir != nullptr && ::chdir(Dir) != 0) {
        F = {1, errno};
      } else {
        ::execve(Program.c_str(), CArgv.data(), environ);
        F = {2, errno};
      }
    } else if (Grandchild < 0) {
      F = {2, errno};
    } else {
      ::_exit(0);
    }
    (void)!::write(Pipe[1], &F, sizeof F);
    ::_exit(127);
  }
  ::close(Pipe[1]);
  int Status = 0;
  while (::waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
  }
  TStartFailure F;
  ssize_t Got;
  while ((Got = ::read(Pipe[0], &F, sizeof F)) < 0 && errno == EINTR) {
  }
  ::close(Pipe[0]);
  if (Got != static_cast<ssize_t>(sizeof F)) return;
  if (F.Step == 1)
    throw EProcessStart("\"" + Program + "\" could not be started in " + WorkDir + ": " +
                        std::strerror(F.Error));
  throw EProcessStart("\"" + Program + "\" could not be started: " + std::strerror(F.Error));
}

}  // namespace mirsek
