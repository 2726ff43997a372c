#pragma once
// Runs a piece of a test as a player who may write a file but not the folder
// that holds it: a child process that, when the tests run as the superuser
// (who may write everywhere), becomes the unprivileged user "nobody" first.

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

// The folder is closed for writing and every file in it opened to all; then
// body runs in a child whose exit status is its result. The folder is open
// again afterwards. True when the body returned true.
inline bool RunWithFolderClosed(const std::filesystem::path& folder,
                                const std::function<bool()>& body) {
  namespace fs = std::filesystem;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) fs::permissions(entry.path(), static_cast<fs::perms>(0666));
  }
  fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
  const pid_t child = ::fork();
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      ::_exit(2);
    }
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  const bool ran = child > 0 && ::waitpid(child, &status, 0) == child;
  fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
  return ran && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
