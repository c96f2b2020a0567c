/*
 * Splits an Exec line into arguments in one pass over its characters. The splitter tracks the open
 * quote and decides what each character means; the builder gathers the pieces and hands an
 * argument over at each unquoted blank and at the end of the line.
 */
#include "shell/ExecLine.h"

#include <cctype>
#include <cstring>

namespace mirsek {

namespace {

// Builds one argument at a time; a code met while quoted spoils the whole line.
class TArgBuilder {
 public:
  void Literal(char C) {
    // Text joins the last piece unless that is a code: "a%fb" becomes the pieces "a", code f and
    // "b".
    if (FArg.empty() || FArg.back().Code != 0) FArg.push_back({});
    FArg.back().Text += C;
    FStarted = true;
  }
  void Code(char C) {
    FArg.push_back({C, {}});
    FStarted = true;
  }
  void Start() { FStarted = true; }  // "" is an argument, even empty
  void End(std::vector<TExecArg>& Args) {
    // Without a start there is no argument, so a run of blanks adds nothing.
    if (FStarted) Args.push_back(std::move(FArg));
    FArg.clear();
    FStarted = false;
  }

 private:
  TExecArg FArg;
  bool FStarted = false;
};

bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\n'; }

}  // namespace

std::optional<std::vector<TExecArg>> SplitExecLine(std::string_view Exec, TExecDialect Dialect) {
  std::vector<TExecArg> Args;
  TArgBuilder Arg;
  enum { qNone, qDouble, qSingle } Quote = qNone;
  for (std::size_t I = 0; I < Exec.size(); ++I) {
    const char C = Exec[I];
    const bool HasNext = I + 1 < Exec.size();
    if (Quote == qSingle) {
      if (C == '\'') {
        // A closing quote doesn't end the argument: 'a'b is the one argument ab.
        Quote = qNone;
      } else if (C == '%' && HasNext) {
        if (Exec[I + 1] != '%') return std::nullopt;
        Arg.Literal('%');
        ++I;
      } else {
        Arg.Literal(C);
      }
      continue;
    }
    if (Quote == qDouble) {
      if (C == '"') {
        Quote = qNone;
      } else if (C == '\\' && HasNext && std::strchr("\"`$\\", Exec[I + 1]) != nullptr) {
        Arg.Literal(Exec[++I]);
      } else if (C == '%' && HasNext) {
        if (Exec[I + 1] != '%') return std::nullopt;
        Arg.Literal('%');
        ++I;
      } else {
        // A backslash before any other character stays, so "a\b" in double quotes keeps it.
        Arg.Literal(C);
      }
      continue;
    }
    if (IsBlank(C)) {
      Arg.End(Args);
    } else if (C == '"') {
      Quote = qDouble;
      Arg.Start();
    } else if (C == '\'' && Dialect == edShellWords) {
      Quote = qSingle;
      Arg.Start();
    } else if (C == '\\' && HasNext) {
      Arg.Literal(Exec[++I]);
    } else if (C == '%' && HasNext) {
      const char Next = Exec[++I];
      if (Next == '%')
        Arg.Literal('%');
      else
        Arg.Code(Next);
    } else {
      // Also takes a single quote in the desktop-entry dialect, and a percent sign or backslash
      // that ends the line.
      Arg.Literal(C);
    }
  }
  if (Quote != qNone) return std::nullopt;
  Arg.End(Args);
  if (Args.empty()) return std::nullopt;
  return Args;
}

}  // namespace mirsek
