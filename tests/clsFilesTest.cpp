/*
 * Tests clsFiles, which numbers the files under a folder from 1. A folder's own files come first,
 * then those of its sub-folders, level by level. The tests cover that order, the path kept as
 * given, empty and missing folders, index errors raised as GameError, the count setter, BubbleSort
 * and random picks, and off Windows also case and links.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/GameError.h"
#include "base/Random.h"
#include "base/clsFiles.h"
#include "tests/ScratchFolder.h"
#include "tests/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder under the temp folder, removed with everything in it.
class TempTree {
 public:
  // Each file holds one byte, and WriteBytes makes any folders on the way.
  void File(const std::string& relative) const { WriteBytes(root_ / relative, "x"); }
  void Folder(const std::string& relative) const { fs::create_directories(root_ / relative); }
  std::string Path() const { return root_.Path().string(); }

 private:
  ScratchFolder root_;
};

std::vector<std::string> Names(const clsFiles& files) {
  std::vector<std::string> names;
  for (std::int32_t i = 1; i <= files.Count(); ++i) names.push_back(files.Filename(i));
  return names;
}

std::vector<std::string> Paths(const clsFiles& files) {
  std::vector<std::string> paths;
  for (std::int32_t i = 1; i <= files.Count(); ++i) paths.push_back(files.FileNamePath(i));
  return paths;
}

}  // namespace

TEST(clsFilesTest, ListsOwnFilesInNameOrderThenSubFoldersBreadthFirst) {
  TempTree tree;
  // Names starting with a dot, whether file or folder, are written but expected nowhere in the
  // listing. The empty folder adds nothing.
  for (const char* f : {"b.gif", "A.gif", "a2.gif", "s/c.gif", "S2/d.gif", "s/t/e.gif", "s/B.gif",
                        ".hidden.gif", ".dot/x.gif", "S2/u/f.gif"}) {
    tree.File(f);
  }
  tree.Folder("empty");

  clsFiles files;
  files.Initialize(tree.Path());

  // Case does not decide the order: "A.gif" < "a2.gif" < "b.gif"; the folders
  // s and S2 follow the files, then their sub-folders t and u.
  EXPECT_EQ(Names(files), (std::vector<std::string>{"A.gif", "a2.gif", "b.gif", "B.gif", "c.gif",
                                                    "d.gif", "e.gif", "f.gif"}));
  // Index 4 is s/B.gif: the three root files come first, then s's own files, with B before c.
  EXPECT_EQ(files.FileNamePath(4), tree.Path() + "/s/B.gif");
  EXPECT_EQ(files.FileNamePath(7), tree.Path() + "/s/t/e.gif");
}

#ifndef _WIN32
TEST(clsFilesTest, NamesThatDifferOnlyInCaseAreOrderedByBytes) {
  TempTree tree;
  // Off Windows these three names can all exist. Ignoring case they tie, so the expected order
  // follows the bytes, upper case first.
  for (const char* f : {"ab.gif", "AB.gif", "Ab.gif"}) tree.File(f);
  clsFiles files;
  files.Initialize(tree.Path());
  EXPECT_EQ(Names(files), (std::vector<std::string>{"AB.gif", "Ab.gif", "ab.gif"}));
}
#endif  // _WIN32

TEST(clsFilesTest, TrailingSlashListsTheSameFilesAndPathStaysAsGiven) {
  TempTree tree;
  tree.File("a.gif");
  tree.File("s/c.gif");
  for (const std::string& given : {tree.Path(), tree.Path() + "/"}) {
    clsFiles files;
    files.Initialize(given);
    // Path is returned exactly as given, with or without the slash, while the file paths have a
    // single slash either way.
    EXPECT_EQ(files.Path(), given);
    EXPECT_EQ(Paths(files),
              (std::vector<std::string>{tree.Path() + "/a.gif", tree.Path() + "/s/c.gif"}));
  }
}

TEST(clsFilesTest, EmptyMissingOrBlankFolderGivesNoFiles) {
  TempTree tree;
  // A blank path is included and must also list nothing, without raising an error.
  for (const std::string& path : {tree.Path(), tree.Path() + "/missing", std::string()}) {
    clsFiles files;
    files.Initialize(path);
    EXPECT_EQ(files.Count(), 0) << path;
  }
}

TEST(clsFilesTest, IndexErrorNamesTheIndexAndTheCount) {
  TempTree tree;
  for (const char* f : {"1", "2", "3", "4", "5"}) tree.File(f);
  clsFiles files;
  files.Initialize(tree.Path());
  ASSERT_EQ(files.Count(), 5);
  // 0 and -1 lie below 1, and 6 lies above the count of 5. Both lookups, bare name and full path,
  // must raise the same number and text.
  for (const std::int32_t index : {0, 6, -1}) {
    for (const bool bare : {true, false}) {
      try {
        bare ? files.Filename(index) : files.FileNamePath(index);
        ADD_FAILURE() << "no error for index " << index;
      } catch (const GameError& e) {
        EXPECT_EQ(e.number, static_cast<std::int32_t>(0x80040001u));
        EXPECT_EQ(e.text,
                  "Index '" + std::to_string(index) + "' is either below 1 or larger than 5");
      }
    }
  }
}

TEST(clsFilesTest, CountWrittenAboveTheListStillRaisesTheIndexError) {
  TempTree tree;
  tree.File("a");
  clsFiles files;
  files.Initialize(tree.Path());
  // The count can be set above the list's length. Index 2 is then within the count of 3 but past
  // the one file, and the lookup still throws.
  files.Count(3);
  EXPECT_EQ(files.Count(), 3);
  EXPECT_THROW(files.FileNamePath(2), GameError);
  files.BubbleSort();  // must not read past the list either
  EXPECT_EQ(files.Filename(1), "a");
}

TEST(clsFilesTest, BubbleSortIsOrdinalUpperCaseFirst) {
  TempTree tree;
  for (const char* f : {"a.gif", "Z.gif", "s/A.gif"}) tree.File(f);
  clsFiles files;
  files.Initialize(tree.Path());
  // Before sorting, the listing ignores case: the root files a and Z come first, then s/A.
  ASSERT_EQ(Names(files), (std::vector<std::string>{"a.gif", "Z.gif", "A.gif"}));
  files.BubbleSort();
  // '/' sorts before letters, and 'Z' before 'a'.
  EXPECT_EQ(Paths(files), (std::vector<std::string>{tree.Path() + "/Z.gif", tree.Path() + "/a.gif",
                                                    tree.Path() + "/s/A.gif"}));
  EXPECT_EQ(files.Count(), 3);
}

TEST(clsFilesTest, RandomPicksEveryFileAndFailsClearlyOnAnEmptyListing) {
  TempTree tree;
  for (const char* f : {"a", "b", "c"}) tree.File(f);
  clsFiles files;
  files.Initialize(tree.Path());
  // With seed 7, 300 picks over 3 files should give each about 100. More than 60 for each shows
  // that every file is reached.
  Randomize(7);
  std::map<std::string, int> seen;
  for (int i = 0; i < 300; ++i) ++seen[files.FileNamePathRandom()];
  EXPECT_EQ(seen.size(), 3u);
  for (const auto& [path, times] : seen) EXPECT_GT(times, 60) << path;

  clsFiles none;
  none.Initialize(tree.Path() + "/missing");
  try {
    none.FileNamePathRandom();
    ADD_FAILURE() << "no error on an empty listing";
  } catch (const GameError& e) {
    EXPECT_EQ(e.number, static_cast<std::int32_t>(0x80040001u));
    // On an empty listing, the error's text names the folder, whose path here ends in missing.
    EXPECT_NE(e.text.find("missing"), std::string::npos) << e.text;
  }
}

#ifndef _WIN32
TEST(clsFilesTest, LinksToFilesCountAndLinkLoopsEnd) {
  TempTree tree;
  tree.File("s/a.gif");
  fs::create_symlink(tree.Path() + "/s/a.gif", tree.Path() + "/link.gif");
  // s/up points back at the root, and the listing must end rather than follow it round.
  fs::create_directory_symlink(tree.Path(), tree.Path() + "/s/up");  // a loop
  fs::create_symlink(tree.Path() + "/gone", tree.Path() + "/broken.gif");
  clsFiles files;
  files.Initialize(tree.Path());
  // The link to a file is listed as a file, while the broken link and the loop add nothing.
  // link.gif comes first because it is a root file.
  EXPECT_EQ(Names(files), (std::vector<std::string>{"link.gif", "a.gif"}));
}
#endif  // _WIN32
