// mirsek-shell: the host that file managers call for the folder extension, and the registry
// store's support commands. One option per call, from the table below; exit status 0 on
// success, 2 with a message on standard error on failure.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"
#include "platform/SysUtils.h"
#include "shell/FileManagerBridge.h"

namespace mirsek {
namespace {

// Thrown for a wrong call or a failed command; main prints its text after the program's name and
// exits with 2.
class EShell : public Exception {
 public:
  using Exception::Exception;
};

// What follows the option: the text after "=" first, when given, then the other arguments.
using TArgs = std::vector<std::string>;

// Text after "=" counts like any other argument: "--reg-import=FILE" passes with one, while
// "--refresh=" is refused, because its empty text is an argument too. The message is worded for
// counts of 0 and 1.
void ExpectArgs(std::string_view Option, const TArgs& Args, std::size_t Count) {
  if (Args.size() != Count)
    throw EShell(std::string(Option) + " takes " +
                 (Count == 0 ? std::string("no argument") : std::to_string(Count) + " argument"));
}

int RegExport(const TArgs& Args) {
  ExpectArgs("--reg-export", Args, 0);
  std::string Text;
  if (const LONG E = RegExportText(Text))
    throw EShell("cannot read the registry " + RegistryFile() + ": " + SysErrorMessage(E));
  // The flush belongs to the check: stdio may still hold the text in its buffer, so a full disk
  // can show up only here. Without it a cut-off export could end with status 0.
  if (std::fwrite(Text.data(), 1, Text.size(), stdout) != Text.size() || std::fflush(stdout) != 0)
    throw EShell(std::string("cannot write the export: ") + std::strerror(errno));
  return 0;
}

// FILE "-" is standard input.
int RegImport(const TArgs& Args) {
  ExpectArgs("--reg-import", Args, 1);
  const std::string& File = Args[0];
  std::ifstream In;
  // For "-" the file stream stays unopened and standard input is read instead; a file of that name
  // can be given as "./-".
  if (File != "-") {
    In.open(File, std::ios::binary);
    if (!In) throw EShell("cannot read " + File + ": " + std::strerror(errno));
  }
  std::istream& From = File == "-" ? std::cin : In;
  const std::string Text{std::istreambuf_iterator<char>(From), std::istreambuf_iterator<char>()};
  if (From.bad()) throw EShell("cannot read " + File);
  std::string Error;
  const LONG E = RegImportText(Text, Error);
  // This code means the text itself is at fault, and Error says how; other codes concern the store
  // and get the system's message.
  if (E == ERROR_INVALID_DATA) {
    throw EShell((File == "-" ? std::string("standard input") : File) + ", " + Error +
                 "; the registry is unchanged");
  }
  if (E != ERROR_SUCCESS)
    throw EShell("cannot write the registry " + RegistryFile() + ": " + SysErrorMessage(E));
  return 0;
}

int Refresh(const TArgs& Args) {
  ExpectArgs("--refresh", Args, 0);
  return RunRefresh();
}

int UnregisterAll(const TArgs& Args) {
  ExpectArgs("--unregister-all", Args, 0);
  return RunUnregisterAll();
}

// --invoke={CLSID},OFFSET -- PATH
int Invoke(const TArgs& Args) {
  // "--invoke={X},3 -- /a" arrives as "{X},3", "--" and "/a"; the "--" is handed on to RunInvoke
  // with the path.
  if (Args.empty()) throw EShell("--invoke wants {CLSID},OFFSET -- PATH");
  return RunInvoke(Args[0], TArgs(Args.begin() + 1, Args.end()));
}

struct TOption {
  std::string_view Name;
  std::string_view Arguments;  // for the usage text
  // The result becomes the exit status; failures may be thrown instead.
  int (*Run)(const TArgs& Args);
  std::string_view Help;
};

constexpr TOption Options[] = {
    {"--reg-export", "", RegExport, "print the registry store as REGEDIT4 text"},
    {"--reg-import", " FILE", RegImport,
     "replace the registry store by the REGEDIT4 text of FILE (- for standard input)"},
    {"--refresh", "", Refresh,
     "write the file managers' folder-menu actions for the registered handlers"},
    {"--unregister-all", "", UnregisterAll,
     "remove every folder-menu action of ours from every file manager"},
    {"--invoke", "={CLSID},OFFSET -- PATH", Invoke,
     "run a registered handler's command on PATH, as a file manager's action does"},
};

void PrintUsage(std::FILE* To) {
  std::fprintf(To, "Usage: mirsek-shell OPTION\n");
  for (const TOption& O : Options) {
    const std::string Left = std::string(O.Name) + std::string(O.Arguments);
    // The column is padded to 24 but never cut, so the help of --invoke, 31 characters wide,
    // starts further right.
    std::fprintf(To, "  %-24s %.*s\n", Left.c_str(), static_cast<int>(O.Help.size()),
                 O.Help.data());
  }
}

int Run(int Argc, char** Argv) {
  const std::string_view First = Argc > 1 ? Argv[1] : "";
  if (First == "--help" || First == "-h") {
    PrintUsage(stdout);
    return 0;
  }
  // Only the first "=" splits: "--reg-import=a=b" names the file "a=b". Without one, the whole
  // word is the name.
  const std::size_t Eq = First.find('=');
  const std::string_view Name = First.substr(0, Eq);
  TArgs Args;
  if (Eq != std::string_view::npos) Args.emplace_back(First.substr(Eq + 1));
  for (int I = 2; I < Argc; ++I) Args.emplace_back(Argv[I]);
  for (const TOption& O : Options)
    if (O.Name == Name) return O.Run(Args);
  // Also reached with no argument at all, as the empty name matches no row. Usage goes to standard
  // error, which keeps standard output for results.
  PrintUsage(stderr);
  throw EShell(First.empty() ? std::string("an option is needed")
                             : "unknown option " + std::string(First));
}

}  // namespace
}  // namespace mirsek

int main(int Argc, char** Argv) {
  try {
    return mirsek::Run(Argc, Argv);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "mirsek-shell: %s\n", E.what());
    return 2;
  }
}
