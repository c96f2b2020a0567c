// Loading libraries and creating COM objects from them: LoadLibrary/GetProcAddress/
// FreeLibrary on dlopen, the module a piece of code lives in, and CoCreateInstance over the
// registry's InprocServer32 entries.
//
// LoadLibraryA opens with RTLD_NOW | RTLD_LOCAL, so a library's symbols never serve another's
// and a missing symbol fails the load, not a later call. A name with a "/" is loaded only from
// a regular file, the very file checked (nothing waits on a FIFO, no device is opened); one
// file is one load, by whatever name. Its failures set the thread's last
// error: ERROR_MOD_NOT_FOUND (126) when the file or a library it needs is missing or is no
// regular file,
// ERROR_BAD_EXE_FORMAT (193) when the file is no loadable shared library; and keep dlerror's
// reason, without the leading path the loader puts before it (LastLoadLibraryError).
// GetProcAddress sets ERROR_PROC_NOT_FOUND (127) for a missing export.
//
// CoCreateInstance reads the default value of HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32,
// loads that file, asks its DllGetClassObject for the class factory and the factory for the
// object. Every failure is its code and nothing is thrown: REGDB_E_CLASSNOTREG without an
// entry (or without CLSCTX_INPROC_SERVER in the context), HRESULT_FROM_WIN32 of the load's
// error for a library that can't be loaded, HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND) for one
// without DllGetClassObject, otherwise the library's own code (CLASS_E_CLASSNOTAVAILABLE,
// E_NOINTERFACE, CLASS_E_NOAGGREGATION, ...); on failure *Object is null. A library that
// served a factory stays loaded (one load per path) until CoFreeUnusedLibraries finds its
// DllCanUnloadNow answering S_OK; libraries that failed are closed at once. The table of
// loaded libraries is the process's (of the module that calls), guarded by a lock.
#pragma once

#include <string>

#include "platform/Com.h"

namespace mirsek {

struct TModuleHandle;
using HMODULE = TModuleHandle*;
using FARPROC = void*;

// Null on failure (see above).
HMODULE LoadLibraryA(const char* FileName);
FARPROC GetProcAddress(HMODULE Module, const char* Name);
// Each successful load is freed once; false for null.
BOOL FreeLibrary(HMODULE Module);
// dlerror's reason for this thread's last failed LoadLibraryA, without the file's path in
// front ("" when none failed yet).
std::string LastLoadLibraryError();

// The full path of the module (program or library) holding Address, as it was loaded and made
// absolute (the program's from /proc/self/exe); "" when Address is in no module.
std::string ModuleFileName(const void* Address);
// The module holding this copy of the platform code.
std::string ThisModuleFileName();

// The four exports of an in-process server.
using TDllGetClassObject = HRESULT (*)(REFCLSID ClassID, REFIID Riid, void** Object);
using TDllCanUnloadNow = HRESULT (*)();
using TDllRegisterServer = HRESULT (*)();
using TDllUnregisterServer = HRESULT (*)();

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_ALL = 0x17;

HRESULT CoGetClassObject(REFCLSID ClassID, DWORD Context, void* ServerInfo, REFIID Riid,
                         void** Object);
HRESULT CoCreateInstance(REFCLSID ClassID, IUnknown* Outer, DWORD Context, REFIID Riid,
                         void** Object);
// Closes every loaded server whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();
// The number of servers loaded through CoCreateInstance and still held.
int CoLoadedLibraryCount();

// Start and end of COM/OLE on a thread. Nothing to set up here; the end frees the libraries
// that may go (it never unloads code that still has live objects).
HRESULT CoInitialize(void* Reserved);
void CoUninitialize();
HRESULT OleInitialize(void* Reserved);
void OleUninitialize();

}  // namespace mirsek
