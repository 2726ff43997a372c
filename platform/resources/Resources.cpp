/*
 * Keeps one map for the whole process from a pair of upper-cased type and number to a resource's
 * bytes. FindResource and AddResource both reach it through Table() and both upper-case the type,
 * so lookups ignore the case of ASCII letters. SplitResourceName turns a name such as "WAVE::7"
 * into the pair those two take.
 */
#include "platform/resources/Resources.h"

#include <charconv>
#include <map>
#include <utility>

#include "platform/audio/WaveFile.h"

namespace platform {

namespace {

using Key = std::pair<std::string, std::int32_t>;

// Only ASCII a to z change; any other byte, including a byte of a UTF-8 letter, is kept as it is.
std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// Only spaces and tabs count as blank. All-blank text gives an empty view, for example "  WAVE\t"
// gives "WAVE" and " \t" gives "".
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::map<Key, std::vector<std::uint8_t>>& Table() {
  // The lambda runs once, on the first call from either FindResource or AddResource, so the tone
  // is made only when a resource is first touched.
  static std::map<Key, std::vector<std::uint8_t>> table = [] {
    std::map<Key, std::vector<std::uint8_t>> builtIn;
    constexpr std::int32_t kRate = 22050;
    builtIn[{"WAVE", 1}] = audio::MakeWave(audio::MakeTone(880.0, 0.2, kRate, 0.5), 1, kRate);
    return builtIn;
  }();
  return table;
}

}  // namespace

std::span<const std::uint8_t> FindResource(std::string_view type, std::int32_t number) {
  const auto& table = Table();
  const auto it = table.find({Upper(type), number});
  if (it == table.end()) return {};
  // The span views the vector inside the map node. Adding other keys does not move that node, so
  // only replacing this same key changes what the span sees.
  return it->second;
}

void AddResource(std::string_view type, std::int32_t number, std::vector<std::uint8_t> bytes) {
  Table()[{Upper(type), number}] = std::move(bytes);
}

bool SplitResourceName(std::string_view name, std::string& type, std::int32_t& number) {
  const auto colons = name.find("::");
  if (colons == std::string_view::npos) return false;
  type = std::string(Trim(name.substr(0, colons)));
  std::string_view digits = Trim(name.substr(colons + 2));
  // std::from_chars takes no leading '+', so it is stripped here: "+7" reads as 7, while "-3"
  // still reads as -3.
  if (digits.starts_with('+')) digits.remove_prefix(1);
  number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // A partial read also reads as 0: for "7x", parsing stops at 'x', end falls short of the text's
  // end, and the number becomes 0. Empty or out-of-range text fails the same way.
  if (error != std::errc() || end != digits.data() + digits.size()) number = 0;
  // A missing or bad number still returns true; only a missing "::" returns false.
  return true;
}

}  // namespace platform
