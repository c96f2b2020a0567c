// Where the programs look for the PDF module, and what a program without it says.
#include "engine/PdfLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ComLibrary.h"
#include "tests/support/TestTempDir.h"

namespace mirsek::detail {
namespace {

const std::string Module = "/" MIRSEK_TEST_MODULE_DIR "/mirsek-pdf.so";

TEST(PdfLoader, LooksBesideTheProgramThenInTheInstall) {
  const struct {
    const char* Program;
    std::vector<std::string> Want;
  } Cases[] = {
      {"/usr/bin/mirsek-find", {"/usr/bin/mirsek-pdf.so", "/usr" + Module}},
      {"/usr/libexec/mirsek/mirsek", {"/usr/libexec/mirsek/mirsek-pdf.so", "/usr" + Module}},
      {"/opt/m/bin/mirsek-find", {"/opt/m/bin/mirsek-pdf.so", "/opt/m" + Module}},
      // A build folder, or a copy of the program elsewhere: only beside it.
      {"/home/u/src/build/test/bin/engine_tests",
       {"/home/u/src/build/test/bin/mirsek-pdf.so", "/home/u/src/build/test" + Module}},
      {"/tmp/x/mirsek-find", {"/tmp/x/mirsek-pdf.so"}},
      {"/tmp/mirsek/mirsek", {"/tmp/mirsek/mirsek-pdf.so"}},
      {"", {}},
  };
  for (const auto& C : Cases) EXPECT_EQ(PdfModuleCandidates(C.Program), C.Want) << C.Program;
}

TEST(PdfLoader, AMissingOrBrokenModuleSaysWhy) {
  testing::TTempDir Dir;
  TPdfModule M;
  std::string Why;
  EXPECT_FALSE(LoadPdfModule({Dir / "none/mirsek-pdf.so", Dir / "mirsek-pdf.so"}, M, Why));
  EXPECT_EQ(Why, "the PDF reader mirsek-pdf.so is not installed");
  // A file there that is no library is named with the loader's reason.
  const std::string Bad = Dir.Write("bad.so", "not a library");
  EXPECT_FALSE(LoadPdfModule({Dir / "none.so", Bad}, M, Why));
  EXPECT_EQ(Why.rfind("the PDF reader " + Bad + " cannot be loaded: ", 0), 0u) << Why;
  // The first that loads is taken.
  const std::string Own = ThisModuleFileName();
  const std::string Built = Own.substr(0, Own.rfind('/')) + "/mirsek-pdf.so";
  ASSERT_TRUE(LoadPdfModule({Dir / "none.so", Built}, M, Why)) << Why;
  EXPECT_NE(M.Open, nullptr);
  EXPECT_NE(M.PageText, nullptr);
  EXPECT_NE(M.Close, nullptr);
}

TEST(PdfLoader, TheModuleFailsBadBytesWithoutThrowing) {
  std::string Why;
  const TPdfModule* M = PdfModule(Why);
  ASSERT_NE(M, nullptr) << Why;
  const std::string Junk = "%PDF-1.4 junk";
  MirsekPdf* D = M->Open(Junk.data(), Junk.size());
  ASSERT_NE(D, nullptr);
  EXPECT_EQ(M->State(D), MirsekPdfDamaged);
  EXPECT_EQ(M->Pages(D), 0);
  const char* Text = "x";
  std::size_t Len = 1;
  EXPECT_EQ(M->PageText(D, 0, &Text, &Len), MirsekPdfNoPage);
  EXPECT_EQ(Text, nullptr);
  EXPECT_EQ(Len, 0u);
  EXPECT_STRNE(M->Error(D), "");
  M->Close(D);
}

}  // namespace
}  // namespace mirsek::detail
