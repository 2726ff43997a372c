/*
 * Keeps the active host as a plain pointer that is neither owned nor checked; CurrentHost throws
 * std::logic_error until one is set.
 */
#include "platform/host/Host.h"

#include <stdexcept>

namespace platform {

namespace {
Host* gCurrentHost = nullptr;
}  // namespace

Host& CurrentHost() {
  if (!gCurrentHost) throw std::logic_error("no host installed: call SetCurrentHost first");
  return *gCurrentHost;
}

void SetCurrentHost(Host* host) {
  gCurrentHost = host;
}

bool HasCurrentHost() {
  return gCurrentHost != nullptr;
}

}  // namespace platform
