#include "platform/audio/SourcePool.h"

#include <algorithm>

#include "platform/audio/AudioChannel.h"

namespace platform::audio {

ALuint SourcePool::Take(AudioChannel& holder) {
  if (mFree.empty()) {
    // Samples that ran out are noticed only when asked; ask them now. From
    // the end: one that gives its voice back takes the place of the last.
    for (std::size_t i = mLent.size(); i > 0; --i) mLent[i - 1].holder->GiveBackIfFinished();
  }
  if (mFree.empty()) {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    // The listener hears every channel from one unit away, whatever its pan,
    // so that panning never changes the loudness through distance.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    mFree.push_back(source);
  }
  const ALuint source = mFree.back();
  mFree.pop_back();
  mLent.push_back({source, &holder});
  return source;
}

void SourcePool::Give(ALuint source) {
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);  // also unqueues a stream's buffers
  alSourcei(source, AL_LOOPING, AL_FALSE);
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  const auto lent = std::find_if(mLent.begin(), mLent.end(),
                                 [source](const Lent& l) { return l.source == source; });
  if (lent != mLent.end()) {
    *lent = mLent.back();
    mLent.pop_back();
  }
  mFree.push_back(source);
}

void SourcePool::Clear() {
  if (!mFree.empty()) alDeleteSources(static_cast<ALsizei>(mFree.size()), mFree.data());
  mFree.clear();
}

}  // namespace platform::audio
