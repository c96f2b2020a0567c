// Translations: Qt's own texts follow the language asked for, the program's English texts
// stay as they are where no translation of them exists.
#include "app/Translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>

namespace mirsek {
namespace {

struct TRemove {
  ~TRemove() { RemoveTranslations(); }
};

TEST(Translations, QtsOwnTextsFollowTheLanguage) {
  if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm"))
    GTEST_SKIP() << "Qt's translations (qt6-translations-l10n) are not installed";
  const TRemove Remove;
  EXPECT_EQ(InstallTranslations(QLocale(QLocale::German, QLocale::Germany), "/nonexistent"), 1);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
  // The program's own texts: no German translation, so the English as written.
  EXPECT_EQ(QCoreApplication::translate("mirsek::TfrmMain", "Start"), "Start");
  RemoveTranslations();
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

}  // namespace
}  // namespace mirsek
