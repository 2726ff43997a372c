/*
 * Passes start-up and shut-down to AudioSystem; the nameless overload hands over an empty name,
 * which opens the default device.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/AudioSystem.h"

namespace platform {

bool AudioStartUp() {
  return audio::AudioSystem::Start(std::string());
}

bool AudioStartUp(const std::string& deviceName) {
  return audio::AudioSystem::Start(deviceName);
}

void AudioShutDown() {
  audio::AudioSystem::Stop();
}

bool AudioReady() {
  return audio::AudioSystem::Current() != nullptr;
}

}  // namespace platform
