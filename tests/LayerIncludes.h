#pragma once
// The rule that keeps the code's layers apart: a file includes only headers of
// its own layer or of a layer below it, and only the lowest layer includes
// headers from outside the C++ standard library, each library's and each
// operating system's own headers only in its folder there (SDL in sdl/; POSIX,
// X11 and fontconfig in posix/; Win32 in windows/). The order of the layers is
// the "Layers: a < b < c" line of docs/ARCHITECTURE.md, lowest first.

#include <filesystem>
#include <string>
#include <vector>

class LayerIncludes {
 public:
  // The layers named on the file's "Layers:" line, lowest first; empty when
  // the file has no such line.
  static std::vector<std::string> ReadOrder(const std::filesystem::path& architectureFile);

  // Every include under root's layer folders that breaks the rule, one line
  // each: "<file>:<line>: <what is wrong>", in file and line order.
  static std::vector<std::string> Check(const std::filesystem::path& root,
                                        const std::vector<std::string>& layers);
};
