#include "tests/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The running test's name as a file name, so that a folder left behind says
// whose it was.
std::string TestName() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "no-test";
  constexpr std::size_t kLongest = 100;
  if (name.size() > kLongest) name.resize(kLongest);
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') c = '_';
  }
  return name;
}

}  // namespace

ScratchFolder::ScratchFolder() {
  // A fresh name each time: creating a folder fails when the name is taken,
  // so one left over from an earlier run is never reused.
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("morrowgate-test-" + TestName() + "-");
  static std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0;; ++attempt) {
    std::filesystem::path candidate = base;
    candidate += std::to_string(random() % 1'000'000'000'000);
    std::error_code error;
    if (std::filesystem::create_directory(candidate, error)) {
      path_ = std::move(candidate);
      break;
    }
    if (error || attempt == 100) {
      throw std::system_error(error, "cannot make a folder like " + candidate.string());
    }
  }
  // Open to read like any folder a test makes: some tests run a piece as
  // another user, who must reach the files inside.
  std::filesystem::permissions(
      path_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                 std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                 std::filesystem::perms::others_exec);
}

ScratchFolder::~ScratchFolder() {
  if (keepIfTestFails_ && ::testing::Test::HasFailure()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}
