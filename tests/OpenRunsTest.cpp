/*
 * Checks OpenRuns against a plain model of one flag a pixel. Each case calls Reserve with the row
 * width, then Reset with the open range, then Cover once for each layer, front first. At the end
 * it reads what is still open through ForEachOpen and Empty. The model marks a pixel painted the
 * first time any layer reaches it, so a later layer's pieces must skip whatever an earlier layer
 * took.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "toolkit/graphics/OpenRuns.h"

namespace {

using Piece = std::pair<std::int32_t, std::int32_t>;

// A half-open range [from, to), shifted by the case's offset before use.
struct Span {
  std::int32_t from;
  std::int32_t to;
};

// Layers covered one after the other on one row, against a plain record of
// one flag a pixel: each must paint exactly the open pieces the flags give,
// and what is left open at the end is exactly what no layer painted.
TEST(OpenRunsTest, PaintsEachOpenPieceOnceAndLeavesTheRest) {
  struct Case {
    const char* what;
    std::int32_t width;
    Piece opening;
    std::int32_t offset;                    // where each layer is placed
    std::vector<std::vector<Span>> layers;  // front first
  };
  const Case cases[] = {
      {"one layer, open around it", 100, {0, 100}, 0, {{{10, 20}, {30, 40}}}},
      {"behind, partly hidden", 100, {0, 100}, 0, {{{10, 20}}, {{5, 30}, {50, 60}}, {{0, 100}}}},
      {"a span over several open runs",
       300,
       {0, 300},
       0,
       {{{60, 70}, {80, 81}, {90, 200}}, {{0, 300}}}},
      {"clipped to the opening", 300, {7, 250}, 0, {{{0, 10}, {240, 300}}, {{0, 300}}}},
      {"placed left of the view", 100, {0, 100}, -50, {{{40, 60}, {70, 90}}, {{60, 200}}}},
      {"placed right, partly out", 100, {0, 100}, 90, {{{0, 5}, {8, 30}}}},
      {"wholly outside what is open", 100, {20, 40}, 0, {{{0, 20}, {40, 100}}, {{0, 10}}}},
      {"a hole in a middle run, and a run closed between others",
       100,
       {0, 100},
       0,
       {{{10, 20}, {50, 60}}, {{30, 35}}, {{0, 10}}, {{36, 40}, {70, 71}}}},
      {"every other pixel",
       12,
       {0, 12},
       0,
       {{{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}}, {{1, 2}, {5, 12}}}},
      {"an empty opening", 50, {20, 20}, 0, {{{0, 50}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenRuns runs;
    runs.Reserve(c.width);
    runs.Reset(c.opening.first, c.opening.second);
    std::vector<bool> open(static_cast<std::size_t>(c.width));
    for (std::int32_t x = c.opening.first; x < c.opening.second; ++x) {
      open[static_cast<std::size_t>(x)] = true;
    }
    // Adds pixel x to a list of half-open pieces, growing the last piece when x is its end: pieces
    // {(3, 5)} and x = 5 give {(3, 6)}.
    auto join = [](std::vector<Piece>& pieces, std::int32_t x) {
      if (!pieces.empty() && pieces.back().second == x) {
        ++pieces.back().second;
      } else {
        pieces.push_back({x, x + 1});
      }
    };
    for (const std::vector<Span>& layer : c.layers) {
      std::vector<Piece> wanted;
      for (const Span& span : layer) {
        for (std::int32_t x = c.offset + span.from; x < c.offset + span.to; ++x) {
          // Pixels shifted off the row, outside the opening or already painted by an earlier layer
          // give nothing, so the model clips the same way Cover must.
          if (x < 0 || x >= c.width || !open[static_cast<std::size_t>(x)]) continue;
          open[static_cast<std::size_t>(x)] = false;
          join(wanted, x);
        }
      }
      std::vector<Piece> got;
      // Pieces from Cover are merged where they touch, so the test compares only which pixels were
      // painted, not how Cover cut them up.
      runs.Cover(layer.begin(), layer.end(), c.offset, [&](std::int32_t from, std::int32_t to) {
        if (!got.empty() && got.back().second == from) {
          got.back().second = to;  // a span's pieces may meet the next span's
        } else {
          got.push_back({from, to});
        }
      });
      EXPECT_EQ(got, wanted);
    }
    std::vector<Piece> left;
    for (std::int32_t x = 0; x < c.width; ++x) {
      if (open[static_cast<std::size_t>(x)]) join(left, x);
    }
    std::vector<Piece> got;
    // Unlike Cover's pieces, these are not merged, so each open run must come back whole. In
    // "every other pixel" the first layer takes the even pixels and the second takes 1 and the odd
    // pixels from 5 on, which leaves only (3, 4).
    runs.ForEachOpen([&](std::int32_t from, std::int32_t to) { got.push_back({from, to}); });
    EXPECT_EQ(got, left);
    EXPECT_EQ(runs.Empty(), left.empty());
  }
}

}  // namespace
