// Checks that each library loads and has the parts the game relies on:
// a window, the picture codecs, fonts, sound files, and the audio library.
#include <AL/alc.h>
#include <SDL.h>
#include <SDL_image.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gif_lib.h>
#include <sndfile.h>

#include <cstdio>
#include <string>

namespace {

// Counts failed checks; main exits with 1 when any check failed, else 0.
int failures = 0;

void check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
  if (!ok) ++failures;
}

}  // namespace

int main(int, char**) {
  check(SDL_Init(SDL_INIT_VIDEO) == 0, std::string("SDL_Init(VIDEO) ") + SDL_GetError());
  // A hidden 64 by 48 window shows the video driver can create windows without putting one on
  // screen.
  SDL_Window* window = SDL_CreateWindow("smoke", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        64, 48, SDL_WINDOW_HIDDEN);
  check(window != nullptr, std::string("SDL_CreateWindow ") + SDL_GetError());
  if (window) SDL_DestroyWindow(window);

  const int wanted = IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP;
  // IMG_Init returns the flags it managed to start, so all three bits must come back set.
  check((IMG_Init(wanted) & wanted) == wanted, "SDL2_image with PNG, JPEG and WebP");

  FT_Library ft = nullptr;
  check(FT_Init_FreeType(&ft) == 0, "FreeType");
  if (ft) FT_Done_FreeType(ft);

  int gifError = 0;
  // The file is meant not to exist. The check passes only when giflib reports
  // D_GIF_ERR_OPEN_FAILED.
  GifFileType* gif = DGifOpenFileName("no such file.gif", &gifError);
  check(gif == nullptr && gifError == D_GIF_ERR_OPEN_FAILED, "giflib");

  SF_INFO wav{};
  wav.samplerate = 22050;
  wav.channels = 1;
  wav.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  // sf_format_check only validates the format combination, here 22050 Hz mono 16-bit PCM, without
  // opening a file.
  check(sf_format_check(&wav) != 0, std::string("libsndfile WAV ") + sf_version_string());
  // Copies rate and channels so only the format differs.
  SF_INFO ogg = wav;
  ogg.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  check(sf_format_check(&ogg) != 0, "libsndfile Ogg Vorbis");

  const ALCchar* devices = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
  check(devices != nullptr, "OpenAL device list");

  IMG_Quit();
  SDL_Quit();
  return failures == 0 ? 0 : 1;
}
