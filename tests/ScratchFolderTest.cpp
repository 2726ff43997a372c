/*
 * Fixture tests get a fresh scratch folder and a check that drawing objects balance: SetUp counts
 * live GDI objects, and TearDown expects the same count. scratch_ is declared before folder_, so
 * it is built first and folder_ can copy its path.
 */
#include "tests/ScratchFolderTest.h"

#include <filesystem>
#include <string>

#include "platform/gdi/FormFont.h"
#include "platform/gdi/Gdi.h"
#include "tests/ScratchFolder.h"
#include "tests/TestFiles.h"

void ScratchFolderTest::SetUp() {
  platform::FormFont::Instance();  // the service window's objects live for good
  liveBefore_ = gdi::LiveObjectCount();
}

void ScratchFolderTest::TearDown() {
  EXPECT_EQ(gdi::LiveObjectCount(), liveBefore_) << "objects leaked";
}

std::string ScratchFolderTest::FromHex(const std::string& hex) {
  std::string bytes;
  // Digits are taken in pairs, so an odd last digit is dropped: five digits give two bytes.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

// Two folders of one test are apart, each starts empty, and each goes with
// everything in it.
TEST(ScratchFolder, IsNewForEachUseAndGoesWithAllItHolds) {
  namespace fs = std::filesystem;
  fs::path first, second;
  {
    const ScratchFolder a;
    const ScratchFolder b;
    first = a.Path();
    second = b.Path();
    EXPECT_NE(first, second);
    for (const fs::path& folder : {first, second}) {
      EXPECT_TRUE(fs::is_directory(folder) && fs::is_empty(folder)) << folder;
      // The folder name carries the running test's suite and test name.
      EXPECT_NE(folder.filename().string().find("ScratchFolder.IsNewForEachUse"), std::string::npos)
          << folder;
    }
    WriteBytes(a / "deep/inside/file.txt", "x");
    EXPECT_EQ(ReadBytes(a / "deep/inside/file.txt"), "x");
  }
  // Leaving the scope ran both destructors, which removed each folder along with the nested file.
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(second));
}
