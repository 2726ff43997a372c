#pragma once
// The player's home folder when the environment does not name one.

#include <string>

namespace platform {

// The home folder that the password database gives for the user this process
// runs as; "" when it has none (no entry, or an empty or relative one).
std::string HomeFromPasswordDatabase();

}  // namespace platform
