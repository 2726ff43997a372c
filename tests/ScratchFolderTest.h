#pragma once
// A test with a scratch folder of its own under the temp folder, removed
// afterwards, and a check that the test left no drawing object alive.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/ScratchFolder.h"

class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The bytes written as pairs of hex digits, for small files kept in a test.
  static std::string FromHex(const std::string& hex);

 private:
  ScratchFolder scratch_;
  std::int64_t liveBefore_ = 0;

 protected:
  const std::filesystem::path folder_ = scratch_.Path();
};
