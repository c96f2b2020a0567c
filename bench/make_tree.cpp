// make_tree: writes a tree of many small text files, shaped like a source tree, to compare
// search tools on. The same arguments always give the same tree.
//
//   make_tree DIR [--files N] [--seed S] [--word W] [--fraction F]
//
// A fraction F of the files (default 0.05) holds W (default "mirsekneedle") in lower case,
// another F/2 holds it in upper case only, so a case-insensitive search finds more.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

namespace {

// splitmix64: fixed output for a seed on every platform (the standard distributions are not).
struct TRandom {
  std::uint64_t State;
  std::uint64_t Next() {
    std::uint64_t Z = (State += 0x9E3779B97F4A7C15ULL);
    Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBULL;
    return Z ^ (Z >> 31);
  }
  std::uint64_t Below(std::uint64_t N) { return Next() % N; }
  double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
};

const char* const Vocabulary[] = {
    "int",    "return", "struct",   "static",  "const",   "void",     "if",     "else",   "for",
    "while",  "the",    "of",       "value",   "buffer",  "size",     "count",  "index",  "pointer",
    "list",   "node",   "error",    "status",  "result",  "config",   "data",   "file",   "path",
    "name",   "table",  "entry",    "include", "define",  "unsigned", "char",   "long",   "double",
    "switch", "case",   "break",    "default", "printf",  "malloc",   "free",   "memcpy", "strlen",
    "lock",   "unlock", "thread",   "queue",   "stack",   "module",   "parser", "token",  "stream",
    "reader", "writer", "uint32_t", "size_t",  "nullptr", "(",        ")",      "{",      "}",
    ";",      "=",      "+",        "->",      "0",       "1",        "42",     "//",     "*",
};
constexpr std::size_t VocabularySize = sizeof(Vocabulary) / sizeof(Vocabulary[0]);
const char* const Extensions[] = {".c", ".h", ".cpp", ".hpp", ".txt", ".md", ".py", ".rs"};
const char* const FolderStems[] = {"src", "lib",     "include", "core", "util",  "net",
                                   "fs",  "drivers", "tests",   "docs", "tools", "arch"};

void Die(const std::string& What) {
  std::fprintf(stderr, "make_tree: %s: %s\n", What.c_str(), std::strerror(errno));
  std::exit(2);
}

// Text-like lines of vocabulary words, about Size bytes; Word, when given, once at a random
// place between two words.
std::string Content(TRandom& R, std::size_t Size, const std::string& Word) {
  std::string S;
  S.reserve(Size + 80);
  const std::size_t At = R.Below(Size + 1);
  bool Placed = Word.empty();
  std::size_t Line = 0;
  while (S.size() < Size) {
    if (!Placed && S.size() >= At) {
      S += Word;
      S += ' ';
      Placed = true;
    }
    const char* W = Vocabulary[R.Below(VocabularySize)];
    S += W;
    Line += std::strlen(W) + 1;
    if (Line > 40 + R.Below(40)) {
      S += '\n';
      Line = 0;
    } else {
      S += ' ';
    }
  }
  if (!Placed) S += Word + "\n";
  return S;
}

void WriteFile(const std::string& Path, const std::string& Text) {
  const int Fd = open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (Fd < 0) Die(Path);
  if (write(Fd, Text.data(), Text.size()) != static_cast<ssize_t>(Text.size())) Die(Path);
  close(Fd);
}

struct TFolder {
  std::string Path;
  int Depth;
};

}  // namespace

int main(int Argc, char** Argv) {
  std::string Root;
  long long Files = 200000;
  std::uint64_t Seed = 1;
  std::string Word = "mirsekneedle";
  double Fraction = 0.05;
  for (int I = 1; I < Argc; ++I) {
    const std::string A = Argv[I];
    const bool HasValue = I + 1 < Argc;
    if (A == "--files" && HasValue) {
      Files = std::atoll(Argv[++I]);
    } else if (A == "--seed" && HasValue) {
      Seed = std::strtoull(Argv[++I], nullptr, 10);
    } else if (A == "--word" && HasValue) {
      Word = Argv[++I];
    } else if (A == "--fraction" && HasValue) {
      Fraction = std::atof(Argv[++I]);
    } else if (A == "--help" || A == "-h") {
      std::puts("usage: make_tree DIR [--files N] [--seed S] [--word W] [--fraction F]");
      return 0;
    } else if (Root.empty() && !A.starts_with("--")) {
      Root = A;
    } else {
      std::fprintf(stderr, "make_tree: unknown argument %s\n", A.c_str());
      return 2;
    }
  }
  if (Root.empty() || Files < 0) {
    std::fputs("usage: make_tree DIR [--files N] [--seed S] [--word W] [--fraction F]\n", stderr);
    return 2;
  }
  if (mkdir(Root.c_str(), 0755) != 0 && errno != EEXIST) Die(Root);

  std::string Upper = Word;
  for (char& C : Upper) C = (C >= 'a' && C <= 'z') ? static_cast<char>(C - 32) : C;

  TRandom R{Seed};
  std::deque<TFolder> Queue{{Root, 0}};
  long long Made = 0, Folders = 1, Lower = 0, UpperOnly = 0, Extra = 0;
  unsigned long long Bytes = 0;
  while (Made < Files) {
    if (Queue.empty()) {
      // The budget outlived the tree: start another top-level branch.
      const std::string P = Root + "/extra" + std::to_string(Extra++);
      if (mkdir(P.c_str(), 0755) != 0 && errno != EEXIST) Die(P);
      ++Folders;
      Queue.push_back({P, 1});
    }
    const TFolder F = Queue.front();
    Queue.pop_front();
    const long long N = std::min<long long>(Files - Made, 5 + static_cast<long long>(R.Below(36)));
    for (long long K = 0; K < N; ++K) {
      // Mostly a few KB, now and then a few tens of KB.
      const std::size_t Size = 200 + (R.Below(100) < 90 ? R.Below(6000) : R.Below(60000));
      const double U = R.Unit();
      const std::string* W = nullptr;
      if (U < Fraction) {
        W = &Word;
        ++Lower;
      } else if (U < Fraction * 1.5) {
        W = &Upper;
        ++UpperOnly;
      }
      const std::string Text = Content(R, Size, W != nullptr ? *W : std::string());
      const std::string Name =
          std::string(Vocabulary[R.Below(56)]) + "_" + std::to_string(K) + Extensions[R.Below(8)];
      WriteFile(F.Path + "/" + Name, Text);
      Bytes += Text.size();
      ++Made;
    }
    const int Subs = F.Depth < 2   ? 3 + static_cast<int>(R.Below(5))
                     : F.Depth < 7 ? static_cast<int>(R.Below(5))
                                   : 0;
    for (int K = 0; K < Subs; ++K) {
      const std::string P = F.Path + "/" + FolderStems[R.Below(12)] + std::to_string(K);
      if (mkdir(P.c_str(), 0755) != 0 && errno != EEXIST) Die(P);
      ++Folders;
      Queue.push_back({P, F.Depth + 1});
    }
  }
  std::printf("%lld files, %lld folders, %llu bytes; %lld hold %s, %lld more hold %s only\n", Made,
              Folders, Bytes, Lower, Word.c_str(), UpperOnly, Upper.c_str());
  return 0;
}
