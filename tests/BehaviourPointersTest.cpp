/*
 * Checks the pointer rule on the game's real page and folders, then on a small page and tree
 * written to a scratch folder, where each file sets up one case of what counts as a pointer.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/BehaviourPointers.h"
#include "tests/LayerIncludes.h"
#include "tests/ScratchFolderTest.h"
#include "tests/SourceTree.h"

namespace {

namespace fs = std::filesystem;
using source_tree::JoinLines;

}  // namespace

// The game's own page and code: the layer folders and tools/.
TEST(BehaviourPointersTest, EveryKeptEntryIsPointedToFromTheCodeAndEveryPointerHasItsEntry) {
  const fs::path root = MORROWGATE_SOURCE_DIR;
  const BehaviourPointers::Entries entries =
      BehaviourPointers::ReadEntries(root / "docs/BEHAVIOUR.md");
  ASSERT_FALSE(entries.kept.empty()) << "docs/BEHAVIOUR.md shows no \"**Kept.**\" entry";
  // The folder names come from docs/ARCHITECTURE.md, and tools is added to them after.
  std::vector<std::string> folders = LayerIncludes::ReadOrder(root / "docs/ARCHITECTURE.md");
  ASSERT_FALSE(folders.empty()) << "docs/ARCHITECTURE.md needs its \"Layers:\" line";
  folders.push_back("tools");
  const std::vector<std::string> problems = BehaviourPointers::Check(root, folders, entries);
  // All problems are joined into one failure message, one per line.
  EXPECT_TRUE(problems.empty()) << JoinLines(problems);
}

using BehaviourPointersRulesTest = ScratchFolderTest;

// A small page and tree: a Kept entry pointed to, one pointed to only from
// places that do not count, a pointer to an entry that is gone, and the
// forms a pointer may take.
TEST_F(BehaviourPointersRulesTest, NamesKeptEntriesWithoutAPointerAndPointersWithoutAnEntry) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"BEHAVIOUR.md",
       "# Behaviour\n\n**Kept** entries: the game does this on purpose.\n\n## Group\n\n"
       "### kept-pointed\n**Kept.** Pointed to from code.\n\n"
       "### kept-twice\n\n**Kept** (the fight), **mended** (the rest). Two pointers on a line.\n\n"
       "### kept-missing\n**Kept.** Named only where no pointer counts.\n\n"
       "### mended-one\n**Mended, and kept for old files.** Not a Kept entry.\n"},
      {"low/A.cpp", "int a;  // Why: docs/BEHAVIOUR.md#kept-pointed\n"},
      {"low/deep/B.h",
       "// The reason (Why: docs/BEHAVIOUR.md#mended-one), and\n"
       "// Why: docs/BEHAVIOUR.md#kept-twice and docs/BEHAVIOUR.md#x, Why: "
       "docs/BEHAVIOUR.md#gone\n"},
      {"low/C.cpp", "const char* kText = \"Why: docs/BEHAVIOUR.md#kept-missing\";\n"},
      {"low/notes.txt", "// Why: docs/BEHAVIOUR.md#kept-missing\n"},
      {"tests/T.cpp", "// Why: docs/BEHAVIOUR.md#kept-missing\n"},
      {"tools/Paint.cpp", "\n\n  // Why: docs/BEHAVIOUR.md#renamed-entry\n"},
  };
  // Makes parent folders such as low/deep before writing.
  for (const auto& [name, text] : files) {
    fs::create_directories((folder_ / name).parent_path());
    std::ofstream(folder_ / name) << text;
  }

  const BehaviourPointers::Entries entries =
      BehaviourPointers::ReadEntries(folder_ / "BEHAVIOUR.md");
  EXPECT_EQ(entries.kept, (std::vector<std::string>{"kept-pointed", "kept-twice", "kept-missing"}));
  // Four "### " headings; "# Behaviour" and "## Group" are not entries.
  EXPECT_EQ(entries.all.size(), 4u);
  // The Kept problem comes first, then the stale pointers in file and line order.
  EXPECT_EQ(JoinLines(BehaviourPointers::Check(folder_, {"low", "tools"}, entries)),
            JoinLines({
                "#kept-missing: a Kept entry that no \"// Why: docs/BEHAVIOUR.md#kept-missing\" "
                "in the code points to",
                "low/deep/B.h:2: docs/BEHAVIOUR.md#gone names no entry of docs/BEHAVIOUR.md",
                "tools/Paint.cpp:3: docs/BEHAVIOUR.md#renamed-entry names no entry of "
                "docs/BEHAVIOUR.md",
            }));
}
