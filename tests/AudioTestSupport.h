#pragma once
// What the audio suites share: the silent output device that OpenAL Soft
// offers for machines without sound, sounds made by the tests, a temp folder,
// and waiting for a playing sound to reach a state.

#include <gtest/gtest.h>
#include <unistd.h>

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

namespace audiotest {

namespace fs = std::filesystem;

// OpenAL Soft reads its driver list once, at its first use in the process:
// every audio suite sets it before it opens anything.
inline void UseSilentDevice() {
  ::setenv("ALSOFT_DRIVERS", "null", 1);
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

inline void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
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
    folder_ = fs::temp_directory_path() /
              ("morrowgate-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    platform::AudioShutDown();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  // Writes a tone into the temp folder and returns its path.
  std::string ToneFile(const std::string& name, double seconds, std::int32_t rate = 22050,
                       std::int32_t channels = 1) {
    const fs::path path = folder_ / name;
    WriteFile(path, ToneWave(seconds, rate, channels));
    return path.string();
  }
  const fs::path& Folder() const { return folder_; }

 private:
  static inline int counter_ = 0;
  fs::path folder_;
};

}  // namespace audiotest
