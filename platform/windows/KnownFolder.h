#pragma once
// The folders Windows keeps for each user.

#include <string>

namespace platform::windows {

enum class Known { kPictures, kProfile, kLocalAppData, kRoamingAppData };

// The folder's path as the game writes paths (ToGamePath); "" when the
// system knows none.
std::string KnownFolder(Known which);

}  // namespace platform::windows
