// What the test libraries and their tests agree on: class identifiers, texts, and where the
// handler leaves its traces (the registry, under HKEY_CURRENT_USER\Software\MirsekTestCom,
// since the library's memory is its own).
#pragma once

#include "platform/ComTypes.h"

namespace mirsek::testcom {

// The handler: IContextMenu and IShellExtInit.
constexpr CLSID CLSID_TestHandler = GuidLiteral("{8E1F5A62-3B4C-4D7E-9F10-A2B3C4D5E6F7}");
// A class whose construction throws.
constexpr CLSID CLSID_Throwing = GuidLiteral("{8E1F5A62-3B4C-4D7E-9F10-A2B3C4D5E6F8}");
constexpr const char* TestHandlerDescription = "Mirsek test handler";

constexpr const char* TraceKey = "Software\\MirsekTestCom";
// Values under TraceKey: the path Initialize took and the offset InvokeCommand ran.
constexpr const char* TracePath = "Path";
constexpr const char* TraceInvoked = "Invoked";

constexpr const char* EntryOne = "Test entry one";
constexpr const char* EntryTwo = "Test entry two";
constexpr const char* SubEntry = "Test sub entry";
constexpr const char* HelpOne = "Runs the first test entry";
constexpr const char* VerbOne = "testone";
// GetCommandString for this offset throws inside the library.
constexpr UINT_PTR ThrowingOffset = 99;

}  // namespace mirsek::testcom
