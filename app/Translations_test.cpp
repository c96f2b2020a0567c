// Translations: Qt's own texts follow the language asked for, the program's English texts
// stay as they are where no translation of them exists.
#include "app/Translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <map>
#include <string>
#include <vector>

#include "engine/uFindThread.h"
#include "shell/Applications.h"
#include "shell/ErrorBox.h"
#include "shell/PropertiesDialog.h"
#include "tests/support/LocaleScope.h"
#include "tests/support/TestTempDir.h"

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

namespace mirsek {
namespace {

// One message of a .ts file; a text with a number has one form for each plural form of the
// language.
struct TTsMessage {
  QString Context, Source;
  QStringList Forms;
  bool Finished = false;
  bool Numerus = false;  // a text with a number: it has plural forms
};

std::vector<TTsMessage> ReadTs(const QString& Path) {
  std::vector<TTsMessage> Out;
  QFile File(Path);
  if (!File.open(QIODevice::ReadOnly)) return Out;
  QXmlStreamReader Xml(&File);
  QString Context;
  TTsMessage M;
  while (Xml.readNext() != QXmlStreamReader::Invalid && !Xml.atEnd()) {
    if (Xml.isStartElement() && Xml.name() == u"name") {
      Context = Xml.readElementText();
    } else if (Xml.isStartElement() && Xml.name() == u"message") {
      M = TTsMessage{Context, {}, {}, false,
                     Xml.attributes().value(QStringLiteral("numerus")) == u"yes"};
    } else if (Xml.isStartElement() && Xml.name() == u"source") {
      M.Source = Xml.readElementText();
    } else if (Xml.isStartElement() && Xml.name() == u"translation") {
      const bool Marked = Xml.attributes().hasAttribute(QStringLiteral("type"));
      // Its text, or its plural forms.
      QString Text;
      while (!(Xml.readNext() == QXmlStreamReader::EndElement && Xml.name() == u"translation") &&
             !Xml.atEnd() && !Xml.hasError()) {
        if (Xml.isCharacters()) Text += Xml.text();
        if (Xml.isStartElement() && Xml.name() == u"numerusform") M.Forms << Xml.readElementText();
      }
      if (M.Forms.isEmpty()) M.Forms << Text;
      M.Finished = !Marked && !M.Forms.contains(QString());
    } else if (Xml.isEndElement() && Xml.name() == u"message") {
      Out.push_back(M);
    }
  }
  EXPECT_FALSE(Xml.hasError()) << Path.toStdString() << ": " << Xml.errorString().toStdString();
  return Out;
}

// The placeholders %1 to %9 and %L1 to %L9 (a number in the locale's digits), sorted: a
// translation may reorder them, never drop, add or change one.
QStringList Placeholders(const QString& Text) {
  QStringList Out;
  static const QRegularExpression Re(QStringLiteral("%L?[1-9]"));
  for (auto It = Re.globalMatch(Text); It.hasNext();) Out << It.next().captured();
  Out.sort();
  return Out;
}

// The mnemonics: "&" before a character, "&&" being a plain "&".
int Mnemonics(QString Text) {
  Text.replace(QStringLiteral("&&"), QString());
  static const QRegularExpression Re(QStringLiteral("&\\S"));
  return static_cast<int>(Text.count(Re));
}

QStringList ShippedLanguages() { return QString(MIRSEK_LANGUAGES).split(u','); }

QString TsFile(const QString& Language) {
  return QStringLiteral(MIRSEK_TRANSLATIONS_DIR "/mirsek") +
         (Language.isEmpty() ? QString() : u'_' + Language) + QStringLiteral(".ts");
}

// Every shipped language translates every text of the sources (mirsek.ts, which the test
// translations.current holds up to date), with the same placeholders and as many mnemonics in
// each of its forms.
TEST(Translations, EveryShippedLanguageTranslatesEveryTextOfTheSources) {
  const std::vector<TTsMessage> Sources = ReadTs(TsFile({}));
  ASSERT_GT(Sources.size(), 100u);
  for (const QString& Language : ShippedLanguages()) {
    SCOPED_TRACE(Language.toStdString());
    const std::vector<TTsMessage> Shipped = ReadTs(TsFile(Language));
    std::map<std::pair<QString, QString>, const TTsMessage*> ByText;
    for (const TTsMessage& M : Shipped) ByText[{M.Context, M.Source}] = &M;
    EXPECT_EQ(ByText.size(), Sources.size()) << "texts no longer in the sources are left";
    for (const TTsMessage& S : Sources) {
      const auto It = ByText.find({S.Context, S.Source});
      if (It == ByText.end()) {
        ADD_FAILURE() << "untranslated: " << S.Context.toStdString() << ": "
                      << S.Source.toStdString();
        continue;
      }
      const TTsMessage& T = *It->second;
      EXPECT_TRUE(T.Finished) << "unfinished: " << S.Source.toStdString();
      for (const QString& Form : T.Forms) {
        EXPECT_EQ(Placeholders(Form), Placeholders(S.Source))
            << S.Source.toStdString() << " -> " << Form.toStdString();
        EXPECT_EQ(Mnemonics(Form), Mnemonics(S.Source))
            << S.Source.toStdString() << " -> " << Form.toStdString();
      }
    }
  }
}

// The checks above, held against texts that must fail them.
TEST(Translations, PlaceholdersAndMnemonicsAreCountedAsWritten) {
  EXPECT_EQ(Placeholders("\"%2\" could not be started in %1"), QStringList({"%1", "%2"}));
  EXPECT_EQ(Placeholders("100% sure"), QStringList());
  EXPECT_EQ(Placeholders("%L2 of %L1 MB, %3"), QStringList({"%3", "%L1", "%L2"}));
  EXPECT_NE(Placeholders("%1 MB"), Placeholders("%L1 MB"));
  EXPECT_EQ(Mnemonics("&File"), 1);
  EXPECT_EQ(Mnemonics("Fichier (&F)"), 1);
  EXPECT_EQ(Mnemonics("Save && quit"), 0);
  EXPECT_EQ(Mnemonics("Cut & paste"), 0);
}

// The program's catalogue follows the first of the user's languages that it has; English
// needs none, and a language not shipped falls through to the next.
TEST(Translations, TheFirstOfTheUsersLanguagesThatIsShippedIsSpoken) {
  struct TCase {
    QStringList Languages;
    const char* Caption;  // the File Conditions tab's then
  };
  const TCase Cases[] = {
      {{"de-DE"}, "Da&teibedingungen"},
      {{"de-AT", "en-US"}, "Da&teibedingungen"},
      {{"fr-FR"}, "&Conditions de fichier"},
      {{"es-ES"}, "Co&ndiciones de archivo"},
      {{"pt-BR"}, "&Condições de arquivo"},
      {{"it-IT"}, "Con&dizioni sui file"},
      {{"ru-RU"}, "&Условия для файлов"},
      {{"zh-CN"}, "文件条件(&O)"},
      {{"zh-Hans-CN", "zh-CN", "zh"}, "文件条件(&O)"},
      {{"ja-JP"}, "ファイル条件(&O)"},
      {{"en-US", "de-DE"}, "File C&onditions"},
      {{"en-GB"}, "File C&onditions"},
      {{"nl-NL", "fr-FR"}, "&Conditions de fichier"},
      {{}, "File C&onditions"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Languages.join(u' ').toStdString());
    const TRemove Remove;
    InstallTranslations(C.Languages, ProgramTranslationsFolder());
    EXPECT_EQ(QCoreApplication::translate("mirsek::TfrmMain", "File C&onditions"),
              QString::fromUtf8(C.Caption));
  }
}

// English as written, with "1 byte" for one and "bytes" for any other count, wherever the
// program speaks English: asked for, not shipped, or no language at all.
TEST(Translations, EnglishCountsOneByteAndManyBytes) {
  for (const QStringList& Languages : {QStringList{"en-US"}, QStringList{"en-GB", "de-DE"},
                                       QStringList{"nl-NL"}, QStringList{}}) {
    SCOPED_TRACE(Languages.join(u' ').toStdString());
    const TRemove Remove;
    InstallTranslations(Languages, ProgramTranslationsFolder());
    const auto Bytes = [](int N) {
      return QCoreApplication::translate("mirsek::TPropertiesDialog", "%L1 bytes", nullptr, N);
    };
    EXPECT_EQ(Bytes(1), "%L1 byte");
    EXPECT_EQ(Bytes(0), "%L1 bytes");
    EXPECT_EQ(Bytes(2), "%L1 bytes");
    EXPECT_EQ(Bytes(1001), "%L1 bytes");
  }
}

// The English catalogue gives both forms of every text with a number in the sources.
TEST(Translations, EnglishHasBothFormsOfEveryTextWithANumber) {
  std::map<std::pair<QString, QString>, TTsMessage> English;
  for (const TTsMessage& M : ReadTs(TsFile("en"))) English[{M.Context, M.Source}] = M;
  int Numbers = 0;
  for (const TTsMessage& S : ReadTs(TsFile({}))) {
    if (!S.Numerus) continue;  // English as written
    ++Numbers;
    const auto It = English.find({S.Context, S.Source});
    ASSERT_NE(It, English.end()) << S.Source.toStdString();
    EXPECT_TRUE(It->second.Finished) << S.Source.toStdString();
    ASSERT_EQ(It->second.Forms.size(), 2) << S.Source.toStdString();
    EXPECT_EQ(It->second.Forms[1], S.Source);
    EXPECT_EQ(Placeholders(It->second.Forms[0]), Placeholders(S.Source));
  }
  EXPECT_GT(Numbers, 0);
  EXPECT_EQ(English.size(), static_cast<std::size_t>(Numbers));
}

// The engine's and the shell's English messages are shown in the user's language, their
// arguments as they were; what no pattern knows stays as raised.
TEST(Translations, TheErrorBoxShowsKnownMessagesInTheUsersLanguage) {
  const TRemove Remove;
  ASSERT_GE(InstallTranslations(QStringList{"de-DE"}, ProgramTranslationsFolder()), 1);
  std::string Raised;
  try {
    CheckStartFolder("/nonexistent/%2 folder");
  } catch (const std::exception& E) {
    Raised = E.what();
  }
  ASSERT_FALSE(Raised.empty());
  struct TCase {
    std::string Message;
    const char* Shown;
  };
  const TCase Cases[] = {
      {Raised, "Der Ordner /nonexistent/%2 folder existiert nicht"},
      {"\"gedit\" could not be started in /tmp: Permission denied",
       "„gedit“ konnte nicht in /tmp gestartet werden: Permission denied"},
      {"Could not open \"a.txt\".\nCould not open \"b.txt\".",
       "„a.txt“ konnte nicht geöffnet werden.\n„b.txt“ konnte nicht geöffnet werden."},
      {"System Error.  Code: 5.\r\nAccess is denied.", "Systemfehler. Code: 5.\nAccess is denied."},
      {"Nothing on this desktop could show \"/a/b\".",
       "Auf diesem Desktop kann nichts „/a/b“ anzeigen."},
      {"The search ended on an error", "Die Suche endete mit einem Fehler"},
      {"Something new went wrong", "Something new went wrong"},
      {"The folder /a does not exist, really", "The folder /a does not exist, really"},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(TranslatedMessage(C.Message), QString::fromUtf8(C.Shown)) << C.Message;

  // The shell's own messages as it raises them, GIO's reason kept as given.
  auto RaisedBy = [](const std::string& Command) {
    try {
      LaunchCommandLine(Command, {"/tmp/a.txt"}, false);
    } catch (const EShellRequest& E) {
      return TranslatedMessage(E.what());
    }
    return QString();
  };
  EXPECT_EQ(RaisedBy("  "), "Geben Sie den Befehl ein, mit dem die Datei geöffnet werden soll.");
  const QString Unclosed = RaisedBy("gedit 'a.txt");
  EXPECT_TRUE(Unclosed.startsWith("Der Befehl „gedit 'a.txt“ kann nicht gelesen werden: "))
      << Unclosed.toStdString();
}

// The shell's own property sheet speaks the user's language, its figures in the locale's
// digits and the plural form they ask for.
TEST(Translations, ThePropertySheetSpeaksTheUsersLanguage) {
  const TRemove Remove;
  const testing::TLocaleScope Digits(QLocale(QLocale::German, QLocale::Germany));
  ASSERT_GE(InstallTranslations(QStringList{"de-DE"}, ProgramTranslationsFolder()), 1);
  const testing::TTempDir Dir;
  const TPropertiesDialog Big(nullptr, Dir.Write("big.txt", std::string(1536, 'x')));
  EXPECT_EQ(Big.windowTitle(), "Eigenschaften von big.txt");
  const auto* Size = Big.findChild<QLabel*>("lblSize");
  ASSERT_NE(Size, nullptr);
  EXPECT_EQ(Size->text(), "1.536 Bytes (1,5 KiB)");
  const auto* Form = Big.findChild<QFormLayout*>();
  ASSERT_NE(Form, nullptr);
  const auto* Caption = qobject_cast<QLabel*>(Form->labelForField(const_cast<QLabel*>(Size)));
  ASSERT_NE(Caption, nullptr);
  EXPECT_EQ(Caption->text(), "Größe:");
  const TPropertiesDialog One(nullptr, Dir.Write("one.txt", "x"));
  EXPECT_EQ(One.findChild<QLabel*>("lblSize")->text(), "1 Byte");
  const TPropertiesDialog Missing(nullptr, Dir / "missing.txt");
  EXPECT_TRUE(Missing.findChild<QLabel*>("lblError")
                  ->text()
                  .startsWith("Die Datei konnte nicht gelesen werden: "));
}

}  // namespace
}  // namespace mirsek
