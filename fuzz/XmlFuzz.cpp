// The toolkit's nested-tag reader, on the whole file and limited to a root.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzWorld.h"
#include "shell/GameError.h"
#include "toolkit/text/modXML.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = FuzzWorld::Get().Write("input.xml", data, size);
  std::size_t depth = 0;
  const XMLCallBack target = [&depth](const std::string& tag, const std::string&,
                                      const std::vector<std::string>& context, std::string& err) {
    depth = std::max(depth, context.size());
    if (tag == "bad") err = "bad element";
  };
  try {
    ParseXML(path, "", target);
    ParseXML(path, "root", target);
  } catch (const GameError&) {
  }
  CollapseWhite(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
