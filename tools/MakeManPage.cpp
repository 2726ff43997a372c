// Writes the manual page from the program's own help tables:
//   MakeManPage <file>

#include <fstream>
#include <iostream>

#include "app/CommandLineHelp.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: MakeManPage <file>\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << CommandLineHelp::ManPage();
  out.close();
  if (!out) {
    std::cerr << "MakeManPage: can't write '" << argv[1] << "'\n";
    return 1;
  }
  return 0;
}
