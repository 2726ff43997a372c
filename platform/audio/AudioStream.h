#pragma once
// A sound decoded while it plays: a few buffers queued on the voice, refilled
// by Service() as the voice finishes them. The voice goes back to the device
// when the stream stops or reaches its end.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioChannel.h"
#include "platform/audio/SoundDecoder.h"

namespace platform::audio {

class AudioStream : public AudioChannel {
 public:
  // The stream takes its voice from `sources`, which outlives it.
  AudioStream(SourcePool& sources, std::unique_ptr<SoundDecoder> decoder);
  ~AudioStream() override;

  // False when the device had no buffers left for it.
  bool Ready() const { return mBuffersMade; }

  bool Play(bool restart) override;
  bool Pause() override;
  void Stop() override;
  std::int32_t State() override;
  double Length() const override;
  double Position() override;
  void SetLoop(bool loop) override;

  // Takes back the buffers the voice has finished, refills and queues them
  // again, restarts a voice that ran dry and notices the end. Called by the
  // feeder thread and before every query.
  void Service();

 private:
  static constexpr std::size_t kBufferCount = 4;

  struct Queued {
    ALuint buffer = 0;
    std::int64_t firstFrame = 0;  // where in the sound the buffer begins
    std::int64_t frames = 0;
  };

  // Takes a voice if it has none; false when the device has none left.
  bool StartFrom(std::int64_t frame);
  void DropQueue();
  // Decodes the next piece into the buffer and queues it; false at the end.
  bool FillAndQueue(ALuint buffer);
  std::int64_t PlayedFrames();

  std::unique_ptr<SoundDecoder> mDecoder;
  std::array<ALuint, kBufferCount> mBuffers{};
  bool mBuffersMade = false;
  std::vector<std::int16_t> mPcm;
  // The buffers on the voice, oldest first.
  std::array<Queued, kBufferCount> mQueue{};
  std::size_t mQueueHead = 0;
  std::size_t mQueueCount = 0;
  std::int64_t mDecodeFrame = 0;  // the next frame the decoder gives
  bool mDecoderDone = false;
  std::int32_t mState = kStopped;
  std::int64_t mStopFrame = 0;  // where a stopped stream goes on
  bool mAtEnd = false;
};

}  // namespace platform::audio
