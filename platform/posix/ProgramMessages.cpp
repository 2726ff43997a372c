#include "platform/host/ProgramMessages.h"

// The system's part of ProgramMessages.h: a program here always has the
// streams its caller gave it, a terminal, a pipe or a file.
namespace platform {

void ConnectProgramMessages() {}

void ShowEndingError(const std::string&) {}

}  // namespace platform
