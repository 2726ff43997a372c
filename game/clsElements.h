#pragma once
// The scenery behind the fight: clouds in three depth bands drifting with one
// wind, two mountain ranges and a bridge repeated across the screen, and the
// three title cards at the start of a run. Everything is drawn with parallax:
// the farther away, the less it moves with the camera.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/SceneElement.h"
#include "platform/gdi/ChangeWatch.h"
#include "platform/gdi/Gdi.h"
#include "toolkit/graphics/OpenRuns.h"
#include "toolkit/graphics/zumSprites3.h"

// Loads a picture file and returns it as a sprite strip enlarged by
// gBlockWidth x gBlockHeight, one picture pixel per world block; black is
// see-through.
std::shared_ptr<zumSprites3> LoadScaledSprites(const std::string& pPath);

class clsElements {
 public:
  // Appends a shown element of type 1 (which Draw reports and does not draw).
  void Add(double pX, double pY);
  // The scenery is never solid.
  std::int32_t GetColour2(double pX, double pY) const;
  // Builds the scenery and, while monsters are left, the title cards.
  void Initialize();
  // One frame: title-card pictures come and go, the clouds drift.
  void Move();
  // Draws every shown element into pOpen, the part of the view that nothing
  // drawn later covers, and the view's background colour where none shows
  // there: the picture of drawing them back to front, each pixel painted once.
  void Draw(const gdi::Rect& pOpen);
  // The same over the whole view.
  void Draw();
  // The title cards are under way: one is on screen, or the next follows
  // the one that just went (the wind blows through the short gaps between
  // them).
  bool TitleCardsUnderway() const;

  // The elements in drawing order, numbered from 1.
  std::int32_t ElementCount() const { return static_cast<std::int32_t>(mElement.size()); }
  SceneElement& Element(std::int32_t pIndex) { return mElement.at(pIndex - 1); }

 private:
  bool Shown(const SceneElement& element, double now) const;
  // Each shown picture over the last, for pictures that blend with what lies
  // behind them.
  void DrawBackToFront(gdi::HDC view, double now);
  // Lists this frame's copies inside the opening, front first, and the rows
  // where the copies crossing a row change.
  void PlaceCopies(double now, const gdi::Rect& open);
  // Paints the opening's rows from those copies, front to back, and fills
  // what none of them painted with back.
  void PaintRows(const gdi::Rect& open, std::uint32_t* base, std::size_t stride,
                 std::uint32_t back);
  // Which bands of which rows of the opening this frame must paint: what was
  // drawn over the scenery since it was last painted, and where copies moved,
  // came or went; all of it when the view, the opening or the background
  // changed.
  void FindRepaint(gdi::HBITMAP view, const gdi::Rect& open, std::uint32_t back);
  // Tells the view's other watches what this frame painted.
  void ReportPainted(gdi::HBITMAP view, const gdi::Rect& open) const;
  void Append(const std::shared_ptr<zumSprites3>& picture, double depth, double x, double y,
              double speedX, bool tileX);

  // Shared strips: 1 to 3 the clouds, 4 the mountain range (mPicture[0] is 1).
  std::vector<std::shared_ptr<zumSprites3>> mPicture;
  std::vector<SceneElement> mElement;
  // A copy of a picture placed in this frame's view, with the rows
  // [top, bottom) of the view it may paint.
  struct PlacedCopy {
    const zumSprites3* picture;  // only while the frame is drawn
    std::uint64_t content;       // the picture's Content()
    std::int32_t x;
    std::int32_t y;
    std::int32_t top;
    std::int32_t bottom;
    std::int32_t right;  // x + the picture's width
    bool operator==(const PlacedCopy& other) const {
      return content == other.content && x == other.x && y == other.y && top == other.top &&
             bottom == other.bottom;
    }
  };
  // Every one of pCopies, which cross rows pY - 1 and pY of the view, paints
  // row pY as it paints the row above.
  static bool RepeatsAbove(std::int32_t pY, std::span<const PlacedCopy* const> pCopies);
  // Kept from frame to frame so that a frame allocates nothing: the copies
  // front first, the rows where the copies crossing a row change, the copies
  // crossing the rows drawn now, and what the row's layers left open.
  std::vector<PlacedCopy> mCopies;
  std::vector<std::int32_t> mBreaks;
  std::vector<const PlacedCopy*> mCrossing;
  OpenRuns mOpen;
  // The frame painted last: its copies, opening and background, and what has
  // been drawn on the view since. A pixel that none of this touches is
  // painted already, so only the bands in mRepaint (one mask a view row) are.
  std::vector<PlacedCopy> mLastCopies;
  gdi::Rect mLastOpen{};
  std::uint32_t mLastBack = 0;
  bool mLastPainted = false;
  gdi::ChangeWatch mDrawnOver;
  std::vector<std::uint64_t> mRepaint;
};
