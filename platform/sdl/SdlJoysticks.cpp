/*
 * Reads joysticks on demand: each Capabilities or Poll call goes through Open, which starts SDL's
 * game-controller subsystem on first use, updates SDL's joystick state and reopens a slot whose
 * device was unplugged. A controller SDL maps as a gamepad is read through that mapping by
 * ReadPad; any other is read by raw index through ReadJoystick. Both fill the same position
 * record, with every axis turned into an unsigned reading by AxisPosition. The destructor closes
 * every slot before quitting the subsystem, and quits SDL itself only when no subsystem is left
 * running.
 */
#include "platform/sdl/SdlJoysticks.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Symmetric about the centre: SDL's -32768 reads like -32767.
std::uint32_t AxisPosition(int value) {
  // Worked: -32768 and -32767 both read 0, 0 reads 32767, and 32767 reads 65534.
  return static_cast<std::uint32_t>(std::clamp(value, -32767, 32767) + 32767);
}

// Steps of 4500 clockwise from up at 0, so right is 9000 and down 18000; any other hat value,
// centred included, reads kPovCentred.
std::uint32_t PovFromHat(Uint8 hat) {
  switch (hat) {
    case SDL_HAT_UP:
      return 0;
    case SDL_HAT_RIGHTUP:
      return 4500;
    case SDL_HAT_RIGHT:
      return 9000;
    case SDL_HAT_RIGHTDOWN:
      return 13500;
    case SDL_HAT_DOWN:
      return 18000;
    case SDL_HAT_LEFTDOWN:
      return 22500;
    case SDL_HAT_LEFT:
      return 27000;
    case SDL_HAT_LEFTUP:
      return 31500;
    default:
      return kPovCentred;
  }
}

// Bit n of the button word is the pad's button in place n.
constexpr SDL_GameControllerButton kPadButtons[] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_GUIDE,
};

void ReadPad(SDL_GameController* pad, JoystickPosition& position) {
  auto axis = [pad](SDL_GameControllerAxis which) {
    return static_cast<int>(SDL_GameControllerGetAxis(pad, which));
  };
  auto down = [pad](SDL_GameControllerButton which) {
    return SDL_GameControllerGetButton(pad, which) != 0;
  };
  position.x = AxisPosition(axis(SDL_CONTROLLER_AXIS_LEFTX));
  position.y = AxisPosition(axis(SDL_CONTROLLER_AXIS_LEFTY));
  // Both triggers rest at 0, so the left one alone raises Z above the centre, the right one alone
  // lowers it, and both pulled equally read the centre.
  position.z =
      AxisPosition(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) - axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  position.r = AxisPosition(axis(SDL_CONTROLLER_AXIS_RIGHTY));
  position.u = AxisPosition(axis(SDL_CONTROLLER_AXIS_RIGHTX));
  std::uint32_t buttons = 0;
  // The bit is the place in kPadButtons: Start, at place 7, sets bit 7.
  for (std::uint32_t bit = 0; bit < std::size(kPadButtons); ++bit) {
    if (down(kPadButtons[bit])) buttons |= 1u << bit;
  }
  position.buttons = buttons;
  // Opposite directions pressed together cancel out, as on a hat.
  Uint8 hat = SDL_HAT_CENTERED;
  const bool up = down(SDL_CONTROLLER_BUTTON_DPAD_UP);
  const bool downward = down(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  const bool left = down(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  const bool right = down(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  // Up with down gives no vertical part; together with right that reads SDL_HAT_RIGHT, 9000.
  if (up != downward) hat |= up ? SDL_HAT_UP : SDL_HAT_DOWN;
  if (left != right) hat |= left ? SDL_HAT_LEFT : SDL_HAT_RIGHT;
  position.pov = PovFromHat(hat);
}

void ReadJoystick(SDL_Joystick* joystick, JoystickPosition& position) {
  const int axes = SDL_JoystickNumAxes(joystick);
  std::uint32_t* const targets[] = {&position.x, &position.y, &position.z, &position.r,
                                    &position.u};
  // Axes the joystick lacks read the centre, so a two-axis stick shows Z, R and U at rest.
  for (int i = 0; i < static_cast<int>(std::size(targets)); ++i) {
    *targets[i] =
        i < axes ? AxisPosition(SDL_JoystickGetAxis(joystick, i)) : SdlJoysticks::kAxisCentre;
  }
  // At most 32 buttons fit the 32-bit word; shifting by 32 or more would be undefined.
  const int buttonCount = std::min(SDL_JoystickNumButtons(joystick), 32);
  std::uint32_t buttons = 0;
  for (int i = 0; i < buttonCount; ++i) {
    if (SDL_JoystickGetButton(joystick, i) != 0) buttons |= 1u << i;
  }
  position.buttons = buttons;
  position.pov =
      SDL_JoystickNumHats(joystick) > 0 ? PovFromHat(SDL_JoystickGetHat(joystick, 0)) : kPovCentred;
}

}  // namespace

SdlJoysticks::~SdlJoysticks() {
  if (!started_) return;
  // The slots' handles close through SDL, so they must go before the subsystem quits.
  slots_.clear();  // closed while the subsystem still runs
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  // SDL itself is shut down only when no other part, such as video, still runs.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool SdlJoysticks::Start() {
  if (started_) return true;
  // Read like the desktop's own joystick interface: also while another
  // window has the focus, and by polling, with no events piling up for a
  // queue that nobody may read.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
  // Events are ignored, so state comes only from SDL_JoystickUpdate in Open.
  SDL_JoystickEventState(SDL_IGNORE);
  SDL_GameControllerEventState(SDL_IGNORE);
  started_ = true;
  return true;
}

SdlJoysticks::Slot* SdlJoysticks::Open(std::int32_t number) {
  if (number < 0 || !Start()) return nullptr;
  // With events off, this update is what refreshes both the attached state and the readings.
  SDL_JoystickUpdate();  // also notices controllers plugged in or out
  const std::size_t index = static_cast<std::size_t>(number);
  if (index < slots_.size()) {
    Slot& slot = slots_[index];
    if (slot.joystick && SDL_JoystickGetAttached(slot.joystick)) return &slot;
    // Resetting the handles closes the unplugged device; the number is then opened afresh below as
    // an SDL device index.
    slot = {};  // closes what it held
  }
  if (number >= SDL_NumJoysticks()) return nullptr;
  Slot opened;
  if (SDL_IsGameController(number)) {
    opened.controller.reset(SDL_GameControllerOpen(number));
    // The controller owns this joystick, so plain stays empty and nothing closes it twice.
    if (opened.controller) opened.joystick = SDL_GameControllerGetJoystick(opened.controller.get());
  }
  // Reached when the device is no gamepad or opening it as one failed.
  if (!opened.joystick) {
    opened.plain.reset(SDL_JoystickOpen(number));
    opened.joystick = opened.plain.get();
  }
  if (!opened.joystick) return nullptr;
  // Slots are kept by number; any gap below the index stays an empty slot that a later call opens.
  if (index >= slots_.size()) slots_.resize(index + 1);
  slots_[index] = std::move(opened);
  return &slots_[index];
}

bool SdlJoysticks::Capabilities(std::int32_t number, JoystickCaps& caps) {
  const Slot* slot = Open(number);
  if (!slot) return false;
  caps = {};
  caps.xMax = caps.yMax = caps.zMax = caps.rMax = caps.uMax = kAxisMax;
  if (slot->controller) {
    // The gamepad layout always supplies Z, R, U and the direction pad as a hat.
    caps.hasZ = caps.hasR = caps.hasU = caps.hasPov = true;
  } else {
    const int axes = SDL_JoystickNumAxes(slot->joystick);
    // Axes are taken in order X, Y, Z, R, U, so Z needs a third axis.
    caps.hasZ = axes > 2;
    caps.hasR = axes > 3;
    caps.hasU = axes > 4;
    caps.hasPov = SDL_JoystickNumHats(slot->joystick) > 0;
  }
  return true;
}

bool SdlJoysticks::Poll(std::int32_t number, JoystickPosition& position) {
  const Slot* slot = Open(number);
  if (!slot) return false;
  if (slot->controller) {
    ReadPad(slot->controller.get(), position);
  } else {
    ReadJoystick(slot->joystick, position);
  }
  return true;
}

}  // namespace platform
