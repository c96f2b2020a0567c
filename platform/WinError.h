// Windows error codes and their system texts: one table, served by the FormatMessage
// stand-in and by every layer that turns a code into a message.
#pragma once

#include <cstdint>
#include <string>

namespace mirsek {

constexpr std::int32_t ERROR_SUCCESS = 0;
constexpr std::int32_t ERROR_INVALID_FUNCTION = 1;
constexpr std::int32_t ERROR_FILE_NOT_FOUND = 2;
constexpr std::int32_t ERROR_PATH_NOT_FOUND = 3;
constexpr std::int32_t ERROR_ACCESS_DENIED = 5;
constexpr std::int32_t ERROR_INVALID_HANDLE = 6;
constexpr std::int32_t ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr std::int32_t ERROR_BAD_FORMAT = 11;
constexpr std::int32_t ERROR_INVALID_DATA = 13;
constexpr std::int32_t ERROR_OUTOFMEMORY = 14;
constexpr std::int32_t ERROR_WRITE_FAULT = 29;
constexpr std::int32_t ERROR_READ_FAULT = 30;
constexpr std::int32_t ERROR_INVALID_PARAMETER = 87;
constexpr std::int32_t ERROR_INSUFFICIENT_BUFFER = 122;
constexpr std::int32_t ERROR_MOD_NOT_FOUND = 126;
constexpr std::int32_t ERROR_PROC_NOT_FOUND = 127;
constexpr std::int32_t ERROR_BAD_PATHNAME = 161;
constexpr std::int32_t ERROR_ALREADY_EXISTS = 183;
constexpr std::int32_t ERROR_BAD_EXE_FORMAT = 193;
constexpr std::int32_t ERROR_MORE_DATA = 234;
constexpr std::int32_t ERROR_NO_MORE_ITEMS = 259;
constexpr std::int32_t ERROR_MR_MID_NOT_FOUND = 317;
constexpr std::int32_t ERROR_KEY_DELETED = 1018;
constexpr std::int32_t ERROR_BADDB = 1009;
constexpr std::int32_t ERROR_BADKEY = 1010;
constexpr std::int32_t ERROR_CANTOPEN = 1011;
constexpr std::int32_t ERROR_CANTREAD = 1012;
constexpr std::int32_t ERROR_CANTWRITE = 1013;
constexpr std::int32_t ERROR_REGISTRY_CORRUPT = 1015;
constexpr std::int32_t ERROR_CLASS_ALREADY_EXISTS = 1410;

// The thread's last error, as GetLastError/SetLastError keep it.
std::uint32_t GetLastError();
void SetLastError(std::uint32_t Code);

// The system's text for a code, as FormatMessage gives it from the system's message table
// (with its trailing "\r\n", as Windows writes it); the empty text for a code it does not
// know. Also knows the HRESULT values of Com.h; an HRESULT made from a Win32 code
// (0x8007xxxx) has that code's text. Inserts such as "%1" stay as written.
std::string SystemErrorText(std::uint32_t Code);

constexpr std::uint32_t FORMAT_MESSAGE_FROM_SYSTEM = 0x1000;
constexpr std::uint32_t FORMAT_MESSAGE_IGNORE_INSERTS = 0x200;
// FORMAT_MESSAGE_FROM_SYSTEM only (inserts are never expanded, as if
// FORMAT_MESSAGE_IGNORE_INSERTS were given): writes the text of MessageId into Buffer (cut to
// Size - 1 bytes, NUL-terminated) and returns its length. 0, with the last error set, for an
// unknown code (ERROR_MR_MID_NOT_FOUND) or without the flag, a buffer or a Size
// (ERROR_INVALID_PARAMETER).
std::uint32_t FormatMessageA(std::uint32_t Flags, const void* Source, std::uint32_t MessageId,
                             std::uint32_t LanguageId, char* Buffer, std::uint32_t Size,
                             void* Arguments);

// Delphi's SysErrorMessage: the text with trailing blanks, control characters and full stops
// removed.
std::string SysErrorMessage(std::uint32_t Code);

}  // namespace mirsek
