#pragma once
// Replacing a file so that whoever reads it, and whenever the program dies,
// finds either the old contents whole or the new ones whole.

#include <string>
#include <string_view>

namespace platform {

// What to do when no new file can be made beside the old one (a folder the
// player may not write, holding a file they may write).
enum class WhenNoNewFile {
  kFail,
  // Write over the old file itself, flushed to the disk. A crash midway may
  // then leave it cut short, so only History.ini, which has always been
  // overwritten that way, asks for it.
  kRewriteInPlace,
};

// One replacement of a file: Open makes the new file beside `path`, Write
// fills it, Commit flushes it to the disk and renames it over `path` (over
// what `path` links to, when it is a link, creating the link's target when
// it is not there yet). The old file's permissions are kept. A replacement
// given up (not committed, or failed) leaves the old file untouched and no
// new file behind.
//
// The new file is named `path`.<process id>.<random>.tmp and made only when no
// file has that name, so two copies of the game that see the same process id
// (in two containers, or on two machines sharing the folder) never share one.
// Such files older than a day are leftovers of saves that were killed midway
// and are removed; a younger one may belong to a save still running
// somewhere, which cannot be told from here.
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // False with the reason in problem when neither a new file nor (where
  // allowed) the old one could be opened for writing.
  bool Open(const std::string& path, std::string* problem,
            WhenNoNewFile whenNoNewFile = WhenNoNewFile::kFail);
  // Adds bytes; an error is kept for Commit to report.
  void Write(std::string_view bytes);
  // False with the reason in problem when the file could not be replaced.
  bool Commit(std::string* problem);

  // Whether Open fell back to writing over the old file.
  bool InPlace() const { return inPlace_; }

 private:
  void GiveUp();

  int fd_ = -1;
  bool inPlace_ = false;
  std::string target_;
  std::string temp_;
  std::string problem_;  // the first write error
};

// Open, Write and Commit in one: true when `path` now holds bytes, else false
// with the reason in problem (every error of the system's is reported).
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, std::string* problem,
                           WhenNoNewFile whenNoNewFile = WhenNoNewFile::kFail);

}  // namespace platform
