#pragma once
// Reads a sound file, or the bytes of one, as 16-bit frames of one or two
// channels (sounds with more channels are mixed down to one). A file is read
// only when it is a regular file of at most 1 GB (platform/files/RegularFile.h), so
// a pipe or a device in a sound's place is refused, with a message on stderr,
// instead of hanging the game.

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/RegularFile.h"

namespace platform::audio {

class SoundDecoder {
 public:
  // Null, with an error code of Audio.h, when the sound cannot be read:
  // kErrorFileOpen for a file that is missing or is no regular file.
  static std::unique_ptr<SoundDecoder> OpenFile(const std::string& path, std::int32_t& error);
  static std::unique_ptr<SoundDecoder> OpenMemory(std::vector<std::uint8_t> bytes,
                                                  std::int32_t& error);
  ~SoundDecoder();
  SoundDecoder(const SoundDecoder&) = delete;
  SoundDecoder& operator=(const SoundDecoder&) = delete;

  std::int32_t Rate() const { return mRate; }
  std::int32_t Channels() const { return mOutChannels; }
  std::int64_t Frames() const { return mFrames; }

  // Reads up to `frames` frames into `out` (frames × Channels() values) and
  // returns how many it read; 0 at the end.
  std::int64_t Read(std::int16_t* out, std::int64_t frames);
  bool Seek(std::int64_t frame);

 private:
  SoundDecoder() = default;
  bool Open(std::int32_t& error);
  sf_count_t Size() const;

  static sf_count_t VioLength(void* self);
  static sf_count_t VioSeek(sf_count_t offset, int whence, void* self);
  static sf_count_t VioRead(void* out, sf_count_t count, void* self);
  static sf_count_t VioWrite(const void* in, sf_count_t count, void* self);
  static sf_count_t VioTell(void* self);

  SNDFILE* mFile = nullptr;
  std::int32_t mRate = 0;
  std::int32_t mFileChannels = 0;
  std::int32_t mOutChannels = 0;
  std::int64_t mFrames = 0;
  std::vector<std::int16_t> mMixBuffer;  // file frames before the mix-down
  std::vector<std::uint8_t> mBytes;      // the sound when it comes from memory
  RegularFile mSource;                   // the sound when it comes from a file
  sf_count_t mBytePos = 0;
};

}  // namespace platform::audio
