/*
 * Keeps the installed translators in one list for the whole process, because QCoreApplication uses
 * them without owning them; InstallTranslations() adds to that list and RemoveTranslations()
 * empties it.
 */
#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <vector>

namespace mirsek {

namespace {

std::vector<std::unique_ptr<QTranslator>>& Installed() {
  static std::vector<std::unique_ptr<QTranslator>> List;
  return List;
}

bool Install(const QLocale& Locale, const QString& Name, const QString& Folder) {
  auto T = std::make_unique<QTranslator>();
  // Qt tries the locale's languages in turn, so German for Germany can be served by mirsek_de.qm.
  // On failure T is destroyed here and the list stays as it was.
  if (!T->load(Locale, Name, QStringLiteral("_"), Folder)) return false;
  if (!QCoreApplication::installTranslator(T.get())) return false;
  Installed().push_back(std::move(T));
  return true;
}

}  // namespace

int InstallTranslations(const QLocale& Locale, const QString& Folder) {
  // Each Install() adds 0 or 1, so a missing catalogue does not hold back the other.
  int Count = 0;
  // "qt" holds the catalogues of every Qt module the program uses.
  Count +=
      Install(Locale, QStringLiteral("qt"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  Count += Install(Locale, QStringLiteral("mirsek"), Folder);
  return Count;
}

void RemoveTranslations() {
  // Detached first, since clear() destroys them.
  for (const auto& T : Installed()) QCoreApplication::removeTranslator(T.get());
  Installed().clear();
}

QString ProgramTranslationsFolder() {
  return QCoreApplication::applicationDirPath() +
         QStringLiteral("/../../share/mirsek/translations");
}

}  // namespace mirsek
