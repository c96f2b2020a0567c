/*
 * Checks the message table and the three ways to read it, from the full text with its line end,
 * through the copy into a caller's buffer, to the trimmed form. Expected texts are written out, so
 * a changed table entry shows as a failure. The buffer cases also check the last error, which the
 * functions set on failure and leave alone on success. The final test shows that each thread has
 * its own.
 */
#include "platform/WinError.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

namespace mirsek {
namespace {

TEST(WinError, SystemTextsOfTheCodes) {
  struct TCase {
    std::uint32_t Code;
    const char* Text;
  };
  // The cases cover plain Win32 codes, HRESULTs with an entry of their own, wrapped Win32 codes
  // that fall back to their low half, and two unknown codes that give the empty text.
  const TCase Cases[] = {
      {ERROR_SUCCESS, "The operation completed successfully.\r\n"},
      {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
      {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified.\r\n"},
      {ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
      {ERROR_INVALID_HANDLE, "The handle is invalid.\r\n"},
      {ERROR_INVALID_PARAMETER, "The parameter is incorrect.\r\n"},
      {ERROR_MOD_NOT_FOUND, "The specified module could not be found.\r\n"},
      {ERROR_PROC_NOT_FOUND, "The specified procedure could not be found.\r\n"},
      {ERROR_BAD_PATHNAME, "The specified path is invalid.\r\n"},
      {ERROR_BAD_EXE_FORMAT, "%1 is not a valid Win32 application.\r\n"},
      {ERROR_MORE_DATA, "More data is available.\r\n"},
      {ERROR_NO_MORE_ITEMS, "No more data is available.\r\n"},
      {ERROR_CANTWRITE, "The configuration registry key could not be written.\r\n"},
      {ERROR_KEY_DELETED,
       "Illegal operation attempted on a registry key that has been marked for deletion.\r\n"},
      {0x80004005, "Unspecified error\r\n"},
      {0x80070057, "The parameter is incorrect.\r\n"},
      {0x80004002, "No such interface supported\r\n"},
      {0x80040111, "ClassFactory cannot supply requested class\r\n"},
      {0x80040154, "Class not registered\r\n"},
      {0x8007000E, "Not enough memory resources are available to complete this operation.\r\n"},
      // A Win32 code wrapped as an HRESULT speaks with the code's text.
      {0x80070005, "Access is denied.\r\n"},
      {0x8007007E, "The specified module could not be found.\r\n"},
      {4242, ""},
      {0x80079999, ""},
  };
  // The code is added to the message because all cases share this one line.
  for (const TCase& C : Cases) EXPECT_EQ(SystemErrorText(C.Code), C.Text) << C.Code;
}

// Every constant of the header has a text, so no code the platform returns reads as nothing.
TEST(WinError, EveryCodeOfTheHeaderHasAText) {
  // A list kept by hand: a constant added to the header is checked only once it is added here too.
  const std::int32_t Codes[] = {
      ERROR_SUCCESS,
      ERROR_INVALID_FUNCTION,
      ERROR_FILE_NOT_FOUND,
      ERROR_PATH_NOT_FOUND,
      ERROR_ACCESS_DENIED,
      ERROR_INVALID_HANDLE,
      ERROR_NOT_ENOUGH_MEMORY,
      ERROR_BAD_FORMAT,
      ERROR_INVALID_DATA,
      ERROR_OUTOFMEMORY,
      ERROR_WRITE_FAULT,
      ERROR_READ_FAULT,
      ERROR_INVALID_PARAMETER,
      ERROR_INSUFFICIENT_BUFFER,
      ERROR_MOD_NOT_FOUND,
      ERROR_PROC_NOT_FOUND,
      ERROR_BAD_PATHNAME,
      ERROR_ALREADY_EXISTS,
      ERROR_BAD_EXE_FORMAT,
      ERROR_MORE_DATA,
      ERROR_NO_MORE_ITEMS,
      ERROR_MR_MID_NOT_FOUND,
      ERROR_KEY_DELETED,
      ERROR_BADDB,
      ERROR_BADKEY,
      ERROR_CANTOPEN,
      ERROR_CANTREAD,
      ERROR_CANTWRITE,
      ERROR_REGISTRY_CORRUPT,
      ERROR_CLASS_ALREADY_EXISTS,
  };
  for (std::int32_t Code : Codes) {
    const std::string Text = SystemErrorText(static_cast<std::uint32_t>(Code));
    // Two bytes of line end and at least one of text. It is an ASSERT because size() - 2 below
    // would wrap for a shorter string.
    ASSERT_GE(Text.size(), 3u) << Code;
    EXPECT_EQ(Text.substr(Text.size() - 2), "\r\n") << Code;
  }
}

TEST(WinError, FormatMessageFillsTheBuffer) {
  struct TCase {
    const char* Name;
    std::uint32_t Flags;
    std::uint32_t Code;
    std::uint32_t Size;
    std::uint32_t Result;
    const char* Text;  // the buffer afterwards; null: untouched
    std::uint32_t LastError;
  };
  const std::uint32_t Sys = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  // "Access is denied." with its line end has 19 bytes, so Size 20 just holds it with the NUL, and
  // Size 7 leaves room for 6. With Size 1 the result is 0 but the last error stays 0, which tells
  // it from a failure.
  const TCase Cases[] = {
      {"fits", Sys, 5, 64, 19, "Access is denied.\r\n", 0},
      {"exactly fits with the NUL", Sys, 5, 20, 19, "Access is denied.\r\n", 0},
      {"cut to the buffer", Sys, 5, 7, 6, "Access", 0},
      {"one byte holds the NUL only", Sys, 5, 1, 0, "", 0},
      {"size 0", Sys, 5, 0, 0, nullptr, ERROR_INVALID_PARAMETER},
      {"unknown code", Sys, 4242, 64, 0, nullptr, ERROR_MR_MID_NOT_FOUND},
      {"not from the system", FORMAT_MESSAGE_IGNORE_INSERTS, 5, 64, 0, nullptr,
       ERROR_INVALID_PARAMETER},
      {"inserts kept", FORMAT_MESSAGE_FROM_SYSTEM, 193, 64, 38,
       "%1 is not a valid Win32 application.\r\n", 0},
  };
  for (const TCase& C : Cases) {
    // As large as the largest Size in the cases, so no call is told of more room than there is.
    char Buffer[64];
    // The fill shows whether a call wrote anything: even an empty text would replace the first '#'
    // with a NUL.
    std::memset(Buffer, '#', sizeof Buffer);
    // Success does not clear the last error, so a value left by the case before would be taken for
    // this one's.
    SetLastError(0);
    EXPECT_EQ(FormatMessageA(C.Flags, nullptr, C.Code, 0, Buffer, C.Size, nullptr), C.Result)
        << C.Name;
    if (C.Text != nullptr) {
      EXPECT_STREQ(Buffer, C.Text) << C.Name;
    } else {
      EXPECT_EQ(Buffer[0], '#') << C.Name;
    }
    EXPECT_EQ(GetLastError(), C.LastError) << C.Name;
  }
}

TEST(WinError, SysErrorMessageDropsTheTrailingStopAndLineEnd) {
  EXPECT_EQ(SysErrorMessage(ERROR_MOD_NOT_FOUND), "The specified module could not be found");
  EXPECT_EQ(SysErrorMessage(0x80004005), "Unspecified error");
  EXPECT_EQ(SysErrorMessage(ERROR_BAD_EXE_FORMAT), "%1 is not a valid Win32 application");
  // The failed lookup comes back as an empty string, not as an error.
  EXPECT_EQ(SysErrorMessage(4242), "");
  // A text longer than the 256-byte buffer is cut there, as the caller's buffer cuts it.
  const std::string Cut = SysErrorMessage(ERROR_REGISTRY_CORRUPT);
  // The exact length depends on what the trimming takes off at the cut, so only a range is
  // checked: 255 is the most the buffer holds beside its NUL.
  EXPECT_GT(Cut.size(), 200u);
  EXPECT_LE(Cut.size(), 255u);
  // Searching backwards from position 0 can match only there, so this asks whether Cut is the
  // start of the full text.
  EXPECT_EQ(SystemErrorText(ERROR_REGISTRY_CORRUPT).rfind(Cut, 0), 0u);
}

TEST(WinError, LastErrorIsPerThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  // Starts at 1, so the 0 expected below must have come from the new thread.
  std::uint32_t Other = 1;
  // Joined at once, so Other can be read without a lock. The code set in there must not replace
  // this thread's ERROR_ACCESS_DENIED.
  std::thread([&] {
    Other = GetLastError();
    SetLastError(ERROR_FILE_NOT_FOUND);
  }).join();
  EXPECT_EQ(Other, 0u);
  EXPECT_EQ(GetLastError(), static_cast<std::uint32_t>(ERROR_ACCESS_DENIED));
}

}  // namespace
}  // namespace mirsek
