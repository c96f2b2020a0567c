/*
 * Builds a form of two editable history boxes and four check boxes, turns their state into the
 * options a search runs with, and keeps them in one section of an ini file. A search start goes
 * through Extras, which joins what the controls show with two limits read fresh from disk.
 * LoadSettings and SaveSettings share the section and key names, so a key changed in one has to
 * change in the other. Checking the regex box disables the widgets handed to SetModeButtons,
 * whether the user, LoadSettings or Clear changes it.
 */
#include "app/FiltersPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>

#include "app/formMain.h"
#include "app/uSettings.h"
#include "platform/CommaText.h"
#include "platform/SysUtils.h"
#include "shell/FileInfo.h"

namespace mirsek {

namespace {

constexpr const char* Section = "Filters";

// NoInsert keeps Qt from adding the text by itself when Enter is pressed, so AddText alone decides
// the order and length of the list. The box starts without a parent and gets one through the
// page's layout.
QComboBox* HistoryBox(const char* Name) {
  auto* Box = new QComboBox;
  Box->setObjectName(QString::fromLatin1(Name));
  Box->setEditable(true);
  Box->setInsertPolicy(QComboBox::NoInsert);
  Box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return Box;
}

std::vector<std::string> Items(const QComboBox* Box) {
  std::vector<std::string> Out;
  for (int I = 0; I < Box->count(); ++I) Out.push_back(BytesFromText(Box->itemText(I)));
  return Out;
}

// Moves the current text to the front and cuts the list from its old end. With MaxItems 2 and the
// items b, a: the text a gives a, b, while the text c gives c, b, a and then c, b.
void AddText(QComboBox* Box, std::size_t MaxItems) {
  // Copied before the list changes, because removing the current item also changes the edit text.
  const QString T = Box->currentText();
  if (T.isEmpty()) return;
  // Case counts here, so *.C and *.c stay two entries.
  const int Old = Box->findText(T, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (Old >= 0) Box->removeItem(Old);
  Box->insertItem(0, T);
  while (static_cast<std::size_t>(Box->count()) > MaxItems) Box->removeItem(Box->count() - 1);
  Box->setCurrentIndex(0);
  Box->setEditText(T);
}

// A whole number above 0, else Default.
std::int64_t Positive(const std::string& Text, std::int64_t Default) {
  std::int64_t Value = 0;
  // The whole text must be used up: "12x" stops at the x and gives Default. An empty text and a
  // number too large for 64 bits come back as errors and give Default too.
  const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  return Error == std::errc() && End == Text.data() + Text.size() && Value > 0 ? Value : Default;
}

}  // namespace

void ReadReaderLimits(const TIniFile& Ini, TReaderOptions& Readers) {
  // Fallbacks come from a fresh object, so limits already in Readers play no part; its Archives
  // and Documents are left as they are.
  const TReaderOptions Defaults;
  Readers.MaxOutput = Positive(Ini.ReadString(Section, "MaxOutput", ""), Defaults.MaxOutput);
  Readers.MaxRatio = Positive(Ini.ReadString(Section, "MaxRatio", ""), Defaults.MaxRatio);
}

TFiltersPage::TFiltersPage(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("tsFilters"));
  auto* Layout = new QVBoxLayout(this);
  auto* Form = new QFormLayout;
  cboAlsoMasks = HistoryBox("cboAlsoMasks");
  cboAlsoMasks->setToolTip(
      tr("More file masks, separated by \";\": a name is listed when it "
         "matches the General mask or one of these"));
  cboSkipFolders = HistoryBox("cboSkipFolders");
  cboSkipFolders->setToolTip(
      tr("Folder names or masks, separated by \";\", that the search "
         "neither enters nor counts, e.g. .git;node_modules;build"));
  // The letter after & in a label works only through the buddy: Alt and the letter then move the
  // focus to the box.
  auto* lblAlso = new QLabel(tr("Also &masks:"));
  lblAlso->setObjectName(QStringLiteral("lblAlsoMasks"));
  lblAlso->setBuddy(cboAlsoMasks);
  auto* lblSkip = new QLabel(tr("S&kip folders:"));
  lblSkip->setObjectName(QStringLiteral("lblSkipFolders"));
  lblSkip->setBuddy(cboSkipFolders);
  Form->addRow(lblAlso, cboAlsoMasks);
  Form->addRow(lblSkip, cboSkipFolders);
  Layout->addLayout(Form);
  chkRegex = new QCheckBox(tr("Words are a regular e&xpression"));
  chkRegex->setObjectName(QStringLiteral("chkRegex"));
  chkRegex->setToolTip(
      tr("The words are one regular expression (RE2); ^ and $ match at every "
         "line, as in grep -E"));
  chkUnicodeCase = new QCheckBox(tr("Match &Unicode letters regardless of case"));
  chkUnicodeCase->setObjectName(QStringLiteral("chkUnicodeCase"));
  chkUnicodeCase->setToolTip(
      tr("Without Case Sensitive, letters beyond a to z match in either case as well"));
  chkArchives = new QCheckBox(tr("Search inside compressed files and &archives"));
  chkArchives->setObjectName(QStringLiteral("chkArchives"));
  chkArchives->setToolTip(
      tr("Compressed files (gzip, bzip2, xz, zstd, lz4) are searched decompressed, and the "
         "files in zip, tar, 7z, cpio, ar and ISO archives like files of their own"));
  chkDocuments = new QCheckBox(tr("Search inside &documents (PDF, OpenDocument, Office)"));
  chkDocuments->setObjectName(QStringLiteral("chkDocuments"));
  chkDocuments->setToolTip(
      tr("The text of PDF, OpenDocument and Office files is searched as a reader sees it"));
  Layout->addWidget(chkRegex);
  Layout->addWidget(chkUnicodeCase);
  Layout->addWidget(chkArchives);
  Layout->addWidget(chkDocuments);
  Layout->addStretch(1);
  connect(chkRegex, &QCheckBox::toggled, this, [this] { UpdateModeButtons(); });
  // Leaving a box puts its text into the history, as with the General boxes.
  for (QComboBox* Box : {cboAlsoMasks, cboSkipFolders}) {
    // editingFinished comes on Enter and on loss of focus. Box is captured by value because the
    // loop variable is gone when the signal arrives.
    connect(Box->lineEdit(), &QLineEdit::editingFinished, this,
            [Box] { AddText(Box, std::max<std::size_t>(1, MainSettings.MaxListItems)); });
  }
}

TSearchExtras TFiltersPage::Extras() const {
  TSearchExtras E;
  // The text being shown counts, even if it never joined the history; it is passed on whole, with
  // its ";" separators.
  E.AlsoMasks = BytesFromText(cboAlsoMasks->currentText());
  E.SkipFolders = BytesFromText(cboSkipFolders->currentText());
  E.Regex = chkRegex->isChecked();
  E.UnicodeCase = chkUnicodeCase->isChecked();
  E.Readers.Archives = chkArchives->isChecked();
  E.Readers.Documents = chkDocuments->isChecked();
  // Read at each start: an edit of the file counts from the next search on.
  ReadReaderLimits(TIniFile::Load(ExtraSettingsLocation().ReadPath), E.Readers);
  return E;
}

void TFiltersPage::AddToHistories() {
  // At least 1, since with 0 AddText would remove the item it has just inserted.
  const std::size_t MaxItems = std::max<std::size_t>(1, MainSettings.MaxListItems);
  AddText(cboAlsoMasks, MaxItems);
  AddText(cboSkipFolders, MaxItems);
}

void TFiltersPage::Clear() {
  cboAlsoMasks->setEditText(QString());
  cboSkipFolders->setEditText(QString());
  chkRegex->setChecked(false);
  chkUnicodeCase->setChecked(false);
  chkArchives->setChecked(false);
  chkDocuments->setChecked(false);
}

void TFiltersPage::SetModeButtons(std::vector<QWidget*> Buttons) {
  // Only pointers are kept, so the widgets must outlive their use here. The update that follows is
  // needed because toggled reports just later changes, and the box may already be checked.
  FModeButtons = std::move(Buttons);
  UpdateModeButtons();
}

void TFiltersPage::UpdateModeButtons() {
  for (QWidget* W : FModeButtons) W->setEnabled(!chkRegex->isChecked());
}

void TFiltersPage::LoadSettings(const TIniFile& Ini) {
  auto Fill = [&](QComboBox* Box, const char* Key) {
    // Emptied first, so that loading again replaces the history and doesn't double it.
    Box->clear();
    for (const std::string& S : FromCommaText(Ini.ReadString(Section, Key, "")))
      if (!S.empty()) Box->addItem(TextFromBytes(S));
    // The first item added to an empty box becomes current and shows its text; without this line
    // an old entry would act as a filter right after loading.
    Box->setEditText(QString());
  };
  Fill(cboAlsoMasks, "AlsoMasks");
  Fill(cboSkipFolders, "SkipFolders");
  // Only the exact text "1" checks a box; a missing key reads as "0".
  chkRegex->setChecked(Ini.ReadString(Section, "Regex", "0") == "1");
  chkUnicodeCase->setChecked(Ini.ReadString(Section, "UnicodeCase", "0") == "1");
  chkArchives->setChecked(Ini.ReadString(Section, "Archives", "0") == "1");
  chkDocuments->setChecked(Ini.ReadString(Section, "Documents", "0") == "1");
}

void TFiltersPage::SaveSettings(const TProfileLocation& Location) const {
  // An item that can't stand on one line is not kept.
  auto Lines = [](std::vector<std::string> Items) {
    std::erase_if(
        Items, [](const std::string& S) { return S.find_first_of("\r\n") != std::string::npos; });
    return ToCommaText(Items);
  };
  // Only the histories are written for the two boxes, so a text that never joined one is lost
  // here.
  std::vector<TIniEntry> Entries = {{"AlsoMasks", Lines(Items(cboAlsoMasks))},
                                    {"SkipFolders", Lines(Items(cboSkipFolders))},
                                    {"Regex", chkRegex->isChecked() ? "1" : "0"},
                                    {"UnicodeCase", chkUnicodeCase->isChecked() ? "1" : "0"},
                                    {"Archives", chkArchives->isChecked() ? "1" : "0"},
                                    {"Documents", chkDocuments->isChecked() ? "1" : "0"}};
  // The limits are the user's to edit in the file: written only where missing, so that they
  // can be found, and never over a value the user gave.
  const TIniFile Old = TIniFile::Load(Location.ReadPath);
  const TReaderOptions Defaults;
  if (!Old.Find(Section, "MaxOutput"))
    Entries.push_back({"MaxOutput", std::to_string(Defaults.MaxOutput)});
  if (!Old.Find(Section, "MaxRatio"))
    Entries.push_back({"MaxRatio", std::to_string(Defaults.MaxRatio)});
  // Six to eight entries are due, depending on which limits the file has; a count short of that is
  // treated as a failure of the whole save.
  if (IniWriteStrings(Location, Section, Entries) != Entries.size())
    throw Exception("Unable to write to " + Location.WritePath);
}

}  // namespace mirsek
