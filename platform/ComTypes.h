// The Windows scalar types, handles, GUIDs and HRESULTs that COM, the shell types, the menu
// model and the window stand-in share.
//
// Sizes are Windows' own where a caller can see them (DWORD 32 bits, WPARAM/LPARAM/LRESULT
// pointer-sized, HRESULT a signed 32-bit code). Handles are opaque pointers to types that are
// never defined, so a window handle can't be passed for a menu. Text is bytes: where Windows
// takes a wide string these interfaces take `const char*`, and paths are limited by PATH_MAX
// (MAX_PATH here is 4096, not Windows' 260).
//
// GUIDs: GUIDToString writes the registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in
// upper case; the parse takes exactly that form (braces required, hexadecimal digits in either
// case) and nothing else. The parse is constexpr, so constant GUIDs can be written in their
// text form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/SysUtils.h"

namespace mirsek {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using USHORT = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using ULONG = std::uint32_t;
using LONG = std::int32_t;
using BOOL = int;
using UINT_PTR = std::uintptr_t;
using ULONG_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using SIZE_T = std::size_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using ATOM = WORD;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using HRESULT = std::int32_t;

// No TRUE/FALSE: GLib defines them as macros; write 1 and 0.
constexpr std::size_t MAX_PATH = 4096;

// Opaque handles.
struct TWindowHandle;
struct TMenuHandle;
struct TInstanceHandle;
struct TIconHandle;
struct TCursorHandle;
struct TBrushHandle;
struct TBitmapHandle;
struct TDeviceContextHandle;
using HWND = TWindowHandle*;
using HMENU = TMenuHandle*;
using HINSTANCE = TInstanceHandle*;
using HICON = TIconHandle*;
using HCURSOR = TCursorHandle*;
using HBRUSH = TBrushHandle*;
using HBITMAP = TBitmapHandle*;
using HDC = TDeviceContextHandle*;
using HANDLE = void*;

struct POINT {
  LONG x = 0;
  LONG y = 0;
};
struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
};

constexpr WORD LOWORD(UINT_PTR V) { return static_cast<WORD>(V & 0xFFFF); }
constexpr WORD HIWORD(UINT_PTR V) { return static_cast<WORD>((V >> 16) & 0xFFFF); }
constexpr WPARAM MAKEWPARAM(WORD Low, WORD High) {
  return static_cast<WPARAM>(Low) | (static_cast<WPARAM>(High) << 16);
}
constexpr LPARAM MAKELPARAM(WORD Low, WORD High) {
  return static_cast<LPARAM>(static_cast<DWORD>(Low) | (static_cast<DWORD>(High) << 16));
}

// HRESULT: bit 31 set is a failure.
constexpr HRESULT MakeHResult(std::uint32_t V) { return static_cast<HRESULT>(V); }
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001);
constexpr HRESULT E_NOINTERFACE = MakeHResult(0x80004002);
constexpr HRESULT E_POINTER = MakeHResult(0x80004003);
constexpr HRESULT E_ABORT = MakeHResult(0x80004004);
constexpr HRESULT E_FAIL = MakeHResult(0x80004005);
constexpr HRESULT E_UNEXPECTED = MakeHResult(0x8000FFFF);
constexpr HRESULT E_ACCESSDENIED = MakeHResult(0x80070005);
constexpr HRESULT E_HANDLE = MakeHResult(0x80070006);
constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000E);
constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057);
constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHResult(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeHResult(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHResult(0x80040154);
constexpr HRESULT CO_E_ERRORINDLL = MakeHResult(0x800401F9);
constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = MakeHResult(0x80040003);
constexpr HRESULT DV_E_FORMATETC = MakeHResult(0x80040064);
constexpr HRESULT DV_E_TYMED = MakeHResult(0x80040069);
constexpr HRESULT DV_E_DVASPECT = MakeHResult(0x8004006B);
constexpr HRESULT SELFREG_E_CLASS = MakeHResult(0x80040201);

constexpr UINT SEVERITY_SUCCESS = 0;
constexpr UINT SEVERITY_ERROR = 1;
constexpr HRESULT MAKE_HRESULT(UINT Severity, UINT Facility, UINT Code) {
  return MakeHResult((Severity << 31) | ((Facility & 0x1FFF) << 16) | (Code & 0xFFFF));
}
constexpr WORD HRESULT_CODE(HRESULT Hr) { return static_cast<WORD>(Hr & 0xFFFF); }

constexpr bool SUCCEEDED(HRESULT Hr) { return Hr >= 0; }
constexpr bool FAILED(HRESULT Hr) { return Hr < 0; }
// A Windows error code as an HRESULT of facility 7 (0 stays S_OK, an HRESULT stays itself).
constexpr HRESULT HRESULT_FROM_WIN32(std::uint32_t Code) {
  return static_cast<HRESULT>(Code) <= 0 ? static_cast<HRESULT>(Code)
                                         : MakeHResult((Code & 0xFFFF) | (7u << 16) | 0x80000000u);
}

struct GUID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::uint8_t Data4[8] = {};

  friend constexpr bool operator==(const GUID& A, const GUID& B) {
    if (A.Data1 != B.Data1 || A.Data2 != B.Data2 || A.Data3 != B.Data3) return false;
    for (int I = 0; I < 8; ++I)
      if (A.Data4[I] != B.Data4[I]) return false;
    return true;
  }
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
constexpr GUID GUID_NULL{};

namespace detail {
constexpr int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}
constexpr bool HexField(std::string_view Text, std::size_t Pos, std::size_t Digits,
                        std::uint64_t& Out) {
  Out = 0;
  for (std::size_t I = 0; I < Digits; ++I) {
    const int D = HexDigit(Text[Pos + I]);
    if (D < 0) return false;
    Out = Out * 16 + static_cast<std::uint64_t>(D);
  }
  return true;
}
}  // namespace detail

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", 38 characters, nothing before or after.
constexpr bool TryStringToGUID(std::string_view Text, GUID& Out) {
  if (Text.size() != 38 || Text[0] != '{' || Text[37] != '}' || Text[9] != '-' || Text[14] != '-' ||
      Text[19] != '-' || Text[24] != '-')
    return false;
  std::uint64_t V = 0;
  GUID G;
  if (!detail::HexField(Text, 1, 8, V)) return false;
  G.Data1 = static_cast<std::uint32_t>(V);
  if (!detail::HexField(Text, 10, 4, V)) return false;
  G.Data2 = static_cast<std::uint16_t>(V);
  if (!detail::HexField(Text, 15, 4, V)) return false;
  G.Data3 = static_cast<std::uint16_t>(V);
  constexpr std::size_t BytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int I = 0; I < 8; ++I) {
    if (!detail::HexField(Text, BytePos[I], 2, V)) return false;
    G.Data4[I] = static_cast<std::uint8_t>(V);
  }
  Out = G;
  return true;
}

// A GUID written as text in source: a malformed text fails to compile.
consteval GUID GuidLiteral(const char (&Text)[39]) {
  GUID G;
  if (!TryStringToGUID(std::string_view(Text, 38), G)) throw "malformed GUID text";
  return G;
}

// Upper-case registry form with braces.
std::string GUIDToString(const GUID& G);
// Raises EOleSysError (E_INVALIDARG) for a text that is not the registry form.
GUID StringToGUID(std::string_view Text);

// A COM failure code as an error, for code of our own that raises; ComGuard answers its code.
class EOleSysError : public Exception {
 public:
  EOleSysError(const std::string& Message, HRESULT Code) : Exception(Message), FCode(Code) {}
  HRESULT ErrorCode() const { return FCode; }

 private:
  HRESULT FCode;
};

// A registry entry of a COM server that could not be written.
class EOleRegistrationError : public EOleSysError {
 public:
  using EOleSysError::EOleSysError;
};

}  // namespace mirsek
