#pragma once
// The game's source files as the tree checks (LayerIncludes, BehaviourPointers)
// walk them, and their findings as one block of text for a failure message.

#include <filesystem>
#include <string>
#include <vector>

namespace source_tree {

// The C++ sources and headers under folder, in path order so reports are stable.
std::vector<std::filesystem::path> SourcesUnder(const std::filesystem::path& folder);

// The lines, each ended by a newline.
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace source_tree
