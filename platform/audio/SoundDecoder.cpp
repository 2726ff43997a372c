#include "platform/audio/SoundDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/audio/Audio.h"

namespace platform::audio {

namespace {

constexpr std::int32_t kMaxRate = 768000;
constexpr std::int32_t kMaxFileChannels = 64;
constexpr std::int64_t kMixFrames = 4096;

}  // namespace

std::unique_ptr<SoundDecoder> SoundDecoder::OpenFile(const std::string& path, std::int32_t& error) {
  std::unique_ptr<SoundDecoder> decoder(new SoundDecoder);
  if (!decoder->Open(&path, error)) return nullptr;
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
  if (!decoder->Open(nullptr, error)) return nullptr;
  return decoder;
}

SoundDecoder::~SoundDecoder() {
  if (mFile) sf_close(mFile);
}

bool SoundDecoder::Open(const std::string* path, std::int32_t& error) {
  SF_INFO info{};
  if (path) {
    mFile = sf_open(path->c_str(), SFM_READ, &info);
  } else {
    SF_VIRTUAL_IO io{&VioLength, &VioSeek, &VioRead, &VioWrite, &VioTell};
    mFile = sf_open_virtual(&io, SFM_READ, &info, this);
  }
  if (!mFile) {
    // A file that opens but does not decode is in a format we cannot read.
    std::FILE* probe = path ? std::fopen(path->c_str(), "rb") : nullptr;
    error = (!path || probe) ? kErrorFormat : kErrorFileOpen;
    if (probe) std::fclose(probe);
    return false;
  }
  if (info.samplerate <= 0 || info.samplerate > kMaxRate || info.channels <= 0 ||
      info.channels > kMaxFileChannels || info.frames < 0) {
    error = kErrorFormat;
    return false;
  }
  mRate = info.samplerate;
  mFileChannels = info.channels;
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
      out[done + f] = static_cast<std::int16_t>(sum / mFileChannels);
    }
    done += got;
  }
  return done;
}

bool SoundDecoder::Seek(std::int64_t frame) {
  return sf_seek(mFile, frame, SEEK_SET) >= 0;
}

sf_count_t SoundDecoder::VioLength(void* self) {
  return static_cast<sf_count_t>(static_cast<SoundDecoder*>(self)->mBytes.size());
}

sf_count_t SoundDecoder::VioSeek(sf_count_t offset, int whence, void* self) {
  auto* d = static_cast<SoundDecoder*>(self);
  const auto size = static_cast<sf_count_t>(d->mBytes.size());
  sf_count_t base = 0;
  if (whence == SEEK_CUR) base = d->mBytePos;
  if (whence == SEEK_END) base = size;
  d->mBytePos = std::clamp<sf_count_t>(base + offset, 0, size);
  return d->mBytePos;
}

sf_count_t SoundDecoder::VioRead(void* out, sf_count_t count, void* self) {
  auto* d = static_cast<SoundDecoder*>(self);
  const auto size = static_cast<sf_count_t>(d->mBytes.size());
  const sf_count_t n = std::clamp<sf_count_t>(count, 0, size - d->mBytePos);
  std::memcpy(out, d->mBytes.data() + d->mBytePos, static_cast<std::size_t>(n));
  d->mBytePos += n;
  return n;
}

sf_count_t SoundDecoder::VioWrite(const void*, sf_count_t, void*) {
  return 0;
}

sf_count_t SoundDecoder::VioTell(void* self) {
  return static_cast<SoundDecoder*>(self)->mBytePos;
}

}  // namespace platform::audio
