// Runs every file of the given files and folders through the target once, as the fuzzer would:
// the corpus replay of the ordinary test build, which needs no fuzzer runtime.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "fuzz/FuzzInput.h"

int main(int Argc, char** Argv) {
  namespace fs = std::filesystem;
  std::vector<fs::path> Files;
  for (int I = 1; I < Argc; ++I) {
    const fs::path P(Argv[I]);
    if (fs::is_directory(P)) {
      for (const auto& E : fs::directory_iterator(P))
        if (E.is_regular_file()) Files.push_back(E.path());
    } else {
      Files.push_back(P);
    }
  }
  if (Files.empty()) {
    std::cerr << "no corpus files\n";
    return 1;
  }
  for (const fs::path& F : Files) {
    std::ifstream In(F, std::ios::binary);
    const std::vector<char> Bytes((std::istreambuf_iterator<char>(In)), {});
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(Bytes.data()), Bytes.size());
  }
  std::cout << Files.size() << " inputs replayed\n";
  return 0;
}
