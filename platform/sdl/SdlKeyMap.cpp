#include "platform/sdl/SdlKeyMap.h"

#include <SDL_keyboard.h>
#include <SDL_scancode.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string_view>

#include "platform/files/FileMessages.h"
#include "platform/files/RegularFile.h"
#include "platform/input/VirtualKeys.h"

namespace platform {

namespace {

// Keys by their place on the keyboard, whatever its layout prints on them.
// Why: docs/BEHAVIOUR.md#input-keys-by-place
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

// Words for the keys that SDL names by a sign a key map line cannot hold as a
// key's name: the comma parts the keys, the hash sign starts a comment, and a
// word reads better than a lone sign anyway.
struct WordName {
  SDL_Scancode place;
  const char* name;
};

constexpr WordName kWordNames[] = {
    {SDL_SCANCODE_COMMA, "Comma"},
    {SDL_SCANCODE_PERIOD, "Period"},
    {SDL_SCANCODE_SEMICOLON, "Semicolon"},
    {SDL_SCANCODE_APOSTROPHE, "Apostrophe"},
    {SDL_SCANCODE_GRAVE, "Grave"},
    {SDL_SCANCODE_MINUS, "Minus"},
    {SDL_SCANCODE_EQUALS, "Equals"},
    {SDL_SCANCODE_LEFTBRACKET, "Left Bracket"},
    {SDL_SCANCODE_RIGHTBRACKET, "Right Bracket"},
    {SDL_SCANCODE_BACKSLASH, "Backslash"},
    {SDL_SCANCODE_SLASH, "Slash"},
    {SDL_SCANCODE_NONUSHASH, "Hash"},
    // Left of Z on European keyboards (< and > in Germany); SDL has no name.
    {SDL_SCANCODE_NONUSBACKSLASH, "Non-US Backslash"},
    {SDL_SCANCODE_KP_COMMA, "Keypad Comma"},
    {SDL_SCANCODE_KP_HASH, "Keypad Hash"},
};

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

SDL_Scancode PlaceNamed(const std::string& name) {
  const std::string lower = Lower(name);
  for (const WordName& word : kWordNames) {
    if (lower == Lower(word.name)) return word.place;
  }
  return SDL_GetScancodeFromName(name.c_str());
}

// The places named in a list such as "Space, C"; false at the first name
// no key has, which goes into unknown.
bool ReadPlaces(const std::string& list, std::vector<SDL_Scancode>& places, std::string& unknown) {
  std::stringstream names(list);
  std::string name;
  while (std::getline(names, name, ',')) {
    name = Trim(name);
    if (name.empty()) continue;
    const SDL_Scancode place = PlaceNamed(name);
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

std::string SdlKeyMap::KeyName(std::int32_t scancode) {
  if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES) return {};
  for (const WordName& word : kWordNames) {
    if (word.place == scancode) return word.name;
  }
  return SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
}

void SdlKeyMap::Apply(const std::string& text, const std::string& fileName,
                      std::vector<std::string>& messages) {
  static const SdlKeyMap defaults;
  const std::vector<Action>& actions = Actions();
  // The action each code belongs to, -1 for none.
  int actionByCode[256];
  std::fill(std::begin(actionByCode), std::end(actionByCode), -1);
  for (std::size_t i = 0; i < actions.size(); ++i) {
    for (const std::uint8_t code : actions[i].codes) {
      if (code != 0) actionByCode[code] = static_cast<int>(i);
    }
  }
  const auto actionOf = [&actionByCode](std::uint8_t code) { return actionByCode[code]; };
  FileMessages said(messages, fileName);
  // For each key that one action took from another, the actions (a bit each).
  std::uint16_t shared[kPlaces] = {};
  std::string_view rest = text;
  int number = 0;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view read = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    ++number;
    const std::string line = Trim(read.substr(0, read.find('#')));
    if (line.empty()) continue;
    const auto equals = line.find('=');
    if (equals == std::string::npos) {
      // A bad line is told and skipped; the rest still counts.
      // Why: docs/BEHAVIOUR.md#input-keys-ini-bad-lines
      said.Add(number, "'" + FileMessages::Quote(line) + "' is not of the form action = key");
      continue;
    }
    const std::string name = Lower(Trim(std::string_view(line).substr(0, equals)));
    int index = -1;
    for (std::size_t i = 0; i < actions.size(); ++i) {
      if (name == actions[i].name) index = static_cast<int>(i);
    }
    if (index < 0) {
      std::string names;
      for (const Action& known : actions)
        names += std::string(names.empty() ? "" : ", ") + known.name;
      said.Add(number, "unknown action '" + FileMessages::Quote(name) + "' (the actions are " +
                           names + ")");
      continue;
    }
    const Action& action = actions[static_cast<std::size_t>(index)];
    const std::string keys = Trim(std::string_view(line).substr(equals + 1));
    if (keys.empty()) {
      said.Add(number,
               std::string("no key given; ") + action.name + " stays on " + action.defaultKeys);
      continue;
    }
    std::vector<SDL_Scancode> places;
    std::string unknown;
    if (!ReadPlaces(keys, places, unknown)) {
      said.Add(number, "unknown key '" + FileMessages::Quote(unknown) + "'; " + action.name +
                           " stays on " + action.defaultKeys);
      continue;
    }
    // Escape always ends the game, so that no key map can lock the player
    // in: it keeps ending it whatever the lines say.
    // Why: docs/BEHAVIOUR.md#input-escape-always-ends
    const bool isEnd = action.codes[0] == vk::kEscape;
    const auto escape = std::find(places.begin(), places.end(), SDL_SCANCODE_ESCAPE);
    if (!isEnd && escape != places.end()) {
      places.erase(std::remove(places.begin(), places.end(), SDL_SCANCODE_ESCAPE), places.end());
      said.Add(number, std::string("Escape always ends the game; ") + action.name +
                           (places.empty() ? std::string(" stays on ") + action.defaultKeys
                                           : std::string(" gets only the other keys")));
      if (places.empty()) continue;
    } else if (isEnd && escape == places.end()) {
      said.Add(number, "Escape always ends the game too");
    }
    // The action leaves the keys that gave it so far, then takes the new ones.
    for (int place = 0; place < kPlaces; ++place) {
      std::uint8_t& code = codes_[place];
      if (place != SDL_SCANCODE_ESCAPE && actionOf(code) == index) code = 0;
    }
    for (const SDL_Scancode place : places) {
      // A key the action had by default gives what it gave (C jumps as C),
      // so that a key map restating the defaults changes nothing.
      const std::uint8_t given =
          actionOf(defaults.codes_[place]) == index ? defaults.codes_[place] : action.codes[0];
      const int other = actionOf(codes_[place]);
      if (other >= 0 && other != index) {
        shared[place] |= static_cast<std::uint16_t>((1u << other) | (1u << index));
      }
      codes_[place] = given;
    }
  }
  // Told after the count of bad lines, so that no number of them hides it.
  // Why: docs/BEHAVIOUR.md#input-keys-given-twice
  said.Finish();
  std::string taken;
  for (int place = 0; place < kPlaces; ++place) {
    if (shared[place] == 0) continue;
    const int last = actionOf(codes_[place]);
    std::vector<const char*> others;
    for (std::size_t i = 0; i < actions.size(); ++i) {
      if ((shared[place] & (1u << i)) && static_cast<int>(i) != last) {
        others.push_back(actions[i].name);
      }
    }
    std::string part =
        KeyName(place) + " does " + (last >= 0 ? actions[last].name : "nothing") + ", not ";
    for (std::size_t i = 0; i < others.size(); ++i) {
      if (i > 0) part += i + 1 == others.size() ? " or " : ", ";
      part += others[i];
    }
    taken += (taken.empty() ? "" : "; ") + part;
  }
  if (!taken.empty()) said.Add(0, "keys given to more than one action do only one: " + taken);
}

void SdlKeyMap::ApplyFile(const std::string& path, std::vector<std::string>& messages) {
  std::string text;
  std::string problem;
  RegularFile::Failure failure{};
  if (!RegularFile::ReadAll(path, kMaxBytes, text, &problem, &failure)) {
    if (failure == RegularFile::Failure::kMissing) return;
    FileMessages(messages, path)
        .Add(0, "cannot be read (" + problem + "); every action stays on its default keys");
    return;
  }
  Apply(text, path, messages);
}

}  // namespace platform
