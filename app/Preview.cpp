#include "app/Preview.h"

#include <unistd.h>

#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/ContentMatcher.h"
#include "engine/uFinder.h"
#include "platform/FileMap.h"
#include "platform/FileOps.h"
#include "shell/FileInfo.h"

namespace mirsek {

namespace {

constexpr std::size_t BinaryProbe = 8192;
const QString Ellipsis = QStringLiteral("\u2026");

// The bytes as the list shows them (not UTF-8 as \xE9, control bytes as their pictures), but
// tabs kept, so that indented lines look as they do in an editor.
QString Shown(std::string_view B) {
  QString Out;
  for (std::size_t Run = 0;;) {
    const std::size_t Tab = B.find('\t', Run);
    Out += ScreenText(B.substr(Run, Tab == std::string_view::npos ? Tab : Tab - Run));
    if (Tab == std::string_view::npos) return Out;
    Out += QLatin1Char('\t');
    Run = Tab + 1;
  }
}

QString SystemError(int Error) { return QString::fromLocal8Bit(std::strerror(Error)); }

QString KindOf(TPathKind Kind) {
  switch (Kind) {
    case pkFolder:
      return QStringLiteral("a folder");
    case pkFifo:
      return QStringLiteral("a FIFO");
    case pkSocket:
      return QStringLiteral("a socket");
    case pkDevice:
      return QStringLiteral("a device");
    default:
      return QStringLiteral("not a regular file");
  }
}

QString Megabytes(std::int64_t Bytes) {
  return QString::number(static_cast<double>(Bytes) / (1 << 20), 'f', 0) + QStringLiteral(" MB");
}

// Reads of the mapped file, each inside the guard that survives a file shrinking under it.
struct TMapJob {
  const unsigned char* Base;
  std::int64_t From;
  std::int64_t To;
  std::int64_t Result;
  char* Out;
};

// Line feeds counted 16 bytes at a time: a hit at the end of a large file needs them all.
using TBytes16 = unsigned char __attribute__((vector_size(16)));

void GuardedCountLines(void* Context) {
  auto& J = *static_cast<TMapJob*>(Context);
  const unsigned char* P = J.Base + J.From;
  const std::int64_t N = J.To - J.From;
  const TBytes16 Lf = {'\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n',
                       '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n'};
  std::int64_t Total = 0;
  std::int64_t I = 0;
  while (N - I >= 16) {
    // Each lane counts up to 255 before the lanes are added up.
    TBytes16 Lanes = {};
    const std::int64_t Blocks = std::min<std::int64_t>((N - I) / 16, 255);
    for (std::int64_t B = 0; B < Blocks; ++B, I += 16) {
      TBytes16 V;
      std::memcpy(&V, P + I, 16);
      Lanes -= reinterpret_cast<TBytes16>(V == Lf);
    }
    for (int K = 0; K < 16; ++K) Total += Lanes[K];
  }
  for (; I < N; ++I) Total += P[I] == '\n';
  J.Result = Total;
}

void GuardedLastNewline(void* Context) {
  auto& J = *static_cast<TMapJob*>(Context);
  J.Result = -1;
  for (std::int64_t I = J.To; I > J.From; --I) {
    if (J.Base[I - 1] == '\n') {
      J.Result = I - 1;
      return;
    }
  }
}

void GuardedFirstNewline(void* Context) {
  auto& J = *static_cast<TMapJob*>(Context);
  const void* P = std::memchr(J.Base + J.From, '\n', static_cast<std::size_t>(J.To - J.From));
  J.Result = P == nullptr ? -1 : static_cast<const unsigned char*>(P) - J.Base;
}

void GuardedCopy(void* Context) {
  auto& J = *static_cast<TMapJob*>(Context);
  std::memcpy(J.Out, J.Base + J.From, static_cast<std::size_t>(J.To - J.From));
}

// One run of a read; false when the file shrank under it.
bool MapRead(void (*Fn)(void*), const unsigned char* Base, std::int64_t From, std::int64_t To,
             std::int64_t& Result, char* Out = nullptr) {
  TMapJob J{Base, From, To, 0, Out};
  if (!RunGuarded(Fn, &J)) return false;
  Result = J.Result;
  return true;
}

// A line as shown, its marked stretches given in bytes of the line.
TPreviewLine MakeLine(std::int64_t Number, std::string_view Bytes, bool CutLeft, bool CutRight,
                      std::vector<std::pair<std::size_t, std::size_t>> Ranges) {
  std::sort(Ranges.begin(), Ranges.end());
  TPreviewLine Line;
  Line.Number = Number;
  if (CutLeft) Line.Text += Ellipsis;
  std::size_t Pos = 0;
  for (std::size_t I = 0; I < Ranges.size();) {
    // Overlapping and touching hits are marked as one stretch.
    const std::size_t A = std::max(Ranges[I].first, Pos);
    std::size_t B = Ranges[I].second;
    for (++I; I < Ranges.size() && Ranges[I].first <= B; ++I) B = std::max(B, Ranges[I].second);
    if (B <= A) continue;
    Line.Text += Shown(Bytes.substr(Pos, A - Pos));
    const auto Start = static_cast<int>(Line.Text.size());
    Line.Text += Shown(Bytes.substr(A, B - A));
    Line.Hits.push_back(TPreviewRange{Start, static_cast<int>(Line.Text.size()) - Start});
    Pos = B;
  }
  Line.Text += Shown(Bytes.substr(Pos));
  if (CutRight) Line.Text += Ellipsis;
  return Line;
}

// The file's first lines, from its first bytes.
void HeadLines(TPreview& P, const std::string& Head, std::int64_t Size, const TPreviewLimits& L) {
  std::size_t Pos = 0;
  while (Pos < Head.size()) {
    if (P.Lines.size() == L.HeadLines) {
      P.More = QStringLiteral("more\u2026");
      return;
    }
    std::size_t End = Head.find('\n', Pos);
    const bool Whole = End != std::string::npos;
    if (!Whole) End = Head.size();
    std::size_t ShownEnd = End;
    if (Whole && ShownEnd > Pos && Head[ShownEnd - 1] == '\r') --ShownEnd;
    bool Cut = !Whole && static_cast<std::int64_t>(Head.size()) < Size;
    if (ShownEnd - Pos > L.MaxLineBytes) {
      ShownEnd = Pos + L.MaxLineBytes;
      Cut = true;
    }
    P.Lines.push_back(MakeLine(static_cast<std::int64_t>(P.Lines.size()) + 1,
                               std::string_view(Head).substr(Pos, ShownEnd - Pos), false, Cut, {}));
    Pos = End + 1;
  }
  if (static_cast<std::int64_t>(Head.size()) < Size) P.More = QStringLiteral("more\u2026");
}

struct TShownLine {
  std::int64_t Number;
  std::int64_t Start;
  std::int64_t End;
  bool CutLeft;
  bool CutRight;
  std::vector<std::pair<std::int64_t, std::int64_t>> Hits;  // file offsets, end exclusive
};

// The lines of the hits; false when the file shrank meanwhile.
bool HitLines(TPreview& P, const TBMHWordsFinder& F, const std::vector<TFoundWord>& Hits,
              const TPreviewLimits& L, bool& MoreLines) {
  const unsigned char* Base = F.FileBase();
  const std::int64_t N = F.FileSize();
  const auto MaxLine = static_cast<std::int64_t>(L.MaxLineBytes);
  std::vector<TShownLine> Lines;
  std::int64_t Counted = 0;
  std::int64_t Number = 1;
  for (const TFoundWord& H : Hits) {
    const std::int64_t S = H.Position - 1;
    const std::int64_t E = std::min(N, S + H.WordLength);
    std::int64_t Breaks = 0;
    if (!MapRead(&GuardedCountLines, Base, Counted, S, Breaks)) return false;
    Counted = S;
    if (!Lines.empty() && Breaks == 0) {  // on the line of the hit before
      TShownLine& Line = Lines.back();
      if (S < Line.End) Line.Hits.emplace_back(S, std::min(E, Line.End));
      continue;
    }
    Number += Breaks;
    if (Lines.size() == L.MaxLines) {
      MoreLines = true;
      break;
    }
    // The line from its start, or from a little before the hit when it starts far before.
    const std::int64_t From = std::max<std::int64_t>(0, S - MaxLine / 4);
    std::int64_t Break = -1;
    if (!MapRead(&GuardedLastNewline, Base, From, S, Break)) return false;
    TShownLine Line{Number, Break >= 0 ? Break + 1 : From, 0, Break < 0 && From > 0, false, {}};
    const std::int64_t Limit = std::min(N, Line.Start + MaxLine);
    if (!MapRead(&GuardedFirstNewline, Base, S, Limit, Break)) return false;
    if (Break >= 0) {
      Line.End = Break;
      // A CR before the LF ends the line with it.
      if (Break > Line.Start) {
        char Last = 0;
        std::int64_t Unused = 0;
        if (!MapRead(&GuardedCopy, Base, Break - 1, Break, Unused, &Last)) return false;
        if (Last == '\r') Line.End = Break - 1;
      }
    } else {
      Line.End = Limit;
      Line.CutRight = Limit < N;
    }
    Line.Hits.emplace_back(S, std::min(E, Line.End));
    Lines.push_back(std::move(Line));
  }
  for (const TShownLine& Line : Lines) {
    std::string Bytes(static_cast<std::size_t>(Line.End - Line.Start), '\0');
    std::int64_t Unused = 0;
    if (!Bytes.empty() && !MapRead(&GuardedCopy, Base, Line.Start, Line.End, Unused, Bytes.data()))
      return false;
    std::vector<std::pair<std::size_t, std::size_t>> Ranges;
    for (const auto& [A, B] : Line.Hits)
      if (B > A)
        Ranges.emplace_back(static_cast<std::size_t>(A - Line.Start),
                            static_cast<std::size_t>(B - Line.Start));
    P.Lines.push_back(MakeLine(Line.Number, Bytes, Line.CutLeft, Line.CutRight, Ranges));
  }
  return true;
}

// Reads up to Count bytes from the start; false with errno on a failure.
bool ReadHead(int Fd, std::size_t Count, std::string& Head) {
  Head.assign(Count, '\0');
  std::size_t Got = 0;
  while (Got < Count) {
    const ssize_t R = ::pread(Fd, Head.data() + Got, Count - Got, static_cast<off_t>(Got));
    if (R < 0 && errno == EINTR) continue;
    if (R < 0) return false;
    if (R == 0) break;
    Got += static_cast<std::size_t>(R);
  }
  Head.resize(Got);
  return true;
}

}  // namespace

TPreview BuildPreview(const TPreviewRequest& R, const TPreviewLimits& L,
                      const std::atomic<bool>* Stop) {
  TPreview P;
  QStringList Notes;
  auto Finish = [&](const QString& Last = QString()) {
    if (!Last.isEmpty()) Notes << Last;
    P.Notice = Notes.join(QLatin1Char('\n'));
    return P;
  };

  // Looked at before it is opened: a FIFO or a device swapped in is never opened.
  int Error = 0;
  const TPathKind Kind = PathKind(R.Path, Error);
  if (Kind == pkMissing) return Finish(QStringLiteral("The file is gone: it no longer exists."));
  if (Kind == pkUnreadable)
    return Finish(QStringLiteral("The file can't be read: ") + SystemError(Error) + '.');
  if (Kind != pkRegular)
    return Finish(QStringLiteral("This is %1 now, not a file: nothing to show.").arg(KindOf(Kind)));
  errno = 0;
  const TFd File(OpenForRead(R.Path));
  if (!File.Valid()) {
    // OpenForRead sets no error when what it found was no regular file.
    if (errno == 0) return Finish(QStringLiteral("This is not a regular file now: nothing to show."));
    return Finish(QStringLiteral("The file can't be read: ") + SystemError(errno) + '.');
  }
  const std::int64_t Size = RegularFileSize(File.Get());
  if (Size < 0) return Finish(QStringLiteral("This is not a regular file now: nothing to show."));
  std::string Head;
  if (!ReadHead(File.Get(), std::max(BinaryProbe, L.HeadBytes), Head))
    return Finish(QStringLiteral("The file can't be read: ") + SystemError(errno) + '.');

  if (R.ListedSize >= 0 && R.ListedSize != Size)
    Notes << QStringLiteral("The file has changed since the search: %1 bytes then, %2 now.")
                 .arg(R.ListedSize)
                 .arg(Size);
  if (Size == 0 || Head.empty()) return Finish(QStringLiteral("The file is empty."));
  const bool Binary = std::memchr(Head.data(), 0, std::min(Head.size(), BinaryProbe)) != nullptr;
  const QString BinaryNote = QStringLiteral("A binary file of %1 bytes").arg(Size);

  // The matcher of the search that listed the row, chosen as the search chose it.
  std::unique_ptr<TContentMatcher> Matcher;
  try {
    TContentCriteria C;
    C.Words = R.Words;
    C.CaseSensitive = R.CaseSensitive;
    C.WholeWords = R.WholeWords;
    C.MatchMode = R.MatchMode;
    C.Regex = R.Regex;
    C.UnicodeCase = R.UnicodeCase;
    Matcher = MakeContentMatcher(C);
  } catch (const Exception& E) {
    return Finish(QString::fromUtf8(E.what()));
  }
  if (Matcher == nullptr || !Matcher->HasWords()) {
    if (Binary) return Finish(BinaryNote + '.');
    Head.resize(std::min(Head.size(), L.HeadBytes));
    HeadLines(P, Head, Size, L);
    return Finish();
  }

  // The word finder folds a to z only; say so rather than show fewer hits without a word.
  if (R.UnicodeCase && !R.CaseSensitive && !R.Regex)
    Notes << QStringLiteral("Letters beyond A to Z are marked only as typed.");
  // The mapping gives the lines around the hits.
  TBMHWordsFinder F;
  F.MapFile(R.Path);
  if (F.FileSize() <= 0) return Finish(QStringLiteral("The file can't be read."));
  std::int64_t Scanned = 0;
  bool Shrunk = false;
  const std::size_t Wanted = Binary ? 1 : L.MaxHits + 1;
  std::vector<TFoundWord> Hits =
      Matcher->FirstHits(R.Path, Wanted, L.MaxBytes, &Scanned, &Shrunk, Stop);
  Scanned = std::min(Scanned, F.FileSize());
  // Hits beyond the mapped size (the file grew meanwhile) have no lines to show.
  std::erase_if(Hits, [&](const TFoundWord& H) { return H.Position > F.FileSize(); });
  const QString Searched = Scanned < F.FileSize()
                               ? QStringLiteral(" in its first %1").arg(Megabytes(Scanned))
                               : QString();
  if (Shrunk) return Finish(QStringLiteral("The file shrank while it was read: nothing to show."));
  if (Hits.empty()) {
    const QString What =
        Binary ? BinaryNote + QStringLiteral(": no hits") : QStringLiteral("No hits");
    return Finish(What + QStringLiteral(" in the file now") + Searched + '.');
  }
  if (Binary) {
    const std::int64_t Offset = Hits.front().Position - 1;
    return Finish(BinaryNote + QStringLiteral(": the first hit is at offset %1 (0x%2).")
                                   .arg(Offset)
                                   .arg(QString::number(Offset, 16).toUpper()));
  }
  P.HitCount = Hits.size();
  const bool MoreHits = Hits.size() > L.MaxHits;
  if (MoreHits) Hits.resize(L.MaxHits);
  bool MoreLines = false;
  if (!HitLines(P, F, Hits, L, MoreLines))
    return Finish(QStringLiteral("The file shrank while it was read: nothing to show."));
  if (MoreLines || MoreHits) {
    P.More = QStringLiteral("more\u2026 (further hits after line %1)").arg(P.Lines.back().Number);
  } else if (!Searched.isEmpty()) {
    P.More = QStringLiteral("more\u2026 (the file was searched up to %1 of %2)")
                 .arg(Megabytes(Scanned), Megabytes(F.FileSize()));
  }
  return Finish();
}

}  // namespace mirsek
