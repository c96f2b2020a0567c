// The text of documents: PDF through poppler (in a module loaded with the first PDF),
// OpenDocument and Office Open XML through the zip reader and an XML parser. The text comes in
// reading order, a paragraph, a cell or a slide's text frame ending in a line feed, so a
// phrase the writing program split over several runs is one stretch of text; markup and style
// names are not text.
#pragma once

#include <memory>
#include <string_view>

#include "engine/ArchiveSupport.h"

namespace mirsek::detail {

// Bytes a document reader reads; Owner, when set, keeps a buffer they lie in alive.
struct TDocumentSource {
  TByteSource Bytes;
  std::shared_ptr<const void> Owner;
};

// The text of the document over Source: a PDF (Kind snPdf) or a zip that is an OpenDocument
// or Office Open XML file (Kind snZip). Null when the zip is neither (an ordinary zip). A
// document that cannot be read gives a stream that fails at once.
std::unique_ptr<TTextStream> OpenDocumentText(TDocumentSource Source, TSniff Kind,
                                              TZipDocument Zip, const TReaderOptions& Options,
                                              TStop Stop);

// A PDF is read whole: none larger than this is read.
inline constexpr std::int64_t MaxPdfSize = std::int64_t{256} << 20;
// A document or an archive that needs seeking, inside another archive, is read into memory
// first: none larger than this.
inline constexpr std::int64_t MaxHeldMember = std::int64_t{64} << 20;

}  // namespace mirsek::detail
