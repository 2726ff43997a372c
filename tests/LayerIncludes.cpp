/*
 * Checks that the source folders keep their layer order. ReadOrder takes the layer names, lowest
 * first, from the first line of an architecture file that begins "Layers: ". Check then reads each
 * source file under each layer folder, finds its #include lines and returns one message per
 * include that breaks a rule, prefixed by the file's path from the root and its line number.
 * Angle-bracket includes above the lowest layer must name a C++ standard header, and in the lowest
 * layer some system and library headers belong to one folder; quoted includes must start with a
 * layer's folder no higher than the including file's.
 */
#include "tests/LayerIncludes.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <system_error>

#include "tests/SourceTree.h"

namespace fs = std::filesystem;

namespace {

// The headers of the C++20 standard library, the C ones by their <cxxx> names.
const std::set<std::string, std::less<>> kStandardHeaders = {"algorithm",
                                                             "any",
                                                             "array",
                                                             "atomic",
                                                             "barrier",
                                                             "bit",
                                                             "bitset",
                                                             "cassert",
                                                             "cctype",
                                                             "cerrno",
                                                             "cfenv",
                                                             "cfloat",
                                                             "charconv",
                                                             "chrono",
                                                             "cinttypes",
                                                             "climits",
                                                             "clocale",
                                                             "cmath",
                                                             "compare",
                                                             "complex",
                                                             "concepts",
                                                             "condition_variable",
                                                             "coroutine",
                                                             "csetjmp",
                                                             "csignal",
                                                             "cstdarg",
                                                             "cstddef",
                                                             "cstdint",
                                                             "cstdio",
                                                             "cstdlib",
                                                             "cstring",
                                                             "ctime",
                                                             "cuchar",
                                                             "cwchar",
                                                             "cwctype",
                                                             "deque",
                                                             "exception",
                                                             "execution",
                                                             "filesystem",
                                                             "format",
                                                             "forward_list",
                                                             "fstream",
                                                             "functional",
                                                             "future",
                                                             "initializer_list",
                                                             "iomanip",
                                                             "ios",
                                                             "iosfwd",
                                                             "iostream",
                                                             "istream",
                                                             "iterator",
                                                             "latch",
                                                             "limits",
                                                             "list",
                                                             "locale",
                                                             "map",
                                                             "memory",
                                                             "memory_resource",
                                                             "mutex",
                                                             "new",
                                                             "numbers",
                                                             "numeric",
                                                             "optional",
                                                             "ostream",
                                                             "queue",
                                                             "random",
                                                             "ranges",
                                                             "ratio",
                                                             "regex",
                                                             "scoped_allocator",
                                                             "semaphore",
                                                             "set",
                                                             "shared_mutex",
                                                             "source_location",
                                                             "span",
                                                             "sstream",
                                                             "stack",
                                                             "stdexcept",
                                                             "stop_token",
                                                             "streambuf",
                                                             "string",
                                                             "string_view",
                                                             "syncstream",
                                                             "system_error",
                                                             "thread",
                                                             "tuple",
                                                             "type_traits",
                                                             "typeindex",
                                                             "typeinfo",
                                                             "unordered_map",
                                                             "unordered_set",
                                                             "utility",
                                                             "valarray",
                                                             "variant",
                                                             "vector",
                                                             "version"};

// Headers that one folder of the lowest layer alone may include, so that each
// library's and each operating system's own calls stay in one place and a
// port rewrites that folder: a header is matched by how its name begins. (io.h
// is the C runtime's on Windows alone.)
struct Confinement {
  // Matched as a prefix of the name between the brackets, so "SDL" covers every header whose name
  // starts with it and "sys/" every header in that folder.
  const char* headerStart;
  // Joined to the lowest layer's name with slashes: for a layer named platform, "posix" gives
  // platform/posix/, which the including file's path must start with.
  const char* folder;  // under the lowest layer
};
// The first entry whose start matches wins, as ConfinementOf walks the table in order.
constexpr Confinement kConfinements[] = {
    {"SDL", "sdl"},
    {"unistd.h", "posix"},
    {"signal.h", "posix"},
    {"fcntl.h", "posix"},
    {"pwd.h", "posix"},
    {"sys/", "posix"},
    {"X11/", "posix"},
    {"fontconfig/", "posix"},
    {"windows.h", "windows"},
    {"shlobj.h", "windows"},
    {"shellapi.h", "windows"},
    {"knownfolders.h", "windows"},
    {"mmsystem.h", "windows"},
    {"io.h", "windows"},
};

// The folder that alone may include header, or null when any file of the
// lowest layer may.
const Confinement* ConfinementOf(const std::string& header) {
  // Linear search over the fourteen entries; the returned pointer is into the constant table, so
  // it stays valid.
  for (const Confinement& confinement : kConfinements) {
    if (header.rfind(confinement.headerStart, 0) == 0) return &confinement;
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> LayerIncludes::ReadOrder(const fs::path& architectureFile) {
  // A missing or unreadable file fails the first getline, and the empty result follows.
  std::ifstream in(architectureFile);
  const std::string prefix = "Layers: ";
  std::string line;
  while (std::getline(in, line)) {
    // Lines not starting with the prefix are skipped; only the first that does is read.
    if (line.rfind(prefix, 0) != 0) continue;
    std::vector<std::string> layers;
    // Names are runs of letters, digits and underscores, so any separator is dropped: "Layers:
    // platform -> toolkit, game" gives platform, toolkit, game, lowest first.
    static const std::regex kName(R"([A-Za-z0-9_]+)");
    const std::string names = line.substr(prefix.size());
    for (std::sregex_iterator it(names.begin(), names.end(), kName), end; it != end; ++it) {
      layers.push_back(it->str());
    }
    return layers;
  }
  // No Layers line gives an empty order, with which Check finds nothing to scan.
  return {};
}

std::vector<std::string> LayerIncludes::Check(const fs::path& root,
                                              const std::vector<std::string>& layers) {
  // Captures the opening < or " in group 1 and the header name in group 2; spaces are allowed
  // before and after the #.
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<std::string> problems;
  // rank is the layer's place in the order; 0 is the lowest layer, the only one that may include
  // headers outside the standard library.
  for (std::size_t rank = 0; rank < layers.size(); ++rank) {
    const std::string& layer = layers[rank];
    for (const fs::path& file : source_tree::SourcesUnder(root / layer)) {
      // The path from the root with forward slashes, used both in messages and to match
      // confinement folders, so the prefix test works the same on Windows.
      const std::string name = fs::relative(file, root).generic_string();
      std::ifstream in(file);
      std::string line;
      // Line numbers count from 1, matching the file:line: form of each message.
      for (std::int32_t number = 1; std::getline(in, line); ++number) {
        std::smatch match;
        if (!std::regex_search(line, match, kInclude)) continue;
        const std::string included = match[2].str();
        const std::string where = name + ":" + std::to_string(number) + ": ";
        if (match[1] == "<") {
          // Above rank 0 every angle include must be a standard header; no confined header is in
          // the standard set, so confinement needs no check there.
          if (rank > 0 && !kStandardHeaders.contains(included)) {
            problems.push_back(where + "<" + included + "> is not a C++ standard header; only " +
                               layers.front() + "/ includes other libraries and the system's");
          } else if (const Confinement* confinement = ConfinementOf(included);
                     rank == 0 && confinement != nullptr) {
            // In the lowest layer a confined header may be included only by files under its
            // folder: with layer platform, <unistd.h> in platform/posix/Files.cpp passes, while
            // <windows.h> in platform/sdl/Window.cpp gives a message.
            const std::string folder = layer + "/" + confinement->folder + "/";
            if (name.rfind(folder, 0) != 0) {
              problems.push_back(where + "<" + included + "> is included only under " + folder);
            }
          }
          // Angle includes never reach the layer check below.
          continue;
        }
        // The first path part names the layer; with no slash, top is the whole name and the next
        // test reports it.
        const std::string top = included.substr(0, included.find('/'));
        const auto found = std::find(layers.begin(), layers.end(), top);
        // A quoted header must carry a folder that is one of the layers, so "Helpers.h" or
        // "other/Helpers.h" is reported with a hint naming the file's own layer.
        if (included.find('/') == std::string::npos || found == layers.end()) {
          problems.push_back(where + "\"" + included +
                             "\" is not in a layer; include headers by their path from the "
                             "top folder, e.g. \"" +
                             layer + "/...\"");
        } else if (static_cast<std::size_t>(found - layers.begin()) > rank) {
          problems.push_back(where + "\"" + included + "\" is in " + top + ", above " + layer);
        }
      }
    }
  }
  // Empty when every include keeps the rules.
  return problems;
}
