#pragma once
// Start-up of the audio output: opens the default device once for the whole
// run (closed again at program exit). False when no device can be opened; the
// game then goes on without sound.

#include <string>

namespace platform {

bool AudioStartUp();
// The same on a device chosen by name (as OpenAL lists it).
bool AudioStartUp(const std::string& deviceName);
// Closes the device before program exit; every stream, sample and channel is
// released with it and their handles go stale. Nothing happens when none is open.
void AudioShutDown();
bool AudioReady();

}  // namespace platform
