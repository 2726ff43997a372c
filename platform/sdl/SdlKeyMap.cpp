#include "platform/sdl/SdlKeyMap.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_scancode.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/VirtualKeys.h"

namespace platform {

namespace {

struct KeyPair {
  SDL_Scancode place;
  std::uint8_t code;
};

constexpr KeyPair kKeys[] = {
    {SDL_SCANCODE_BACKSPACE, vk::kBackspace},
    {SDL_SCANCODE_TAB, vk::kTab},
    {SDL_SCANCODE_CLEAR, 12},
    {SDL_SCANCODE_KP_CLEAR, 12},
    {SDL_SCANCODE_RETURN, vk::kReturn},
    {SDL_SCANCODE_KP_ENTER, vk::kReturn},
    {SDL_SCANCODE_PAUSE, vk::kPause},
    {SDL_SCANCODE_CAPSLOCK, 20},
    {SDL_SCANCODE_ESCAPE, vk::kEscape},
    {SDL_SCANCODE_SPACE, vk::kSpace},
    {SDL_SCANCODE_PAGEUP, 33},
    {SDL_SCANCODE_PAGEDOWN, 34},
    {SDL_SCANCODE_END, 35},
    {SDL_SCANCODE_HOME, 36},
    {SDL_SCANCODE_LEFT, vk::kLeft},
    {SDL_SCANCODE_UP, vk::kUp},
    {SDL_SCANCODE_RIGHT, vk::kRight},
    {SDL_SCANCODE_DOWN, vk::kDown},
    {SDL_SCANCODE_PRINTSCREEN, 44},
    {SDL_SCANCODE_INSERT, 45},
    {SDL_SCANCODE_DELETE, 46},
    {SDL_SCANCODE_LGUI, 91},
    {SDL_SCANCODE_RGUI, 92},
    {SDL_SCANCODE_APPLICATION, 93},
    {SDL_SCANCODE_KP_0, 96},
    {SDL_SCANCODE_KP_1, 97},
    {SDL_SCANCODE_KP_2, 98},
    {SDL_SCANCODE_KP_3, 99},
    {SDL_SCANCODE_KP_4, 100},
    {SDL_SCANCODE_KP_5, 101},
    {SDL_SCANCODE_KP_6, 102},
    {SDL_SCANCODE_KP_7, 103},
    {SDL_SCANCODE_KP_8, 104},
    {SDL_SCANCODE_KP_9, 105},
    {SDL_SCANCODE_KP_MULTIPLY, 106},
    {SDL_SCANCODE_KP_PLUS, 107},
    {SDL_SCANCODE_KP_MINUS, 109},
    {SDL_SCANCODE_KP_PERIOD, 110},
    {SDL_SCANCODE_KP_DIVIDE, 111},
    {SDL_SCANCODE_NUMLOCKCLEAR, 144},
    {SDL_SCANCODE_SCROLLLOCK, 145},
    {SDL_SCANCODE_LSHIFT, 160},
    {SDL_SCANCODE_RSHIFT, 161},
    {SDL_SCANCODE_LCTRL, 162},
    {SDL_SCANCODE_RCTRL, 163},
    {SDL_SCANCODE_LALT, 164},
    {SDL_SCANCODE_RALT, 165},
    {SDL_SCANCODE_SEMICOLON, 186},
    {SDL_SCANCODE_EQUALS, 187},
    {SDL_SCANCODE_COMMA, 188},
    {SDL_SCANCODE_MINUS, 189},
    {SDL_SCANCODE_PERIOD, 190},
    {SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_GRAVE, 192},
    {SDL_SCANCODE_LEFTBRACKET, 219},
    {SDL_SCANCODE_BACKSLASH, 220},
    {SDL_SCANCODE_RIGHTBRACKET, 221},
    {SDL_SCANCODE_APOSTROPHE, 222},
    {SDL_SCANCODE_NONUSBACKSLASH, 226},
};

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The places named in a list such as "Space, C"; false at the first name
// SDL does not know, which goes into unknown.
bool ReadPlaces(const std::string& list, std::vector<SDL_Scancode>& places, std::string& unknown) {
  std::stringstream names(list);
  std::string name;
  while (std::getline(names, name, ',')) {
    name = Trim(name);
    if (name.empty()) continue;
    const SDL_Scancode place = SDL_GetScancodeFromName(name.c_str());
    if (place == SDL_SCANCODE_UNKNOWN) {
      unknown = name;
      return false;
    }
    places.push_back(place);
  }
  if (places.empty()) unknown = list;
  return !places.empty();
}

}  // namespace

const std::vector<SdlKeyMap::Action>& SdlKeyMap::Actions() {
  static const std::vector<Action> actions = {
      {"left", {vk::kLeft, 0}, "Left"},
      {"right", {vk::kRight, 0}, "Right"},
      {"up", {vk::kUp, 0}, "Up"},
      {"down", {vk::kDown, 0}, "Down"},
      {"jump", {vk::kSpace, vk::kC}, "Space, C"},
      {"hold", {vk::kX, 0}, "X"},
      {"charge", {vk::kZ, 0}, "Z"},
      {"wound", {vk::kF, 0}, "F"},
      {"end", {vk::kEscape, 0}, "Escape"},
  };
  return actions;
}

SdlKeyMap::SdlKeyMap() {
  for (int place = SDL_SCANCODE_A; place <= SDL_SCANCODE_Z; ++place) {
    codes_[place] = static_cast<std::uint8_t>(vk::kLetterA + place - SDL_SCANCODE_A);
  }
  // The digit row runs 1 to 9, then 0.
  for (int place = SDL_SCANCODE_1; place <= SDL_SCANCODE_9; ++place) {
    codes_[place] = static_cast<std::uint8_t>(vk::kDigit0 + 1 + place - SDL_SCANCODE_1);
  }
  codes_[SDL_SCANCODE_0] = vk::kDigit0;
  for (int place = SDL_SCANCODE_F1; place <= SDL_SCANCODE_F12; ++place) {
    codes_[place] = static_cast<std::uint8_t>(vk::kF1 + place - SDL_SCANCODE_F1);
  }
  for (int place = SDL_SCANCODE_F13; place <= SDL_SCANCODE_F24; ++place) {
    codes_[place] = static_cast<std::uint8_t>(vk::kF1 + 12 + place - SDL_SCANCODE_F13);
  }
  for (const KeyPair& key : kKeys) codes_[key.place] = key.code;
}

std::uint8_t SdlKeyMap::VirtualKey(std::int32_t scancode) const {
  return scancode > 0 && scancode < kPlaces ? codes_[scancode] : 0;
}

void SdlKeyMap::Apply(const std::string& text, const std::string& fileName,
                      std::vector<std::string>& messages) {
  std::stringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const std::string where = fileName + " line " + std::to_string(number) + ": ";
    const auto equals = line.find('=');
    if (equals == std::string::npos) {
      messages.push_back(where + "'" + line + "' is not of the form action = key");
      continue;
    }
    const std::string name = Lower(Trim(line.substr(0, equals)));
    const Action* action = nullptr;
    for (const Action& known : Actions()) {
      if (name == known.name) action = &known;
    }
    if (!action) {
      std::string names;
      for (const Action& known : Actions())
        names += std::string(names.empty() ? "" : ", ") + known.name;
      messages.push_back(where + "unknown action '" + name + "' (the actions are " + names + ")");
      continue;
    }
    const std::string keys = Trim(line.substr(equals + 1));
    if (keys.empty()) {
      messages.push_back(where + "no key given; " + action->name + " stays on " +
                         action->defaultKeys);
      continue;
    }
    std::vector<SDL_Scancode> places;
    std::string unknown;
    if (!ReadPlaces(keys, places, unknown)) {
      messages.push_back(where + "unknown key '" + unknown + "'; " + action->name + " stays on " +
                         action->defaultKeys);
      continue;
    }
    // The action leaves the keys that gave it so far, then takes the new ones.
    for (std::uint8_t& code : codes_) {
      if (code != 0 && (code == action->codes[0] || code == action->codes[1])) code = 0;
    }
    for (const SDL_Scancode place : places) codes_[place] = action->codes[0];
  }
}

void SdlKeyMap::ApplyFile(const std::string& path, std::vector<std::string>& messages) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return;
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  if (!std::filesystem::is_regular_file(path, error) || !file || !(text << file.rdbuf())) {
    messages.push_back(path + ": cannot be read; every action stays on its default keys");
    return;
  }
  Apply(text.str(), path, messages);
}

}  // namespace platform
