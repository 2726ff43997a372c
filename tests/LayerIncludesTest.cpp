/*
 * Checks the include rule between the code's layers in two ways. The first test uses the game's
 * own source tree and the order read from its architecture page. The second uses a scratch tree
 * built file by file, and its expected report lists every breach, sorted by file and then by line.
 * The last test shows that ReadOrder gives an empty order for a page without a "Layers:" line or a
 * page that does not exist. The scratch tests write into folder_, the directory the
 * ScratchFolderTest fixture provides.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/LayerIncludes.h"
#include "tests/ScratchFolderTest.h"
#include "tests/SourceTree.h"

namespace {

namespace fs = std::filesystem;
using source_tree::JoinLines;

}  // namespace

// The game's own source tree, against the order its architecture page gives.
TEST(LayerIncludesTest, EveryIncludeOfTheGameStaysInItsLayerOrGoesDown) {
  // The root is the source directory the build passes in as a macro, so the test reads the real
  // tree, not a copy.
  const fs::path root = MORROWGATE_SOURCE_DIR;
  const std::vector<std::string> layers = LayerIncludes::ReadOrder(root / "docs/ARCHITECTURE.md");
  // ReadOrder returns an empty list when the page lacks the line. ASSERT ends the test here, so
  // Check never runs with no layers to compare.
  ASSERT_GE(layers.size(), 2u) << "docs/ARCHITECTURE.md needs its \"Layers: a < b < ...\" line";
  for (const std::string& layer : layers) {
    // EXPECT rather than ASSERT, so that one run reports every layer whose folder is missing.
    EXPECT_TRUE(fs::is_directory(root / layer)) << "no folder for the layer " << layer;
  }
  const std::vector<std::string> problems = LayerIncludes::Check(root, layers);
  // JoinLines puts each problem on its own line of the failure message.
  EXPECT_TRUE(problems.empty()) << JoinLines(problems);
}

using LayerIncludesRulesTest = ScratchFolderTest;

// A small tree with one file per rule, good and bad.
TEST_F(LayerIncludesRulesTest, FindsEveryIncludeThatBreaksTheOrder) {
  // Each entry is a path under the scratch folder and its text. Several files are allowed and must
  // yield nothing: low/Raw.h, the files under low/sdl, low/posix and low/windows that include
  // their own headers, and tools/Anything.cpp, because tools is not a layer. mid/Uses.h shows that
  // an include inside a comment is not counted. mid/Up.cpp shows that spaces around the # still
  // make a line an include.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"docs/ARCHITECTURE.md", "# Map\n\nLayers: low < mid < top\n"},
      {"low/Raw.h", "#include <gif_lib.h>\n#include <AL/al.h>\n"},  // the lowest may
      // ...but each library's and system's own headers only in their folder.
      {"low/sdl/Window.cpp", "#include <SDL.h>\n#include <SDL_image.h>\n"},
      {"low/posix/Files.cpp",
       "#include <unistd.h>\n#include <sys/stat.h>\n#include <X11/Xlib.h>\n"
       "#include <fontconfig/fontconfig.h>\n#include <signal.h>\n"},
      {"low/windows/Files.cpp",
       "#include <windows.h>\n#include <knownfolders.h>\n#include <shlobj.h>\n#include <io.h>\n"
       "#include <shellapi.h>\n"
       "#include <mmsystem.h>\n#include <iostream>\n"},
      {"low/picture/Decode.cpp", "#include <SDL_image.h>\n#include <SDL2/SDL.h>\n"},
      {"low/files/Read.cpp",
       "#include <fcntl.h>\n#include <sys/stat.h>\n#include <unistd.h>\n#include <pwd.h>\n"},
      {"low/time/Clock.cpp", "#include <signal.h>\n"},
      {"low/time/Timer.cpp",
       "#include <windows.h>\n#include <mmsystem.h>\n#include <shellapi.h>\n"},
      {"low/posix/Home.cpp", "#include <pwd.h>\n#include <shlobj.h>\n#include <io.h>\n"},
      {"low/gdi/Fonts.cpp", "#include <fontconfig/fontconfig.h>\n#include <ft2build.h>\n"},
      {"low/sdl/Host.cpp", "#include <X11/Xlib.h>\n"},
      {"low/Raw.cpp", "#include \"low/Raw.h\"\n#include \"mid/Uses.h\"\n"},
      {"mid/Uses.h",
       "#pragma once\n#include <vector>\n#include \"low/Raw.h\"\n#include \"mid/Other.h\"\n"
       "// #include \"top/Main.h\" in a comment is no include\n"},
      {"mid/Up.cpp", "#include <string>\n\n  #  include \"top/Main.h\"\n"},
      {"mid/Posix.cpp", "#include <unistd.h>\n"},
      {"top/Main.cpp", "#include \"Main.h\"\n#include <gif_lib.h>\n#include \"tests/Helper.h\"\n"},
      {"tools/Anything.cpp", "#include \"top/Main.h\"\n#include <SDL.h>\n"},  // no layer
  };
  // The parent folders are made first because names such as "low/sdl/Window.cpp" nest. The
  // temporary ofstream closes at the end of its statement, so each file is complete before Check
  // reads it.
  for (const auto& [name, text] : files) {
    fs::create_directories((folder_ / name).parent_path());
    std::ofstream(folder_ / name) << text;
  }

  const std::vector<std::string> layers =
      LayerIncludes::ReadOrder(folder_ / "docs/ARCHITECTURE.md");
  // The page's line "low < mid < top" gives the three layers in that order, lowest first.
  ASSERT_EQ(layers, (std::vector<std::string>{"low", "mid", "top"}));
  // Joining both lists gives one readable difference on failure, and it also fixes the order.
  // Problems are sorted by path and then by line. For example, "low/Raw.cpp" comes before
  // "low/files/Read.cpp" because 'R' sorts before 'f'. top/Main.cpp:1 shows that an include
  // relative to the file's own folder ("Main.h") counts as outside every layer.
  EXPECT_EQ(JoinLines(LayerIncludes::Check(folder_, layers)),
            JoinLines({
                "low/Raw.cpp:2: \"mid/Uses.h\" is in mid, above low",
                "low/files/Read.cpp:1: <fcntl.h> is included only under low/posix/",
                "low/files/Read.cpp:2: <sys/stat.h> is included only under low/posix/",
                "low/files/Read.cpp:3: <unistd.h> is included only under low/posix/",
                "low/files/Read.cpp:4: <pwd.h> is included only under low/posix/",
                "low/gdi/Fonts.cpp:1: <fontconfig/fontconfig.h> is included only under low/posix/",
                "low/picture/Decode.cpp:1: <SDL_image.h> is included only under low/sdl/",
                "low/picture/Decode.cpp:2: <SDL2/SDL.h> is included only under low/sdl/",
                "low/posix/Home.cpp:2: <shlobj.h> is included only under low/windows/",
                "low/posix/Home.cpp:3: <io.h> is included only under low/windows/",
                "low/sdl/Host.cpp:1: <X11/Xlib.h> is included only under low/posix/",
                "low/time/Clock.cpp:1: <signal.h> is included only under low/posix/",
                "low/time/Timer.cpp:1: <windows.h> is included only under low/windows/",
                "low/time/Timer.cpp:2: <mmsystem.h> is included only under low/windows/",
                "low/time/Timer.cpp:3: <shellapi.h> is included only under low/windows/",
                "mid/Posix.cpp:1: <unistd.h> is not a C++ standard header; only low/ includes "
                "other libraries and the system's",
                "mid/Up.cpp:3: \"top/Main.h\" is in top, above mid",
                "top/Main.cpp:1: \"Main.h\" is not in a layer; include headers by their path "
                "from the top folder, e.g. \"top/...\"",
                "top/Main.cpp:2: <gif_lib.h> is not a C++ standard header; only low/ includes "
                "other libraries and the system's",
                "top/Main.cpp:3: \"tests/Helper.h\" is not in a layer; include headers by their "
                "path from the top folder, e.g. \"top/...\"",
            }));
}

TEST_F(LayerIncludesRulesTest, APageWithoutALayersLineGivesNoOrder) {
  // The page names its layers in prose, but without the exact "Layers:" line there is no order.
  std::ofstream(folder_ / "ARCHITECTURE.md") << "# Map\n\nThe layers: low, then top.\n";
  EXPECT_TRUE(LayerIncludes::ReadOrder(folder_ / "ARCHITECTURE.md").empty());
  // A page that does not exist also gives an empty order, not an error.
  EXPECT_TRUE(LayerIncludes::ReadOrder(folder_ / "missing.md").empty());
}
