#include "tests/ScratchFolderTest.h"

#include <unistd.h>

#include <string>
#include <system_error>

#include "platform/gdi/FormFont.h"
#include "platform/gdi/Gdi.h"

void ScratchFolderTest::SetUp() {
  platform::FormFont::Instance();  // the service window's objects live for good
  const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
  folder_ =
      std::filesystem::temp_directory_path() /
      (std::string(test.test_suite_name()) + "-" + std::to_string(::getpid()) + "-" + test.name());
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  liveBefore_ = gdi::LiveObjectCount();
}

void ScratchFolderTest::TearDown() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
  EXPECT_EQ(gdi::LiveObjectCount(), liveBefore_) << "objects leaked";
}

std::string ScratchFolderTest::FromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}
