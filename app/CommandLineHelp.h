#pragma once
// What the program tells about itself: the usage line, the --help text, the
// version, and the manual page, all made from the tables in the .cpp file, so
// that a new option, key or file is written down once and shows up in each.

#include <string>

class CommandLineHelp {
 public:
  // "morrowgate 1.2.3".
  static std::string Version();
  // The one-line synopsis printed with a command-line mistake.
  static std::string Usage();
  // Every option, the controls, the files and folders, the exit codes.
  static std::string Help();
  // The manual page morrowgate.6, in roff.
  static std::string ManPage();
};
