#pragma once
// Game controllers on SDL2 playing the game beside the keyboard. Controllers
// plugged in or pulled out while the game runs are picked up or let go; the
// first one connected plays, and when it goes, every key it held goes up and
// the next one in line takes over. Mappings come from SDL's own database,
// from SDL_GAMECONTROLLERCONFIG, and from a mapping file of the player's.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/KeyTable.h"
#include "platform/input/PadKeys.h"
#include "platform/sdl/SdlHandles.h"

union SDL_Event;

namespace platform {

class SdlGamepads {
 public:
  // Starts SDL's game-controller subsystem; without it, no controller plays.
  SdlGamepads();
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  // The largest mapping file read; a larger one is left alone.
  static constexpr std::int64_t kMaxMappingBytes = 1 << 20;

  // Adds the mappings of a gamecontrollerdb.txt; a missing file adds none
  // and says nothing, a broken one adds a message.
  void AddMappings(const std::string& path, std::vector<std::string>& messages);
  // Controllers coming and going, and the buttons pressed on the one that
  // plays; other events are not looked at.
  void Handle(const SDL_Event& event, KeyTable& keys);
  // For a program without a window of its own (tests): reads SDL's pending
  // controller events, leaving other events queued.
  void PumpDeviceEvents(KeyTable& keys);
  // Once per frame, after the events: the playing controller's keys. A button
  // pressed since the last poll counts as down in this one, even when it is
  // up again by now, and as a new press when it was down at the last poll.
  // True when its Start button asks for a pause.
  bool Update(std::int32_t nowMs, KeyTable& keys);

  // The SDL instance id of the controller that plays, -1 when none does.
  std::int32_t PlayingId() const;
  std::size_t Connected() const { return pads_.size(); }

 private:
  struct Pad {
    sdl::GameControllerPtr controller;
    std::int32_t id = -1;
  };
  void Open(int deviceIndex);
  void Close(std::int32_t id, KeyTable& keys);

  bool started_ = false;
  std::vector<Pad> pads_;  // in the order they were connected
  // A bit per button of the playing controller.
  std::uint32_t pressedSincePoll_ = 0;
  std::uint32_t downAtLastPoll_ = 0;
  PadKeys padKeys_;
};

}  // namespace platform
