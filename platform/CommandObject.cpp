#include "platform/CommandObject.h"

#include <array>

namespace mirsek {

namespace {

// Made before main runs and destroyed after it returns, so it outlives the window.
TCommandObject gTheCommandObject;

std::vector<std::string>& Arguments() {
  static std::vector<std::string> Args;
  return Args;
}

}  // namespace

TCommandObject* const CommandObject = &gTheCommandObject;

void SetProgramArguments(int Argc, const char* const* Argv) {
  std::vector<std::string>& Args = Arguments();
  Args.clear();
  for (int I = 1; I < Argc; ++I) Args.emplace_back(Argv[I] != nullptr ? Argv[I] : "");
}

const std::vector<std::string>& ProgramArguments() { return Arguments(); }

namespace {

// The value-cutting machine: one row per state, one column per kind of character.
enum TCharClass : std::uint8_t { ccBlank, ccQuote, ccDash, ccEquals, ccOther };

struct TStep {
  std::uint8_t Next;
  bool Add;
};

constexpr std::array<std::array<TStep, 5>, 6> ValueMachine{{
    //  blank         quote         "-"           "="           other
    {{{0, false}, {3, false}, {1, false}, {2, false}, {0, false}}},  // 0 start
    {{{1, false}, {3, false}, {1, false}, {2, false}, {1, false}}},  // 1 in option name
    {{{2, false}, {3, true}, {1, false}, {2, false}, {4, true}}},    // 2 after "="
    {{{3, false}, {3, false}, {1, false}, {2, false}, {3, true}}},   // 3 quoted
    {{{4, true}, {5, true}, {4, true}, {4, true}, {4, true}}},       // 4 plain value
    {{{5, false}, {3, false}, {1, false}, {2, false}, {5, true}}},   // 5 after a quote in a value
}};

TCharClass ClassOf(char C) {
  switch (C) {
    case ' ':
      return ccBlank;
    case '"':
      return ccQuote;
    case '-':
      return ccDash;
    case '=':
      return ccEquals;
    default:
      return ccOther;
  }
}

void ApplyOptions(TCommandObject& Cmd, const std::string& Value) {
  Cmd.Options.Bits = 0;
  if (Value.find('S') != std::string::npos) Cmd.Options.Include(soSubfolders);
  if (Value.find('W') != std::string::npos) Cmd.Options.Include(soWholeWords);
  if (Value.find('C') != std::string::npos) Cmd.Options.Include(soCaseSensitive);
}

void ApplyMatchMode(TCommandObject& Cmd, const std::string& Value) {
  if (Value == "ANY") {
    Cmd.MatchMode = mmAny;
  } else if (Value == "ALL") {
    Cmd.MatchMode = mmAll;
  } else if (Value == "EXACT") {
    Cmd.MatchMode = mmExact;
  }
}

}  // namespace

std::string ExtractOptionValue(const std::string& Arg) {
  std::string Value;
  std::uint8_t State = 0;
  for (char C : Arg) {
    const TStep Step = ValueMachine[State][ClassOf(C)];
    if (Step.Add) Value += C;
    State = Step.Next;
  }
  return Value;
}

bool ParseCommandLine(TCommandObject* Cmd) { return ParseCommandLine(Cmd, ProgramArguments()); }

bool ParseCommandLine(TCommandObject* Cmd, const std::vector<std::string>& Args) {
  if (Cmd == nullptr) return false;
  bool Result = false;
  for (const std::string& Arg : Args) {
    // Each name is looked for anywhere in what is left of the argument, which is cut at every
    // name found, so later names are only seen after earlier ones.
    std::string W = Arg;
    auto Cut = [&W](const char* Name) {
      const std::size_t K = W.find(Name);
      if (K == std::string::npos) return false;
      W.erase(0, K);
      return true;
    };
    if (Cut("--msk")) {
      if (std::string V = ExtractOptionValue(W); !V.empty()) {
        Cmd->Mask = V;
        Result = true;
      }
    }
    if (Cut("--dir")) {
      if (std::string V = ExtractOptionValue(W); !V.empty()) {
        Cmd->Directory = V;
        Result = true;
      }
    }
    if (Cut("--cmd")) {
      if (std::string V = ExtractOptionValue(W); !V.empty()) ApplyOptions(*Cmd, V);
    }
    if (Cut("--qry")) {
      if (std::string V = ExtractOptionValue(W); !V.empty()) {
        Cmd->Query = V;
        Result = true;
      }
    }
    if (Cut("--mtc")) {
      if (std::string V = ExtractOptionValue(W); !V.empty()) ApplyMatchMode(*Cmd, V);
    }
    if (W.find("--run") != std::string::npos) Cmd->RunSearch = true;
  }
  return Result;
}

std::vector<std::string> SplitCommandLine(const std::string& Raw) {
  std::vector<std::string> Args;
  const std::size_t End = std::min(Raw.size(), Raw.find('\0'));
  auto IsGap = [](char C) { return static_cast<unsigned char>(C) <= ' '; };
  std::size_t I = 0;
  for (;;) {
    // Separators, and "" pairs at an argument's start, are skipped.
    for (;;) {
      while (I < End && IsGap(Raw[I])) ++I;
      if (I + 1 < End && Raw[I] == '"' && Raw[I + 1] == '"') {
        I += 2;
      } else {
        break;
      }
    }
    if (I >= End) break;
    std::string Arg;
    while (I < End && !IsGap(Raw[I])) {
      if (Raw[I] == '"') {
        ++I;
        while (I < End && Raw[I] != '"') Arg += Raw[I++];
        if (I < End) ++I;  // the closing quote
      } else {
        Arg += Raw[I++];
      }
    }
    Args.push_back(std::move(Arg));
  }
  return Args;
}

}  // namespace mirsek
