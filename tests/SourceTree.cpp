/*
 * Walks a folder recursively for files ending in .h, .hpp, .cpp or .cc, sorted by path, and joins
 * report lines into one text.
 */
#include "tests/SourceTree.h"

#include <algorithm>
#include <system_error>

namespace source_tree {

namespace fs = std::filesystem;

namespace {

bool IsSource(const fs::path& file) {
  const std::string extension = file.extension().string();
  return extension == ".h" || extension == ".hpp" || extension == ".cpp" || extension == ".cc";
}

}  // namespace

std::vector<fs::path> SourcesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  // Errors land in error instead of throwing. Any error, from the walk or from is_regular_file,
  // ends the loop, and the files found so far are still sorted and returned.
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_regular_file(error) && IsSource(it->path())) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace source_tree
