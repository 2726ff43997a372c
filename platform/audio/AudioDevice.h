#pragma once
// Start-up of the audio output: opens the default device once for the whole
// run (closed again at program exit). False when no device can be opened; the
// game then goes on without sound.

namespace platform {

bool AudioStartUp();

}  // namespace platform
