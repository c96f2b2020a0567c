#include "app/GeneralPage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "app/uSettings.h"
#include "platform/CommaText.h"
#include "platform/SysUtils.h"
#include "shell/ErrorBox.h"
#include "shell/FileInfo.h"

namespace mirsek {

namespace {

// The page's texts were the window's before it was a class of its own: they keep the window's
// translation context, so the shipped catalogues still hold them.
QString Tr(const char* Text) { return QCoreApplication::translate("mirsek::TfrmMain", Text); }

// Where the controls stand, at 96 DPI, for the window's designed width.
constexpr int FieldLeft = 84;
constexpr int StretchWidth = 468;  // edDirectories, cboKeyWords, Bevel1

std::string ToStd(const QString& S) { return S.toUtf8().toStdString(); }

// An item's bytes as the file held them: its text alone loses bytes that are not UTF-8.
std::vector<std::string> ItemsOf(const QComboBox* Box) {
  std::vector<std::string> Items;
  Items.reserve(static_cast<std::size_t>(Box->count()));
  for (int I = 0; I < Box->count(); ++I) {
    const QVariant Bytes = Box->itemData(I);
    Items.push_back(Bytes.isValid() ? Bytes.toByteArray().toStdString() : ToStd(Box->itemText(I)));
  }
  return Items;
}

// Replaces the drop-down items and leaves the edit text as it was: the history is no
// selection.
void SetItems(QComboBox* Box, const std::vector<std::string>& Items) {
  const QString Text = Box->currentText();
  const QSignalBlocker Quiet(Box);
  Box->clear();
  for (const std::string& Item : Items) {
    const QByteArray Bytes(Item.data(), static_cast<qsizetype>(Item.size()));
    Box->addItem(TextFromBytes(Item), Bytes);
  }
  Box->setCurrentIndex(-1);
  Box->setEditText(Text);
}

// A text typed into a box joins the box's history, unless it is empty or already there.
// Bytes: the text as the search takes it (a command-line text keeps its own bytes).
void AddTextToHistory(QComboBox* Box, const std::string& Bytes) {
  const std::string Text = ToStd(Box->currentText());
  if (Text.empty()) return;
  for (int I = 0; I < Box->count(); ++I) {
    if (SameText(ToStd(Box->itemText(I)), Text)) return;  // as the user sees the item
  }
  std::vector<std::string> Items = ItemsOf(Box);
  AddToHistory(Bytes, Items, MainSettings.MaxListItems);
  SetItems(Box, Items);
}

}  // namespace

TGeneralPage::TGeneralPage(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("tsGeneral"));
  auto* PageLayout = new QVBoxLayout(this);
  PageLayout->setContentsMargins(4, 4, 4, 4);
  auto* Group = new QGroupBox(Tr(QT_TRANSLATE_NOOP("mirsek::TfrmMain", "Search for:")), this);
  Group->setObjectName(QStringLiteral("grpSearchFor"));
  PageLayout->addWidget(Group);

  // The group's controls stand where they are put; only the three fields below follow the
  // window's width (Stretch).
  auto Label = [Group](const char* Name, const char* Text, int Y, QWidget* Buddy) {
    auto* L = new QLabel(Tr(Text), Group);
    L->setObjectName(QString::fromLatin1(Name));
    L->setGeometry(12, Y, FieldLeft - 16, 22);
    L->setBuddy(Buddy);
  };

  cboFilemask = new QComboBox(Group);
  cboFilemask->setObjectName(QStringLiteral("cboFilemask"));
  cboFilemask->setEditable(true);
  cboFilemask->setInsertPolicy(QComboBox::NoInsert);
  // Texts are used as typed: no completion may change them, and leaving the box must not
  // swap in a history item that differs in case. A history item is used when it is picked.
  cboFilemask->setCompleter(nullptr);
  cboFilemask->setGeometry(FieldLeft, 22, 200, 23);
  Label("lblFilemask", QT_TRANSLATE_NOOP("mirsek::TfrmMain", "File&mask:"), 22, cboFilemask);

  edDirectories = new QLineEdit(Group);
  edDirectories->setObjectName(QStringLiteral("edDirectories"));
  FDirWidth = StretchWidth;
  edDirectories->setGeometry(FieldLeft, 52, FDirWidth, 23);
  // The browse button stands inside the field as a line edit's own action buttons do, but as
  // a button of its own: theirs can never be reached with Tab.
  auto* Browse = new QAction(QIcon::fromTheme(QStringLiteral("folder-open"),
                                              QIcon(QStringLiteral(":/icons/folder-open.svg"))),
                             QString(), edDirectories);
  Browse->setObjectName(QStringLiteral("actBrowseDirectory"));
  auto* BrowseButton = new QToolButton(edDirectories);
  BrowseButton->setObjectName(QStringLiteral("btnBrowseDirectory"));
  BrowseButton->setDefaultAction(Browse);
  BrowseButton->setAutoRaise(true);
  BrowseButton->setFocusPolicy(Qt::TabFocus);
  BrowseButton->setCursor(Qt::ArrowCursor);
  BrowseButton->setFixedSize(20, 19);
  // Flat in the field, and plainly marked when Tab has brought the focus to it.
  BrowseButton->setStyleSheet(
      QStringLiteral("QToolButton { border: 1px solid transparent; border-radius: 2px; }"
                     "QToolButton:focus { border-color: palette(highlight); }"));
  auto* BrowseLayout = new QHBoxLayout(edDirectories);
  BrowseLayout->setContentsMargins(0, 0, 2, 0);
  BrowseLayout->addStretch();
  BrowseLayout->addWidget(BrowseButton);
  edDirectories->setTextMargins(0, 0, BrowseButton->width(), 0);
  Browse->setToolTip(Tr(QT_TRANSLATE_NOOP("mirsek::TfrmMain", "Select a directory:")));
  connect(Browse, &QAction::triggered, this, [this] {
    Guarded(window(), [&] {
      const QString Dir = QFileDialog::getExistingDirectory(
          window(), Tr(QT_TRANSLATE_NOOP("mirsek::TfrmMain", "Select a directory:")),
          edDirectories->text());
      if (Dir.isEmpty()) return;
      edDirectories->setText(Dir);
      SetOrigin(FDirOrigin, Dir, QFile::encodeName(Dir).toStdString());
    });
  });
  Label("lblDirectories", QT_TRANSLATE_NOOP("mirsek::TfrmMain", "Fol&ders:"), 52, edDirectories);

  chkRecursive =
      new QCheckBox(Tr(QT_TRANSLATE_NOOP("mirsek::TfrmMain", "Search &subfolders")), Group);
  chkRecursive->setObjectName(QStringLiteral("chkRecursive"));
  chkRecursive->setGeometry(FieldLeft, 80, 200, 22);

  cboKeyWords = new QComboBox(Group);
  cboKeyWords->setObjectName(QStringLiteral("cboKeyWords"));
  cboKeyWords->setEditable(true);
  cboKeyWords->setInsertPolicy(QComboBox::NoInsert);
  cboKeyWords->setCompleter(nullptr);
  FWordsWidth = StretchWidth;
  cboKeyWords->setGeometry(FieldLeft, 108, FWordsWidth, 23);
  Label("lblKeyWords", QT_TRANSLATE_NOOP("mirsek::TfrmMain", "&Words:"), 108, cboKeyWords);

  chkWholeWords = new QCheckBox(Tr(QT_TRANSLATE_NOOP("mirsek::TfrmMain", "Whole wo&rds")), Group);
  chkWholeWords->setObjectName(QStringLiteral("chkWholeWords"));
  chkWholeWords->setGeometry(FieldLeft, 136, 140, 22);
  chkCaseSensitive =
      new QCheckBox(Tr(QT_TRANSLATE_NOOP("mirsek::TfrmMain", "C&ase Sensitive")), Group);
  chkCaseSensitive->setObjectName(QStringLiteral("chkCaseSensitive"));
  chkCaseSensitive->setGeometry(FieldLeft + 150, 136, 160, 22);

  Bevel1 = new QFrame(Group);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  FBevelWidth = StretchWidth;
  Bevel1->setGeometry(FieldLeft, 164, FBevelWidth, 32);
  rdWordsAny = new QRadioButton(Tr(QT_TRANSLATE_NOOP("mirsek::TfrmMain", "Match an&y")), Group);
  rdWordsAny->setObjectName(QStringLiteral("rdWordsAny"));
  rdWordsAny->setGeometry(FieldLeft + 10, 169, 120, 22);
  rdWordsAny->setChecked(true);
  rdWordsAll = new QRadioButton(Tr(QT_TRANSLATE_NOOP("mirsek::TfrmMain", "Match a&ll")), Group);
  rdWordsAll->setObjectName(QStringLiteral("rdWordsAll"));
  rdWordsAll->setGeometry(FieldLeft + 150, 169, 120, 22);
  rdExact = new QRadioButton(Tr(QT_TRANSLATE_NOOP("mirsek::TfrmMain", "Match E&xactly")), Group);
  rdExact->setObjectName(QStringLiteral("rdExact"));
  rdExact->setGeometry(FieldLeft + 290, 169, 140, 22);

  Group->setMinimumHeight(206);
  // OnExit of the two boxes.
  cboFilemask->installEventFilter(this);
  cboKeyWords->installEventFilter(this);
  for (QLineEdit* Field : {cboFilemask->lineEdit(), edDirectories, cboKeyWords->lineEdit()})
    connect(Field, &QLineEdit::returnPressed, this, &TGeneralPage::StartRequested);
}

TCommandObject TGeneralPage::Criteria() const {
  TCommandObject Criteria;
  Criteria.Directory = FieldBytes(edDirectories->text(), FDirOrigin);
  Criteria.Mask = BoxBytes(cboFilemask, FMaskOrigin);
  Criteria.Query = BoxBytes(cboKeyWords, FWordsOrigin);
  Criteria.Options.Bits = 0;
  if (chkRecursive->isChecked()) Criteria.Options.Include(soSubfolders);
  if (chkCaseSensitive->isChecked()) Criteria.Options.Include(soCaseSensitive);
  if (chkWholeWords->isChecked()) Criteria.Options.Include(soWholeWords);
  Criteria.MatchMode = rdWordsAny->isChecked()   ? mmAny
                       : rdWordsAll->isChecked() ? mmAll
                                                 : mmExact;
  return Criteria;
}

void TGeneralPage::SetCriteria(const TCommandObject& Cmd) {
  cboFilemask->setEditText(TextFromBytes(Cmd.Mask));
  SetOrigin(FMaskOrigin, cboFilemask->currentText(), Cmd.Mask);
  edDirectories->setText(TextFromBytes(Cmd.Directory));
  SetOrigin(FDirOrigin, edDirectories->text(), Cmd.Directory);
  chkRecursive->setChecked(Cmd.Options.Contains(soSubfolders));
  chkWholeWords->setChecked(Cmd.Options.Contains(soWholeWords));
  chkCaseSensitive->setChecked(Cmd.Options.Contains(soCaseSensitive));
  switch (Cmd.MatchMode) {
    case mmAny:
      rdWordsAny->setChecked(true);
      break;
    case mmAll:
      rdWordsAll->setChecked(true);
      break;
    case mmExact:
      rdExact->setChecked(true);
      break;
  }
  cboKeyWords->setEditText(TextFromBytes(Cmd.Query));
  SetOrigin(FWordsOrigin, cboKeyWords->currentText(), Cmd.Query);
}

void TGeneralPage::Clear() {
  cboFilemask->setEditText(QString());
  edDirectories->clear();
  cboKeyWords->setEditText(QString());
  chkRecursive->setChecked(false);
  chkWholeWords->setChecked(false);
  chkCaseSensitive->setChecked(false);
  rdWordsAny->setChecked(true);
}

void TGeneralPage::cboFilemaskExit() {
  AddTextToHistory(cboFilemask, BoxBytes(cboFilemask, FMaskOrigin));
}

void TGeneralPage::cboKeyWordsExit() {
  AddTextToHistory(cboKeyWords, BoxBytes(cboKeyWords, FWordsOrigin));
}

void TGeneralPage::LoadHistories(const TMainSettings& S) {
  SetItems(cboFilemask, FromCommaText(S.MaskList));
  SetItems(cboKeyWords, FromCommaText(S.WordList));
}

void TGeneralPage::SaveHistories(TMainSettings& S) const {
  S.MaskList = ToCommaText(ItemsOf(cboFilemask));
  S.WordList = ToCommaText(ItemsOf(cboKeyWords));
}

void TGeneralPage::Stretch(int Delta) {
  FDirWidth += Delta;
  FWordsWidth += Delta;
  FBevelWidth += Delta;
  edDirectories->resize(std::max(0, FDirWidth), edDirectories->height());
  cboKeyWords->resize(std::max(0, FWordsWidth), cboKeyWords->height());
  Bevel1->resize(std::max(0, FBevelWidth), Bevel1->height());
}

bool TGeneralPage::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::FocusOut && (Watched == cboFilemask || Watched == cboKeyWords)) {
    // Leaving the box for another control of the window; not its own drop-down list and not
    // a switch to another window.
    const Qt::FocusReason Reason = static_cast<QFocusEvent*>(Event)->reason();
    if (Reason != Qt::PopupFocusReason && Reason != Qt::ActiveWindowFocusReason) {
      if (Watched == cboFilemask)
        Guarded(window(), [&] { cboFilemaskExit(); });
      else
        Guarded(window(), [&] { cboKeyWordsExit(); });
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

void TGeneralPage::SetOrigin(TFieldOrigin& Origin, const QString& Shown, const std::string& Bytes) {
  Origin.Shown = Shown;
  Origin.Bytes = Bytes;
}

std::string TGeneralPage::FieldBytes(const QString& Text, const TFieldOrigin& Origin) {
  if (!Origin.Bytes.empty() && Text == Origin.Shown) return Origin.Bytes;
  return Text.toStdString();
}

std::string TGeneralPage::BoxBytes(const QComboBox* Box, const TFieldOrigin& Origin) {
  const QString Text = Box->currentText();
  if (!Origin.Bytes.empty() && Text == Origin.Shown) return Origin.Bytes;
  // A history item keeps the bytes the settings file held, also those that are not UTF-8.
  const int Item = Box->findText(Text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (Item >= 0) {
    const QVariant Bytes = Box->itemData(Item);
    if (Bytes.isValid()) return Bytes.toByteArray().toStdString();
  }
  return Text.toStdString();
}

}  // namespace mirsek
