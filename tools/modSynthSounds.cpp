/*
 * Builds every game sound in code and saves each one as a WAV file. Each recipe function fills a
 * SoundBuffer of a fixed length in seconds with layered Tone and Noise calls, may add Tremolo and
 * MakeLoop, and always ends with Normalise. SynthesiseSounds runs recipe i from kRecipes, turns
 * its samples into mono WAV bytes at SoundBuffer::kRate and writes them under kGameSoundFiles[i].
 */
#include "tools/modSynthSounds.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "game/GameSound.h"
#include "platform/audio/WaveFile.h"
#include "tools/SoundBuffer.h"

namespace {

using Shape = SoundBuffer::Shape;
using Envelope = SoundBuffer::Envelope;

SoundBuffer Step() {
  SoundBuffer s(0.08);
  s.Noise(0, 0.08, 1400, 300, 1.0, {0.002, 0.015});
  s.Tone(0, 0.06, 120, 70, 0.5, Shape::Sine, {0.002, 0.02});
  s.Normalise(0.5);
  return s;
}

SoundBuffer Jump() {
  SoundBuffer s(0.2);
  s.Tone(0, 0.2, 260, 780, 0.6, Shape::Triangle, {0.005, 0.09});
  s.Noise(0, 0.12, 3000, 6000, 0.15, {0.005, 0.04});
  s.Normalise(0.55);
  return s;
}

SoundBuffer LandSoft() {
  SoundBuffer s(0.12);
  s.Noise(0, 0.12, 700, 200, 1.0, {0.002, 0.03});
  s.Tone(0, 0.1, 80, 55, 0.6, Shape::Sine, {0.002, 0.035});
  s.Normalise(0.5);
  return s;
}

SoundBuffer LandHard() {
  SoundBuffer s(0.32);
  s.Noise(0, 0.32, 2200, 180, 1.0, {0.001, 0.07});
  s.Tone(0, 0.3, 70, 38, 1.0, Shape::Sine, {0.002, 0.1});
  s.Noise(0.01, 0.06, 5000, 2500, 0.4, {0.001, 0.015});  // grit
  s.Normalise(0.8);
  return s;
}

// Straining to keep the grip: a low creak that swells three times a second.
SoundBuffer Hold() {
  SoundBuffer s(1.1);
  s.Tone(0, 1.1, 110, 110, 0.4, Shape::Triangle, {0.001, 0}, 5, 0.02);
  s.Noise(0, 1.1, 350, 350, 0.5, {0.001, 0});
  s.Tremolo(3, 0.6);
  s.MakeLoop(0.1);
  s.Normalise(0.45);
  return s;
}

// The sword's hum: whole cycles in one second, so that it loops cleanly.
SoundBuffer Charge() {
  SoundBuffer s(1.0);
  // Unlike Hold, Sink and Wind, this sound has no MakeLoop call. Instead 120, 240 and 361 Hz and
  // the 8-per-second tremolo each fit whole cycles into the 1.0 s buffer.
  s.Tone(0, 1.0, 120, 120, 0.6, Shape::Sine, {0.001, 0});
  s.Tone(0, 1.0, 240, 240, 0.3, Shape::Sine, {0.001, 0});
  s.Tone(0, 1.0, 361, 361, 0.15, Shape::Square, {0.001, 0});
  s.Tremolo(8, 0.3);
  s.Normalise(0.5);
  return s;
}

SoundBuffer Strike() {
  SoundBuffer s(0.28);
  s.Noise(0, 0.28, 4500, 500, 1.0, {0.03, 0.07});
  s.Tone(0, 0.2, 900, 300, 0.25, Shape::Sine, {0.02, 0.05});
  s.Normalise(0.8);
  return s;
}

// Armour giving way: a clang of partials that do not make a chord.
SoundBuffer Cut() {
  SoundBuffer s(0.4);
  // Each partial ends 2% below where it starts; for example, 1250 Hz falls to 1225 Hz.
  for (const double f : {1250.0, 1830.0, 2710.0, 3520.0}) {
    s.Tone(0, 0.4, f, f * 0.98, 0.3, Shape::Sine, {0.001, 0.11});
  }
  s.Noise(0, 0.03, 6000, 3000, 0.8, {0.001, 0.008});
  s.Normalise(0.7);
  return s;
}

SoundBuffer Wound() {
  SoundBuffer s(0.32);
  s.Noise(0, 0.32, 900, 150, 1.0, {0.004, 0.09});
  s.Tone(0, 0.3, 420, 140, 0.6, Shape::Triangle, {0.004, 0.08}, 28, 0.25);
  s.Tone(0, 0.25, 170, 80, 0.5, Shape::Sine, {0.004, 0.08});
  s.Normalise(0.75);
  return s;
}

// A phase used up: the monster's cry falls away.
SoundBuffer PhaseEmptied() {
  SoundBuffer s(0.95);
  s.Tone(0, 0.95, 440, 110, 0.5, Shape::Square, {0.01, 0.35}, 9, 0.04);
  s.Tone(0, 0.95, 220, 55, 0.4, Shape::Saw, {0.01, 0.35});
  s.Noise(0, 0.6, 600, 200, 0.5, {0.01, 0.2});
  s.Normalise(0.8);
  return s;
}

SoundBuffer Roar() {
  SoundBuffer s(1.7);
  s.Tone(0, 1.7, 65, 80, 0.7, Shape::Saw, {0.35, 0.7}, 5, 0.08);
  s.Tone(0, 1.7, 131, 158, 0.3, Shape::Square, {0.35, 0.6}, 6, 0.06);
  s.Noise(0, 1.7, 500, 300, 0.6, {0.3, 0.6});
  s.Normalise(0.8);
  return s;
}

SoundBuffer Thud() {
  SoundBuffer s(0.65);
  s.Tone(0, 0.65, 55, 28, 1.0, Shape::Sine, {0.002, 0.18});
  s.Noise(0, 0.5, 400, 90, 0.7, {0.002, 0.1});
  s.Normalise(0.9);
  return s;
}

// Sinking: the ground grinds, low and uneven.
SoundBuffer Sink() {
  SoundBuffer s(2.2);
  s.Noise(0, 2.2, 220, 220, 1.0, {0.001, 0});
  s.Tone(0, 2.2, 41, 41, 0.4, Shape::Saw, {0.001, 0});
  s.Tremolo(4, 0.4);
  s.MakeLoop(0.2);
  s.Normalise(0.6);
  return s;
}

SoundBuffer Fanfare() {
  SoundBuffer s(1.7);
  const double notes[] = {523.25, 659.25, 783.99, 1046.5};
  // Notes start 0.14 s apart, at 0, 0.14, 0.28 and 0.42 s. The first three last 0.3 s and so
  // overlap the next. The last runs 1.7 - 0.42 = 1.28 s to reach the buffer's end, with a 0.5
  // release and 5 rather than 0 as its eighth argument.
  for (int i = 0; i < 4; ++i) {
    const double start = 0.14 * i;
    const double length = i == 3 ? 1.7 - start : 0.3;
    const Envelope envelope{0.01, i == 3 ? 0.5 : 0.12};
    s.Tone(start, length, notes[i], notes[i], 0.35, Shape::Square, envelope, i == 3 ? 5 : 0, 0.006);
    // Half the frequency puts a triangle an octave below each note, for example 261.625 Hz under
    // 523.25 Hz.
    s.Tone(start, length, notes[i] / 2, notes[i] / 2, 0.25, Shape::Triangle, envelope);
  }
  s.Normalise(0.7);
  return s;
}

SoundBuffer Death() {
  SoundBuffer s(1.25);
  s.Noise(0, 0.3, 2500, 300, 1.0, {0.001, 0.06});
  s.Tone(0.05, 1.2, 392, 98, 0.6, Shape::Triangle, {0.01, 0.45}, 6, 0.03);
  s.Tone(0.05, 1.2, 196, 49, 0.3, Shape::Square, {0.01, 0.4});
  s.Normalise(0.8);
  return s;
}

// The wind: two bands of noise that swell and fade at different speeds.
SoundBuffer Wind() {
  SoundBuffer s(4.5);
  s.Noise(0, 4.5, 900, 900, 0.5, {0.001, 0});
  s.Tremolo(0.25, 0.8);  // one swell in the four seconds of the loop
  // This band is added after the Tremolo call, so it is not yet in the buffer when Tremolo runs.
  s.Noise(0, 4.5, 300, 300, 1.0, {0.001, 0});
  s.MakeLoop(0.5);
  s.Normalise(0.35);
  return s;
}

// Entry i must match sound i in kGameSoundFiles. More initialisers than kGameSoundCount fail to
// compile. Fewer leave empty std::function slots, and calling an empty slot throws
// std::bad_function_call.
const std::function<SoundBuffer()> kRecipes[kGameSoundCount] = {
    Step,  Jump,         LandSoft, LandHard, Hold, Charge,  Strike, Cut,
    Wound, PhaseEmptied, Roar,     Thud,     Sink, Fanfare, Death,  Wind};

}  // namespace

void SynthesiseSounds(const std::string& pFolder) {
  // Succeeds when the folder already exists; throws std::filesystem::filesystem_error when it
  // cannot be made.
  std::filesystem::create_directories(pFolder);
  for (std::size_t i = 0; i < kGameSoundCount; ++i) {
    const std::vector<std::int16_t> samples = kRecipes[i]().Samples();
    const std::vector<std::uint8_t> bytes =
        platform::audio::MakeWave(samples, 1, SoundBuffer::kRate);
    const std::filesystem::path path = std::filesystem::path(pFolder) / kGameSoundFiles[i];
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // This also catches a failed open, because writing to an unopened stream sets its error state.
    // Files written before the failure stay on disk.
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }
}
