#include "engine/DocumentText.h"

namespace mirsek::detail {

std::unique_ptr<TTextStream> OpenDocumentText(TDocumentSource, TSniff, TZipDocument,
                                              const TReaderOptions&, TStop) {
  return nullptr;
}

}  // namespace mirsek::detail
