/*
 * Decodes a sound through libsndfile's virtual I/O. Its callbacks read, at mBytePos, either a
 * RegularFile or an in-memory byte vector, whichever the opener filled. OpenFile and OpenMemory
 * set that source before calling Open, because sf_open_virtual reads the header at once through
 * the callbacks. The decoder is handed to libsndfile as the callbacks' user pointer, so it lives
 * on the heap behind a unique_ptr and cannot be copied. Read then yields 16-bit frames, averaging
 * a file of more than two channels into one.
 */
#include "platform/audio/SoundDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/audio/Audio.h"

namespace platform::audio {

namespace {

constexpr std::int32_t kMaxRate = 768000;
constexpr std::int32_t kMaxFileChannels = 64;
// Frames per pass of the mix-down; with at most 64 channels, the mix buffer holds at most 262144
// samples.
constexpr std::int64_t kMixFrames = 4096;
// Sounds are streamed, not held: this only keeps a device or a sparse file of
// terabytes from passing for a sound.
constexpr std::int64_t kLargestSoundFile = std::int64_t{1} << 30;

}  // namespace

std::unique_ptr<SoundDecoder> SoundDecoder::OpenFile(const std::string& path, std::int32_t& error) {
  std::unique_ptr<SoundDecoder> decoder(new SoundDecoder);
  decoder->mSource = RegularFile::Open(path, kLargestSoundFile);
  if (!decoder->mSource.IsOpen()) {
    // A missing file prints nothing here; the caller still gets kErrorFileOpen.
    if (decoder->mSource.GetFailure() != RegularFile::Failure::kMissing) {
      std::fprintf(stderr, "Morrowgate: the sound '%s' cannot be played: %s.\n", path.c_str(),
                   decoder->mSource.Problem().c_str());
    }
    error = kErrorFileOpen;
    return nullptr;
  }
  if (!decoder->Open(error)) return nullptr;
  return decoder;
}

std::unique_ptr<SoundDecoder> SoundDecoder::OpenMemory(std::vector<std::uint8_t> bytes,
                                                       std::int32_t& error) {
  if (bytes.empty()) {
    error = kErrorFileOpen;
    return nullptr;
  }
  std::unique_ptr<SoundDecoder> decoder(new SoundDecoder);
  decoder->mBytes = std::move(bytes);
  if (!decoder->Open(error)) return nullptr;
  return decoder;
}

SoundDecoder::~SoundDecoder() {
  if (mFile) sf_close(mFile);
}

bool SoundDecoder::Open(std::int32_t& error) {
  SF_INFO info{};
  // The field order of SF_VIRTUAL_IO is length, seek, read, write, tell; `this` comes back to each
  // callback as self.
  SF_VIRTUAL_IO io{&VioLength, &VioSeek, &VioRead, &VioWrite, &VioTell};
  mFile = sf_open_virtual(&io, SFM_READ, &info, this);
  if (!mFile) {
    // The file is open already: it is in a format we cannot read.
    error = kErrorFormat;
    return false;
  }
  if (info.samplerate <= 0 || info.samplerate > kMaxRate || info.channels <= 0 ||
      info.channels > kMaxFileChannels || info.frames < 0) {
    error = kErrorFormat;
    return false;
  }
  mRate = info.samplerate;
  mFileChannels = info.channels;
  // Three or more channels come out as one, the average that Read builds.
  mOutChannels = info.channels <= 2 ? info.channels : 1;
  mFrames = info.frames;
  if (mFileChannels > 2) mMixBuffer.resize(static_cast<std::size_t>(kMixFrames * mFileChannels));
  return true;
}

std::int64_t SoundDecoder::Read(std::int16_t* out, std::int64_t frames) {
  if (mFileChannels <= 2) return sf_readf_short(mFile, out, frames);
  std::int64_t done = 0;
  while (done < frames) {
    const std::int64_t want = std::min(kMixFrames, frames - done);
    const std::int64_t got = sf_readf_short(mFile, mMixBuffer.data(), want);
    if (got <= 0) break;
    for (std::int64_t f = 0; f < got; ++f) {
      std::int32_t sum = 0;
      for (std::int32_t c = 0; c < mFileChannels; ++c) sum += mMixBuffer[f * mFileChannels + c];
      // The int32 sum cannot overflow: 64 channels of 32767 give at most about 2.1 million. Four
      // channels of 1000, 2000, 3000 and 4000 give 2500.
      out[done + f] = static_cast<std::int16_t>(sum / mFileChannels);
    }
    done += got;
  }
  return done;
}

bool SoundDecoder::Seek(std::int64_t frame) {
  return sf_seek(mFile, frame, SEEK_SET) >= 0;
}

sf_count_t SoundDecoder::Size() const {
  return static_cast<sf_count_t>(mSource.IsOpen() ? mSource.Size() : mBytes.size());
}

sf_count_t SoundDecoder::VioLength(void* self) {
  return static_cast<SoundDecoder*>(self)->Size();
}

sf_count_t SoundDecoder::VioSeek(sf_count_t offset, int whence, void* self) {
  auto* d = static_cast<SoundDecoder*>(self);
  const sf_count_t size = d->Size();
  sf_count_t base = 0;
  if (whence == SEEK_CUR) base = d->mBytePos;
  if (whence == SEEK_END) base = size;
  // Clamped to the source's bytes: on a 1000-byte sound, SEEK_END with -10 gives 990, and -2000
  // gives 0.
  d->mBytePos = std::clamp<sf_count_t>(base + offset, 0, size);
  return d->mBytePos;
}

sf_count_t SoundDecoder::VioRead(void* out, sf_count_t count, void* self) {
  auto* d = static_cast<SoundDecoder*>(self);
  // A request past the end returns only the bytes that are left, and 0 once mBytePos reaches the
  // end.
  const sf_count_t n = std::clamp<sf_count_t>(count, 0, d->Size() - d->mBytePos);
  if (d->mSource.IsOpen()) {
    const std::int64_t got = d->mSource.ReadAt(out, static_cast<std::size_t>(n), d->mBytePos);
    // A read error and the file's end both reach libsndfile as 0 bytes read.
    if (got <= 0) return 0;
    d->mBytePos += got;
    return got;
  }
  std::memcpy(out, d->mBytes.data() + d->mBytePos, static_cast<std::size_t>(n));
  d->mBytePos += n;
  return n;
}

// Decoding only reads, so this writes nothing.
sf_count_t SoundDecoder::VioWrite(const void*, sf_count_t, void*) {
  return 0;
}

sf_count_t SoundDecoder::VioTell(void* self) {
  return static_cast<SoundDecoder*>(self)->mBytePos;
}

}  // namespace platform::audio
