/*
 * Turns office documents (zips of XML parts) and PDFs into a stream of plain text for the content
 * search. OpenDocumentText picks the reader by kind and runs its Prepare or Load, which must come
 * before the first Read and may already record a failure. Both readers share one base: Read hands
 * out FOut and, once that is used up, calls Fill for the next piece. For a PDF a piece is a page;
 * for a zip it is one block of a part, pushed through an XML parser whose handlers append the
 * visible text to FOut. Failures do not leave as return codes of their own: they are kept in the
 * stream and told by Failure and FailureText.
 */
#include "engine/DocumentText.h"

#include <archive.h>
#include <archive_entry.h>
#include <expat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "engine/PdfLoader.h"
#include "platform/FileMap.h"

namespace mirsek::detail {

namespace {

// ---- OpenDocument and Office Open XML ----

enum TDocType : std::uint8_t { dtOdf, dtDocx, dtXlsx, dtPptx };

// Part names in the order of their numbers: "slide2.xml" before "slide10.xml".
bool NumberedLess(const std::string& A, const std::string& B) {
  // Cuts a name into stem, count of digits, digits and extension: "slide2.xml" gives ("slide", 1,
  // "2", ".xml") and "slide10.xml" gives ("slide", 2, "10", ".xml"), so 1 < 2 decides before the
  // digits are compared. A name without a number has count 0 and comes first; "slide02.xml" comes
  // after "slide9.xml", as leading zeros count as digits.
  auto Split = [](const std::string& S) {
    std::size_t E = S.rfind('.');
    if (E == std::string::npos) E = S.size();
    std::size_t D = E;
    while (D > 0 && S[D - 1] >= '0' && S[D - 1] <= '9') --D;
    const std::string Digits = S.substr(D, E - D);
    // Long runs of digits compare by length first, so no number needs converting.
    return std::make_tuple(S.substr(0, D), Digits.size(), Digits, S.substr(E));
  };
  // The four pieces joined give the name again, so only identical names compare equal, and
  // std::sort gets the strict order it requires.
  return Split(A) < Split(B);
}

// The text of one XML part: the handlers append what a reader sees to Out.
class TXmlText {
 public:
  TXmlText(TDocType Type, bool HeadersOnly) : FType(Type), FHeadersOnly(HeadersOnly) {
    // Names come as "namespace\x01local"; only the local name is looked at.
    FParser = XML_ParserCreateNS(nullptr, '\x01');
    if (FParser == nullptr) throw std::bad_alloc();
    // The parser keeps this object's address for its callbacks, so the object must stay where it
    // is; that is why copying is deleted below.
    XML_SetUserData(FParser, this);
    XML_SetElementHandler(FParser, &TXmlText::OnStart, &TXmlText::OnEnd);
    XML_SetCharacterDataHandler(FParser, &TXmlText::OnText);
    // These formats use no document type: refusing one refuses every entity expansion.
    XML_SetStartDoctypeDeclHandler(FParser, &TXmlText::OnDoctype);
  }
  ~TXmlText() { XML_ParserFree(FParser); }
  TXmlText(const TXmlText&) = delete;
  TXmlText& operator=(const TXmlText&) = delete;

  // False with Error set when the XML is not well formed.
  bool Feed(const char* Data, std::size_t Len, bool Final, std::string& Out, std::string& Error) {
    // The handlers run only inside XML_Parse, so the pointer is fresh whenever they use it; the
    // caller may pass another string next time.
    FOut = &Out;
    // XML_Parse takes its length as an int, so longer input goes in steps of 1 MiB: 2.5 MiB makes
    // calls of 1, 1 and 0.5 MiB, with Last set on the third alone. The loop tests at its end so
    // that a final call with no data still reaches the parser, which only then can report elements
    // left open.
    const int Step = 1 << 20;
    do {
      const int N = static_cast<int>(std::min<std::size_t>(Len, Step));
      const bool Last = Final && static_cast<std::size_t>(N) == Len;
      if (XML_Parse(FParser, Data, N, Last ? 1 : 0) != XML_STATUS_OK) {
        // A refused document type stops the parser from within its handler, and the library's own
        // text would only say that parsing was aborted; FDoctype picks the real reason.
        Error = FDoctype ? std::string("a document type declaration")
                         : std::string(XML_ErrorString(XML_GetErrorCode(FParser)));
        Error += " at line " + std::to_string(XML_GetCurrentLineNumber(FParser));
        return false;
      }
      Data += N;
      Len -= static_cast<std::size_t>(N);
    } while (Len > 0);
    return true;
  }

 private:
  static std::string_view Local(const XML_Char* Name) {
    const std::string_view N(Name);
    // The local name follows the last separator; a name without a namespace has none and is
    // returned whole. The view points into the parser's memory and holds only during the callback.
    const std::size_t At = N.rfind('\x01');
    return At == std::string_view::npos ? N : N.substr(At + 1);
  }
  static const XML_Char* Attribute(const XML_Char** Atts, std::string_view Want) {
    // Expat passes names and values in turn, ended by a null pointer, hence the step of two.
    for (int I = 0; Atts[I] != nullptr; I += 2)
      if (Local(Atts[I]) == Want) return Atts[I + 1];
    return nullptr;
  }

  void Put(std::string_view S) { FOut->append(S); }
  void Break() {
    if (!FOut->empty() && FOut->back() != '\n') FOut->push_back('\n');
    // A blank that ended one paragraph must not swallow the blank that opens the next.
    FSpace = false;
  }

  static void XMLCALL OnDoctype(void* Self, const XML_Char*, const XML_Char*, const XML_Char*,
                                int) {
    auto* T = static_cast<TXmlText*>(Self);
    T->FDoctype = true;
    // XML_FALSE aborts for good instead of suspending, so the running XML_Parse call returns an
    // error and Feed stops there.
    XML_StopParser(T->FParser, XML_FALSE);
  }

  static void XMLCALL OnStart(void* Self, const XML_Char* Name, const XML_Char** Atts) {
    static_cast<TXmlText*>(Self)->Start(Local(Name), Atts);
  }
  static void XMLCALL OnEnd(void* Self, const XML_Char* Name) {
    static_cast<TXmlText*>(Self)->End(Local(Name));
  }
  static void XMLCALL OnText(void* Self, const XML_Char* S, int Len) {
    static_cast<TXmlText*>(Self)->Text(std::string_view(S, static_cast<std::size_t>(Len)));
  }

  // Subtrees whose text no reader sees: the older copy of a drawing kept for old readers,
  // the phonetic guide of a spreadsheet's string, tracked deletions.
  static bool Hidden(std::string_view N) {
    return N == "Fallback" || N == "rPh" || N == "tracked-changes";
  }

  void Start(std::string_view N, const XML_Char** Atts) {
    // FSkip is the depth below a hidden element. Each start inside it adds one, whatever its name,
    // and End takes one off: Fallback, p, t count 1, 2, 3 and back to 0, so the switch sees
    // neither the starts nor the ends of that subtree and its counters stay balanced.
    if (FSkip > 0 || Hidden(N)) {
      ++FSkip;
      return;
    }
    switch (FType) {
      case dtDocx:
        // Only t holds text that is shown; a tracked deletion in Word sits in delText and is
        // thereby left out.
        if (N == "t") {
          ++FIn;
        } else if (N == "tab") {
          // The same local name also defines tab stops in a paragraph's properties, outside any
          // run; those are settings and not text.
          if (FInRun > 0) Put("\t");
        } else if (N == "br" || N == "cr") {
          Put("\n");
        } else if (N == "noBreakHyphen") {
          Put("-");
        } else if (N == "r") {
          ++FInRun;
        }
        break;
      case dtPptx:
        if (N == "t") {
          ++FIn;
        } else if (N == "br") {
          Put("\n");
        }
        break;
      case dtXlsx:
        if (N == "c") {
          // A cell of type "s" holds an index into the shared strings, not text: with t="s" a v of
          // 5 means string number 5 and is passed over, while without it the 5 is the cell's
          // value. The strings themselves are read from their own part.
          const XML_Char* T = Attribute(Atts, "t");
          FSharedCell = T != nullptr && std::string_view(T) == "s";
        } else if (N == "t" || (N == "v" && !FSharedCell)) {
          ++FIn;
        }
        break;
      case dtOdf:
        if (N == "header" || N == "footer" || N == "header-left" || N == "footer-left" ||
            N == "header-first" || N == "footer-first") {
          ++FGate;
        } else if (N == "p" || N == "h") {
          // A depth rather than a flag, since a paragraph may hold a text box with paragraphs of
          // its own; the outer text goes on after the inner paragraph ends.
          ++FIn;
        } else if (FIn > 0 && Open()) {
          if (N == "s") {
            const XML_Char* C = Attribute(Atts, "c");
            // The element stands for a run of blanks. The clamp makes 0 or unreadable counts 1 and
            // 1000000 only 1000, so one small element cannot blow up the text.
            const long Count = C != nullptr ? std::strtol(C, nullptr, 10) : 1;
            Put(std::string(static_cast<std::size_t>(std::clamp(Count, 1L, 1000L)), ' '));
          } else if (N == "tab") {
            Put("\t");
          } else if (N == "line-break") {
            Put("\n");
          }
        }
        break;
    }
  }

  void End(std::string_view N) {
    if (FSkip > 0) {
      --FSkip;
      return;
    }
    switch (FType) {
      case dtDocx:
        if (N == "t") {
          --FIn;
        } else if (N == "r") {
          --FInRun;
        } else if (N == "p") {
          Break();
        }
        break;
      case dtPptx:
        if (N == "t") {
          --FIn;
        } else if (N == "p") {
          Break();
        }
        break;
      case dtXlsx:
        if (N == "t" || (N == "v" && !FSharedCell)) {
          // Held at zero or above: a c nested in a v would change FSharedCell between the start
          // and the end of that v, and the end would take off what was not added.
          FIn = std::max(FIn - 1, 0);
        } else if (N == "si" || N == "c") {
          // The line ends with the whole string or cell, not with each t, so a string split into
          // formatted runs such as "ab" and "cd" is still found as "abcd".
          Break();
        }
        break;
      case dtOdf:
        if (N == "header" || N == "footer" || N == "header-left" || N == "footer-left" ||
            N == "header-first" || N == "footer-first") {
          --FGate;
        } else if (N == "p" || N == "h") {
          --FIn;
          if (Open()) Break();
        }
        break;
    }
  }

  // For the main content the gate stands open; for styles, text counts only inside a header or
  // footer, which FGate tracks.
  bool Open() const { return !FHeadersOnly || FGate > 0; }

  void Text(std::string_view S) {
    // Characters outside text elements, such as the line breaks and indents between tags, are
    // dropped here.
    if (FSkip > 0 || FIn <= 0 || !Open()) return;
    if (FType != dtOdf) {
      Put(S);
      return;
    }
    // OpenDocument collapses white space inside a paragraph to one blank.
    for (const char C : S) {
      if (C == ' ' || C == '\t' || C == '\n' || C == '\r') {
        // Expat may deliver one stretch of text in several calls, so FSpace is a member: "a "
        // followed by " b" still gives "a b".
        if (!FSpace) FOut->push_back(' ');
        FSpace = true;
      } else {
        FOut->push_back(C);
        FSpace = false;
      }
    }
  }

  XML_Parser FParser;
  TDocType FType;
  bool FHeadersOnly;
  std::string* FOut = nullptr;
  int FSkip = 0;
  int FIn = 0;
  int FInRun = 0;
  int FGate = 0;
  bool FSharedCell = false;
  bool FSpace = false;
  bool FDoctype = false;
};

// One member of the zip to read, under its normalised name; the order in the list is the order of
// the text.
struct TPart {
  std::string Name;
  bool HeadersOnly = false;  // OpenDocument styles: only the pages' headers and footers
};

// A document's text made a piece at a time: Fill appends the next piece to FOut, false at the
// end or after Fail. The first failure is the one told.
class TPieceText : public TTextStream {
 public:
  std::int64_t Read(unsigned char* Buf, std::size_t Len) final {
    try {
      // Fill may return true without adding anything, as for a block of markup alone, so this goes
      // round until there is text, the end (0) or a failure (-1).
      while (FOutAt >= FOut.size()) {
        FOut.clear();
        FOutAt = 0;
        if (FFailure != rfNone) return -1;
        if (!Fill()) return FFailure != rfNone ? -1 : 0;
      }
      // A piece may be larger than the caller's buffer: 100 bytes read with Len 64 go out as 64
      // and then 36, and only the call after that asks for more.
      const std::size_t N = std::min(Len, FOut.size() - FOutAt);
      std::memcpy(Buf, FOut.data() + FOutAt, N);
      FOutAt += N;
      return static_cast<std::int64_t>(N);
    } catch (const std::bad_alloc&) {
      Fail(rfError, "out of memory");
      return -1;
    }
  }
  TReadFailure Failure() const final { return FFailure; }
  std::string FailureText() const final { return FFailureText; }

 protected:
  // Called by Read alone, with FOut already emptied. True means look at FOut again, false means
  // the end or a recorded failure.
  virtual bool Fill() = 0;
  void Fail(TReadFailure F, std::string Text) {
    if (FFailure != rfNone) return;
    // A reason passed on from a lower reader could be rfNone; kept as that, the failure would look
    // like a normal end of the text.
    FFailure = F == rfNone ? rfDamaged : F;
    FFailureText = std::move(Text);
  }

  std::string FOut;

 private:
  std::size_t FOutAt = 0;
  TReadFailure FFailure = rfNone;
  std::string FFailureText;
};

// Prepare walks the zip once to list the parts; Step then opens it again for each part, reads that
// part through to its end and moves on.
class TZipDocumentText final : public TPieceText {
 public:
  TZipDocumentText(TDocumentSource Source, const TReaderOptions& Options, TStop Stop)
      : FSource(std::move(Source)), FOptions(Options), FStop(Stop) {
    FReader.Source = FSource.Bytes;
  }

  // Lists the parts; false when the zip is no document of a known type.
  bool Prepare(TZipDocument Hint) {
    std::string Error;
    TArchivePtr A = OpenArchive(FReader, snZip, Error);
    if (!A) {
      // True with a failure recorded means "a document, but unreadable", so the caller gets a
      // stream that tells why; false means the zip is not taken as a document at all. Only the
      // OpenDocument hint is enough to claim a zip that cannot be opened.
      if (Hint != zdOpenDocument) return false;
      Fail(FailureOf(Error.c_str()), Error);
      return true;
    }
    std::vector<std::string> Names;
    bool Encrypted = false;
    archive_entry* E = nullptr;
    for (;;) {
      const int R = archive_read_next_header(A.get(), &E);
      if (R == ARCHIVE_EOF) break;
      // Warnings rank above this limit and the listing goes on. A real error after some names
      // keeps those names for the choice of type below, but the recorded failure makes the first
      // Read return -1.
      if (R < ARCHIVE_WARN) {
        if (Names.empty() && Hint != zdOpenDocument) return false;
        Fail(FailureOf(archive_error_string(A.get())), ErrorText(A.get()));
        break;
      }
      const char* P = archive_entry_pathname(E);
      if (P == nullptr) continue;
      Names.push_back(NormalisedMemberName(P));
      if (archive_entry_is_data_encrypted(E) != 0) Encrypted = true;
      if (Names.back() == "META-INF/manifest.xml") FManifest = true;
    }
    auto Has = [&](const std::string& N) {
      return std::find(Names.begin(), Names.end(), N) != Names.end();
    };
    // Members directly under the prefix, by number and not in zip order: "ppt/slides/slide" takes
    // "ppt/slides/slide3.xml" but not "ppt/slides/slide3/a.xml".
    auto Numbered = [&](const std::string& Prefix) {
      std::vector<std::string> Out;
      for (const std::string& N : Names)
        if (N.starts_with(Prefix) && N.ends_with(".xml") &&
            N.find('/', Prefix.size()) == std::string::npos)
          Out.push_back(N);
      std::sort(Out.begin(), Out.end(), NumberedLess);
      return Out;
    };
    // The first main part found decides the type. OpenDocument comes last because its hint is
    // accepted even without content.xml; the list of parts may then be empty and the text ends at
    // once.
    if (Has("word/document.xml")) {
      FType = dtDocx;
      FParts.push_back({"word/document.xml"});
      for (const char* N : {"word/footnotes.xml", "word/endnotes.xml"})
        if (Has(N)) FParts.push_back({N});
      for (const char* Prefix : {"word/header", "word/footer"})
        for (const std::string& N : Numbered(Prefix)) FParts.push_back({N});
    } else if (Has("xl/workbook.xml")) {
      FType = dtXlsx;
      // All shared strings come first, then what the sheets hold themselves, so the text of a
      // workbook does not follow the order of its cells.
      if (Has("xl/sharedStrings.xml")) FParts.push_back({"xl/sharedStrings.xml"});
      for (const std::string& N : Numbered("xl/worksheets/sheet")) FParts.push_back({N});
    } else if (Has("ppt/presentation.xml")) {
      FType = dtPptx;
      for (const std::string& N : Numbered("ppt/slides/slide")) FParts.push_back({N});
    } else if (Has("content.xml") || Hint == zdOpenDocument) {
      FType = dtOdf;
      if (Has("content.xml")) FParts.push_back({"content.xml"});
      if (Has("styles.xml")) FParts.push_back({"styles.xml", true});
    } else {
      return false;
    }
    // One encrypted member is enough, even if it is not among the parts to be read.
    if (Failure() == rfNone && Encrypted) Fail(rfEncrypted, "encrypted");
    // OpenDocument encryption leaves the zip entries looking ordinary and is noted only in the
    // manifest, so the flag gathered above does not show it. This reads the manifest, hence last
    // and only when nothing has failed.
    if (Failure() == rfNone && FType == dtOdf && FManifest && OdfEncrypted())
      Fail(rfEncrypted, "password-protected");
    return true;
  }

  bool Fill() override { return Step(); }

 private:
  static std::string ErrorText(archive* A) {
    const char* E = archive_error_string(A);
    return E != nullptr ? E : "damaged";
  }

  // Opens the zip afresh and stands on the part named Name; false when it is not there.
  bool OpenPart(const std::string& Name) {
    std::string Error;
    // The archive is read forward only, so each part needs a new pass from the first header.
    FArchive = OpenArchive(FReader, snZip, Error);
    if (!FArchive) {
      Fail(FailureOf(Error.c_str()), Error);
      return false;
    }
    archive_entry* E = nullptr;
    for (;;) {
      const int R = archive_read_next_header(FArchive.get(), &E);
      // Not found is no failure: callers tell it from an error by looking at Failure().
      if (R == ARCHIVE_EOF) return false;
      if (R < ARCHIVE_WARN) {
        Fail(FailureOf(archive_error_string(FArchive.get())), ErrorText(FArchive.get()));
        return false;
      }
      const char* P = archive_entry_pathname(E);
      if (P != nullptr && NormalisedMemberName(P) == Name) break;
    }
    // FData works on the raw pointer held by FArchive, so it must be let go before the archive is
    // closed or replaced.
    FData = std::make_unique<TMemberData>(FArchive.get(), FOptions, FStop);
    FData->SetSource(&FReader);
    FData->Start();
    return true;
  }

  // Whether the manifest of an OpenDocument file says its parts are encrypted.
  bool OdfEncrypted() {
    if (!OpenPart("META-INF/manifest.xml")) return false;
    std::string Text;
    unsigned char Buf[16 << 10];
    for (;;) {
      const std::int64_t N = FData->Read(Buf, sizeof Buf);
      // The size is tested before the block is added, so the manifest held in memory ends at 4 MiB
      // plus at most one block of 16 KiB.
      if (N <= 0 || Text.size() > (4 << 20)) break;
      Text.append(reinterpret_cast<char*>(Buf), static_cast<std::size_t>(N));
    }
    FData.reset();
    FArchive.reset();
    return Text.find("encryption-data") != std::string::npos;
  }

  // Moves the text on by one block of the current part, or to the next part; false at the end.
  bool Step() {
    if (FStop()) {
      Fail(rfStopped, "stopped");
      return false;
    }
    if (FData == nullptr) {
      if (FNext >= FParts.size()) return false;
      const TPart& P = FParts[FNext++];
      FPartName = P.Name;
      FXml = std::make_unique<TXmlText>(FType, P.HeadersOnly);
      if (!OpenPart(P.Name)) return Failure() == rfNone;  // a part not there: the next one
      if (!FOut.empty() && FOut.back() != '\n') FOut.push_back('\n');
      return true;
    }
    if (FIn.empty()) FIn.resize(64 << 10);
    const std::int64_t N = FData->Read(reinterpret_cast<unsigned char*>(FIn.data()), FIn.size());
    if (N < 0) {
      Fail(FData->Failure(), FPartName + ": " + FData->FailureText());
      return false;
    }
    std::string Error;
    // The empty read at the end is passed on as the final call, so a part that breaks off inside
    // an element is reported as damaged and not taken as complete.
    if (!FXml->Feed(FIn.data(), static_cast<std::size_t>(N), N == 0, FOut, Error)) {
      Fail(rfDamaged, FPartName + ": " + Error);
      return false;
    }
    if (N == 0) {
      // A null FData is what tells the next Step to open the next part.
      FData.reset();
      FArchive.reset();
      FXml.reset();
    }
    return true;
  }

  TDocumentSource FSource;
  TReaderOptions FOptions;
  TStop FStop;
  // Members are destroyed in reverse order: the XML parser, the member data and the archive go
  // before this reader and the source they read from.
  TSourceReader FReader;
  TDocType FType = dtOdf;
  std::vector<TPart> FParts;
  std::size_t FNext = 0;
  bool FManifest = false;
  std::string FPartName;
  TArchivePtr FArchive;
  std::unique_ptr<TMemberData> FData;
  std::unique_ptr<TXmlText> FXml;
  std::vector<char> FIn;
};

// ---- PDF ----

// Poppler lives in a module of its own, loaded with the first PDF (engine/PdfLoader.h).
class TPdfText final : public TPieceText {
 public:
  TPdfText(TDocumentSource Source, TStop Stop) : FSource(std::move(Source)), FStop(Stop) {}
  ~TPdfText() override {
    // The body runs before the members are destroyed, so the document is closed while FBytes and
    // FSource, whose memory Open was given, still exist.
    if (FDoc != nullptr) FModule->Close(FDoc);
  }
  TPdfText(const TPdfText&) = delete;
  TPdfText& operator=(const TPdfText&) = delete;

  // Gives no result: a failure is recorded for Read to report, and FPages then stays 0.
  void Load() {
    std::string Why;
    FModule = PdfModule(Why);
    if (FModule == nullptr) return Fail(rfError, Why);
    const char* Data = reinterpret_cast<const char*>(FSource.Bytes.Data);
    const std::int64_t Size = FSource.Bytes.Size;
    if (Size > MaxPdfSize) {
      Fail(rfError, "larger than " + std::to_string(MaxPdfSize >> 20) + " MiB");
      return;
    }
    // Null when the source is not mapped and can be reached only through its descriptor.
    if (Data == nullptr) {
      // Poppler needs the whole file: it is read into memory, a block at a time.
      FBytes.resize(static_cast<std::size_t>(Size));
      std::int64_t Got = 0;
      while (Got < Size) {
        if (FStop()) return Fail(rfStopped, "stopped");
        const std::int64_t N =
            ReadAt(FSource.Bytes.Fd, FBytes.data() + Got,
                   static_cast<std::size_t>(std::min<std::int64_t>(Size - Got, 4 << 20)), Got);
        if (N < 0) return Fail(rfError, std::strerror(errno));
        if (N == 0) break;  // shrunk meanwhile: what is there
        Got += N;
      }
      FBytes.resize(static_cast<std::size_t>(Got));
      Data = FBytes.data();
    }
    // After a read into memory the length is what was really got, which is less than Size if the
    // file shrank.
    FDoc =
        FModule->Open(Data, Data == FBytes.data() ? FBytes.size() : static_cast<std::size_t>(Size));
    if (FDoc == nullptr) return Fail(rfError, "out of memory");
    switch (FModule->State(FDoc)) {
      case MirsekPdfReadable:
        break;
      case MirsekPdfLocked:
        return Fail(rfEncrypted, "password-protected");
      default:
        return Fail(rfDamaged, FModule->Error(FDoc));
    }
    FPages = FModule->Pages(FDoc);
  }

  bool Fill() override {
    while (FOut.empty()) {  // a page that cannot be made gives nothing: the next one
      if (FPage >= FPages) return false;
      if (FStop()) {
        Fail(rfStopped, "stopped");
        return false;
      }
      const char* Text = nullptr;
      std::size_t TextLen = 0;
      // FPage moves on before the result is known, so the continue for a missing page goes to the
      // next one and cannot repeat the same page.
      switch (FModule->PageText(FDoc, FPage++, &Text, &TextLen)) {
        case MirsekPdfPageOk:
          break;
        case MirsekPdfNoPage:
          continue;
        case MirsekPdfNoMemory:
          Fail(rfError, "out of memory");
          return false;
        default:
          Fail(rfDamaged, FModule->Error(FDoc));
          return false;
      }
      FOut.assign(Text, TextLen);
      // Poppler ends a page's lines with its own breaks; the page ends in one line feed.
      while (!FOut.empty() && (FOut.back() == '\n' || FOut.back() == '\f')) FOut.pop_back();
      // "A\n\f" becomes "A\n", and a page without text becomes a lone line feed; FOut is therefore
      // never empty here and the loop ends after one page.
      FOut.push_back('\n');
    }
    return true;
  }

 private:
  TDocumentSource FSource;
  TStop FStop;
  const TPdfModule* FModule = nullptr;
  std::vector<char> FBytes;
  MirsekPdf* FDoc = nullptr;
  int FPages = 0;
  int FPage = 0;
};

}  // namespace

// Null means the content is not of a kind read here. A document that is recognised but cannot be
// read gives a stream holding the failure, as do exceptions while opening; bad_alloc is caught
// first because it is itself a std::exception.
std::unique_ptr<TTextStream> OpenDocumentText(TDocumentSource Source, TSniff Kind, TZipDocument Zip,
                                              const TReaderOptions& Options, TStop Stop) {
  try {
    if (Kind == snPdf) {
      auto T = std::make_unique<TPdfText>(std::move(Source), Stop);
      T->Load();
      return T;
    }
    if (Kind != snZip || Zip == zdNone) return nullptr;
    auto T = std::make_unique<TZipDocumentText>(std::move(Source), Options, Stop);
    if (!T->Prepare(Zip)) return nullptr;
    return T;
  } catch (const std::bad_alloc&) {
    return std::make_unique<TFixedStream>(rfError, "out of memory");
  } catch (const std::exception& E) {
    return std::make_unique<TFixedStream>(rfDamaged, E.what());
  }
}

}  // namespace mirsek::detail
