#pragma once
// What the audio suites share: the silent output device that OpenAL Soft
// offers for machines without sound, sounds made by the tests, a temp folder,
// and waiting for a playing sound to reach a state.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/WaveFile.h"
#include "tests/ScratchFolder.h"
#include "tests/TestFiles.h"

namespace audiotest {

namespace fs = std::filesystem;

// OpenAL Soft reads its driver list once, at its first use in the process:
// every audio suite sets it before it opens anything.
inline void UseSilentDevice() {
#ifdef _WIN32
  ::_putenv_s("ALSOFT_DRIVERS", "null");
#else
  ::setenv("ALSOFT_DRIVERS", "null", 1);
#endif
}

// A tone of `seconds` as a WAV file's bytes.
inline std::vector<std::uint8_t> ToneWave(double seconds, std::int32_t rate = 22050,
                                          std::int32_t channels = 1) {
  std::vector<std::int16_t> mono = platform::audio::MakeTone(440.0, seconds, rate, 0.5);
  if (channels == 1) return platform::audio::MakeWave(mono, 1, rate);
  std::vector<std::int16_t> stereo;
  for (const std::int16_t s : mono) stereo.insert(stereo.end(), {s, s});
  return platform::audio::MakeWave(stereo, 2, rate);
}

// Polls until the condition holds; false when it has not within the time.
inline bool WaitFor(const std::function<bool()>& condition, double seconds = 5.0) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

inline void Sleep(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// A device for the test and a temp folder, both gone afterwards.
class AudioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    UseSilentDevice();
    ASSERT_TRUE(platform::AudioStartUp());
  }
  void TearDown() override { platform::AudioShutDown(); }
  // Writes a tone into the temp folder and returns its path.
  std::string ToneFile(const std::string& name, double seconds, std::int32_t rate = 22050,
                       std::int32_t channels = 1) {
    const fs::path path = folder_ / name;
    WriteBytes(path, ToneWave(seconds, rate, channels));
    return path.string();
  }
  const fs::path& Folder() const { return folder_.Path(); }

 private:
  ScratchFolder folder_;
};

}  // namespace audiotest
