#pragma once
// Replacing a file so that whoever reads it, and whenever the program dies,
// finds either the old contents whole or the new ones whole.

#include <string>
#include <string_view>

namespace platform {

// Writes the bytes to a new file beside `path`, flushes it to the disk and
// renames it over `path` (over what `path` links to, when it is a link). The
// old file's permissions are kept. False with the reason in `problem` when the
// file could not be replaced; the old file is then untouched and no new file
// is left behind. The new file is named `path`.<process id>.tmp; such files of
// processes that no longer run (saves that were killed midway) are removed.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, std::string* problem);

}  // namespace platform
