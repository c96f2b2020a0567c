/*
 * Pins down the byte layouts and ownership rules of the shell types by building small values and
 * reading them back through the public calls. Item lists, allocator blocks, returned strings and
 * drop lists are each checked at their size limits as well as in the plain case. The data object
 * test compares the COM server's object count before, during and after, so a leftover reference
 * shows up. The change notification tests replace the shell host with a script that records its
 * arguments, and they depend on a folder setting that lives outside the fixture.
 */
#include "platform/ShellTypes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "platform/Com.h"
#include "platform/ComObj.h"
#include "platform/DataObject.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

TEST(ItemIdListTest, ItemsAreCountedByteStringsEndedByAZeroCount) {
  // The second item needs its explicit length of 3, since a plain literal would end at the
  // embedded zero byte.
  const std::vector<std::string> Items = {"usr", std::string("a\0b", 3), "", "\xff\xfe"};
  LPITEMIDLIST List = ILCreateFromItems(Items);
  ASSERT_NE(List, nullptr);
  // Each count includes its own two bytes, giving 5 + 5 + 2 + 4 + 2 = 18. An empty item therefore
  // has count 2 and can't be mistaken for the zero count that ends the list.
  EXPECT_EQ(ILGetSize(List), (2u + 3) + (2 + 3) + (2 + 0) + (2 + 2) + 2);
  EXPECT_EQ(ILGetCount(List), 4u);
  EXPECT_EQ(ILGetItems(List), Items);
  EXPECT_FALSE(ILIsEmpty(List));
  USHORT First;
  // Items follow each other without padding (the second starts at byte 5), so a count is copied
  // out rather than read through a cast pointer.
  std::memcpy(&First, List, sizeof First);
  EXPECT_EQ(First, 5u);

  LPITEMIDLIST Next = ILGetNext(List);
  EXPECT_EQ(ILGetItems(Next).front(), Items[1]);
  LPITEMIDLIST Clone = ILClone(List);
  EXPECT_TRUE(ILIsEqual(Clone, List));
  LPITEMIDLIST Head = ILCloneFirst(List);
  EXPECT_EQ(ILGetItems(Head), std::vector<std::string>{"usr"});
  // Head holds "usr" and Next the other three items, so joining them must rebuild the full list.
  LPITEMIDLIST Both = ILCombine(Head, Next);
  EXPECT_TRUE(ILIsEqual(Both, List));
  LPITEMIDLIST OnlyHead = ILCombine(Head, nullptr);
  EXPECT_TRUE(ILIsEqual(OnlyHead, Head));
  EXPECT_FALSE(ILIsEqual(OnlyHead, List));
  // Next is missing here on purpose: it points into List and is not a block of its own.
  for (LPITEMIDLIST L : {List, Clone, Head, Both, OnlyHead}) ILFree(L);

  LPITEMIDLIST Empty = ILCreateFromItems({});
  EXPECT_TRUE(ILIsEmpty(Empty));
  EXPECT_EQ(ILGetSize(Empty), 2u);
  EXPECT_EQ(ILGetNext(Empty), nullptr);
  ILFree(Empty);
  ILFree(nullptr);
  EXPECT_EQ(ILGetSize(nullptr), 0u);
  // The 16-bit count covers its own two bytes, so the longest item is 65535 - 2 = 65533 bytes. One
  // more byte would need a count of 65536.
  EXPECT_EQ(ILCreateFromItems({std::string(65534, 'x')}), nullptr);
  LPITEMIDLIST Longest = ILCreateFromItems({std::string(65533, 'x')});
  EXPECT_EQ(ILGetSize(Longest), 65535u + 2);
  ILFree(Longest);
}

TEST(ShellMallocTest, BlocksKeepTheirSizeAcrossReallocation) {
  IMalloc* Malloc = nullptr;
  ASSERT_EQ(SHGetMalloc(&Malloc), S_OK);
  void* P = Malloc->Alloc(10);
  ASSERT_NE(P, nullptr);
  std::memcpy(P, "0123456789", 10);
  EXPECT_EQ(Malloc->GetSize(P), 10u);
  P = Malloc->Realloc(P, 1000);
  EXPECT_EQ(Malloc->GetSize(P), 1000u);
  EXPECT_EQ(std::memcmp(P, "0123456789", 10), 0);
  EXPECT_EQ(Malloc->Realloc(P, 0), nullptr);  // frees
  Malloc->Free(nullptr);
  void* Other = nullptr;
  EXPECT_EQ(Malloc->QueryInterface(IID_IUnknown, &Other), S_OK);
  EXPECT_EQ(Other, static_cast<IUnknown*>(Malloc));
  Malloc->Release();
  EXPECT_EQ(SHGetMalloc(nullptr), E_INVALIDARG);
}

TEST(StrRetTest, EachKindIsCopiedAndCutToTheBuffer) {
  // Room for seven characters and the terminator, so the eight of "file.txt" lose their last one
  // and the call still succeeds.
  char Buf[8];
  STRRET C;
  C.uType = STRRET_CSTR;
  std::strcpy(C.cStr, "file.txt");
  EXPECT_EQ(StrRetToBufA(&C, nullptr, Buf, sizeof Buf), S_OK);
  EXPECT_STREQ(Buf, "file.tx");

  IMalloc* Malloc = nullptr;
  SHGetMalloc(&Malloc);
  STRRET W;
  W.uType = STRRET_WSTR;
  // Five characters and the terminator. The text must come from the shell allocator, because the
  // conversion frees it and clears the pointer.
  W.pOleStr = static_cast<char*>(Malloc->Alloc(6));
  std::memcpy(W.pOleStr, "/home", 6);
  EXPECT_EQ(StrRetToBufA(&W, nullptr, Buf, sizeof Buf), S_OK);  // and frees the text
  EXPECT_STREQ(Buf, "/home");
  EXPECT_EQ(W.pOleStr, nullptr);

  LPITEMIDLIST Item = ILCreateFromItems({"name"});
  STRRET O;
  O.uType = STRRET_OFFSET;
  // The offset counts from the start of the item, so 2 steps over the count and lands on the "n".
  O.uOffset = 2;
  EXPECT_EQ(StrRetToBufA(&O, Item, Buf, sizeof Buf), S_OK);
  EXPECT_STREQ(Buf, "name");
  ILFree(Item);

  STRRET Bad;
  Bad.uType = 9;
  EXPECT_EQ(StrRetToBufA(&Bad, nullptr, Buf, sizeof Buf), E_INVALIDARG);
  EXPECT_EQ(StrRetToBufA(&C, nullptr, Buf, 0), E_INVALIDARG);
}

TEST(DropListTest, PathsComeBackWholeOrCutToTheBuffer) {
  const std::vector<std::string> Paths = {"/srv/Shared Files", "/tmp/caf\xe9", "/"};
  HGLOBAL Block = CreateDropList(Paths);
  ASSERT_NE(Block, nullptr);
  const HDROP Drop = DropHandle(Block);
  // The index 0xFFFFFFFF asks for the number of paths. With a real index and no buffer, the call
  // returns the length without the terminator.
  EXPECT_EQ(DragQueryFileA(Drop, 0xFFFFFFFF, nullptr, 0), 3u);
  EXPECT_EQ(DragQueryFileA(Drop, 0, nullptr, 0), 17u);
  char Buf[MAX_PATH + 1];
  EXPECT_EQ(DragQueryFileA(Drop, 1, Buf, sizeof Buf), 9u);
  EXPECT_STREQ(Buf, "/tmp/caf\xe9");
  // Four characters and the terminator fit; the return value counts what was copied, not the full
  // 17.
  char Small[5];
  EXPECT_EQ(DragQueryFileA(Drop, 0, Small, sizeof Small), 4u);
  EXPECT_STREQ(Small, "/srv");
  // An index past the end also empties the buffer, which still held the previous path.
  EXPECT_EQ(DragQueryFileA(Drop, 3, Buf, sizeof Buf), 0u);
  EXPECT_STREQ(Buf, "");
  EXPECT_EQ(DragQueryFiles(Drop), Paths);
  DROPFILES Header;
  std::memcpy(&Header, GlobalLock(Block), sizeof Header);
  EXPECT_EQ(Header.pFiles, sizeof(DROPFILES));
  EXPECT_EQ(Header.fWide, 0);
  DragFinish(Drop);

  HGLOBAL None = CreateDropList({});
  EXPECT_EQ(DragQueryFileA(DropHandle(None), 0xFFFFFFFF, nullptr, 0), 0u);
  GlobalFree(None);
  // A zero byte ends a path inside the block, so a path containing one can't be represented.
  EXPECT_EQ(CreateDropList({std::string("/a\0b", 4)}), nullptr);
}

TEST(DropListTest, TheDataObjectGivesEachCallerItsOwnDropList) {
  // The later counts of 1 and 0 prove something only if no object is alive at the start.
  ASSERT_EQ(ComServer().ObjectCount(), 0);
  IDataObject* Data = CreateDropListDataObject({"/home/me"});
  ASSERT_NE(Data, nullptr);
  EXPECT_EQ(ComServer().ObjectCount(), 1);
  FORMATETC Format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM A;
  STGMEDIUM B;
  ASSERT_EQ(Data->GetData(&Format, &A), S_OK);
  ASSERT_EQ(Data->GetData(&Format, &B), S_OK);
  // Separate blocks let each caller release its medium without touching the other's.
  EXPECT_NE(A.hGlobal, B.hGlobal);
  EXPECT_EQ(A.tymed, TYMED_HGLOBAL);
  EXPECT_EQ(DragQueryFiles(DropHandle(A.hGlobal)), std::vector<std::string>{"/home/me"});
  ReleaseStgMedium(&A);
  EXPECT_EQ(A.hGlobal, nullptr);
  ReleaseStgMedium(&B);
  EXPECT_EQ(Data->QueryGetData(&Format), S_OK);

  // Each case differs from the accepted format in one field, so the error code shows which check
  // refused it.
  const struct {
    FORMATETC Format;
    HRESULT Expected;
  } Cases[] = {
      {{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, DV_E_FORMATETC},
      {{CF_HDROP, nullptr, 4, -1, TYMED_HGLOBAL}, DV_E_DVASPECT},
      {{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_FILE}, DV_E_TYMED},
      {{CF_HDROP, nullptr, DVASPECT_CONTENT, 0, TYMED_HGLOBAL}, DV_E_FORMATETC},
  };
  for (auto C : Cases) {
    STGMEDIUM M;
    EXPECT_EQ(Data->GetData(&C.Format, &M), C.Expected);
    // A failed call must leave no handle behind for the caller to release.
    EXPECT_EQ(M.hGlobal, nullptr);
    EXPECT_EQ(Data->QueryGetData(&C.Format), C.Expected);
  }
  EXPECT_EQ(Data->GetData(nullptr, &A), E_INVALIDARG);
  EXPECT_EQ(Data->SetData(&Format, &A, 0), E_NOTIMPL);
  EXPECT_EQ(Data->Release(), 0u);
  EXPECT_EQ(ComServer().ObjectCount(), 0);
  EXPECT_EQ(CreateDropListDataObject({std::string("\0", 1)}), nullptr);
}

TEST(DropListTest, AMediumWithAReleaseObjectReleasesItInsteadOfFreeing) {
  IDataObject* Owner = CreateDropListDataObject({"/x"});
  // One reference is for the medium to give up and one stays with the test, so the last Release
  // returns 0.
  Owner->AddRef();
  STGMEDIUM M;
  M.tymed = TYMED_HGLOBAL;
  M.hGlobal = reinterpret_cast<HGLOBAL>(&M);  // not a block: it must not be freed
  M.pUnkForRelease = Owner;
  ReleaseStgMedium(&M);
  EXPECT_EQ(M.pUnkForRelease, nullptr);
  EXPECT_EQ(Owner->Release(), 0u);
}

TEST(VerbTest, AVerbIsAnOffsetExactlyWhenNoBitAboveTheLowWordIsSet) {
  EXPECT_TRUE(IS_INTRESOURCE(MAKEINTRESOURCEA(18)));
  EXPECT_TRUE(IS_INTRESOURCE(nullptr));
  EXPECT_EQ(reinterpret_cast<UINT_PTR>(MAKEINTRESOURCEA(0x1FFFF)), 0xFFFFu);
  EXPECT_FALSE(IS_INTRESOURCE(reinterpret_cast<const void*>(UINT_PTR(0x10000))));
  // A bit beyond the low 32 catches a check that looks at only part of a 64-bit pointer.
  EXPECT_FALSE(IS_INTRESOURCE(reinterpret_cast<const void*>(UINT_PTR(1) << 40)));
  EXPECT_FALSE(IS_INTRESOURCE("open"));
}

class TChangeNotifyTest : public ::testing::Test {
 protected:
  void TearDown() override { SetShellHostFolderForTesting(""); }
  // Installs a script as the shell host that writes its arguments to a file and exits with Status;
  // returns that file's path.
  std::string Host(int Status) {
    const std::string Script =
        FDir.Write("mirsek-shell", "#!/bin/sh\necho \"$@\" > \"" + FDir.Path() + "args\"\nexit " +
                                       std::to_string(Status) + "\n");
    ::chmod(Script.c_str(), 0755);
    SetShellHostFolderForTesting(FDir.Path());
    return FDir / "args";
  }
  testing::TTempDir FDir;
};

TEST_F(TChangeNotifyTest, AssociationChangesRunTheHostsRefreshAndWaitForIt) {
  const std::string Args = Host(0);
  EXPECT_TRUE(SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr));
  // Reading straight after the call works only because the call waits for the script to end.
  EXPECT_EQ(testing::ReadFile(Args), "--refresh\n");
}

TEST_F(TChangeNotifyTest, AFailingOrMissingHostIsReported) {
  Host(3);
  EXPECT_FALSE(SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr));
  // No script exists in this folder, so here starting the host fails rather than its exit status.
  SetShellHostFolderForTesting(FDir / "nowhere");
  EXPECT_FALSE(SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr));
}

}  // namespace
}  // namespace mirsek
