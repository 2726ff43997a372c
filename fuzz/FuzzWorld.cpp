/*
 * Builds one program folder per process under the temp directory, installs a headless host over it
 * as the current host, and fills its images folder with tiny GIFs under the names the game loads.
 * Write then drops each fuzz input into that folder. Get keeps one instance that is never
 * destroyed.
 */
#include "fuzz/FuzzWorld.h"

#include <unistd.h>

#include <fstream>

#include "platform/gdi/Gdi.h"
#include "platform/host/Host.h"
#include "platform/picture/PictureFile.h"

namespace fs = std::filesystem;

FuzzWorld& FuzzWorld::Get() {
  // Left alive to the end of the process: the fuzzer exits from anywhere.
  static FuzzWorld* world = new FuzzWorld();
  return *world;
}

FuzzWorld::FuzzWorld()
    : folder_(fs::temp_directory_path() / ("morrowgate-fuzz-" + std::to_string(::getpid()))) {
  // Clears anything a dead process with the same id left behind, so every run starts from an empty
  // folder.
  fs::remove_all(folder_);
  fs::create_directories(folder_ / "Monsters");
  platform::HeadlessHost::Options options;
  options.programFolder = folder_.string();
  host_ = std::make_unique<platform::HeadlessHost>(options);
  platform::SetCurrentHost(host_.get());
  // Small plain scenery, title cards and notices, for the game's own use.
  gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(4, 4);
  fs::create_directories(folder_ / "images");
  for (const char* name :
       {"Background_Cloud1", "Background_Cloud2", "Background_Cloud3", "Background_Bridge",
        "Background_Mountain_Range", "Title_1Title", "Title_2Instructions", "Title_3Credits",
        "Text_Readme", "Text_Success", "Text_Death"}) {
    platform::SavePictureAsGif(bitmap,
                               (folder_ / "images" / (std::string(name) + ".gif")).string());
  }
  gdi::DeleteBitmap(bitmap);
}

std::string FuzzWorld::Write(const std::string& relativePath, const std::uint8_t* data,
                             std::size_t size) const {
  const fs::path path = folder_ / relativePath;
  // Truncating keeps a shorter input from leaving the tail of the last one. The temporary stream
  // closes at the end of the statement, so the file is complete before its path is returned. A
  // failed write is not reported.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path.string();
}
