#pragma once
// Sends the program's stderr nowhere for as long as it lives: the audio
// library prints its own complaints while it looks for a device, and the game
// says what matters in its own words. Each system has its implementation in
// its own folder (platform/posix).

namespace platform {

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;  // the real stderr, put back at the end
};

}  // namespace platform
