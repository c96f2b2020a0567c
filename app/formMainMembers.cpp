// The result rows of archives' members. A member is no file on disk: the commands that only
// read act on its archive (Open and Open With open the archive, the folder is the archive's,
// with the archive selected); those that would change a file or hand one over (Rename, Move to
// Trash, Cut, Copy, dragging) and Properties are disabled for it; Copy Location gives the
// row's path as the list shows it, with "//" after the archive. The row's own menu is ours,
// not the desktop's item menu: the installed actions and handlers of that one take paths of
// files.
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QTableView>

#include "app/ResultModel.h"
#include "app/formMain.h"
#include "engine/ContainerReader.h"
#include "platform/Menu.h"
#include "shell/Clipboard.h"
#include "shell/ItemMenu.h"

namespace mirsek {

namespace {

// Our entries carry the item menu's offsets and texts, so they read as that menu does.
constexpr const char* MenuContext = "mirsek::ItemMenu";
constexpr UINT OpenWithId = 0x100;  // the submenu's one entry

struct TMemberEntry {
  TItemMenuCommand Offset;
  const char* Text;
  bool Enabled;
};

constexpr TMemberEntry MemberEntries[] = {
    {icCut, QT_TRANSLATE_NOOP("mirsek::ItemMenu", "Cu&t"), false},
    {icCopy, QT_TRANSLATE_NOOP("mirsek::ItemMenu", "&Copy"), false},
    {icCopyLocation, QT_TRANSLATE_NOOP("mirsek::ItemMenu", "Copy &Location"), true},
    {icTrash, QT_TRANSLATE_NOOP("mirsek::ItemMenu", "Mo&ve to Trash"), false},
    {icRename, QT_TRANSLATE_NOOP("mirsek::ItemMenu", "Rena&me..."), false},
    {icOpenContaining, QT_TRANSLATE_NOOP("mirsek::ItemMenu", "Open Containing &Folder"), true},
    {icProperties, QT_TRANSLATE_NOOP("mirsek::ItemMenu", "P&roperties"), false},
};

std::string MenuText(const char* Text) {
  return QCoreApplication::translate(MenuContext, Text).toStdString();
}

}  // namespace

bool TfrmMain::IsMemberRow(int Row) const {
  return Row >= 0 && Row < FModel->Count() &&
         FModel->Folder(Row).find(MemberSeparator) != std::string_view::npos;
}

std::string TfrmMain::ArchiveOf(int Row) const {
  return std::string(DiskPath(FModel->Path(Row)));
}

bool TfrmMain::SelectedIsMember() const {
  return SelectedCount() == 1 && IsMemberRow(SelectedRow());
}

void TfrmMain::ShowMemberMenu(int Row, const QPoint& Global) {
  const std::string RowPath = FModel->Path(Row);
  HMENU Menu = CreatePopupMenu();
  if (Menu == nullptr) return;
  struct TDestroy {
    HMENU M;
    ~TDestroy() { DestroyMenu(M); }
  } Destroy{Menu};
  const std::string Open = MenuText(QT_TRANSLATE_NOOP("mirsek::ItemMenu", "&Open"));
  AppendMenuA(Menu, MF_STRING, icOpen + 1, Open.c_str());
  SetMenuDefaultItem(Menu, icOpen + 1, 0);
  HMENU With = CreatePopupMenu();
  const std::string Other =
      MenuText(QT_TRANSLATE_NOOP("mirsek::ItemMenu", "Other &Application..."));
  AppendMenuA(With, MF_STRING, OpenWithId, Other.c_str());
  const std::string WithText = MenuText(QT_TRANSLATE_NOOP("mirsek::ItemMenu", "Open &With"));
  AppendMenuA(Menu, MF_POPUP, reinterpret_cast<UINT_PTR>(With), WithText.c_str());
  for (const TMemberEntry& E : MemberEntries) {
    if (E.Offset == icCut || E.Offset == icTrash || E.Offset == icOpenContaining)
      AppendMenuA(Menu, MF_SEPARATOR, 0, nullptr);
    const std::string Text = MenuText(E.Text);
    AppendMenuA(Menu, MF_STRING | (E.Enabled ? MF_ENABLED : MF_GRAYED), E.Offset + 1u,
                Text.c_str());
  }
  const UINT Id =
      static_cast<UINT>(TrackPopupMenuEx(Menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                         Global.x(), Global.y(), nullptr, nullptr));
  // The menu's loop served the hand-overs of a search; the row is gone when a new one began.
  if (Id == 0 || Row >= FModel->Count() || FModel->Path(Row) != RowPath) return;
  if (SelectedRow() != Row)
    lvwResults->selectionModel()->setCurrentIndex(
        FModel->index(Row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  switch (Id) {
    case icOpen + 1:
      actSearchOpenFileSelectedExecute();
      break;
    case OpenWithId:
      actSearchOpenFileWithExecute();
      break;
    case icCopyLocation + 1:
      CopyLocationToClipboard({RowPath});
      break;
    case icOpenContaining + 1:
      actSearchOpenSelectedFolderExecute();
      break;
    default:
      break;  // the disabled entries: never chosen
  }
}

}  // namespace mirsek
