// GUID texts.
#include "platform/Com.h"

#include <cstdio>

namespace mirsek {

std::string GUIDToString(const GUID& G) {
  // Room for the 38 characters of the braced form (two braces, four hyphens, 32 hex digits) plus
  // the terminating null.
  char Text[39];
  std::snprintf(Text, sizeof Text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(G.Data1), static_cast<unsigned>(G.Data2),
                static_cast<unsigned>(G.Data3), G.Data4[0], G.Data4[1], G.Data4[2], G.Data4[3],
                G.Data4[4], G.Data4[5], G.Data4[6], G.Data4[7]);
  return Text;
}

GUID StringToGUID(std::string_view Text) {
  GUID G;
  // A failed parse leaves by the throw, so G is returned only after a successful one.
  if (!TryStringToGUID(Text, G))
    throw EOleSysError("'" + std::string(Text) + "' is not a valid class identifier", E_INVALIDARG);
  return G;
}

}  // namespace mirsek
