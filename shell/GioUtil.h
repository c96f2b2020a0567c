// Inside this layer only: the GLib/GIO headers, safe beside Qt's, and owners for what they
// hand out.
#pragma once

// Qt defines "signals" as a keyword; GIO's headers use it as a field name.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <memory>
#include <string>

namespace mirsek::gio {

struct TUnref {
  void operator()(void* Object) const {
    if (Object != nullptr) g_object_unref(Object);
  }
};
template <class T>
using TObject = std::unique_ptr<T, TUnref>;

struct TFree {
  void operator()(void* Memory) const { g_free(Memory); }
};
using TString = std::unique_ptr<char, TFree>;

struct TKeyFileFree {
  void operator()(GKeyFile* File) const {
    if (File != nullptr) g_key_file_free(File);
  }
};
using TKeyFile = std::unique_ptr<GKeyFile, TKeyFileFree>;

// Takes an error out of GError, freeing it; empty when there was none.
inline std::string TakeError(GError*& Error) {
  if (Error == nullptr) return {};
  std::string Message = Error->message != nullptr ? Error->message : "";
  g_error_free(Error);
  Error = nullptr;
  return Message;
}

}  // namespace mirsek::gio
