/*
 * Builds the dialog in code, fills its editable box from a comma-separated list in the settings
 * file and hands back the chosen words as bytes. The constructor leaves the list empty, so
 * LoadWordHistory has to run before the dialog is shown if history is to be offered; GetWords is
 * read after it ends with mrOk. Each item keeps its original bytes beside its displayed text, and
 * GetWords depends on that pairing. The buttons and reject() all end the dialog through done().
 */
#include "shellext/formSearchMirsek.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>
#include <vector>

#include "platform/CommaText.h"
#include "platform/IniFile.h"

namespace mirsek {

namespace {

constexpr const char* SettingsFileName = "mirsek.ini";
constexpr const char* SettingsSection = "formMain";
constexpr const char* WordListKey = "WordList";

// Lossy for bytes that are not UTF-8: they become replacement characters, so the original cannot
// be rebuilt from the displayed text.
QString FromBytes(const std::string& Bytes) {
  return QString::fromUtf8(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
}

std::string BytesOf(const QVariant& Data) {
  const QByteArray B = Data.toByteArray();
  return std::string(B.constData(), static_cast<std::size_t>(B.size()));
}

std::string ToBytes(const QString& Text) {
  const QByteArray B = Text.toUtf8();
  return std::string(B.constData(), static_cast<std::size_t>(B.size()));
}

}  // namespace

TfrmSearch::TfrmSearch(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("frmSearch"));
  setWindowTitle(QStringLiteral("Search with Mirsek:"));
  // The program's own icon; the library carries a copy, since it may run without the program.
  setWindowIcon(
      QIcon::fromTheme(QStringLiteral("mirsek"), QIcon(QStringLiteral(":/mirsekobj/mirsek.svg"))));
  setSizeGripEnabled(true);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(57);
  Label1 = new QLabel(QStringLiteral("Words:"), Panel1);
  Label1->setObjectName(QStringLiteral("Label1"));
  cboKeys = new QComboBox(Panel1);
  cboKeys->setObjectName(QStringLiteral("cboKeys"));
  cboKeys->setEditable(true);
  // The history is only offered: Enter must not add the typed text to the list.
  cboKeys->setInsertPolicy(QComboBox::NoInsert);
  cboKeys->setDuplicatesEnabled(true);
  // Qt's default completer for an editable box would complete typed words from the history,
  // ignoring case, and so change what the user entered.
  cboKeys->setCompleter(nullptr);
  Label1->setBuddy(cboKeys);
  auto* PanelLayout = new QVBoxLayout(Panel1);
  PanelLayout->setContentsMargins(8, 4, 8, 4);
  PanelLayout->addWidget(Label1);
  PanelLayout->addWidget(cboKeys);

  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  // Makes Enter in the box press OK.
  btnOK->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch(1);
  Buttons->addWidget(btnOK);
  Buttons->addWidget(btnCancel);
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 8, 8);
  Layout->addWidget(Panel1);
  Layout->addStretch(1);
  Layout->addLayout(Buttons);

  setTabOrder(cboKeys, btnOK);
  setTabOrder(btnOK, btnCancel);
  cboKeys->setFocus();
  // The designed place and size, not centred on a parent.
  resize(332, 141);
  move(318, 302);
}

// Items are collected first and the box is refilled afterwards, so a second call replaces the
// earlier list, and a failed read empties it.
void TfrmSearch::LoadWordHistory(const std::string& Folder) {
  std::vector<std::string> Items;
  try {
    const std::string File = ChooseProfileLocation(Folder, SettingsFileName).ReadPath;
    const std::string Value = IniReadString(File, SettingsSection, WordListKey, "");
    // An empty value means no items, whereas a value of two quotes yields one empty item.
    if (!Value.empty()) Items = FromCommaText(Value);
  } catch (const std::exception&) {
    Items.clear();  // a file that cannot be read is no history; the dialog says nothing
  }
  cboKeys->clear();
  for (const std::string& Item : Items) {
    const QByteArray Bytes(Item.data(), static_cast<qsizetype>(Item.size()));
    cboKeys->addItem(FromBytes(Item), Bytes);
  }
  // Qt selects the first item added to an empty box, so the selection has to be undone after the
  // loop.
  cboKeys->setCurrentIndex(-1);
  cboKeys->setEditText(QString());
}

std::string TfrmSearch::GetWords() const {
  const QString Text = cboKeys->currentText();
  // The picked item first: two items may look alike on the screen and differ in their bytes.
  const int Picked = cboKeys->currentIndex();
  // Editing the text leaves the current index alone, so the text is compared too. With "first"
  // picked and "!" typed, the index is still 0 but the text is "first!"; no item matches and the
  // typed text is returned as UTF-8.
  if (Picked >= 0 && cboKeys->itemText(Picked) == Text) return BytesOf(cboKeys->itemData(Picked));
  // Text typed to equal an item, case included, gives that item's stored bytes; among items that
  // look alike the first one wins.
  const int Item = cboKeys->findText(Text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (Item >= 0) return BytesOf(cboKeys->itemData(Item));
  return ToBytes(Text);
}

// Closing the window calls reject(), whose base version would end with 0, which is neither mrOk
// nor mrCancel.
void TfrmSearch::reject() { done(mrCancel); }

void TfrmSearch::keyPressEvent(QKeyEvent* Event) {
  // The base class would call reject() for this key. Accepting the event also stops it from
  // travelling on to a parent; other keys go to the base class, which handles Enter.
  if (Event->matches(QKeySequence::Cancel)) {
    Event->accept();
    return;
  }
  QDialog::keyPressEvent(Event);
}

}  // namespace mirsek
