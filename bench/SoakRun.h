#pragma once
// The soak run: a long headless replay of a game that fights, dies and flies
// on, with the drawing layer's live objects and the process's resident memory
// read once the game has settled and at the end. Neither may grow.

#include <cstdint>
#include <string>

class SoakRun {
 public:
  struct Reading {
    std::int64_t frame = 0;
    std::int64_t liveObjects = 0;
    std::int64_t residentKiB = 0;
  };

  explicit SoakRun(std::int64_t frames) : frames_(frames) {}
  // Plays the game; false with a message when it could not be played.
  bool Run(std::string* message);

  const Reading& Start() const { return start_; }
  const Reading& End() const { return end_; }
  std::int64_t FramesPlayed() const { return played_; }
  double Seconds() const { return seconds_; }
  // No more live objects than at the start (fewer: something made before
  // was released), and memory grown by at most `slackKiB`.
  bool Flat(std::int64_t slackKiB) const;

  static std::int64_t ResidentKiB();

 private:
  std::int64_t frames_;
  Reading start_;
  Reading end_;
  std::int64_t played_ = 0;
  double seconds_ = 0;
};
