#pragma once
// The rule that keeps docs/BEHAVIOUR.md and the code together: every "Kept"
// entry (a "### anchor" heading whose text starts with "**Kept") has at least
// one comment in the code that points to it, "// Why: docs/BEHAVIOUR.md#anchor",
// so whoever reads the code that keeps the behaviour learns there that it is
// meant; and every such pointer names an entry that exists.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

class BehaviourPointers {
 public:
  // The anchors of every entry of the page, and those of the Kept ones, in
  // page order.
  struct Entries {
    std::set<std::string> all;
    std::vector<std::string> kept;
  };
  static Entries ReadEntries(const std::filesystem::path& behaviourFile);

  // What breaks the rule in the source files under root's folders, one line
  // each: first every Kept entry no pointer names, "#<anchor>: ...", in page
  // order, then every pointer to no entry, "<file>:<line>: ...", in file and
  // line order.
  static std::vector<std::string> Check(const std::filesystem::path& root,
                                        const std::vector<std::string>& folders,
                                        const Entries& entries);
};
