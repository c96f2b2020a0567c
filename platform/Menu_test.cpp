/*
 * Exercises the menu calls from two sides. The model tests build menus, read them back by position
 * and by identifier, and check which handles survive a destroy, delete or remove. The tracking
 * tests show a menu through a presenter that plays the user, while a real owner window logs the
 * menu messages it receives in gOwnerSaw. That log and the installed presenter are process-wide,
 * so the fixture empties the one in SetUp and removes the other in TearDown.
 */
#include "platform/Menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/WinError.h"
#include "platform/Window.h"

namespace mirsek {
namespace {

// Reads a snapshot of the menu, so order, texts and item count are compared in one expectation. A
// separator shows up as an empty string, and a dead handle gives an empty list.
std::vector<std::string> Texts(HMENU Menu) {
  std::vector<std::string> Out;
  for (const TMenuItemView& Item : GetMenuItems(Menu)) Out.push_back(Item.Text);
  return Out;
}

TEST(MenuTest, ItemsInsertedByPositionLandWhereAsked) {
  HMENU Menu = CreatePopupMenu();
  ASSERT_TRUE(IsMenu(Menu));
  EXPECT_TRUE(InsertMenuA(Menu, 0, MF_BYPOSITION | MF_STRING, 10, "b"));
  EXPECT_TRUE(InsertMenuA(Menu, 0, MF_BYPOSITION | MF_STRING, 11, "a"));
  EXPECT_TRUE(InsertMenuA(Menu, 99, MF_BYPOSITION | MF_STRING, 12, "d"));  // past the end
  // The menu is a, b, d at this point, so position 2 puts the separator between "b" and "d".
  EXPECT_TRUE(InsertMenuA(Menu, 2, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
  EXPECT_TRUE(AppendMenuA(Menu, MF_STRING | MF_GRAYED, 13, "e"));
  EXPECT_EQ(Texts(Menu), (std::vector<std::string>{"a", "b", "", "d", "e"}));
  EXPECT_EQ(GetMenuItemCount(Menu), 5);
  EXPECT_EQ(GetMenuItemID(Menu, 0), 11u);
  EXPECT_EQ(GetMenuItemID(Menu, 3), 12u);
  EXPECT_EQ(GetMenuItemID(Menu, 5), 0xFFFFFFFFu);
  EXPECT_EQ(GetMenuState(Menu, 2, MF_BYPOSITION), MF_SEPARATOR);
  // MF_STRING is 0, so a grayed text item reads back as MF_GRAYED alone.
  EXPECT_EQ(GetMenuState(Menu, 13, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_FALSE(GetMenuItems(Menu)[4].IsEnabled());
  EXPECT_EQ(GetMenuState(Menu, 77, MF_BYCOMMAND), 0xFFFFFFFFu);

  // By command: before the item of that identifier.
  EXPECT_TRUE(InsertMenuA(Menu, 12, MF_BYCOMMAND | MF_STRING, 14, "c"));
  // Identifier 12 is "d" at position 3; "c" takes that position and "d" moves to 4.
  EXPECT_EQ(Texts(Menu), (std::vector<std::string>{"a", "b", "", "c", "d", "e"}));
  EXPECT_TRUE(DestroyMenu(Menu));
  EXPECT_FALSE(IsMenu(Menu));
}

TEST(MenuTest, TextsAreCopiedWholeOrCutToTheBuffer) {
  HMENU Menu = CreatePopupMenu();
  InsertMenuA(Menu, 0, MF_BYPOSITION, 1, "Search with Mirsek...");
  char Buf[7];
  EXPECT_EQ(GetMenuStringA(Menu, 1, nullptr, 0, MF_BYCOMMAND), 21);
  // Seven bytes hold "Search" and the NUL; the answer counts the characters copied, not the full
  // 21.
  EXPECT_EQ(GetMenuStringA(Menu, 0, Buf, sizeof Buf, MF_BYPOSITION), 6);
  EXPECT_STREQ(Buf, "Search");
  DestroyMenu(Menu);
}

TEST(MenuTest, SubmenusBelongToTheirItem) {
  HMENU Menu = CreatePopupMenu();
  HMENU Sub = CreatePopupMenu();
  HMENU SubSub = CreatePopupMenu();
  InsertMenuA(SubSub, 0, MF_BYPOSITION, 30, "deep");
  InsertMenuA(Sub, 0, MF_BYPOSITION, 20, "inner");
  // From here SubSub belongs to Sub, and once Sub is attached below, destroying Menu is enough to
  // free all three.
  InsertMenuA(Sub, 1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(SubSub), "more");
  InsertMenuA(Menu, 0, MF_BYPOSITION, 10, "outer");
  InsertMenuA(Menu, 1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(Sub), "Open With");

  EXPECT_EQ(GetSubMenu(Menu, 1), Sub);
  EXPECT_EQ(GetSubMenu(Menu, 0), nullptr);
  EXPECT_EQ(GetMenuItemID(Menu, 1), 0xFFFFFFFFu);
  // Sub holds "inner" and "more", so the high byte is 2: 0x0200 plus MF_POPUP gives 0x0210. Bit
  // 0x0200 is also MFT_RADIOCHECK, so the high byte is a count only when MF_POPUP is set.
  EXPECT_EQ(GetMenuState(Menu, 1, MF_BYPOSITION), MF_POPUP | (2u << 8));
  // By command reaches into submenus.
  EXPECT_EQ(GetMenuState(Menu, 30, MF_BYCOMMAND), MF_STRING);
  char Buf[16];
  EXPECT_EQ(GetMenuStringA(Menu, 30, Buf, sizeof Buf, MF_BYCOMMAND), 4);
  EXPECT_STREQ(Buf, "deep");
  // The answer is the state before the call, here 0 for enabled. The item is found through Menu
  // although it sits in Sub, and the next check reads the change from Sub itself.
  EXPECT_TRUE(EnableMenuItem(Menu, 20, MF_BYCOMMAND | MF_GRAYED) == 0);
  EXPECT_EQ(GetMenuState(Sub, 0, MF_BYPOSITION), MF_GRAYED);

  EXPECT_TRUE(DestroyMenu(Menu));
  EXPECT_FALSE(IsMenu(Sub));
  EXPECT_FALSE(IsMenu(SubSub));
  // Clears the error left by earlier calls, so the code read below has to come from
  // GetMenuItemCount.
  SetLastError(0);
  EXPECT_EQ(GetMenuItemCount(Sub), -1);
  EXPECT_EQ(GetLastError(), static_cast<std::uint32_t>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(InsertMenuA(Sub, 0, MF_BYPOSITION, 1, "x"));
}

TEST(MenuTest, DeleteDestroysTheRemovedSubmenuAndRemoveHandsItBack) {
  HMENU Menu = CreatePopupMenu();
  HMENU A = CreatePopupMenu();
  HMENU B = CreatePopupMenu();
  AppendMenuA(Menu, MF_POPUP, reinterpret_cast<UINT_PTR>(A), "a");
  AppendMenuA(Menu, MF_POPUP, reinterpret_cast<UINT_PTR>(B), "b");
  EXPECT_TRUE(DeleteMenu(Menu, 0, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(A));
  // Deleting "a" moved "b" down to position 0, so the same position now names the other item.
  EXPECT_TRUE(RemoveMenu(Menu, 0, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(B));
  EXPECT_EQ(GetMenuItemCount(Menu), 0);
  EXPECT_FALSE(DeleteMenu(Menu, 0, MF_BYPOSITION));
  DestroyMenu(Menu);
  // B was detached before Menu went, so it outlives Menu and the test has to destroy it.
  EXPECT_TRUE(IsMenu(B));
  DestroyMenu(B);
  // A popup item needs a live menu.
  HMENU C = CreatePopupMenu();
  EXPECT_FALSE(AppendMenuA(C, MF_POPUP, reinterpret_cast<UINT_PTR>(B), "dead"));
  DestroyMenu(C);
}

TEST(MenuTest, OneDefaultItemPerMenu) {
  HMENU Menu = CreatePopupMenu();
  AppendMenuA(Menu, MF_STRING, 1, "Open");
  AppendMenuA(Menu, MF_STRING, 2, "Edit");
  EXPECT_EQ(GetMenuDefaultItem(Menu, 0, 0), 0xFFFFFFFFu);
  // The last argument chooses how the item is named: 0 for an identifier, 1 for a position.
  EXPECT_TRUE(SetMenuDefaultItem(Menu, 1, 0));
  EXPECT_EQ(GetMenuDefaultItem(Menu, 0, 0), 1u);
  EXPECT_TRUE(SetMenuDefaultItem(Menu, 1, 1));  // by position: "Edit"
  EXPECT_EQ(GetMenuDefaultItem(Menu, 0, 0), 2u);
  // The same item answers as identifier 2 or as position 1, depending on ByPosition.
  EXPECT_EQ(GetMenuDefaultItem(Menu, 1, 0), 1u);
  EXPECT_FALSE(GetMenuItems(Menu)[0].IsDefault());
  EXPECT_TRUE(GetMenuItems(Menu)[1].IsDefault());
  EXPECT_EQ(GetMenuState(Menu, 2, MF_BYCOMMAND), MF_DEFAULT);
  EXPECT_FALSE(SetMenuDefaultItem(Menu, 9, 0));
  EXPECT_TRUE(SetMenuDefaultItem(Menu, 0xFFFFFFFF, 0));
  EXPECT_EQ(GetMenuDefaultItem(Menu, 0, 0), 0xFFFFFFFFu);
  DestroyMenu(Menu);
}

TEST(MenuTest, ItemInfoInsertsAndReadsBack) {
  HMENU Menu = CreatePopupMenu();
  HMENU Sub = CreatePopupMenu();
  MENUITEMINFOA Info;
  Info.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_DATA;
  char Text[] = "Send To";
  Info.dwTypeData = Text;
  Info.wID = 44;
  Info.fState = MFS_CHECKED;
  Info.hSubMenu = Sub;
  Info.dwItemData = 77;
  ASSERT_TRUE(InsertMenuItemA(Menu, 0, 1, &Info));

  MENUITEMINFOA Out;
  Out.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_DATA;
  ASSERT_TRUE(GetMenuItemInfoA(Menu, 0, 1, &Out));
  // dwTypeData is still null here, so the call only reports the length of "Send To".
  EXPECT_EQ(Out.cch, 7u);  // the length, without a buffer
  char Buf[5];
  Out.dwTypeData = Buf;
  // The previous call left cch at 7, more than Buf holds. It must be set to the buffer's size
  // again before the text is copied; five bytes then take "Send" and the NUL.
  Out.cch = sizeof Buf;
  ASSERT_TRUE(GetMenuItemInfoA(Menu, 0, 1, &Out));
  EXPECT_STREQ(Buf, "Send");
  EXPECT_EQ(Out.wID, 44u);
  EXPECT_EQ(Out.fState, MFS_CHECKED);
  EXPECT_EQ(Out.hSubMenu, Sub);
  EXPECT_EQ(Out.dwItemData, 77u);
  // Answers the check state from before the call, so it reads MF_CHECKED while clearing the mark.
  EXPECT_EQ(CheckMenuItem(Menu, 0, MF_BYPOSITION | MF_UNCHECKED), MF_CHECKED);
  DestroyMenu(Menu);
  EXPECT_FALSE(IsMenu(Sub));
}

// The presenter's messages as the owner window receives them.
struct TMenuMessage {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
};
// A global because the window procedure is a plain function and can't reach the fixture.
std::vector<TMenuMessage> gOwnerSaw;
LRESULT OwnerProc(HWND W, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_INITMENUPOPUP || Msg == WM_MENUSELECT || Msg == WM_COMMAND)
    gOwnerSaw.push_back({Msg, WParam, LParam});
  return DefWindowProcA(W, Msg, WParam, LParam);
}

class TTrackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gOwnerSaw.clear();
    // The initialiser runs once per process, in the first SetUp; later tests reuse the registered
    // class.
    static const bool Registered = [] {
      WNDCLASSA Class;
      Class.lpfnWndProc = &OwnerProc;
      Class.lpszClassName = "MirsekTestMenuOwner";
      return RegisterClassA(&Class) != 0;
    }();
    ASSERT_TRUE(Registered);
    FOwner = CreateWindowExA(0, "MirsekTestMenuOwner", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                             nullptr);
    FMenu = CreatePopupMenu();
    FSub = CreatePopupMenu();
    AppendMenuA(FSub, MF_STRING, 7, "Text Editor");
    AppendMenuA(FMenu, MF_STRING, 1, "Open");
    AppendMenuA(FMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(FSub), "Open With");
  }
  void TearDown() override {
    // A presenter may hold references to locals of the test body, which are gone by now, so it
    // must not stay installed.
    SetMenuPresenter(nullptr);
    DestroyMenu(FMenu);
    DestroyWindow(FOwner);
  }
  // A user who hovers "Open", opens the submenu, hovers its item and picks it.
  static UINT PickFromSubmenu(HMENU Menu, UINT Flags, int, int, HWND Owner) {
    MenuNotifySelect(Owner, Flags, Menu, 0);
    HMENU Sub = GetSubMenu(Menu, 1);
    MenuNotifySelect(Owner, Flags, Menu, 1);
    MenuNotifyInitPopup(Owner, Flags, Sub, 1);
    MenuNotifySelect(Owner, Flags, Sub, 0);
    MenuNotifyClosed(Owner, Flags);
    return GetMenuItemID(Sub, 0);
  }
  // Null until SetUp assigns them, since TearDown runs even when an assertion in SetUp fails.
  HWND FOwner = nullptr;
  HMENU FMenu = nullptr;
  HMENU FSub = nullptr;
};

TEST_F(TTrackTest, WithoutAPresenterNothingIsChosen) {
  EXPECT_EQ(TrackPopupMenuEx(FMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON, 1, 2, FOwner, nullptr), 0);
  EXPECT_TRUE(gOwnerSaw.empty());
}

TEST_F(TTrackTest, ThePresenterGetsTheMenuAndItsChoiceIsAnswered) {
  int SeenX = 0, SeenY = 0;
  UINT SeenFlags = 0;
  SetMenuPresenter([&](HMENU Menu, UINT Flags, int X, int Y, HWND Owner) {
    SeenX = X;
    SeenY = Y;
    SeenFlags = Flags;
    return PickFromSubmenu(Menu, Flags, X, Y, Owner);
  });
  EXPECT_EQ(TrackPopupMenuEx(FMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON, 100, 200, FOwner, nullptr), 7);
  EXPECT_EQ(SeenX, 100);
  EXPECT_EQ(SeenY, 200);
  EXPECT_EQ(SeenFlags, TPM_RETURNCMD | TPM_RIGHTBUTTON);
  ASSERT_EQ(gOwnerSaw.size(), 5u);
  EXPECT_EQ(gOwnerSaw[0].Msg, WM_MENUSELECT);
  EXPECT_EQ(LOWORD(gOwnerSaw[0].WParam), 1u);
  EXPECT_EQ(HIWORD(gOwnerSaw[0].WParam) & MF_POPUP, 0u);
  EXPECT_EQ(gOwnerSaw[0].LParam, reinterpret_cast<LPARAM>(FMenu));
  // Both first messages carry 1: for "Open" it is the identifier, for "Open With" the position.
  // Only MF_POPUP in the high word tells them apart.
  EXPECT_EQ(LOWORD(gOwnerSaw[1].WParam), 1u);  // a submenu item gives its position
  EXPECT_NE(HIWORD(gOwnerSaw[1].WParam) & MF_POPUP, 0u);
  EXPECT_EQ(gOwnerSaw[2].Msg, WM_INITMENUPOPUP);
  EXPECT_EQ(gOwnerSaw[2].WParam, reinterpret_cast<WPARAM>(FSub));
  EXPECT_EQ(LOWORD(gOwnerSaw[3].WParam), 7u);
  EXPECT_EQ(gOwnerSaw[3].LParam, reinterpret_cast<LPARAM>(FSub));
  EXPECT_EQ(gOwnerSaw[4].Msg, WM_MENUSELECT);
  EXPECT_EQ(HIWORD(gOwnerSaw[4].WParam), 0xFFFFu);
  EXPECT_EQ(gOwnerSaw[4].LParam, 0);
}

TEST_F(TTrackTest, WithoutReturnCmdTheChoiceGoesToTheOwnerAsACommand) {
  SetMenuPresenter([](HMENU, UINT, int, int, HWND) { return 1u; });
  // Without TPM_RETURNCMD the 1 means that something was chosen; it merely equals the identifier
  // here. The presenter sends no notifications, so WM_COMMAND is the only message logged.
  EXPECT_EQ(TrackPopupMenuEx(FMenu, TPM_RIGHTBUTTON, 0, 0, FOwner, nullptr), 1);
  ASSERT_EQ(gOwnerSaw.size(), 1u);
  EXPECT_EQ(gOwnerSaw[0].Msg, WM_COMMAND);
  EXPECT_EQ(LOWORD(gOwnerSaw[0].WParam), 1u);
}

TEST_F(TTrackTest, NoNotifyKeepsTheOwnerOutOfIt) {
  SetMenuPresenter(&PickFromSubmenu);
  // The log stays empty for two reasons: TPM_NONOTIFY silences the presenter's notifications, and
  // TPM_RETURNCMD keeps WM_COMMAND from being sent.
  EXPECT_EQ(TrackPopupMenuEx(FMenu, TPM_RETURNCMD | TPM_NONOTIFY, 0, 0, FOwner, nullptr), 7);
  EXPECT_TRUE(gOwnerSaw.empty());
}

TEST_F(TTrackTest, ADeadMenuIsNotShown) {
  bool Called = false;
  SetMenuPresenter([&](HMENU, UINT, int, int, HWND) {
    Called = true;
    return 1u;
  });
  HMENU Dead = CreatePopupMenu();
  DestroyMenu(Dead);
  // The presenter would have answered 1, so 0 shows that the dead handle was turned away before
  // reaching it.
  EXPECT_EQ(TrackPopupMenuEx(Dead, TPM_RETURNCMD, 0, 0, FOwner, nullptr), 0);
  EXPECT_FALSE(Called);
}

}  // namespace
}  // namespace mirsek
