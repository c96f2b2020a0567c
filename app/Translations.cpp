#include "app/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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

bool Install(std::unique_ptr<QTranslator> T) {
  if (!QCoreApplication::installTranslator(T.get())) return false;
  Installed().push_back(std::move(T));
  return true;
}

bool Install(const QLocale& Locale, const QString& Name, const QString& Folder) {
  auto T = std::make_unique<QTranslator>();
  return T->load(Locale, Name, QStringLiteral("_"), Folder) && Install(std::move(T));
}

// The catalogue Folder/<Name>_<Language>.qm, or the one of the language without its country
// ("pt_BR" for "pt-BR", "de" for "de-AT"); never a catalogue of another language.
std::unique_ptr<QTranslator> Load(const QString& Name, const QString& Language,
                                  const QString& Folder) {
  const QLocale L(Language);
  QStringList Names{QString(Language).replace(u'-', u'_'), L.name(),
                    QLocale::languageToCode(L.language())};
  for (const QString& N : Names) {
    auto T = std::make_unique<QTranslator>();
    const QString File = Folder + u'/' + Name + u'_' + N + QStringLiteral(".qm");
    if (QFile::exists(File) && T->load(File)) return T;
  }
  return nullptr;
}

// The program speaks English as written, but for the forms of a text with a number ("1 byte",
// "2 bytes"): its English catalogue holds only those.
int InstallEnglish(const QString& Folder) {
  auto T = Load(QStringLiteral("mirsek"), QStringLiteral("en"), Folder);
  return T ? Install(std::move(T)) : 0;
}

}  // namespace

int InstallTranslations(const QStringList& Languages, const QString& Folder) {
  const QString QtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const QString& Language : Languages) {
    // Qt's own texts are English too.
    if (QLocale(Language).language() == QLocale::English) return InstallEnglish(Folder);
    auto Program = Load(QStringLiteral("mirsek"), Language, Folder);
    if (!Program) continue;
    int Count = 0;
    // "qt" holds the catalogues of every Qt module the program uses.
    if (auto Qt = Load(QStringLiteral("qt"), Language, QtFolder)) Count += Install(std::move(Qt));
    Count += Install(std::move(Program));
    return Count;
  }
  const int Count = InstallEnglish(Folder);
  if (Languages.isEmpty()) return Count;
  return Count + Install(QLocale(Languages.front()), QStringLiteral("qt"), QtFolder);
}

int InstallTranslations(const QLocale& Locale, const QString& Folder) {
  return InstallTranslations(Locale.uiLanguages(), Folder);
}

void RemoveTranslations() {
  // Detached first, since clear() destroys them.
  for (const auto& T : Installed()) QCoreApplication::removeTranslator(T.get());
  Installed().clear();
}

QString ProgramTranslationsFolder() { return QStringLiteral(":/i18n"); }

}  // namespace mirsek
