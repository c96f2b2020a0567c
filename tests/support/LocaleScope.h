// Test helper: the locale Qt formats numbers in (QLocale's default) set for a scope, so that no
// test depends on the machine's locale; the one before comes back at the end.
#pragma once

#include <QLocale>

namespace mirsek::testing {

class TLocaleScope {
 public:
  explicit TLocaleScope(const QLocale& Locale) { QLocale::setDefault(Locale); }
  ~TLocaleScope() { QLocale::setDefault(FBefore); }
  TLocaleScope(const TLocaleScope&) = delete;
  TLocaleScope& operator=(const TLocaleScope&) = delete;

 private:
  QLocale FBefore;
};

}  // namespace mirsek::testing
