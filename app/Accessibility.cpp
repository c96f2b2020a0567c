/*
 * Gives the widgets below a window the texts a screen reader speaks, writing only where a text is
 * still empty. DescribeControls makes three passes: labels name their buddies, actions name the
 * tool buttons inside line edits, and the Descriptions table fills the rest by object name. Since
 * Name and Describe keep what is already set, the order of the passes decides which text wins, and
 * a repeated call adds only what is new.
 */
#include "app/Accessibility.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

namespace mirsek {

namespace {

// A row applies to all descendants with this object name; a null Name or Description leaves that
// text alone. chkRecursive, for instance, gets a description and keeps its caption as its name.
struct TDescription {
  const char* Control;
  const char* Name;  // none: the caption or the label names it
  const char* Description;
};

// The controls by their object names; the texts go through the translation files.
const TDescription Descriptions[] = {
    {"pgcCriteria", QT_TRANSLATE_NOOP("Accessibility", "Search criteria"), nullptr},
    {"cboFilemask", nullptr,
     QT_TRANSLATE_NOOP("Accessibility",
                       "The file mask: * any run of characters, ? one character, letters in "
                       "any case")},
    {"edDirectories", nullptr, QT_TRANSLATE_NOOP("Accessibility", "The folder to search")},
    {"chkRecursive", nullptr,
     QT_TRANSLATE_NOOP("Accessibility", "Search the folders below the folder as well")},
    {"cboKeyWords", nullptr,
     QT_TRANSLATE_NOOP("Accessibility",
                       "Words to find inside the files; words in double quotes count as one")},
    {"chkWholeWords", nullptr,
     QT_TRANSLATE_NOOP("Accessibility", "Find the words only as whole words")},
    {"chkCaseSensitive", nullptr,
     QT_TRANSLATE_NOOP("Accessibility", "Letter case must match the words")},
    {"rdWordsAny", nullptr,
     QT_TRANSLATE_NOOP("Accessibility", "A file matches when any of the words occurs")},
    {"rdWordsAll", nullptr,
     QT_TRANSLATE_NOOP("Accessibility", "A file matches when all of the words occur")},
    {"rdExact", nullptr,
     QT_TRANSLATE_NOOP("Accessibility", "A file matches when the whole text occurs as one phrase")},
    {"grdConditions", QT_TRANSLATE_NOOP("Accessibility", "File conditions"),
     QT_TRANSLATE_NOOP("Accessibility",
                       "One condition a row: the date or size, how it compares, and the value")},
    {"cboConditions", QT_TRANSLATE_NOOP("Accessibility", "Condition"), nullptr},
    {"cboSearchTerms", QT_TRANSLATE_NOOP("Accessibility", "Comparison"), nullptr},
    {"edIntegerValues", QT_TRANSLATE_NOOP("Accessibility", "Size in KB"), nullptr},
    {"edDateValues", QT_TRANSLATE_NOOP("Accessibility", "Date"), nullptr},
    {"grpConditions", QT_TRANSLATE_NOOP("Accessibility", "Conditions"), nullptr},
    {"rdgMatch", QT_TRANSLATE_NOOP("Accessibility", "Combination of the conditions"),
     QT_TRANSLATE_NOOP("Accessibility", "Whether a file must meet any condition or all of them")},
    {"btnAddRow", nullptr, QT_TRANSLATE_NOOP("Accessibility", "Add a row for a condition")},
    {"btnRemoveRow", nullptr, QT_TRANSLATE_NOOP("Accessibility", "Remove the current row")},
    {"btnClearAll", nullptr, QT_TRANSLATE_NOOP("Accessibility", "Remove every condition")},
    {"lvwResults", QT_TRANSLATE_NOOP("Accessibility", "Search results"),
     QT_TRANSLATE_NOOP("Accessibility",
                       "The files found with their folder, size and dates; Enter opens the "
                       "selected file, the Menu key shows its menu")},
    {"tbToolbar", QT_TRANSLATE_NOOP("Accessibility", "Toolbar"), nullptr},
    {"aniAnimate", QT_TRANSLATE_NOOP("Accessibility", "Search animation"),
     QT_TRANSLATE_NOOP("Accessibility", "Moves while a search runs")},
    {"sbInfoBar", QT_TRANSLATE_NOOP("Accessibility", "Status"), nullptr},
    {"sbInfoBarPanel0", QT_TRANSLATE_NOOP("Accessibility", "Entries examined"), nullptr},
    {"sbInfoBarPanel1", QT_TRANSLATE_NOOP("Accessibility", "Files found"), nullptr},
    {"sbInfoBarPanel2", QT_TRANSLATE_NOOP("Accessibility", "Megabytes found"), nullptr},
    {"sbInfoBarPanel3", QT_TRANSLATE_NOOP("Accessibility", "Progress"), nullptr},
    {"pnlPreview", QT_TRANSLATE_NOOP("Accessibility", "Preview"), nullptr},
    {"memPreview", QT_TRANSLATE_NOOP("Accessibility", "Preview of the hits"),
     QT_TRANSLATE_NOOP("Accessibility", "The lines of the selected file that hold the words")},
};

// On Linux Qt names a combo box by its current text and leaves the label to a relation; a
// box with a name of its own says that name, and its text as its value.
class TAccessibleComboBox : public QAccessibleWidget {
 public:
  explicit TAccessibleComboBox(QComboBox* Box) : QAccessibleWidget(Box, QAccessible::ComboBox) {}
  // A box named "Condition" that shows "Size (KB)" answers Name with the first, through the base
  // class, and Value with the second.
  QString text(QAccessible::Text T) const override {
    const auto* Box = static_cast<const QComboBox*>(widget());
    if (T == QAccessible::Value) return Box->currentText();
    return QAccessibleWidget::text(T);
  }
};

// Qt asks with the object's class name and then with those of its base classes, so a subclass of
// QComboBox gets here too. A null result makes Qt go on to its own interface; a box whose name is
// still empty when Qt asks goes that way.
QAccessibleInterface* NamedComboBoxFactory(const QString& ClassName, QObject* Object) {
  auto* Box = ClassName == QLatin1String("QComboBox") ? qobject_cast<QComboBox*>(Object) : nullptr;
  if (Box == nullptr || Box->accessibleName().isEmpty()) return nullptr;
  return new TAccessibleComboBox(Box);
}

// The context must equal the one in the table's QT_TRANSLATE_NOOP marks, or the lookup finds
// nothing and the English text comes back. The language is the one loaded at the time of the call.
QString Translated(const char* Text) { return QCoreApplication::translate("Accessibility", Text); }

// The box and its inner field are checked one by one, so a name set earlier on either survives
// while the other is still filled.
void Name(QWidget* W, const QString& Text) {
  if (W->accessibleName().isEmpty()) W->setAccessibleName(Text);
  // An editable box's own field is what takes the focus and is read out.
  if (auto* Box = qobject_cast<QComboBox*>(W); Box != nullptr && Box->lineEdit() != nullptr) {
    if (Box->lineEdit()->accessibleName().isEmpty()) Box->lineEdit()->setAccessibleName(Text);
  }
}

// Keeps to Name's rule; the inner field of an editable box is a widget of its own and needs its
// own copy.
void Describe(QWidget* W, const QString& Text) {
  if (W->accessibleDescription().isEmpty()) W->setAccessibleDescription(Text);
  if (auto* Box = qobject_cast<QComboBox*>(W); Box != nullptr && Box->lineEdit() != nullptr) {
    if (Box->lineEdit()->accessibleDescription().isEmpty())
      Box->lineEdit()->setAccessibleDescription(Text);
  }
}

}  // namespace

QString WithoutMnemonic(const QString& Caption) {
  QString Out;
  for (int I = 0; I < Caption.size(); ++I) {
    // Drops the "&" and copies the next character unread, so "&Add Row" gives "Add Row" and "A &&
    // B" gives "A & B". An "&" at the very end has nothing after it and stays.
    if (Caption[I] == u'&' && I + 1 < Caption.size()) ++I;
    Out += Caption[I];
  }
  return Out;
}

void DescribeControls(QWidget* Window) {
  if (Window == nullptr) return;
  // The initializer of a local static runs on the first call with a window and not again, however
  // many windows follow.
  static const bool FactoryInstalled = [] {
    QAccessible::installFactory(NamedComboBoxFactory);
    return true;
  }();
  (void)FactoryInstalled;
  // A field is named by its label.
  for (QLabel* L : Window->findChildren<QLabel*>()) {
    // Runs before the table, so a label's text wins over a table name for the same control. An
    // empty label text leaves the name empty, and the table can still fill it.
    if (L->buddy() != nullptr) Name(L->buddy(), WithoutMnemonic(L->text()));
  }
  // The buttons inside a field (the folder's browse button) are named by their action.
  for (QLineEdit* Field : Window->findChildren<QLineEdit*>()) {
    for (QToolButton* B : Field->findChildren<QToolButton*>()) {
      if (B->defaultAction() != nullptr && !B->defaultAction()->toolTip().isEmpty())
        Name(B, B->defaultAction()->toolTip());
    }
  }
  for (const TDescription& D : Descriptions) {
    // The search covers all levels below Window but not Window itself. A row without a matching
    // widget does nothing.
    for (QWidget* W : Window->findChildren<QWidget*>(QString::fromLatin1(D.Control))) {
      if (D.Name != nullptr) Name(W, Translated(D.Name));
      if (D.Description != nullptr) Describe(W, Translated(D.Description));
    }
  }
}

}  // namespace mirsek
