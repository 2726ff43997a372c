#include "tools/modPaintImages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/PictureCanvas.h"

namespace {

constexpr std::int32_t kCloud = RGB(244, 244, 248);
constexpr std::int32_t kCloudShade = RGB(214, 218, 232);
constexpr std::int32_t kRock = RGB(150, 158, 182);
constexpr std::int32_t kRockShade = RGB(126, 133, 160);
constexpr std::int32_t kSnow = RGB(236, 239, 246);
constexpr std::int32_t kStone = RGB(166, 148, 124);
constexpr std::int32_t kStoneShade = RGB(138, 121, 100);
constexpr std::int32_t kStoneLight = RGB(190, 174, 150);

constexpr std::int32_t kPanel = RGB(34, 36, 52);
constexpr std::int32_t kPanelEdge = RGB(196, 178, 120);
constexpr std::int32_t kGold = RGB(244, 214, 120);
constexpr std::int32_t kInk = RGB(228, 228, 236);
constexpr std::int32_t kDim = RGB(170, 172, 190);
constexpr std::int32_t kShadow = RGB(12, 12, 18);

constexpr std::uint32_t kLeft = gdi::DT_LEFT | gdi::DT_WORDBREAK;
constexpr std::uint32_t kCentre = gdi::DT_CENTER | gdi::DT_WORDBREAK;

std::string Gif(const std::string& folder, const std::string& name) {
  return folder + "/" + name + ".gif";
}

// A puff is round on screen: a cell is drawn twice as high as it is wide.
void Puff(PictureCanvas& c, int cx, int cy, int r) {
  c.Ellipse(cx, cy + 1, r, r / 2, kCloudShade);
  c.Ellipse(cx, cy, r, r / 2, kCloud);
}

void PaintCloud(const std::string& path, int width, int height,
                const std::vector<std::vector<int>>& puffs) {
  PictureCanvas c(width, height);
  for (const auto& p : puffs) Puff(c, p[0], p[1], p[2]);
  // A flat, shaded underside.
  c.Rect(6, height - 3, width - 6, height - 1, kCloudShade);
  c.Save(path);
}

// One tile of a range that repeats every `width` cells: peaks rise from a
// ridge line, lit on their left flank and shaded on the right, with snow on
// the high ones.
void PaintMountains(const std::string& path) {
  constexpr int kWidth = 320;
  constexpr int kHeight = 100;
  struct Peak {
    int x;
    int top;
    double slope;
  };
  // Separate peaks with deep valleys between them, so the range behind
  // shows through.
  const std::vector<Peak> peaks = {{30, 8, 1.1},  {72, 46, 1.3},  {118, 22, 1.0},
                                   {196, 4, 0.9}, {236, 52, 1.4}, {282, 30, 1.2}};
  PictureCanvas c(kWidth, kHeight);
  std::vector<int> ridge(kWidth);
  std::vector<int> owner(kWidth);
  for (int x = 0; x < kWidth; ++x) {
    double best = kHeight;
    for (std::size_t i = 0; i < peaks.size(); ++i) {
      // Distance around the tile, so the repeat has no seam.
      int d = std::abs(x - peaks[i].x);
      d = std::min(d, kWidth - d);
      const double y = peaks[i].top + d * peaks[i].slope;
      if (y < best) {
        best = y;
        owner[x] = static_cast<int>(i);
      }
    }
    // A little roughness on the ridge line.
    ridge[x] = static_cast<int>(best) + ((x * 7 + 3) % 5 == 0 ? 1 : 0);
  }
  for (int x = 0; x < kWidth; ++x) {
    const Peak& p = peaks[owner[x]];
    int d = x - p.x;
    if (d > kWidth / 2) d -= kWidth;
    if (d < -kWidth / 2) d += kWidth;
    const bool shaded = d > 0;
    c.Line(x, ridge[x], x, kHeight - 1, shaded ? kRockShade : kRock);
    // Snow caps on the high peaks, ragged at their lower edge.
    if (p.top < 30) {
      const int snowLine = p.top + 9 + (x % 3);
      if (ridge[x] < snowLine) c.Line(x, ridge[x], x, snowLine, kSnow);
    }
  }
  // Gullies running down the flanks.
  for (const Peak& p : peaks) {
    for (int k = 0; k < 3; ++k) {
      const int x0 = p.x + (k - 1) * 6;
      c.Line(x0, p.top + 12 + k * 3, x0 + (k - 1) * 3, p.top + 30 + k * 4, kRockShade);
    }
  }
  c.Save(path);
}

// A viaduct: a deck on a row of arches, one tile with three of them.
void PaintBridge(const std::string& path) {
  constexpr int kWidth = 120;
  constexpr int kHeight = 150;
  constexpr int kDeckTop = 36;
  PictureCanvas c(kWidth, kHeight);
  c.Rect(0, kDeckTop, kWidth, kHeight, kStone);
  // Parapet with crenels along the top of the deck.
  for (int x = 0; x < kWidth; x += 8) c.Rect(x, kDeckTop - 3, x + 5, kDeckTop, kStone);
  c.Rect(0, kDeckTop, kWidth, kDeckTop + 2, kStoneLight);
  c.Rect(0, kDeckTop + 7, kWidth, kDeckTop + 8, kStoneShade);
  // Three tall arches on slim piers: round tops, open below (see-through),
  // so the far range shows through them.
  constexpr int kSpring = kDeckTop + 22;
  for (int i = 0; i < 3; ++i) {
    const int cx = 20 + i * 40;
    c.Ellipse(cx, kSpring, 16, 12, 0);
    c.Rect(cx - 16, kSpring, cx + 17, kHeight, 0);
    // Keystone and a shaded inner edge.
    c.Rect(cx - 1, kSpring - 14, cx + 2, kSpring - 10, kStoneLight);
    c.Line(cx + 16, kSpring, cx + 16, kHeight - 1, kStoneShade);
  }
  // Courses of stone on the piers.
  for (int y = kSpring + 4; y < kHeight; y += 6) {
    for (int i = 0; i < 3; ++i) {
      const int px = i * 40 + 37;
      c.Line(px, y, px + 5, y, kStoneShade);
    }
  }
  c.Save(path);
}

void Panel(PictureCanvas& c) {
  c.Rect(0, 0, c.Width(), c.Height(), kPanelEdge);
  c.Rect(3, 3, c.Width() - 3, c.Height() - 3, kPanel);
}

struct Row {
  const char* key;
  const char* what;
};

// A card laid out from the top down: each block goes under the one before and
// is as high as its text needs, so a longer text moves what follows rather
// than running into it. A card is laid out twice by the same steps: once to
// find its height, then again to paint it at that size.
class Flow {
 public:
  static constexpr int kMargin = 16;

  Flow(int width, PictureCanvas* canvas) : mWidth(width), mCanvas(canvas) {}

  int Height() const { return mY + kMargin - 4; }

  void Text(const std::string& text, double points, bool bold, std::int32_t colour,
            std::uint32_t format, int gapAfter) {
    mY += Put(text, points, bold, kMargin, mWidth - kMargin, colour, format) + gapAfter;
  }

  // Large letters with a shadow.
  void Banner(const std::string& text, double points, std::int32_t colour, int gapAfter) {
    const int h = PictureCanvas::Measure(text, points, true, Inner(), kCentre).cy + 2;
    if (mCanvas) {
      mCanvas->ShadowText(text, points, true, kMargin, mY, mWidth - kMargin, mY + h - 2, colour,
                          kShadow, kCentre);
    }
    mY += h + gapAfter;
  }

  // Rows of a key (bold, gold) and what it does, set in `columns` columns side
  // by side, row by row; each row as high as its highest entry.
  void Rows(const std::vector<Row>& rows, int keyWidth, double points, int gap, int columns,
            int gapAfter) {
    const int columnWidth = (Inner() + kColumnGap) / columns;
    for (std::size_t first = 0; first < rows.size(); first += columns) {
      int h = 0;
      for (int k = 0; k < columns && first + k < rows.size(); ++k) {
        const Row& r = rows[first + k];
        const int left = kMargin + k * columnWidth;
        const int right = left + columnWidth - kColumnGap;
        h = std::max(h, Put(r.key, points, true, left, left + keyWidth - 8, kGold, kLeft));
        h = std::max(h, Put(r.what, points, false, left + keyWidth, right, kInk, kLeft));
      }
      mY += h + gap;
    }
    mY += gapAfter - gap;
  }

 private:
  static constexpr int kColumnGap = 12;

  int Inner() const { return mWidth - 2 * kMargin; }

  // Paints the text at the current height when painting; its height either way.
  int Put(const std::string& text, double points, bool bold, int left, int right,
          std::int32_t colour, std::uint32_t format) {
    const int h = PictureCanvas::Measure(text, points, bold, right - left, format).cy;
    if (mCanvas) mCanvas->Text(text, points, bold, left, mY, right, mY + h, colour, format);
    return h;
  }

  int mWidth;
  PictureCanvas* mCanvas;
  int mY = 12;
};

// Lays the card out, paints it on a panel of its height and saves it.
void PaintCard(const std::string& path, int width, const std::function<void(Flow&)>& layOut) {
  Flow measured(width, nullptr);
  layOut(measured);
  PictureCanvas c(width, measured.Height());
  Panel(c);
  Flow painted(width, &c);
  layOut(painted);
  c.Save(path);
}

}  // namespace

void PaintScenery(const std::string& folder) {
  PaintCloud(Gif(folder, "Background_Cloud1"), 48, 13,
             {{10, 8, 8}, {22, 6, 11}, {34, 7, 9}, {40, 9, 6}});
  PaintCloud(Gif(folder, "Background_Cloud2"), 70, 16,
             {{10, 11, 8}, {22, 8, 12}, {36, 6, 15}, {50, 9, 11}, {61, 11, 7}});
  PaintCloud(Gif(folder, "Background_Cloud3"), 34, 10, {{9, 6, 7}, {19, 5, 9}, {27, 6, 6}});
  PaintMountains(Gif(folder, "Background_Mountain_Range"));
  PaintBridge(Gif(folder, "Background_Bridge"));
}

void PaintTitleCards(const std::string& folder) {
  {
    PictureCanvas c(620, 170);
    Panel(c);
    c.ShadowText("MORROWGATE", 54, true, 10, 14, 610, 100, kGold, kShadow, kCentre);
    c.Text("One tiny swordsman. One giant after another.", 15, false, 10, 104, 610, 130, kInk,
           kCentre);
    c.Text("Climb them, find their white flesh, strike.", 12, false, 10, 132, 610, 160, kDim,
           kCentre);
    c.Save(Gif(folder, "Title_1Title"));
  }
  // Every card fits the smallest game screen, 640 x 480: drawn 48 pixels down,
  // a title card must end above the ground, 390 pixels down there.
  PaintCard(Gif(folder, "Title_2Instructions"), 620, [](Flow& f) {
    f.Text("How to play", 18, true, kGold, kLeft, 4);
    // On a wide screen the first monster may rise just beyond the edge: the
    // card says how to find it. A strike needs more than 50 frames of
    // charge, at 50 frames a second.
    // Why: docs/BEHAVIOUR.md#man-z-far-away-points
    // Why: docs/BEHAVIOUR.md#man-strike-needs-a-second
    f.Rows({{"Left / Right", "run; while holding on, move sideways"},
            {"Space or C", "jump; with Left or Right, leap off the monster"},
            {"X (hold)", "hold on to white flesh or light yellow"},
            {"Up / Down", "climb while holding on"},
            {"Z (hold)", "charge the sword: hold Z about a second, then release"},
            {"Arrows + Z", "aim the strike (no arrow: straight down)"},
            {"Z (hold), far off", "a pointer shows where the monster is"},
            {"F", "the monster loses 400 hit points; at none, its next wound fells it"}},
           140, 12, 2, 1, 6);
    f.Rows({{"M", "sound on / off"},
            {"F12", "screenshot"},
            {"F11, Alt+Enter", "full screen"},
            {"Escape", "end the game"}},
           140, 12, 2, 2, 8);
    f.Text("Let go when a defeated monster sinks: holding on takes you under.", 12, true, kGold,
           kLeft, 4);
    f.Text(
        "White flesh is where you wound it: three phases of 400 hit points. A full charge (two "
        "seconds) reaches three cells and does 100 damage. Strong yellow armour is cut away by "
        "the sword. Red is deadly to touch. Dark parts are only shadows you can pass through.",
        11, false, kInk, kLeft, 0);
  });
  {
    PictureCanvas c(620, 290);
    Panel(c);
    c.Text("Morrowgate", 22, true, 16, 12, 604, 50, kGold, kCentre);
    c.Text(
        "Made by the Morrowgate team. Every picture in it, scenery, cards and monsters, is "
        "painted by the game's own code.",
        12, false, 24, 60, 596, 120, kInk, kCentre);
    c.Text("Built on", 13, true, 24, 130, 596, 156, kGold, kCentre);
    c.Text(
        "SDL2 and SDL2_image - FreeType and fontconfig - the Liberation fonts - giflib - "
        "OpenAL Soft and libsndfile - GoogleTest and Google Benchmark",
        12, false, 24, 158, 596, 220, kInk, kCentre);
    c.Text("Thank you for playing.", 12, false, 24, 240, 596, 270, kDim, kCentre);
    c.Save(Gif(folder, "Title_3Credits"));
  }
}

void PaintNotices(const std::string& folder) {
  // Notices are drawn at four tenths of the free height: on a 640 x 480
  // screen one at most 330 pixels high ends above the ground.
  PaintCard(Gif(folder, "Text_Readme"), 620, [](Flow& f) {
    f.Text("No monster left to fight", 18, true, kGold, kCentre, 4);
    f.Text(
        "Every picture (GIF, PNG, BMP, JPEG or WebP) in your Monsters folder, "
        "~/.local/share/morrowgate/Monsters, is a monster, met in the order of the file names. "
        "Delete History.ini beside it to fight them all again (morrowgate --verbose shows "
        "where).",
        11, false, kInk, kLeft, 6);
    f.Rows({{"File name",
             "ID Name Motions: \"08 Big_Bob 5-10-20.gif\" is number 08, Big Bob (an underscore "
             "is a blank), with motions 5, 10 and 20 in its three phases."},
            {"Motions",
             "1-9 walk, 10-19 hop, 20-29 both, 30 and 31 hover and drop, 40 and 41 float in "
             "loops, 42 rise and sink, 0 stand. Taller than 600 pixels: it drops in from above."}},
           80, 11, 2, 1, 6);
    f.Text("The colours", 12, true, kGold, kLeft, 2);
    f.Rows({{"White", "255,255,255: flesh, to wound"},
            {"Red", "255,0,0: deadly to touch"},
            {"Light yellow", "e.g. 230,230,60: a grip"},
            {"Dark", "no channel over 165: shadow"},
            {"Yellow", "e.g. 255,255,0: armour to cut"},
            {"Black", "empty: not drawn"},
            {"Other light", "solid, but no grip"}},
           96, 11, 1, 2, 6);
    f.Text("Press Escape to leave.", 11, false, kDim, kCentre, 0);
  });
  PaintCard(Gif(folder, "Text_Success"), 520, [](Flow& f) {
    f.Banner("VICTORY", 40, kGold, 2);
    f.Text("Every monster is defeated.", 15, false, kInk, kCentre, 8);
    f.Text(
        "For more, put pictures (GIF, PNG, BMP, JPEG or WebP) in your Monsters folder, "
        "~/.local/share/morrowgate/Monsters, or delete History.ini beside it to fight them all "
        "again (morrowgate --verbose shows where). Escape leaves.",
        11, false, kDim, kCentre, 0);
  });
  {
    PictureCanvas c(520, 170);
    Panel(c);
    c.ShadowText("YOU HAVE FALLEN", 34, true, 10, 16, 510, 80, RGB(236, 96, 80), kShadow, kCentre);
    c.Text("The monster lives on.", 15, false, 10, 80, 510, 104, kInk, kCentre);
    c.Text("Enter: play again, Escape: end", 15, true, 10, 108, 510, 134, kGold, kCentre);
    c.Text("The arrow keys fly the view.", 11, false, 10, 138, 510, 160, kDim, kCentre);
    c.Save(Gif(folder, "Text_Death"));
  }
}
