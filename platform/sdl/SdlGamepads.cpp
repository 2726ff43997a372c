/*
 * Keeps the connected SDL game controllers in the order they arrived; the front one is the one
 * that plays. Handle sends hot-plug events to Open and Close, and it records each button-down of
 * the playing controller in a bit mask. Update runs once a frame: it merges that mask with the
 * buttons it reads now and hands the result to PadKeys, which turns it into key presses and
 * releases. When the playing controller goes, its keys are released and both masks are cleared, so
 * the next one in line starts clean.
 */
#include "platform/sdl/SdlGamepads.h"

#include <SDL.h>

#include <utility>

#include "platform/files/FileMessages.h"
#include "platform/files/RegularFile.h"

namespace platform {

SdlGamepads::SdlGamepads() {
  // If the subsystem fails to start, started_ stays false: AddMappings, Handle and
  // PumpDeviceEvents then return at once, so pads_ stays empty and Update does nothing.
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // Controllers already plugged in arrive as device-added events.
}

SdlGamepads::~SdlGamepads() {
  // The controllers must be closed before the subsystem stops.
  pads_.clear();  // closed while the subsystem still runs
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::AddMappings(const std::string& path, std::vector<std::string>& messages) {
  if (!started_) return;
  // Read here and handed to SDL from memory: SDL's own reading by path would
  // wait for ever on a named pipe and read a file of any size.
  std::string text;
  std::string problem;
  RegularFile::Failure failure{};
  if (!RegularFile::ReadAll(path, kMaxMappingBytes, text, &problem, &failure)) {
    if (failure == RegularFile::Failure::kMissing) return;
    FileMessages(messages, path)
        .Add(0, "cannot be read (" + problem + "); no controller mappings read");
    return;
  }
  // An empty file is treated like a missing one and adds nothing, with no message.
  if (text.empty()) return;
  // The memory view points into text, which lives until this function returns. The size is capped
  // at kMaxMappingBytes, so it fits in an int. The argument 1 lets SDL close the view itself.
  SDL_RWops* memory = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  if (memory == nullptr || SDL_GameControllerAddMappingsFromRW(memory, 1) < 0) {
    FileMessages(messages, path)
        .Add(0, std::string("no controller mappings read (") + SDL_GetError() + ")");
  }
}

void SdlGamepads::Open(int deviceIndex) {
  // The controller is opened first to learn its instance id, because device-added events carry a
  // device index, not an id.
  sdl::GameControllerPtr controller(SDL_GameControllerOpen(deviceIndex));
  if (!controller) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller.get()));
  for (const Pad& pad : pads_) {
    // Already open: SDL counts the second open, which closes again here.
    if (pad.id == id) return;
  }
  pads_.push_back({std::move(controller), id});
}

void SdlGamepads::Close(std::int32_t id, KeyTable& keys) {
  for (auto pad = pads_.begin(); pad != pads_.end(); ++pad) {
    if (pad->id != id) continue;
    // Only the playing controller's buttons are in padKeys_ and in the masks, so only its removal
    // releases keys. Any other controller is simply erased.
    if (pad == pads_.begin()) {
      padKeys_.ReleaseAll(keys);
      pressedSincePoll_ = 0;
      downAtLastPoll_ = 0;
    }
    pads_.erase(pad);
    return;
  }
}

void SdlGamepads::Handle(const SDL_Event& event, KeyTable& keys) {
  if (!started_) return;
  // Added events carry a device index and removed events carry an instance id, which is why Open
  // and Close take different arguments. Buttons numbered 32 or higher are skipped, because a shift
  // of 32 would not fit the mask.
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    Open(event.cdevice.which);
  } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    Close(event.cdevice.which, keys);
  } else if (event.type == SDL_CONTROLLERBUTTONDOWN && event.cbutton.which == PlayingId() &&
             event.cbutton.button < 32) {
    // Why: docs/BEHAVIOUR.md#input-taps-count
    pressedSincePoll_ |= 1u << event.cbutton.button;
  }
}

void SdlGamepads::PumpDeviceEvents(KeyTable& keys) {
  if (!started_) return;
  // SDL_PeepEvents only reads what is already queued, so the queue is filled first.
  SDL_PumpEvents();
  SDL_Event event;
  // This range of event types covers controller axis, button, added and removed events. Only those
  // are taken; all other events stay queued.
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION,
                        SDL_CONTROLLERDEVICEREMOVED) > 0) {
    Handle(event, keys);
  }
}

namespace {

void SetButtons(PadState& state, std::uint32_t down) {
  const auto held = [down](SDL_GameControllerButton button) {
    // Bit n of the mask is SDL button n, the same layout that Handle and Update build.
    return ((down >> button) & 1u) != 0;
  };
  state.a = held(SDL_CONTROLLER_BUTTON_A);
  state.b = held(SDL_CONTROLLER_BUTTON_B);
  state.x = held(SDL_CONTROLLER_BUTTON_X);
  state.back = held(SDL_CONTROLLER_BUTTON_BACK);
  state.start = held(SDL_CONTROLLER_BUTTON_START);
  state.dpadUp = held(SDL_CONTROLLER_BUTTON_DPAD_UP);
  state.dpadDown = held(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  state.dpadLeft = held(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  state.dpadRight = held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
}

}  // namespace

std::int32_t SdlGamepads::PlayingId() const {
  return pads_.empty() ? -1 : pads_.front().id;
}

bool SdlGamepads::Update(std::int32_t nowMs, KeyTable& keys) {
  if (pads_.empty()) return false;
  SDL_GameController* pad = pads_.front().controller.get();
  // Why: docs/BEHAVIOUR.md#input-taps-count
  const std::uint32_t pressed = pressedSincePoll_;
  pressedSincePoll_ = 0;
  // A tap that has already come up stays in pressed, so it counts as down in this poll.
  std::uint32_t down = pressed;
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX && button < 32; ++button) {
    if (SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(button)) != 0) {
      down |= 1u << button;
    }
  }
  // Pressed since the last poll while down at it: let go and pressed again
  // in between, which is a new press.
  const std::uint32_t pressedAgain = pressed & downAtLastPoll_;
  // The stored mask includes those taps, so a tap seen as down now can make a press again at the
  // next poll.
  downAtLastPoll_ = down;
  PadState state;
  state.leftX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
  state.leftY = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
  state.rightTrigger = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  bool pause = false;
  // Example: A was down at the last poll, then was let go and pressed again before this one. Bit 0
  // is in pressedAgain, so PadKeys first sees A up and then, below, A down: a new press. A pause
  // asked for in the first pass is kept through the second.
  if (pressedAgain != 0) {
    SetButtons(state, down & ~pressedAgain);
    pause = padKeys_.Update(state, nowMs, keys);
  }
  SetButtons(state, down);
  return padKeys_.Update(state, nowMs, keys) || pause;
}

}  // namespace platform
