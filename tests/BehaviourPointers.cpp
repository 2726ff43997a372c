/*
 * Reads the entries of the behaviour page and checks the code's pointer comments against them.
 * ReadEntries walks the page once, taking each "### " heading as an anchor and marking it Kept
 * when its first non-blank line starts with "**Kept". Check then scans the source files under each
 * folder for pointers, gathers the anchors they name, and returns the Kept anchors never named,
 * followed by pointers to unknown anchors.
 */
#include "tests/BehaviourPointers.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <regex>
#include <system_error>

#include "tests/SourceTree.h"

namespace fs = std::filesystem;

BehaviourPointers::Entries BehaviourPointers::ReadEntries(const fs::path& behaviourFile) {
  Entries entries;
  std::ifstream in(behaviourFile);
  std::string line;
  std::string heading;  // the entry whose first line of text is still to come
  while (std::getline(in, line)) {
    if (line.rfind("### ", 0) == 0) {
      heading = line.substr(4);
      // Drops trailing spaces and a carriage return, so a page with CRLF line ends gives the same
      // anchors.
      heading.erase(heading.find_last_not_of(" \r") + 1);
      entries.all.insert(heading);
      continue;
    }
    // Blank lines between a heading and its text are skipped; with no heading pending, the line
    // lies past an entry's first line and is ignored.
    if (heading.empty() || line.find_first_not_of(" \r") == std::string::npos) continue;
    // Only the first line of text decides; "**Kept" matches both "**Kept.**" and "**Kept** (...)".
    if (line.rfind("**Kept", 0) == 0) entries.kept.push_back(heading);
    heading.clear();
  }
  return entries;
}

std::vector<std::string> BehaviourPointers::Check(const fs::path& root,
                                                  const std::vector<std::string>& folders,
                                                  const Entries& entries) {
  // Only in a line comment: a text in quotes is no pointer.
  static const std::regex kPointer(R"(//.*Why: docs/BEHAVIOUR\.md#([A-Za-z0-9_.-]*))");
  // Once kPointer finds a pointer in a line comment, every further "Why:" on the rest of the line
  // counts too.
  static const std::regex kMore(R"(Why: docs/BEHAVIOUR\.md#([A-Za-z0-9_.-]*))");
  std::set<std::string> pointedTo;
  std::vector<std::string> stale;
  for (const std::string& folder : folders) {
    for (const fs::path& file : source_tree::SourcesUnder(root / folder)) {
      const std::string name = fs::relative(file, root).generic_string();
      std::ifstream in(file);
      std::string line;
      for (std::int32_t number = 1; std::getline(in, line); ++number) {
        std::smatch first;
        if (!std::regex_search(line, first, kPointer)) continue;
        // Every pointer of the comment, the first included.
        const std::string comment = line.substr(static_cast<std::size_t>(first.position(0)));
        for (std::sregex_iterator it(comment.begin(), comment.end(), kMore), end; it != end; ++it) {
          const std::string anchor = (*it)[1].str();
          if (entries.all.contains(anchor)) {
            pointedTo.insert(anchor);
          } else {
            stale.push_back(name + ":" + std::to_string(number) + ": docs/BEHAVIOUR.md#" + anchor +
                            " names no entry of docs/BEHAVIOUR.md");
          }
        }
      }
    }
  }
  std::vector<std::string> problems;
  for (const std::string& anchor : entries.kept) {
    if (!pointedTo.contains(anchor)) {
      problems.push_back("#" + anchor + ": a Kept entry that no \"// Why: docs/BEHAVIOUR.md#" +
                         anchor + "\" in the code points to");
    }
  }
  // Stale pointers come after the unpointed Kept entries.
  problems.insert(problems.end(), stale.begin(), stale.end());
  return problems;
}
