/*
 * Shows error messages in a message box, translated where their wording is known. The English
 * texts in KnownMessages are turned once into anchored regular expressions; TranslatedKnown
 * matches a message against them, takes out the arguments and puts them into the translation of
 * the same text. TranslatedMessage applies this to single lines and to the whole message, and
 * ShowErrorBox displays the result. A hook, when set, gets the raw message and no box appears.
 */
#include "shell/ErrorBox.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringList>
#include <vector>

#include "shell/FileInfo.h"

namespace mirsek {

namespace {

// The hook lives in a function-local static, so it is constructed at first use, whatever the order
// in which other static objects are set up. The reference serves both for setting and for calling
// it.
TErrorBoxHook& ErrorBoxHook() {
  static TErrorBoxHook Hook;
  return Hook;
}

// Must stay equal to the context written in the QT_TRANSLATE_NOOP entries: a translation is looked
// up by context and source text together, and with another context none would be found.
constexpr const char* MessageContext = "mirsek::ErrorBox";

// The messages raised below the window, as their code writes them; a text changed there
// without its pattern here is shown in English. A pattern that is a special case of another
// comes first.
const char* const KnownMessages[] = {
    // The search's start folder and words.
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "The folder %1 does not exist"),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "Cannot read the folder %1: %2"),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "%1 is not a folder"),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "Cannot find the working folder for %1"),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox",
                      "Length of text to be found must be 255 characters or less"),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox",
                      "A folder to skip is given by its name, without \"/\": %1"),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox",
                      "The regular expression is not valid: %1 (at position %2)"),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "The words cannot be prepared: %1"),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "The search ended on an error"),
    // Programs and applications started.
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "No program was given."),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "The program \"%1\" was not found."),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "\"%1\" could not be started in %2: %3"),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "\"%1\" could not be started: %2"),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "The application \"%1\" is not installed."),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox",
                      "The desktop entry of \"%1\" has an Exec line that cannot be read."),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "No file was given to \"%1\"."),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "\"%1\" does not apply to the selected files."),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "The Exec line of %1 cannot be read."),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "The Exec line of %1 names no program."),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "Type the command to open the file with."),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "The command \"%1\" cannot be read: %2"),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "The command \"%1\" cannot be started: %2"),
    // A result's commands.
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "Could not open \"%1\"."),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "Could not choose an application for \"%1\"."),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "Could not show the folder of \"%1\"."),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "Could not show the properties of \"%1\"."),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "No application is selected."),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "No application is registered to open \"%1\" (%2)."),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "Nothing on this desktop could open \"%1\"."),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "Nothing on this desktop could show \"%1\"."),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "\"%1\" could not be moved to the trash: %2"),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "A file name cannot be empty."),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "%1 cannot be used as a file name."),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "A file name cannot contain \"/\": %1."),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "A file name cannot contain a NUL character."),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "Cannot rename %1 to %2: %3."),
    // Files written.
    QT_TRANSLATE_NOOP("mirsek::ErrorBox",
                      "Unable to save the search to %1: it is not a regular file."),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox",
                      "Unable to save the search to %1: the file could not be written."),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "Unable to save the search to %1: %2."),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "Unable to write to %1"),
    // The folder extension's registration.
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "Error creating system registry entry %1: %2"),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "The registry key %1 could not be removed: %2"),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "A call to an OS function failed"),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "System Error.  Code: %1.\n%2"),
    QT_TRANSLATE_NOOP("mirsek::ErrorBox", "Unknown error"),
};

struct TKnownMessage {
  QRegularExpression Pattern;
  std::vector<int> Numbers;  // of the placeholders, in the order they stand
  // Points at a literal of KnownMessages, which lives as long as the program; it is also the key
  // for the translation.
  const char* Source;
};

// The patterns, anchored; each placeholder takes any text, the earlier ones as much as they can.
const std::vector<TKnownMessage>& Patterns() {
  // Built on the first call and kept, since compiling the expressions for each message would be
  // wasted work.
  static const std::vector<TKnownMessage> List = [] {
    std::vector<TKnownMessage> Out;
    static const QRegularExpression Placeholder(QStringLiteral("%([1-9])"));
    for (const char* Source : KnownMessages) {
      const QString Text = QString::fromUtf8(Source);
      // For "%1 is not a folder" the loop yields \A, then (.*), then the escaped rest of the text
      // and \z. The anchors keep a pattern from matching a mere part of a message.
      QString Re = QStringLiteral("\\A");
      std::vector<int> Numbers;
      qsizetype At = 0;
      for (auto It = Placeholder.globalMatch(Text); It.hasNext();) {
        const auto M = It.next();
        // The fixed text between two placeholders is escaped, so that its dots and parentheses
        // match only themselves.
        Re += QRegularExpression::escape(Text.mid(At, M.capturedStart() - At));
        // Being greedy, the first group reaches to the last separator that still fits: in "Cannot
        // read the folder /a: b: Denied" %1 is "/a: b" and %2 is "Denied".
        Re += QStringLiteral("(.*)");
        Numbers.push_back(M.captured(1).toInt());
        At = M.capturedEnd();
      }
      Re += QRegularExpression::escape(Text.mid(At)) + QStringLiteral("\\z");
      // The dot must match a newline too, because an argument, such as a path, may hold one.
      Out.push_back({QRegularExpression(Re, QRegularExpression::DotMatchesEverythingOption),
                     std::move(Numbers), Source});
    }
    return Out;
  }();
  return List;
}

// The translation of one message, or a null string when no pattern matches it.
QString TranslatedKnown(const QString& Message) {
  // The first match wins, so the order of KnownMessages counts: "Unable to save the search to /a:
  // it is not a regular file." also fits the later pattern with %1 and %2, which would leave the
  // reason in English.
  for (const TKnownMessage& K : Patterns()) {
    const auto M = K.Pattern.match(Message);
    if (!M.hasMatch()) continue;
    // Ten slots let the digits 1 to 9 serve as indexes directly; slot 0 stays empty, as does the
    // slot of a number the source doesn't have.
    QStringList Args(10);
    for (std::size_t I = 0; I < K.Numbers.size(); ++I)
      Args[K.Numbers[I]] = M.captured(static_cast<int>(I) + 1);
    // One pass, so that an argument holding "%2" stays as it is.
    const QString Translation = QCoreApplication::translate(MessageContext, K.Source);
    QString Out;
    for (qsizetype I = 0; I < Translation.size(); ++I) {
      const QChar C = Translation[I];
      if (C == u'%' && I + 1 < Translation.size() && Translation[I + 1] >= u'1' &&
          Translation[I + 1] <= u'9') {
        // The increment also skips the digit. Looking up by number lets a translation put the
        // arguments in another order.
        Out += Args[Translation[++I].unicode() - u'0'];
      } else {
        Out += C;
      }
    }
    return Out;
  }
  return {};
}

}  // namespace

void SetErrorBoxHook(TErrorBoxHook Hook) { ErrorBoxHook() = std::move(Hook); }

// Lines are tried before the whole because a pattern's argument may span lines: two lines of the
// form Could not open "a". would match that pattern once, with everything from the first name to
// the last as %1.
QString TranslatedMessage(const std::string& Message) {
  // The system's texts may end their lines in "\r\n".
  const QString Text = TextFromBytes(Message).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Several failures, one a line; a message whose lines are not all known may be one message
  // of several lines.
  QStringList Lines = Text.split(u'\n');
  // A single line goes straight to the match of the whole text below.
  bool AllKnown = Lines.size() > 1;
  for (QString& Line : Lines) {
    if (QString T = TranslatedKnown(Line); !T.isNull())
      Line = T;
    else
      AllKnown = false;
  }
  if (AllKnown) return Lines.join(u'\n');
  // Catches a known message that has a line break of its own, such as "System Error.  Code:
  // %1.\n%2". Text still holds the untranslated words, as the loop changed only Lines. If this
  // fails too, the lines that were known stay translated among the others.
  if (QString Whole = TranslatedKnown(Text); !Whole.isNull()) return Whole;
  return Lines.join(u'\n');
}

void ShowErrorBox(QWidget* Parent, const std::string& Message) {
  if (ErrorBoxHook()) {
    ErrorBoxHook()(Message);
    return;
  }
  // Modal: the call returns once the user has closed the box.
  QMessageBox::critical(Parent, QStringLiteral("Mirsek"), TranslatedMessage(Message));
}

}  // namespace mirsek
