#include "platform/audio/AudioStream.h"

#include <algorithm>

namespace platform::audio {

namespace {

// Four buffers of 4096 frames hold about a third of a second at 44.1 kHz, far
// more than the feeder's pause between two rounds even at a high rate.
constexpr std::int64_t kBufferFrames = 4096;

}  // namespace

AudioStream::AudioStream(SourcePool& sources, std::unique_ptr<SoundDecoder> decoder)
    : AudioChannel(sources, decoder->Rate(), decoder->Channels()), mDecoder(std::move(decoder)) {
  alGetError();
  alGenBuffers(static_cast<ALsizei>(mBuffers.size()), mBuffers.data());
  mBuffersMade = alGetError() == AL_NO_ERROR;
  if (!mBuffersMade) mBuffers.fill(0);
  mPcm.resize(static_cast<std::size_t>(kBufferFrames * mDecoder->Channels()));
}

AudioStream::~AudioStream() {
  GiveBackSource();  // which unqueues the buffers
  if (mBuffersMade) alDeleteBuffers(static_cast<ALsizei>(mBuffers.size()), mBuffers.data());
}

void AudioStream::SetLoop(bool loop) {
  AudioChannel::SetLoop(loop);
  // The decoder that has run out can wrap round again while the tail plays.
  if (loop) mDecoderDone = false;
}

void AudioStream::DropQueue() {
  if (mSource != 0) {
    alSourceStop(mSource);
    alSourcei(mSource, AL_BUFFER, 0);  // unqueues every buffer of a stopped voice
  }
  mQueueHead = 0;
  mQueueCount = 0;
}

bool AudioStream::FillAndQueue(ALuint buffer) {
  const std::int32_t channels = mDecoder->Channels();
  const std::int64_t firstFrame = mDecodeFrame;
  std::int64_t got = 0;
  while (got < kBufferFrames) {
    const std::int64_t n = mDecoder->Read(mPcm.data() + got * channels, kBufferFrames - got);
    if (n > 0) {
      got += n;
      mDecodeFrame += n;
      continue;
    }
    // At the end: a looping stream wraps round, unless the sound is empty.
    if (mLoop && mDecodeFrame > 0 && mDecoder->Seek(0)) {
      mDecodeFrame = 0;
      continue;
    }
    mDecoderDone = true;
    break;
  }
  if (got == 0) return false;

  alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, mPcm.data(),
               static_cast<ALsizei>(got * channels * sizeof(std::int16_t)), mOwnRate);
  alSourceQueueBuffers(mSource, 1, &buffer);
  mQueue[(mQueueHead + mQueueCount) % kBufferCount] = {buffer, firstFrame, got};
  ++mQueueCount;
  return true;
}

bool AudioStream::StartFrom(std::int64_t frame) {
  if (!TakeSource()) return false;
  DropQueue();
  mDecoderDone = false;
  mAtEnd = false;
  if (frame < 0 || !mDecoder->Seek(frame)) {
    frame = 0;
    mDecoder->Seek(0);
  }
  mDecodeFrame = frame;
  for (ALuint buffer : mBuffers) {
    if (!FillAndQueue(buffer)) break;
  }
  if (mQueueCount == 0) {
    GiveBackSource();
    mState = kStopped;
    mAtEnd = true;
    return true;  // an empty sound has played to its end at once
  }
  alSourcePlay(mSource);
  mState = kPlaying;
  return true;
}

void AudioStream::Service() {
  if (mState != kPlaying || !Ready()) return;
  // The state first: a voice that stops after this point still has its last
  // buffer counted as unfinished, and is restarted only in the next round.
  const ALint state = SourceState();
  ALint processed = 0;
  alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0 && mQueueCount > 0; --processed) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(mSource, 1, &buffer);
    mQueueHead = (mQueueHead + 1) % kBufferCount;
    --mQueueCount;
    if (!mDecoderDone) FillAndQueue(buffer);
  }
  if (state != AL_PLAYING) {
    if (mQueueCount > 0) {
      alSourcePlay(mSource);  // it ran dry before the feeder came round
    } else {
      GiveBackSource();
      mState = kStopped;
      mAtEnd = true;
    }
  }
}

bool AudioStream::Play(bool restart) {
  if (!Ready()) return false;
  Service();
  if (!restart && mState == kPaused) {
    alSourcePlay(mSource);
    mState = kPlaying;
    return true;
  }
  if (!restart && mState == kPlaying) return true;
  return StartFrom(restart || mAtEnd ? 0 : mStopFrame);
}

bool AudioStream::Pause() {
  Service();
  if (mState != kPlaying) return false;
  alSourcePause(mSource);
  mState = kPaused;
  return true;
}

void AudioStream::Stop() {
  Service();
  if (mState == kStopped) return;
  mStopFrame = PlayedFrames();
  DropQueue();
  GiveBackSource();
  mState = kStopped;
}

std::int32_t AudioStream::State() {
  Service();
  return mState;
}

double AudioStream::Length() const {
  return static_cast<double>(mDecoder->Frames()) / mOwnRate;
}

double AudioStream::Position() {
  Service();
  if (mAtEnd) return Length();
  const std::int64_t frame = mState == kStopped ? mStopFrame : PlayedFrames();
  return static_cast<double>(frame) / mOwnRate;
}

std::int64_t AudioStream::PlayedFrames() {
  if (mQueueCount == 0) return mDecodeFrame;
  ALint offset = 0;
  alGetSourcei(mSource, AL_SAMPLE_OFFSET, &offset);
  // The offset counts from the start of the oldest buffer still queued.
  std::int64_t left = offset;
  std::int64_t frame = 0;
  for (std::size_t i = 0; i < mQueueCount; ++i) {
    const Queued& q = mQueue[(mQueueHead + i) % kBufferCount];
    if (left < q.frames || i + 1 == mQueueCount) {
      frame = q.firstFrame + std::min(left, q.frames);
      break;
    }
    left -= q.frames;
  }
  const std::int64_t total = mDecoder->Frames();
  if (total > 0 && frame >= total) frame = mLoop ? frame % total : total;
  return frame;
}

}  // namespace platform::audio
