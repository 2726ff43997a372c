#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gdi/GlyphFace.h"
#include "tests/ScratchFolderTest.h"

namespace fs = std::filesystem;

namespace {

class GlyphFaceTest : public ScratchFolderTest {};

#ifndef _WIN32
// A face file is read whole, and only when it is a regular file of a sane
// size: a pipe or a device in its place is refused at once with the reason.
TEST_F(GlyphFaceTest, OnlyARegularFontFileOfASaneSizeIsRead) {
  const fs::path pipe = folder_ / "pipe.ttf";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const fs::path huge = folder_ / "huge.ttf";
  std::ofstream(huge).close();
  fs::resize_file(huge, std::uintmax_t{65} << 20);  // sparse: no disk used
  const fs::path small = folder_ / "small.ttf";
  std::ofstream(small, std::ios::binary) << "font bytes";

  struct Case {
    fs::path file;
    const char* why;  // "" when it is read
  };
  const Case cases[] = {
      {pipe, "not a regular file"}, {"/dev/zero", "not a regular file"},
      {folder_, "folder"},          {folder_ / "missing.ttf", "no such file"},
      {huge, "larger than 64 MB"},  {small, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    std::string problem;
    const auto bytes = gdi::GlyphFace::ReadFile(c.file.string(), &problem);
    if (*c.why == '\0') {
      ASSERT_NE(bytes, nullptr) << problem;
      EXPECT_EQ(*bytes, "font bytes");
    } else {
      EXPECT_EQ(bytes, nullptr);
      EXPECT_NE(problem.find(c.why), std::string::npos) << problem;
    }
  }
}
#endif  // _WIN32

}  // namespace
