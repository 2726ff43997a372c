#pragma once
// Where the program and its game files are. The game files (images/, fonts/
// and the default Monsters/) sit beside the program in a build folder or an
// unpacked copy, and in <prefix>/share/morrowgate once installed.

#include <string>

namespace platform {

// The folder that holds the running program, without a final slash; the
// working folder when the system cannot tell.
std::string ExecutableFolder();

// The folder of the game files for a program in programFolder, without a final
// slash, the first that holds an images/ folder of:
//   1. programFolder itself;
//   2. programFolder/../share/morrowgate (an installed copy, wherever its
//      prefix was moved to);
//   3. the data folder of the prefix the program was built for.
// programFolder when none does, so that the missing pictures are reported
// there as before.
std::string FindDataFolder(const std::string& programFolder);

// True when this process may write the file or folder at path (for a folder:
// create and replace files in it).
bool MayWrite(const std::string& path);

// Why files cannot be written in folder, or made there together with the
// folders it lacks: "" when they can, else a reason for people naming the
// folder that stands in the way ("'/data' may not be written (Permission
// denied)", "'/data/x' is not a folder").
std::string WhyCannotWriteIn(const std::string& folder);

}  // namespace platform
