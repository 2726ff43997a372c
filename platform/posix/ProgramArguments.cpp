#include "platform/host/ProgramArguments.h"

// The system's part of ProgramArguments.h: Linux gives the bytes as they
// were typed, names that are not UTF-8 included.
namespace platform {

ProgramArguments::ProgramArguments(int argc, char** argv) : texts_(argv, argv + argc) {
  for (std::string& text : texts_) values_.push_back(text.data());
  values_.push_back(nullptr);
}

}  // namespace platform
