// morrowgate --check: every default monster is playable; pictures that cannot
// be beaten, or not built at all, are each told why and fail the check; the
// preview shows each colour class in its false colour.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/ColourClass.h"
#include "game/MonsterCheck.h"
#include "game/MonsterPreview.h"
#include "platform/gdi/BitmapBudget.h"
#include "platform/gdi/Gdi.h"
#include "platform/picture/PictureFile.h"
#include "shell/CheckCommand.h"
#include "shell/modMain.h"
#include "tests/ScratchFolderTest.h"
#include "tests/TestFiles.h"
#include "tools/PaintedFile.h"

namespace {

namespace fs = std::filesystem;

// This folder in the build directory holds the default monsters that the first test checks. The
// preview-path test must leave it untouched.
const std::string kMonsters = std::string(MORROWGATE_BUILD_DIR) + "/Monsters";

// The five class samples are the exact colours the classes are matched by.
constexpr std::uint32_t kWhite = ColourClass::kFleshSample;
constexpr std::uint32_t kRed = ColourClass::kDeadlyRedSample;
constexpr std::uint32_t kGrip = ColourClass::kGripYellowSample;
constexpr std::uint32_t kCut = ColourClass::kCutYellowSample;
constexpr std::uint32_t kMark = ColourClass::kMarkGreenSample;
// Grey and shade belong to no class. By the rule the check prints, other colours are solid, or a
// shadow when their brightest channel is below 166. Grey (200) is therefore solid and shade (100)
// is a shadow.
constexpr std::uint32_t kGrey = RGB(200, 200, 200);
constexpr std::uint32_t kShade = RGB(100, 100, 100);

// The exit code and both output streams of one run of the command.
struct CheckRun {
  int exitCode = 0;
  std::string out;
  std::string err;
};

// The command as the program runs it, its output caught.
CheckRun Check(const std::vector<std::string>& arguments) {
  // If the capture files cannot be opened, the run is returned with exit code 0 and empty text,
  // and the test is marked failed.
  CheckRun run;
#ifdef _WIN32
  // Windows has no open_memstream: files of a folder of the call's own.
  const ScratchFolder caught;
  // Binary mode keeps the text byte for byte, with no newline translation, so it compares exactly
  // with what the non-Windows branch catches.
  std::FILE* out = std::fopen((caught / "out").string().c_str(), "w+b");
  std::FILE* err = std::fopen((caught / "err").string().c_str(), "w+b");
  if (out == nullptr || err == nullptr) {
    ADD_FAILURE() << "cannot make the files that catch the output";
    // Whichever stream did open is closed before returning.
    if (out != nullptr) std::fclose(out);
    if (err != nullptr) std::fclose(err);
    return run;
  }
#else
  char* outText = nullptr;
  char* errText = nullptr;
  std::size_t outSize = 0, errSize = 0;
  // open_memstream grows a malloc'd buffer. outText and outSize are only up to date after the
  // stream is flushed or closed, which is why they are read after fclose below.
  std::FILE* out = open_memstream(&outText, &outSize);
  std::FILE* err = open_memstream(&errText, &errSize);
#endif
  // "--check" is put first, as the command would see it from the program's own command line.
  std::vector<std::string> all{"--check"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  run.exitCode = RunCheckCommand(all, out, err);
  // Closing flushes both streams. Neither kind of capture holds the full text before this.
  std::fclose(out);
  std::fclose(err);
#ifdef _WIN32
  run.out = ReadBytes(caught / "out");
  run.err = ReadBytes(caught / "err");
#else
  run.out.assign(outText, outSize);
  run.err.assign(errText, errSize);
  // The memstream buffers belong to the caller once closed, so they are freed here after being
  // copied.
  std::free(outText);
  std::free(errText);
#endif
  return run;
}

// 12 x 8: a red block with a white heart no strike can reach, a column of
// grip up the right side to a flesh cell in reach, and one cell of each other
// class along the bottom.
std::uint32_t Sampler(std::int32_t x, std::int32_t y) {
  // The bottom row is tested first, so (11,7) is grey, not grip. The counts follow from this
  // layout. Bottom row: 1 shade, 1 cut and 10 grey, which is solid. The 6 x 6 red block holds 2
  // white cells, leaving 34 red. Flesh is those 2 plus (9,3), making 3. Grip covers y 3 to 6,
  // making 4. Mark is 1. That makes 54 coloured cells, and 96 - 54 = 42 see-through.
  if (y == 7) return x == 0 ? kShade : x == 9 ? kCut : kGrey;
  // The two white cells at (3,3) and (4,3) sit inside the red, forming the flesh place out of
  // reach.
  if (x >= 1 && x <= 6 && y >= 1 && y <= 6) return y == 3 && (x == 3 || x == 4) ? kWhite : kRed;
  if (x == 9 && y == 3) return kWhite;
  if (x == 11 && y >= 3) return kGrip;
  if (x == 10 && y == 6) return kMark;
  return 0;
}

class MonsterCheckTest : public ScratchFolderTest {
 protected:
  // The base SetUp runs first so that folder_ exists. Each test then starts from shared settings
  // of 1920 x 1080.
  void SetUp() override {
    ScratchFolderTest::SetUp();
    SetSharedSettings(1920, 1080);
  }
  std::string Paint(const std::string& name, std::int32_t width, std::int32_t height,
                    const PixelPainter& paint) {
    const fs::path path = folder_ / name;
    // EXPECT, not ASSERT: a failed write is reported, yet the path is still returned.
    EXPECT_TRUE(WritePaintedGif(path, width, height, paint));
    return path.string();
  }
  // A PNG signature and header: all the check reads of a picture too large.
  static std::string Png(std::uint32_t width, std::uint32_t height) {
    // The length argument keeps the embedded NUL bytes; without it the string would stop at the
    // first one. These 16 bytes are the 8-byte PNG signature followed by the header chunk's length
    // and type.
    std::string bytes("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    for (const std::uint32_t value : {width, height}) {
      // Width, then height, each written most significant byte first. For example, 4300 is 0x10CC,
      // written as 00 00 10 CC.
      for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift);
    }
    // Five more bytes complete the header chunk's 13 data bytes (4 + 4 + 5). No checksum or image
    // data follows.
    return bytes + std::string("\x08\x02\0\0\0", 5);
  }
  static std::string Read(const std::string& path) { return ReadBytes(path); }
  // Writes raw bytes, for files that are not painted pictures, such as an empty file.
  std::string Bytes(const std::string& name, const std::string& bytes) {
    const fs::path path = folder_ / name;
    WriteBytes(path, bytes);
    return path.string();
  }
};

// Needs no scratch folder, since it only reads the built default monsters. With --quiet, each
// picture gets a single line.
TEST(MonsterCheck, EveryDefaultMonsterIsPlayable) {
  const CheckRun run = Check({"--quiet", kMonsters});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  int lines = 0;
  // Each pass takes the text up to the next newline as one line and counts it.
  for (std::size_t at = 0; at < run.out.size(); ++lines) {
    const std::size_t end = run.out.find('\n', at);
    const std::string line = run.out.substr(at, end - at);
    EXPECT_TRUE(line.ends_with(": playable")) << line;
    at = end + 1;
  }
  // At least six default monsters must be present and playable.
  EXPECT_GE(lines, 6);
}

TEST_F(MonsterCheckTest, ReportsWhatTheFileNameAndThePictureGive) {
  // The file name carries identifier 7, the name Bone_Crab (shown with a space) and the motions
  // 5-10-42. The pixel counts are the ones traced in Sampler.
  const std::string path = Paint("7 Bone_Crab 5-10-42.gif", 12, 8, Sampler);
  const CheckRun run = Check({path});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  for (const char* fact :
       {"  identifier: 7\n", "  name: Bone Crab\n", "  motions: 5 walk, 10 hop, 42 rise and sink\n",
        "  size: 12 x 8 pixels, 12 x 8 world cells\n", "  see-through: 42 pixels\n",
        "  shadow: 1 pixel\n", "  solid: 10 pixels\n", "  flesh: 3 pixels\n",
        "  grip yellow: 4 pixels\n", "  cut yellow: 1 pixel\n", "  deadly red: 34 pixels\n",
        "  mark green: 1 pixel\n", "  flesh places: 2\n", "  flesh places in reach: 1\n",
        "  first flesh out of reach: pixel (3, 3)\n", "  comes up under the swordsman: sometimes",
        "  drops in from above: no", "  verdict: playable\n"}) {
    // find, not equality, so the order of the lines and any other lines are not fixed. Two facts
    // have no newline, so their line may go on.
    EXPECT_NE(run.out.find(fact), std::string::npos) << fact << " in\n" << run.out;
  }
}

TEST_F(MonsterCheckTest, PicturesThatCannotBeBeatenOrBuiltFailWithTheirReason) {
  // A GIF header that claims 5000 x 5000 pixels and nothing after it: too
  // large to build, told without decoding it.
  std::string huge = "GIF89a";
  // The seven bytes after the signature are the GIF screen descriptor: width and height first. No
  // image data follows.
  huge += std::string("\x88\x13\x88\x13\x00\x00\x00", 7);
  const struct {
    std::string path;
    std::string verdict;
    std::string fact;
  } cases[] = {
      {Paint("1 Pale 1-1-1.gif", 20, 10,
             [](std::int32_t x, std::int32_t) { return x % 5 ? kGrey : kGrip; }),
       "not playable: no flesh", "  flesh: 0 pixels\n"},
      {Paint(
           "2 Walled 1-1-1.gif", 30, 30,
           [](std::int32_t x, std::int32_t y) { return x / 2 == 7 && y / 2 == 7 ? kWhite : kRed; }),
       "not playable: no flesh reachable from the ground by holding on and climbing",
       "  flesh places in reach: 0\n"},
      {Paint("9 Name .gif", 4, 4, [](std::int32_t, std::int32_t) { return kWhite; }),
       "not playable: the game refuses its file name",
       "  file name: Movement portion of Filename '9 Name .gif' retrieved from /Monsters folder "
       "makes no sense.\n"},
      {Bytes("3 Empty 1-1-1.gif", ""), "not playable: not a picture the game reads", "  picture: "},
      {Bytes("4 Huge 1-1-1.gif", huge), "not playable: too large to build",
       "  size: 5000 x 5000 pixels"},
      // 61 KB in the wild, gigabytes to build.
      {Bytes("6 Square 1-1-1.png", Png(4300, 4300)), "not playable: too large to build",
       "  size: 4300 x 4300 pixels"},
      {Bytes("7 Vast 1-1-1.png", Png(0x7FFFFFFF, 0x7FFFFFFF)), "not playable: too large to build",
       "  memory: more than a bitmap may hold, the game has 864 MB for it\n"},
  };
  // Collects each failing path, for the combined run below.
  std::vector<std::string> all;
  for (const auto& c : cases) {
    const CheckRun run = Check({c.path});
    // Exit code 1 means a picture failed. Code 2 is kept for command lines that are refused.
    EXPECT_EQ(run.exitCode, 1) << c.path;
    EXPECT_NE(run.out.find("  verdict: " + c.verdict + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(c.fact), std::string::npos) << c.fact << " in\n" << run.out;
    const CheckRun quiet = Check({"--quiet", c.path});
    EXPECT_EQ(quiet.exitCode, 1);
    // Quiet output is exactly "<path>: <verdict>" and nothing else.
    EXPECT_EQ(quiet.out, c.path + ": " + c.verdict + "\n");
    all.push_back(c.path);
  }
  // One bad picture among good ones fails the whole check.
  all.push_back(Paint("5 Fine 1-1-1.gif", 12, 8, Sampler));
  // A single failing picture among several makes the whole run exit with 1.
  EXPECT_EQ(Check(all).exitCode, 1);
  // The good picture checked alone exits with 0, so the 1 above comes from the other pictures.
  EXPECT_EQ(Check({all.back()}).exitCode, 0);
}

// A picture that cannot be wounded is told how to become playable, in the
// exact colours the game compares with.
TEST_F(MonsterCheckTest, APictureThatCannotBeWoundedIsToldWhichColoursToPaint) {
  // The colour guide must appear whole, word for word, whenever advice is given.
  const std::string colours =
      "  colours: flesh 255, 255, 255 (the sword wounds it: the only flesh colour); grip yellow "
      "230, 230, 60 and mark green 148, 190, 57 (he holds on and climbs); cut yellow 255, 255, 0 "
      "(the sword cuts it away); deadly red 255, 0, 0 (kills on touch); black (see-through); any "
      "other colour is solid, or a shadow he passes through when its brightest channel is below "
      "166\n";
  const struct {
    std::string path;
    std::string advice;  // "" for none
  } cases[] = {
      {Paint("1 Photo 1-1-1.gif", 20, 10,
             [](std::int32_t x, std::int32_t) { return RGB(250, 252 - x, 254); }),
       "  to make it playable: paint the places the sword may wound in exactly 255, 255, 255: "
       "photos rarely hold exact white"},
      {Paint(
           "2 Walled 1-1-1.gif", 30, 30,
           [](std::int32_t x, std::int32_t y) { return x / 2 == 7 && y / 2 == 7 ? kWhite : kRed; }),
       "  to make it playable: put flesh (exactly 255, 255, 255) where the swordsman can strike "
       "it from the ground, or paint him a way up to it in grip yellow or mark green"},
      {Paint("3 Fine 1-1-1.gif", 12, 8, Sampler), ""},
  };
  for (const auto& c : cases) {
    const std::string out = Check({c.path}).out;
    // For the fine picture the advice is "". find("") always succeeds, so this check then requires
    // the colour guide to be absent. The next check makes sure no advice line appears.
    EXPECT_EQ(out.find(c.advice) != std::string::npos && out.find(colours) != std::string::npos,
              !c.advice.empty())
        << out;
    EXPECT_EQ(out.find("to make it playable") != std::string::npos, !c.advice.empty()) << out;
  }
}

// Files of a folder that the game leaves out of its monsters, as no pictures,
// are told so with the reason; they stop no game, so they fail no check.
TEST_F(MonsterCheckTest, FilesOfAFolderThatAreNoPicturesAreToldAsLeftOut) {
  // A text file, an empty .gif and one good picture share the folder.
  Bytes("readme.txt", "My monsters.\n");
  Bytes("empty.gif", "");
  Paint("5 Fine 1-1-1.gif", 12, 8, Sampler);
  const std::string folder = folder_.string();
  const CheckRun quiet = Check({"--quiet", folder});
  // Files left out of the monsters do not fail the check, so the exit code stays 0.
  EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
  // In the order the game meets them.
  EXPECT_EQ(quiet.out, folder + "/5 Fine 1-1-1.gif: playable\n" + folder +
                           "/empty.gif: left out of the monsters: not a " +
                           "picture the game reads\n" + folder +
                           "/readme.txt: left out of the monsters: not a picture the game reads\n");
  // The full report gives each left-out file its reason, above its verdict.
  const CheckRun full = Check({folder});
  EXPECT_EQ(full.exitCode, 0) << full.err;
  EXPECT_NE(full.out.find(folder + "/empty.gif\n  file: the file is empty\n  verdict: left out"),
            std::string::npos)
      << full.out;
  EXPECT_NE(full.out.find("/readme.txt\n  file: it is not a picture (not a GIF, PNG, BMP, JPEG "
                          "or WebP file)\n"),
            std::string::npos)
      << full.out;
  // Named on its own, such a file is a picture that cannot be built.
  EXPECT_EQ(Check({folder + "/readme.txt"}).exitCode, 1);
}

TEST_F(MonsterCheckTest, ACommandLineItCannotFollowIsRefused) {
  const std::string path = Paint("1 A 1.gif", 4, 4, Sampler);
  // Exit code 2 for a command line that is refused: no arguments, an unknown option, or --preview
  // after the picture with no path of its own.
  EXPECT_EQ(Check({}).exitCode, 2);
  EXPECT_EQ(Check({"--loud", path}).exitCode, 2);
  EXPECT_EQ(Check({path, "--preview"}).exitCode, 2);
  // Two pictures need a folder for their previews.
  EXPECT_EQ(Check({"--preview", (folder_ / "p.png").string(), path, path}).exitCode, 2);
}

TEST_F(MonsterCheckTest, ThePreviewShowsEachClassInItsFalseColour) {
  const std::string path = Paint("7 Bone_Crab 5-10-42.gif", 12, 8, Sampler);
  const std::string png = (folder_ / "preview.png").string();
  // A preview path naming a file writes one PNG for the single picture.
  const CheckRun run = Check({"--preview", png, path});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  // A null bitmap means the preview could not be loaded; message says why.
  platform::LoadedPicture preview = platform::LoadPictureFile(png);
  ASSERT_NE(preview.bitmap.get(), nullptr) << preview.message;
  const gdi::PixelView view = gdi::GetBitmapPixels(preview.bitmap.get());
  // The middle pixel of a cell's 3 x 6 block.
  const auto cell = [&](std::int32_t x, std::int32_t y) {
    // Each picture cell becomes a block 3 pixels wide and 6 tall, shifted right and down by the
    // margin. Adding 1 and 3 picks the block's middle pixel. For example, with a margin of m, cell
    // (9,3) lands at pixel x = (9 + m) * 3 + 1.
    const std::int32_t px = (x + MonsterPreview::kMarginCells) * 3 + 1;
    const std::int32_t py = (y + MonsterPreview::kMarginCells) * 6 + 3;
    // The stride is divided by 4 to count in 32-bit pixels. The mask keeps only the colour bytes.
    return static_cast<const std::uint32_t*>(view.data)[py * view.strideBytes / 4 + px] & 0xFFFFFFu;
  };
  const struct {
    std::int32_t x, y;
    std::int32_t colour;
    const char* what;
  } pixels[] = {
      {0, 0, MonsterPreview::FalseColour(ColourClass::kSeeThrough), "see-through, out of reach"},
      {0, 7, MonsterPreview::FalseColour(ColourClass::kShadow), "shadow"},
      {1, 7, MonsterPreview::FalseColour(ColourClass::kSolid), "solid"},
      {9, 7, MonsterPreview::FalseColour(ColourClass::kCutYellow), "cut yellow"},
      {2, 2, MonsterPreview::FalseColour(ColourClass::kDeadlyRed), "deadly red"},
      {11, 4, MonsterPreview::FalseColour(ColourClass::kGripYellow), "grip yellow"},
      {10, 6, MonsterPreview::FalseColour(ColourClass::kMarkGreen), "mark green"},
      {9, 3, MonsterPreview::FalseColour(ColourClass::kFlesh), "flesh in reach"},
      {3, 3, MonsterPreview::kFleshOutOfReach, "flesh walled in by red"},
      {8, 2, MonsterPreview::kReachedSpace, "above the flesh in reach"},
      {-3, 7, MonsterPreview::kReachedSpace, "the ground beside it"},
      {7, 3, MonsterPreview::FalseColour(ColourClass::kSeeThrough), "beside the red"},
      {5, 8, MonsterPreview::kGround, "the ground"},
  };
  // Cells such as (-3,7) and (5,8) lie in the margin outside the picture. This shows that the
  // reached space and the ground are drawn there too.
  for (const auto& p : pixels) {
    EXPECT_EQ(cell(p.x, p.y), static_cast<std::uint32_t>(p.colour)) << p.what;
  }
  // The legend beside the picture: its swatches and some text.
  const std::int32_t legendLeft = (12 + 2 * MonsterPreview::kMarginCells) * 3;
  int lit = 0;
  for (std::int32_t y = 0; y < view.height; ++y) {
    for (std::int32_t x = legendLeft; x < view.width; ++x) {
      // Counts legend pixels in exactly the out-of-reach flesh colour. At least one shows that its
      // swatch is drawn.
      lit += (static_cast<const std::uint32_t*>(view.data)[y * view.strideBytes / 4 + x] &
              0xFFFFFFu) == static_cast<std::uint32_t>(MonsterPreview::kFleshOutOfReach);
    }
  }
  EXPECT_GT(lit, 0) << "no swatch for the flesh out of reach";
}

TEST_F(MonsterCheckTest, APreviewIsWrittenForEachPictureIntoAFolder) {
  const std::string a = Paint("1 A 1.gif", 12, 8, Sampler);
  const std::string b = Paint("2 B 1.gif", 12, 8, Sampler);
  fs::create_directories(folder_ / "previews");
  const CheckRun run = Check({"--quiet", "--preview", (folder_ / "previews").string(), a, b});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Given a folder, each picture's preview takes the picture's name with .png in place of .gif.
  EXPECT_TRUE(fs::exists(folder_ / "previews" / "1 A 1.png"));
  EXPECT_TRUE(fs::exists(folder_ / "previews" / "2 B 1.png"));
}

// A preview never replaces a picture being checked, nor lands among them or
// among the game's monsters, however its path is spelled: refused before
// anything is written.
TEST_F(MonsterCheckTest, APreviewNeverReplacesOrJoinsThePicturesChecked) {
  const fs::path folder = folder_ / "mine";
  fs::create_directories(folder);
  const std::string picture = (folder / "1 A 1.gif").string();
  ASSERT_TRUE(WritePaintedGif(picture, 12, 8, Sampler));
  const std::string before = Read(picture);
  // The hard link is a second name for the same file. It sits in folder_, not in mine, so mine
  // still holds one entry.
  fs::create_hard_link(picture, folder_ / "link.gif");
  const struct {
    std::string preview;
    std::string checked;
  } cases[] = {
      {picture, picture},
      {(folder_ / "mine" / ".." / "mine" / "1 A 1.gif").string(), picture},
      {folder.string(), folder.string()},
      {folder.string() + "/", folder.string() + "/"},
      {(folder_ / "link.gif").string(), picture},
      {(folder / "new.png").string(), folder.string()},
      {(folder_ / "mine" / "." / "new.png").string(), folder.string()},
      {kMonsters + "/new.png", picture},
  };
  // Each spelling must be refused with exit code 2 and no report. The cases cover the picture
  // itself, a path through ".." or ".", the checked folder with or without a slash, the link, a
  // new file inside the checked folder, and the monsters folder.
  for (const auto& c : cases) {
    const CheckRun run = Check({"--preview", c.preview, c.checked});
    EXPECT_EQ(run.exitCode, 2) << c.preview;
    EXPECT_NE(run.err.find("--preview would write"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << c.preview;
  }
  // The picture is unchanged and its folder holds no new file: nothing was written before the
  // refusal.
  EXPECT_EQ(Read(picture), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  EXPECT_FALSE(fs::exists(kMonsters + "/new.png"));
}

#ifndef _WIN32
// A disk that fills while the preview is written (a file size limit here)
// leaves the old preview whole and fails the check; a device is never
// written over.
TEST_F(MonsterCheckTest, APreviewThatCannotBeWrittenKeepsTheOldFileAndFails) {
  const std::string picture = Paint("1 A 1.gif", 12, 8, Sampler);
  const std::string old = Bytes("old.png", "the old preview");
  struct rlimit limit {};
  // The current limit is saved so it can be put back after the run.
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  // Going over the file size limit raises SIGXFSZ, whose default action ends the process. Ignoring
  // it makes the write fail instead.
  const auto signal = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = limit;
  // Only the soft limit is lowered, to 64 bytes. The hard limit stays, so it can be raised again
  // afterwards.
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const CheckRun full = Check({"--preview", old, picture});
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, signal);
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_NE(full.err.find("Can't write '" + old + "'"), std::string::npos) << full.err;
  EXPECT_EQ(full.out.find("preview:"), std::string::npos) << full.out;
  // The old preview keeps its text, and the folder still holds only the picture and old.png, so no
  // half-written file remains.
  EXPECT_EQ(Read(old), "the old preview");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);

  // /dev/full is a character device whose writes fail as if the disk were full. The check is
  // skipped where it does not exist.
  if (fs::is_character_file("/dev/full")) {
    const CheckRun device = Check({"--preview", "/dev/full", picture});
    EXPECT_EQ(device.exitCode, 1);
    EXPECT_NE(device.err.find("not a regular file"), std::string::npos) << device.err;
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
  }
}
#endif  // _WIN32

}  // namespace
