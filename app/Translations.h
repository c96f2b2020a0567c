// The window's texts in the user's language: Qt's own (its dialogs and buttons) and, when a
// translation of the program is installed, the program's.
#pragma once

#include <QLocale>
#include <QString>

namespace mirsek {

// Loads and installs the translations for Locale; the English texts stay where none exists.
// The program's translations are looked for in Folder. Returns how many were installed.
int InstallTranslations(const QLocale& Locale, const QString& Folder);
// Takes out what InstallTranslations put in.
void RemoveTranslations();

// Where the program's translations are installed: share/mirsek/translations beside the
// program's lib/mirsek folder.
QString ProgramTranslationsFolder();

}  // namespace mirsek
