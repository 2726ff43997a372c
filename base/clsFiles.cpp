#include "base/clsFiles.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "base/GameError.h"
#include "base/Random.h"
#include "platform/files/Utf8Path.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int32_t kIndexError = kObjectErrorBase + 1;
constexpr std::size_t kGrowStep = 25;

char FoldCase(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Name order of a folder's entries: without regard to case, ties by bytes, so
// that no two different names ever compare equal.
// Why: docs/BEHAVIOUR.md#roster-listing-order
bool NameBefore(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char x = FoldCase(a[i]);
    const char y = FoldCase(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// The folder's entries that are not hidden (no leading dot), in name order.
// An unreadable or missing folder has none.
std::vector<std::string> SortedNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator it(platform::PathFromUtf8(folder),
                            fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    // A name with no UTF-8 spelling comes back empty: no path of the game
    // could name it.
    std::string name = platform::Utf8FromPath(it->path().filename());
    if (name.empty() || name[0] == '.') continue;
    names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), NameBefore);
  return names;
}

std::string IndexErrorText(std::int32_t index, std::int32_t count) {
  return "Index '" + std::to_string(index) + "' is either below 1 or larger than " +
         std::to_string(count);
}

}  // namespace

void clsFiles::Initialize(const std::string& pPath) {
  mPath = pPath;
  mCount = 0;
  mFiles.clear();
  if (pPath.empty()) return;  // never the whole file system by accident

  std::vector<std::string> queue{pPath.back() == '/' ? pPath : pPath + "/"};
  // Folders already listed, by their real path: a link back up the tree
  // must not list a folder again or loop for ever.
  std::set<fs::path> visited;
  std::error_code error;
  visited.insert(fs::canonical(platform::PathFromUtf8(queue.front()), error));

  for (std::size_t next = 0; next < queue.size(); ++next) {
    const std::string folder = queue[next];
    for (const std::string& name : SortedNames(folder)) {
      const std::string full = folder + name;
      const fs::file_status status =
          fs::status(platform::PathFromUtf8(full), error);  // follows links
      if (fs::is_directory(status)) {
        const fs::path real = fs::canonical(platform::PathFromUtf8(full), error);
        if (!error && visited.insert(real).second) queue.push_back(full + "/");
      } else if (fs::is_regular_file(status)) {
        // Only plain files: opening a pipe or a device would block the game,
        // and a broken link has nothing to read.
        if (mFiles.size() == mFiles.capacity()) mFiles.reserve(mFiles.size() + kGrowStep);
        mFiles.push_back(full);
      }
    }
  }
  mFiles.shrink_to_fit();
  mCount = static_cast<std::int32_t>(mFiles.size());
}

const std::string& clsFiles::Entry(std::int32_t pIndex) const {
  // Count may have been set above the list's length; such an index is just
  // as wrong as one above Count.
  if (pIndex < 1 || pIndex > mCount || static_cast<std::size_t>(pIndex) > mFiles.size()) {
    throw GameError(kIndexError, IndexErrorText(pIndex, mCount));
  }
  return mFiles[static_cast<std::size_t>(pIndex) - 1];
}

std::string clsFiles::FileNamePath(std::int32_t pIndex) const {
  return Entry(pIndex);
}

std::string clsFiles::FileNamePathRandom() const {
  if (mCount < 1 || mFiles.empty()) {
    throw GameError(kIndexError, "There is no file in '" + mPath + "' to choose from");
  }
  const auto index = static_cast<std::int32_t>(Rnd() * mCount) + 1;
  return Entry(index);
}

std::string clsFiles::Filename(std::int32_t pIndex) const {
  const std::string& path = Entry(pIndex);
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void clsFiles::BubbleSort() {
  // Equal paths are identical texts, so any sort gives the bubble sort's
  // result; std::sort just gets there faster.
  const std::size_t n =
      std::min(mFiles.size(), static_cast<std::size_t>(std::max<std::int32_t>(mCount, 0)));
  std::sort(mFiles.begin(), mFiles.begin() + static_cast<std::ptrdiff_t>(n));
}
