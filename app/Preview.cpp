#include "app/Preview.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/ContainerReader.h"
#include "engine/ContentMatcher.h"
#include "engine/uFinder.h"
#include "platform/FileMap.h"
#include "platform/FileOps.h"
#include "shell/ErrorBox.h"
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

// The pane's texts. Each notice is one whole sentence for each case (a file, a member, an
// archive), so that no translation has to fit an English noun into its own grammar. They are
// made on the pane's worker, which translate() allows.
struct TText {
  Q_DECLARE_TR_FUNCTIONS(mirsek::Preview)
};

QString NotAFileNotice(TPathKind Kind) {
  switch (Kind) {
    case pkFolder:
      return TText::tr("This is a folder now, not a file: nothing to show.");
    case pkFifo:
      //: A FIFO: a named pipe
      return TText::tr("This is a FIFO now, not a file: nothing to show.");
    case pkSocket:
      return TText::tr("This is a socket now, not a file: nothing to show.");
    case pkDevice:
      return TText::tr("This is a device now, not a file: nothing to show.");
    default:
      return TText::tr("This is not a regular file now: nothing to show.");
  }
}

// Whole mebibytes, rounded, as the notices give how far a text was searched.
std::int64_t Megabytes(std::int64_t Bytes) { return (Bytes + (1 << 19)) >> 20; }

// What a search that found nothing says. Size: a binary file's on disk (-1 for a reader's text);
// SearchedMb: how far the search went when it stopped short of the end (-1 when it did not).
QString NoHitsNotice(bool Member, bool Binary, std::int64_t Size, std::int64_t SearchedMb) {
  const bool Cut = SearchedMb >= 0;
  if (Binary && !Member && Size >= 0) {
    //: %L1 is the file's size in bytes, %L2 how many megabytes of it were searched
    if (Cut)
      return TText::tr("A binary file of %L1 bytes: no hits in the file now in its first %L2 MB.",
                       nullptr, PluralCount(Size))
          .arg(Size)
          .arg(SearchedMb);
    //: %L1 is the file's size in bytes
    return TText::tr("A binary file of %L1 bytes: no hits in the file now.", nullptr,
                     PluralCount(Size))
        .arg(Size);
  }
  QString Text;
  if (!Binary && Member)
    Text = Cut ? TText::tr("No hits in the member now in its first %L1 MB.")
               : TText::tr("No hits in the member now.");
  else if (!Binary)
    Text = Cut ? TText::tr("No hits in the file now in its first %L1 MB.")
               : TText::tr("No hits in the file now.");
  else if (Member)
    Text = Cut ? TText::tr("A binary member: no hits in the member now in its first %L1 MB.")
               : TText::tr("A binary member: no hits in the member now.");
  else
    Text = Cut ? TText::tr("A binary file: no hits in the file now in its first %L1 MB.")
               : TText::tr("A binary file: no hits in the file now.");
  return Cut ? Text.arg(SearchedMb) : Text;
}

// A binary file's or member's first hit; Size as above.
QString FirstHitNotice(bool Member, std::int64_t Size, std::int64_t Offset) {
  const QString Hex = QString::number(Offset, 16).toUpper();
  if (Member)
    //: %L1 is the hit's offset from the member's start in bytes, %2 the same in hexadecimal
    return TText::tr("A binary member: the first hit is at offset %L1 (0x%2).")
        .arg(Offset)
        .arg(Hex);
  if (Size < 0)
    //: %L1 is the hit's offset from the start of the file's text in bytes, %2 the same in
    //: hexadecimal
    return TText::tr("A binary file: the first hit is at offset %L1 (0x%2).").arg(Offset).arg(Hex);
  //: %L1 is the file's size in bytes, %L2 the hit's offset from its start, %3 the same in
  //: hexadecimal
  return TText::tr("A binary file of %L1 bytes: the first hit is at offset %L2 (0x%3).", nullptr,
                   PluralCount(Size))
      .arg(Size)
      .arg(Offset)
      .arg(Hex);
}

//: %L1 is the number of the last line shown
QString MoreHitsText(std::int64_t LastLine) {
  return TText::tr("more\u2026 (further hits after line %L1)").arg(LastLine);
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
      P.More = TText::tr("more\u2026");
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
  if (static_cast<std::int64_t>(Head.size()) < Size) P.More = TText::tr("more\u2026");
}

// The mapped file as HitLines reads it.
class TMapSource {
 public:
  TMapSource(const unsigned char* Base, std::int64_t Size) : FBase(Base), FSize(Size) {}
  std::int64_t Fill(std::int64_t To) { return std::min(To, FSize); }
  bool HasByteAt(std::int64_t Pos) { return Pos < FSize; }
  bool CountLines(std::int64_t From, std::int64_t To, std::int64_t& N) {
    return MapRead(&GuardedCountLines, FBase, From, To, N);
  }
  bool LastNewline(std::int64_t From, std::int64_t To, std::int64_t& At) {
    return MapRead(&GuardedLastNewline, FBase, From, To, At);
  }
  bool FirstNewline(std::int64_t From, std::int64_t To, std::int64_t& At) {
    return MapRead(&GuardedFirstNewline, FBase, From, To, At);
  }
  bool Copy(std::int64_t From, std::int64_t To, char* Out) {
    std::int64_t Unused = 0;
    return MapRead(&GuardedCopy, FBase, From, To, Unused, Out);
  }

 private:
  const unsigned char* FBase;
  std::int64_t FSize;
};

// A reader's text as HitLines reads it, from its start, holding only a window of it: the
// bytes from a little before the hit being looked at (Back, a shown line's length) to the end
// of its line. HitLines asks for offsets that only grow, but for the line's start before a hit.
class TStreamSource {
 public:
  TStreamSource(TTextStream& Text, std::int64_t Limit, std::size_t Back,
                const std::atomic<bool>* Stop)
      : FText(Text), FLimit(Limit), FBack(static_cast<std::int64_t>(Back)), FStop(Stop) {}

  // Reads on until To is held or the text ends; the end of what is held.
  std::int64_t Fill(std::int64_t To) {
    To = std::min(To, FLimit);
    while (!FEnded && End() < To) {
      if (FStop != nullptr && FStop->load(std::memory_order_relaxed)) {
        FEnded = true;
        break;
      }
      const std::size_t Old = FBuf.size();
      const auto Want = static_cast<std::size_t>(std::min<std::int64_t>(Chunk, FLimit - End()));
      FBuf.resize(Old + Want);
      const std::int64_t Got =
          FText.Read(reinterpret_cast<unsigned char*>(FBuf.data() + Old), Want);
      FBuf.resize(Old + static_cast<std::size_t>(std::max<std::int64_t>(Got, 0)));
      if (Got <= 0) FEnded = true;  // a failure ends the text where it came
    }
    return std::min(To, End());
  }
  bool HasByteAt(std::int64_t Pos) { return Fill(Pos + 1) > Pos; }
  bool CountLines(std::int64_t From, std::int64_t To, std::int64_t& N) {
    N = 0;
    for (std::int64_t Pos = From; Pos < To;) {
      Drop(Pos - FBack);
      const std::int64_t Got = Fill(std::min(To, Pos + Chunk));
      if (Got <= Pos) break;
      N += std::count(At(Pos), At(Got), '\n');
      Pos = Got;
    }
    return true;
  }
  bool LastNewline(std::int64_t From, std::int64_t To, std::int64_t& Found) {
    From = std::max(From, FStart);
    To = Fill(To);
    Found = -1;
    for (std::int64_t I = To; I > From; --I) {
      if (*At(I - 1) == '\n') {
        Found = I - 1;
        break;
      }
    }
    return true;
  }
  bool FirstNewline(std::int64_t From, std::int64_t To, std::int64_t& Found) {
    To = Fill(To);
    Found = -1;
    if (From >= To) return true;
    const void* P = std::memchr(At(From), '\n', static_cast<std::size_t>(To - From));
    if (P != nullptr) Found = From + (static_cast<const char*>(P) - At(From));
    return true;
  }
  bool Copy(std::int64_t From, std::int64_t To, char* Out) {
    if (Fill(To) < To || From < FStart) return false;
    std::memcpy(Out, At(From), static_cast<std::size_t>(To - From));
    return true;
  }

 private:
  static constexpr std::int64_t Chunk = 256 * 1024;
  std::int64_t End() const { return FStart + static_cast<std::int64_t>(FBuf.size()); }
  const char* At(std::int64_t Pos) const { return FBuf.data() + (Pos - FStart); }
  void Drop(std::int64_t Before) {
    if (Before <= FStart) return;
    const auto N = static_cast<std::size_t>(std::min(Before - FStart, End() - FStart));
    FBuf.erase(0, N);
    FStart += static_cast<std::int64_t>(N);
  }

  TTextStream& FText;
  std::int64_t FLimit;
  std::int64_t FBack;
  const std::atomic<bool>* FStop;
  std::string FBuf;
  std::int64_t FStart = 0;
  bool FEnded = false;
};

// The lines of the hits, each copied as soon as its ends are known; false when the text
// shrank meanwhile (a mapped file) or could not be read again as it was (a reader's text).
template <class TSource>
bool HitLines(TPreview& P, TSource& Src, const std::vector<TFoundWord>& Hits,
              const TPreviewLimits& L, bool& MoreLines) {
  const auto MaxLine = static_cast<std::int64_t>(L.MaxLineBytes);
  struct TShownLine {
    std::int64_t Number;
    std::int64_t Start;
    std::int64_t End;
    bool CutLeft;
    bool CutRight;
    std::string Bytes;
    std::vector<std::pair<std::size_t, std::size_t>> Ranges;  // in Bytes
  };
  std::vector<TShownLine> Lines;
  auto AddRange = [](TShownLine& Line, std::int64_t S, std::int64_t E) {
    E = std::min(E, Line.End);
    if (E > S)
      Line.Ranges.emplace_back(static_cast<std::size_t>(S - Line.Start),
                               static_cast<std::size_t>(E - Line.Start));
  };
  std::int64_t Counted = 0;
  std::int64_t Number = 1;
  for (const TFoundWord& H : Hits) {
    const std::int64_t S = H.Position - 1;
    std::int64_t Breaks = 0;
    if (!Src.CountLines(Counted, S, Breaks)) return false;
    Counted = S;
    const std::int64_t E = Src.Fill(S + H.WordLength);
    if (E <= S) break;                    // past the end of the text as it is now
    if (!Lines.empty() && Breaks == 0) {  // on the line of the hit before
      TShownLine& Line = Lines.back();
      if (S < Line.End) AddRange(Line, S, E);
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
    if (!Src.LastNewline(From, S, Break)) return false;
    TShownLine Line{Number, Break >= 0 ? Break + 1 : From, 0, Break < 0 && From > 0, false, {}, {}};
    const std::int64_t Limit = Src.Fill(Line.Start + MaxLine);
    if (!Src.FirstNewline(S, Limit, Break)) return false;
    if (Break >= 0) {
      Line.End = Break;
      // A CR before the LF ends the line with it.
      if (Break > Line.Start) {
        char Last = 0;
        if (!Src.Copy(Break - 1, Break, &Last)) return false;
        if (Last == '\r') Line.End = Break - 1;
      }
    } else {
      Line.End = Limit;
      Line.CutRight = Src.HasByteAt(Limit);
    }
    Line.Bytes.assign(static_cast<std::size_t>(Line.End - Line.Start), '\0');
    if (!Line.Bytes.empty() && !Src.Copy(Line.Start, Line.End, Line.Bytes.data())) return false;
    AddRange(Line, S, E);
    Lines.push_back(std::move(Line));
  }
  for (TShownLine& Line : Lines)
    P.Lines.push_back(
        MakeLine(Line.Number, Line.Bytes, Line.CutLeft, Line.CutRight, std::move(Line.Ranges)));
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

// Why a reader's text could not be read (to its end).
QString FailureNotice(TReadFailure Failure, const std::string& Text, bool Member) {
  const QString Why = QString::fromUtf8(Text);
  switch (Failure) {
    case rfEncrypted:
      return Member ? TText::tr("The member is encrypted: nothing of it can be shown.")
                    : TText::tr("The file is encrypted: nothing of it can be shown.");
    case rfBomb:
      if (Member)
        //: %1 is the limit that was reached, for instance "more than 1024 MiB uncompressed"
        return TText::tr(
                   "The member was read only up to the limit against decompression bombs "
                   "(%1).")
            .arg(Why);
      //: %1 is the limit that was reached, for instance "more than 1024 MiB uncompressed"
      return TText::tr("The file was read only up to the limit against decompression bombs (%1).")
          .arg(Why);
    case rfDamaged:
      if (Member)
        //: %1 is the reader's reason, for instance "truncated input"
        return TText::tr("The member is damaged: it was read up to the damage (%1).").arg(Why);
      //: %1 is the reader's reason, for instance "truncated input"
      return TText::tr("The file is damaged: it was read up to the damage (%1).").arg(Why);
    case rfError:
      if (Member)
        //: %1 is the reader's or the system's reason
        return TText::tr("The member can't be read: %1.").arg(Why);
      //: %1 is the reader's or the system's reason
      return TText::tr("The file can't be read: %1.").arg(Why);
    case rfStopped:
    case rfNone:
      break;
  }
  return QString();
}

// The stream's first bytes, read again in front of the rest.
class TPrefixedStream : public TTextStream {
 public:
  TPrefixedStream(const std::string& Head, TTextStream& Rest) : FHead(Head), FRest(Rest) {}
  std::int64_t Read(unsigned char* Buf, std::size_t Len) override {
    if (FPos < FHead.size()) {
      const std::size_t N = std::min(Len, FHead.size() - FPos);
      std::memcpy(Buf, FHead.data() + FPos, N);
      FPos += N;
      return static_cast<std::int64_t>(N);
    }
    return FRest.Read(Buf, Len);
  }
  TReadFailure Failure() const override { return FRest.Failure(); }
  std::string FailureText() const override { return FRest.FailureText(); }

 private:
  const std::string& FHead;
  std::size_t FPos = 0;
  TTextStream& FRest;
};

// The text the first reading went through, kept while it is small: the lines then come from
// it, and a member deep in a large archive is not sought a second time.
class TKeepingStream : public TTextStream {
 public:
  TKeepingStream(TTextStream& In, std::size_t Keep) : FIn(In), FKeep(Keep) {}
  std::int64_t Read(unsigned char* Buf, std::size_t Len) override {
    const std::int64_t R = FIn.Read(Buf, Len);
    if (R <= 0) FEnded = true;  // a failure ends the text where it came
    if (R > 0 && !FOver) {
      if (FKept.size() + static_cast<std::size_t>(R) > FKeep) {
        FOver = true;
        std::string().swap(FKept);
      } else {
        FKept.append(reinterpret_cast<const char*>(Buf), static_cast<std::size_t>(R));
      }
    }
    return R;
  }
  TReadFailure Failure() const override { return FIn.Failure(); }
  std::string FailureText() const override { return FIn.FailureText(); }

  // Reads on until Want bytes are kept or the text ends; whether all that is wanted is kept.
  bool KeepUpTo(std::size_t Want) {
    unsigned char Buf[16384];
    while (!FOver && !FEnded && FKept.size() < Want)
      Read(Buf, std::min(sizeof Buf, Want - FKept.size()));
    return !FOver && (FEnded || FKept.size() >= Want);
  }
  const std::string& Kept() const { return FKept; }

 private:
  TTextStream& FIn;
  std::size_t FKeep;
  std::string FKept;
  bool FOver = false;
  bool FEnded = false;
};

// Up to Count bytes from the stream's start; false when the stream failed before its end.
bool ReadStreamHead(TTextStream& Text, std::size_t Count, std::string& Head, bool& Ended) {
  Head.assign(Count, '\0');
  std::size_t Got = 0;
  Ended = false;
  while (Got < Count) {
    const std::int64_t R =
        Text.Read(reinterpret_cast<unsigned char*>(Head.data() + Got), Count - Got);
    if (R < 0) {
      Head.resize(Got);
      return false;
    }
    if (R == 0) {
      Ended = true;
      break;
    }
    Got += static_cast<std::size_t>(R);
  }
  Head.resize(Got);
  return true;
}

// The preview of the text a reader gives for the row (a compressed file's, a document's, a
// member's); none when the file is of no kind the readers read, so that it shows itself.
// Matcher: null without words.
std::optional<TPreview> ReaderPreview(TPreview P, QStringList Notes, const TPreviewRequest& R,
                                      const TPreviewLimits& L, TContentMatcher* Matcher,
                                      const std::atomic<bool>* Stop, bool Member) {
  auto Finish = [&](const QString& Last = QString()) {
    if (!Last.isEmpty()) Notes << Last;
    P.Notice = Notes.join(QLatin1Char('\n'));
    return P;
  };
  TReadFailure Failure = rfNone;
  std::string FailureText;
  // A member's path means its archive is read, whatever the options say.
  TReaderOptions Readers = R.Readers;
  if (Member) Readers.Archives = true;
  auto Open = [&] { return OpenRowText(R.Path, Readers, &Failure, &FailureText, Stop); };
  std::unique_ptr<TTextStream> Text = Open();
  if (Text == nullptr) {
    if (!Member && Failure == rfNone) return std::nullopt;
    if (Failure == rfStopped) return Finish();
    // The reader names a member it did not meet "no member ...".
    if (Failure == rfNone || (Failure == rfError && FailureText.starts_with("no member ")))
      return Finish(TText::tr("The member is no longer in its archive: nothing to show."));
    return Finish(FailureNotice(Failure, FailureText, Member));
  }
  std::string Head;
  bool Ended = false;
  if (!ReadStreamHead(*Text, std::max(BinaryProbe, L.HeadBytes) + 1, Head, Ended) && Head.empty())
    return Finish(FailureNotice(Text->Failure(), Text->FailureText(), Member));
  if (Head.empty())
    return Finish(Member ? TText::tr("The member is empty.") : TText::tr("The file is empty."));
  const bool Binary = std::memchr(Head.data(), 0, std::min(Head.size(), BinaryProbe)) != nullptr;

  if (Matcher == nullptr) {
    if (Binary) return Finish(Member ? TText::tr("A binary member.") : TText::tr("A binary file."));
    const std::int64_t Known =
        Ended ? static_cast<std::int64_t>(Head.size()) : std::numeric_limits<std::int64_t>::max();
    Head.resize(std::min(Head.size(), L.HeadBytes));
    HeadLines(P, Head, Known, L);
    if (!Ended && Text->Failure() != rfNone && Text->Failure() != rfStopped)
      Notes << FailureNotice(Text->Failure(), Text->FailureText(), Member);
    return Finish();
  }

  if (R.UnicodeCase && !R.CaseSensitive && !R.Regex)
    Notes << TText::tr("Letters beyond A to Z are marked only as typed.");
  // First the hits, then the lines around them from a second reading: the text is never held
  // whole, and a reader's text can't be mapped.
  std::int64_t Scanned = 0;
  const std::size_t Wanted = Binary ? 1 : L.MaxHits + 1;
  TPrefixedStream Whole(Head, *Text);
  TKeepingStream Keeping(Whole, L.KeepTextBytes);
  std::vector<TFoundWord> Hits =
      Matcher->StreamFirstHits(Keeping, Wanted, L.MaxTextBytes, &Scanned, Stop);
  if (Stop != nullptr && Stop->load()) return Finish();
  const TReadFailure Failed = Text->Failure();
  if (Failed == rfEncrypted) return Finish(FailureNotice(Failed, Text->FailureText(), Member));
  if (Failed != rfNone && Failed != rfStopped)
    Notes << FailureNotice(Failed, Text->FailureText(), Member);
  const bool Cut = Scanned >= L.MaxTextBytes && Scanned != std::numeric_limits<std::int64_t>::max();
  if (Hits.empty())
    return Finish(NoHitsNotice(Member, Binary, -1, Cut ? Megabytes(L.MaxTextBytes) : -1));
  if (Binary) return Finish(FirstHitNotice(Member, -1, Hits.front().Position - 1));
  P.HitCount = Hits.size();
  const bool MoreHits = Hits.size() > L.MaxHits;
  if (MoreHits) Hits.resize(L.MaxHits);
  bool MoreLines = false;
  bool Shown = false;
  // The last hit's line, and a byte past it, are all the lines need.
  const TFoundWord& Last = Hits.back();
  const auto Need =
      static_cast<std::size_t>(Last.Position - 1 + Last.WordLength) + L.MaxLineBytes + 1;
  if (Keeping.KeepUpTo(Need)) {
    TMapSource Kept(reinterpret_cast<const unsigned char*>(Keeping.Kept().data()),
                    static_cast<std::int64_t>(Keeping.Kept().size()));
    Shown = HitLines(P, Kept, Hits, L, MoreLines);
  } else {
    Text.reset();
    Text = Open();
    if (Text != nullptr) {
      TStreamSource Source(*Text, L.MaxTextBytes, L.MaxLineBytes, Stop);
      Shown = HitLines(P, Source, Hits, L, MoreLines);
    }
  }
  if (!Shown || P.Lines.empty())
    return Finish(Member ? TText::tr("The member changed while it was read: nothing to show.")
                         : TText::tr("The file changed while it was read: nothing to show."));
  if (MoreLines || MoreHits) {
    P.More = MoreHitsText(P.Lines.back().Number);
  } else if (Cut) {
    //: %L1 is a number of megabytes
    P.More = (Member ? TText::tr("more\u2026 (the member was searched up to %L1 MB)")
                     //: %L1 is a number of megabytes
                     : TText::tr("more\u2026 (the file was searched up to %L1 MB)"))
                 .arg(Megabytes(L.MaxTextBytes));
  }
  return Finish();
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

  // The matcher of the search that listed the row, chosen as the search chose it.
  std::unique_ptr<TContentMatcher> Matcher;
  QString MatcherError;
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
    MatcherError = TranslatedMessage(E.what());
  }
  const bool Words = Matcher != nullptr && Matcher->HasWords();

  // A member's row names its archive on disk before the "//".
  const std::string Disk(DiskPath(R.Path));
  const bool Member = Disk.size() != R.Path.size();
  // Looked at before it is opened: a FIFO or a device swapped in is never opened.
  int Error = 0;
  const TPathKind Kind = PathKind(Disk, Error);
  if (Kind == pkMissing)
    return Finish(Member ? TText::tr("The archive is gone: it no longer exists.")
                         : TText::tr("The file is gone: it no longer exists."));
  //: %1 is the system's reason
  if (Kind == pkUnreadable)
    return Finish((Member ? TText::tr("The archive can't be read: %1.")
                          : TText::tr("The file can't be read: %1."))
                      .arg(SystemError(Error)));
  if (Kind != pkRegular) return Finish(NotAFileNotice(Kind));
  if (Member && !MatcherError.isEmpty()) return Finish(MatcherError);
  if (Member) return *ReaderPreview(P, Notes, R, L, Words ? Matcher.get() : nullptr, Stop, true);

  errno = 0;
  const TFd File(OpenForRead(R.Path));
  if (!File.Valid()) {
    // OpenForRead sets no error when what it found was no regular file.
    const int OpenError = errno;  // before the text is made, which may set it
    if (OpenError == 0)
      return Finish(TText::tr("This is not a regular file now: nothing to show."));
    return Finish(TText::tr("The file can't be read: %1.").arg(SystemError(OpenError)));
  }
  const std::int64_t Size = RegularFileSize(File.Get());
  if (Size < 0) return Finish(TText::tr("This is not a regular file now: nothing to show."));
  if (R.ListedSize >= 0 && R.ListedSize != Size)
    //: %L1 is the file's size in bytes when it was found, %L2 its size now
    Notes << TText::tr("The file has changed since the search: %L1 bytes then, %L2 now.", nullptr,
                       PluralCount(R.ListedSize))
                 .arg(R.ListedSize)
                 .arg(Size);
  // A compressed file or a document shows the text its reader gives; any other file itself.
  if (R.Readers.Any() && Size > 0 && MatcherError.isEmpty()) {
    if (std::optional<TPreview> Text =
            ReaderPreview(P, Notes, R, L, Words ? Matcher.get() : nullptr, Stop, false))
      return *Text;
  }
  std::string Head;
  if (!ReadHead(File.Get(), std::max(BinaryProbe, L.HeadBytes), Head)) {
    const int ReadError = errno;
    return Finish(TText::tr("The file can't be read: %1.").arg(SystemError(ReadError)));
  }

  if (Size == 0 || Head.empty()) return Finish(TText::tr("The file is empty."));
  const bool Binary = std::memchr(Head.data(), 0, std::min(Head.size(), BinaryProbe)) != nullptr;
  if (!MatcherError.isEmpty()) return Finish(MatcherError);

  if (!Words) {
    //: %L1 is the file's size in bytes
    if (Binary)
      return Finish(TText::tr("A binary file of %L1 bytes.", nullptr, PluralCount(Size)).arg(Size));
    Head.resize(std::min(Head.size(), L.HeadBytes));
    HeadLines(P, Head, Size, L);
    return Finish();
  }

  // The word finder folds a to z only; say so rather than show fewer hits without a word.
  if (R.UnicodeCase && !R.CaseSensitive && !R.Regex)
    Notes << TText::tr("Letters beyond A to Z are marked only as typed.");
  // The mapping gives the lines around the hits.
  TBMHWordsFinder F;
  F.MapFile(R.Path);
  if (F.FileSize() <= 0) return Finish(TText::tr("The file can't be read."));
  std::int64_t Scanned = 0;
  bool Shrunk = false;
  const std::size_t Wanted = Binary ? 1 : L.MaxHits + 1;
  std::vector<TFoundWord> Hits =
      Matcher->FirstHits(R.Path, Wanted, L.MaxBytes, &Scanned, &Shrunk, Stop);
  Scanned = std::min(Scanned, F.FileSize());
  // Hits beyond the mapped size (the file grew meanwhile) have no lines to show.
  std::erase_if(Hits, [&](const TFoundWord& H) { return H.Position > F.FileSize(); });
  const bool Cut = Scanned < F.FileSize();
  const QString Shrank = TText::tr("The file shrank while it was read: nothing to show.");
  if (Shrunk) return Finish(Shrank);
  if (Hits.empty())
    return Finish(NoHitsNotice(false, Binary, Binary ? Size : -1, Cut ? Megabytes(Scanned) : -1));
  if (Binary) return Finish(FirstHitNotice(false, Size, Hits.front().Position - 1));
  P.HitCount = Hits.size();
  const bool MoreHits = Hits.size() > L.MaxHits;
  if (MoreHits) Hits.resize(L.MaxHits);
  bool MoreLines = false;
  TMapSource Map(F.FileBase(), F.FileSize());
  if (!HitLines(P, Map, Hits, L, MoreLines)) return Finish(Shrank);
  if (MoreLines || MoreHits) {
    P.More = MoreHitsText(P.Lines.back().Number);
  } else if (Cut) {
    //: %L1 and %L2 are numbers of megabytes: how far the file was searched, and its size
    P.More = TText::tr("more\u2026 (the file was searched up to %L1 MB of %L2 MB)")
                 .arg(Megabytes(Scanned))
                 .arg(Megabytes(F.FileSize()));
  }
  return Finish();
}

}  // namespace mirsek
