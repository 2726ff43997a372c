// The toolkit's nested-tag reader, on the whole file and limited to a root,
// and on one long line made of copies of the input.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/GameError.h"
#include "fuzz/FuzzWorld.h"
#include "toolkit/text/modXML.h"

namespace {

// The fuzzer starts with short inputs; a long line made of them reaches the
// faults that only grow with the length of a line, such as a report that
// grows with its square.
constexpr std::size_t kLongLine = 4096;

std::string LongLine(const std::uint8_t* data, std::size_t size) {
  std::string piece;
  for (std::size_t i = 0; i < size; ++i)
    if (data[i] != '\r' && data[i] != '\n') piece += static_cast<char>(data[i]);
  std::string line;
  if (piece.empty()) return line;
  do line += piece;
  while (line.size() < kLongLine);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t depth = 0;
  const XMLCallBack target = [&depth](const std::string& tag, const std::string&,
                                      const std::vector<std::string>& context, std::string& err) {
    depth = std::max(depth, context.size());
    if (tag == "bad") err = "bad element";
  };
  const std::string line = LongLine(data, size);
  const struct {
    const std::uint8_t* bytes;
    std::size_t size;
  } inputs[] = {{data, size}, {reinterpret_cast<const std::uint8_t*>(line.data()), line.size()}};
  for (const auto& input : inputs) {
    const std::string path = FuzzWorld::Get().Write("input.xml", input.bytes, input.size);
    // The reader stops once its report holds 1000 characters, so a report is
    // at most that, its heading and one more complaint, which quotes at most
    // the input twice (an end tag and the open tag it does not match).
    const std::size_t largestReport = 1000 + 200 + path.size() + 2 * input.size;
    try {
      for (const char* root : {"", "root"})
        if (ParseXML(path, root, target).size() > largestReport) __builtin_trap();
    } catch (const GameError&) {
    }
  }
  CollapseWhite(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
