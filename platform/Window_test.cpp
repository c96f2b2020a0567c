#include "platform/Window.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/WinError.h"

namespace mirsek {
namespace {

struct TSeen {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
};
std::vector<TSeen> gSeen;
LRESULT gCreateAnswer = 0;

// Records every message; keeps the creation parameter in the user-data slot as the item
// menu's callback window does.
LRESULT RecordProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  gSeen.push_back({Msg, WParam, LParam});
  if (Msg == WM_CREATE) {
    const auto* Create = reinterpret_cast<const CREATESTRUCTA*>(LParam);
    SetWindowLongPtrA(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Create->lpCreateParams));
    if (gCreateAnswer != 0) return gCreateAnswer;
  }
  if (Msg == WM_USER) return 42;
  if (Msg == WM_USER + 1) DestroyWindow(Window);  // a window that ends itself
  return DefWindowProcA(Window, Msg, WParam, LParam);
}

std::vector<UINT> SeenMessages() {
  std::vector<UINT> Out;
  for (const TSeen& S : gSeen) Out.push_back(S.Msg);
  return Out;
}

class TWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gSeen.clear();
    gCreateAnswer = 0;
    static bool Registered = false;
    if (!Registered) {
      WNDCLASSA Class;
      Class.style = CS_PARENTDC;
      Class.lpfnWndProc = &RecordProc;
      Class.lpszClassName = "MirsekTestRecorder";
      ASSERT_NE(RegisterClassA(&Class), 0);
      Registered = true;
    }
  }
};

TEST_F(TWindowTest, ASecondRegistrationOfAClassFailsAsAlreadyExisting) {
  WNDCLASSA Class;
  Class.lpfnWndProc = &RecordProc;
  Class.lpszClassName = "mirsektestrecorder";  // names match regardless of case
  SetLastError(0);
  EXPECT_EQ(RegisterClassA(&Class), 0);
  EXPECT_EQ(GetLastError(), static_cast<std::uint32_t>(ERROR_CLASS_ALREADY_EXISTS));
}

TEST_F(TWindowTest, CreationHandsTheParameterToWmCreateAndDestructionEndsTheHandle) {
  int Param = 0;
  HWND W = CreateWindowExA(0, "MirsekTestRecorder", "Processor", WS_POPUPWINDOW, 0, 0, 0, 0,
                           nullptr, nullptr, nullptr, &Param);
  ASSERT_NE(W, nullptr);
  EXPECT_TRUE(IsWindow(W));
  EXPECT_EQ(GetWindowLongPtrA(W, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&Param));
  EXPECT_EQ(GetWindowTextString(W), "Processor");
  EXPECT_EQ(GetClassNameString(W), "MirsekTestRecorder");
  EXPECT_EQ(SendMessageA(W, WM_USER, 7, 9), 42);
  ASSERT_EQ(gSeen.size(), 3u);
  EXPECT_EQ(gSeen[2].WParam, 7u);
  EXPECT_EQ(gSeen[2].LParam, 9);

  EXPECT_TRUE(DestroyWindow(W));
  EXPECT_EQ(SeenMessages(),
            (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_USER, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(W));
  gSeen.clear();
  SetLastError(0);
  EXPECT_EQ(SendMessageA(W, WM_USER, 0, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<std::uint32_t>(ERROR_INVALID_HANDLE));
  EXPECT_TRUE(gSeen.empty());
  EXPECT_FALSE(DestroyWindow(W));
  EXPECT_EQ(GetWindowLongPtrA(W, GWLP_USERDATA), 0);
}

TEST_F(TWindowTest, ACreationRefusedInWmCreateGivesNoWindow) {
  gCreateAnswer = -1;
  HWND W = CreateWindowExA(0, "MirsekTestRecorder", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                           nullptr);
  EXPECT_EQ(W, nullptr);
  EXPECT_EQ(SeenMessages(), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(TWindowTest, AnUnknownClassGivesNoWindow) {
  EXPECT_EQ(CreateWindowExA(0, "NoSuchMirsekClass", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                            nullptr),
            nullptr);
  EXPECT_TRUE(gSeen.empty());
}

TEST_F(TWindowTest, AWindowMayDestroyItselfWhileHandlingAMessage) {
  HWND W = CreateWindowExA(0, "MirsekTestRecorder", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                           nullptr);
  ASSERT_NE(W, nullptr);
  SendMessageA(W, WM_USER + 1, 0, 0);
  EXPECT_FALSE(IsWindow(W));
  EXPECT_EQ(SeenMessages(),
            (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_USER + 1, WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(TWindowTest, SlotsAnswerTheirOldValueAndRefuseUnknownIndexes) {
  HWND W = CreateWindowExA(0, "MirsekTestRecorder", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                           nullptr);
  ASSERT_NE(W, nullptr);
  // The creation passed a null parameter, which RecordProc stored in WM_CREATE, so the first old
  // value is 0 and the next is 5.
  EXPECT_EQ(SetWindowLongPtrA(W, GWLP_USERDATA, 5), 0);
  EXPECT_EQ(SetWindowLongPtrA(W, GWLP_USERDATA, 6), 5);
  EXPECT_EQ(GetWindowLongPtrA(W, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&RecordProc));
  SetLastError(0);
  EXPECT_EQ(GetWindowLongPtrA(W, 1234), 0);
  EXPECT_EQ(GetLastError(), static_cast<std::uint32_t>(ERROR_INVALID_PARAMETER));
  DestroyWindow(W);
}

}  // namespace
}  // namespace mirsek
