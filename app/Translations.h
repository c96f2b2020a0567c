// The window's texts in the user's language: Qt's own (its dialogs and buttons) and, when a
// translation of the program is shipped for it, the program's.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace mirsek {

// Loads and installs the translations for the first of Languages (BCP 47 names, the most
// preferred first, as QLocale::uiLanguages gives them) that is English or has a catalogue of
// the program in Folder; English needs only the plural forms of its texts with a number. When
// none has, the program speaks English and Qt's own texts still follow Languages. Returns how
// many catalogues were installed.
int InstallTranslations(const QStringList& Languages, const QString& Folder);
// The same for Locale's languages.
int InstallTranslations(const QLocale& Locale, const QString& Folder);
// Takes out what InstallTranslations put in.
void RemoveTranslations();

// Where the program's translations are: the resources built into the program.
QString ProgramTranslationsFolder();

}  // namespace mirsek
