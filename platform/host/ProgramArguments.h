#pragma once
// The program's command line as UTF-8 text, the way the game keeps every
// path. On Linux that is argv as it is. Windows hands main its argv in the
// ANSI code page, which has no letters for most names ("Drache – Ölberg.png"
// loses its dash), so there it comes from the system's UTF-16 command line.

#include <string>
#include <vector>

namespace platform {

class ProgramArguments {
 public:
  // From main's own argc and argv.
  ProgramArguments(int argc, char** argv);
  ProgramArguments(const ProgramArguments&) = delete;
  ProgramArguments& operator=(const ProgramArguments&) = delete;

  // As main's: the count, and the texts, the program's name first, ended by a
  // null.
  int Count() const { return static_cast<int>(texts_.size()); }
  char** Values() { return values_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> values_;
};

}  // namespace platform
