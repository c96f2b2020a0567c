#include "platform/WinError.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

namespace mirsek {

namespace {

thread_local std::uint32_t gLastError = 0;

struct TMessage {
  std::uint32_t Code;
  // Views a string literal, which lives as long as the program.
  std::string_view Text;
};

// The system's message texts, sorted by code. Win32 codes first; the HRESULTs of COM (with
// the high bit set) after them. An HRESULT of the Win32 facility (0x8007xxxx) without an entry
// of its own takes the text of its Win32 code, as the system's table does.
constexpr TMessage Messages[] = {
    {0, "The operation completed successfully."},
    {1, "Incorrect function."},
    {2, "The system cannot find the file specified."},
    {3, "The system cannot find the path specified."},
    {5, "Access is denied."},
    {6, "The handle is invalid."},
    {8, "Not enough memory resources are available to process this command."},
    {11, "An attempt was made to load a program with an incorrect format."},
    {13, "The data is invalid."},
    {14, "Not enough memory resources are available to complete this operation."},
    {29, "The system cannot write to the specified device."},
    {30, "The system cannot read from the specified device."},
    {87, "The parameter is incorrect."},
    {122, "The data area passed to a system call is too small."},
    {126, "The specified module could not be found."},
    {127, "The specified procedure could not be found."},
    {161, "The specified path is invalid."},
    {183, "Cannot create a file when that file already exists."},
    {193, "%1 is not a valid Win32 application."},
    {234, "More data is available."},
    {259, "No more data is available."},
    {317,
     "The system cannot find message text for message number 0x%1 in the message file for %2."},
    {1009, "The configuration registry database is corrupt."},
    {1010, "The configuration registry key is invalid."},
    {1011, "The configuration registry key could not be opened."},
    {1012, "The configuration registry key could not be read."},
    {1013, "The configuration registry key could not be written."},
    {1015,
     "The registry is corrupted. The structure of one of the files containing registry data is "
     "corrupted, or the system's memory image of the file is corrupted, or the file could not be "
     "recovered because the alternate copy or log was absent or corrupted."},
    {1018, "Illegal operation attempted on a registry key that has been marked for deletion."},
    {1410, "Class already exists."},
    {0x80004001, "Not implemented"},
    {0x80004002, "No such interface supported"},
    {0x80004003, "Invalid pointer"},
    {0x80004004, "Operation aborted"},
    {0x80004005, "Unspecified error"},
    {0x8000FFFF, "Catastrophic failure"},
    {0x80040110, "Class does not support aggregation (or class object is remote)"},
    {0x80040111, "ClassFactory cannot supply requested class"},
    {0x80040154, "Class not registered"},
    {0x800401F0, "CoInitialize has not been called."},
    {0x8007000E, "Not enough memory resources are available to complete this operation."},
};

// FindMessage searches by halves and would miss entries in an unsorted table; an entry in the
// wrong place stops the build.
static_assert(std::is_sorted(std::begin(Messages), std::end(Messages),
                             [](const TMessage& A, const TMessage& B) { return A.Code < B.Code; }));

const TMessage* FindMessage(std::uint32_t Code) {
  const auto* It = std::lower_bound(std::begin(Messages), std::end(Messages), Code,
                                    [](const TMessage& M, std::uint32_t C) { return M.Code < C; });
  // The search gives the first code not below the wanted one: for 4 it stops at 5, so equality
  // must be checked.
  return It != std::end(Messages) && It->Code == Code ? It : nullptr;
}

}  // namespace

std::uint32_t GetLastError() { return gLastError; }
void SetLastError(std::uint32_t Code) { gLastError = Code; }

std::string SystemErrorText(std::uint32_t Code) {
  const TMessage* M = FindMessage(Code);
  // The full code is tried first. 0x80070005 has no entry, so its low half, 5, gives "Access is
  // denied."; 0x8007000E is found directly.
  if (M == nullptr && (Code & 0xFFFF0000u) == 0x80070000u) M = FindMessage(Code & 0xFFFFu);
  if (M == nullptr) return std::string();
  return std::string(M->Text) + "\r\n";
}

std::uint32_t FormatMessageA(std::uint32_t Flags, const void* /*Source*/, std::uint32_t MessageId,
                             std::uint32_t /*LanguageId*/, char* Buffer, std::uint32_t Size,
                             void* /*Arguments*/) {
  // Size 0 must be refused here, because Size - 1 below would wrap to a huge number.
  if ((Flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || Buffer == nullptr || Size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::string Text = SystemErrorText(MessageId);
  // Empty means unknown: a known code has at least its line end.
  if (Text.empty()) {
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  // Leaves one byte for the NUL: with Size 7, "Access is denied." is cut to the 6 bytes of
  // "Access".
  const std::size_t N = std::min<std::size_t>(Text.size(), Size - 1);
  std::memcpy(Buffer, Text.data(), N);
  Buffer[N] = 0;
  // The NUL is not counted, so Size 1 returns 0 although nothing failed; the last error is left as
  // it was.
  return static_cast<std::uint32_t>(N);
}

std::string SysErrorMessage(std::uint32_t Code) {
  // Holds 255 bytes of text; a longer one is cut first and trimmed afterwards.
  char Buffer[256];
  std::uint32_t Len = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, Code, 0, Buffer, sizeof Buffer, nullptr);
  // "Access is denied.\r\n" shrinks from 19 to 16 bytes. The cast keeps bytes above 0x7F, negative
  // where char is signed, from counting as blanks.
  while (Len > 0 && (static_cast<unsigned char>(Buffer[Len - 1]) <= ' ' || Buffer[Len - 1] == '.'))
    --Len;
  // For an unknown code Len is 0, so the unfilled buffer is not read.
  return std::string(Buffer, Len);
}

}  // namespace mirsek
