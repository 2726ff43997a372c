/*
 * Tests ViewCoverage against a plain per-pixel model. Reset opens the pixels of an opening within
 * rows of a given width. Cover closes the open pixels of a span and reports each open run it
 * closed. FillOpen writes a colour into the pixels still open. RowOpen is expected to be false
 * once a row has been covered or filled throughout, and for rows outside the opening.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "toolkit/graphics/ViewCoverage.h"

namespace {

using Piece = std::pair<std::int32_t, std::int32_t>;

// Spans covered one after the other on one row, against a plain record of
// one flag a pixel: each must get exactly the open runs the flags give.
TEST(ViewCoverageTest, ReportsEachOpenRunOnceAndClosesIt) {
  struct Case {
    const char* what;
    std::int32_t width;
    gdi::Rect opening;
    std::vector<Piece> spans;
  };
  // In the first case, {10, 20} reports [10, 20); then {5, 30} reports [5, 10) and [20, 30) around
  // it; then {0, 100} reports [0, 5) and [30, 100). Spans that reach past the row or the opening,
  // as in the clipped case, report only their part inside, so {-50, 10} gives [7, 10) there.
  const Case cases[] = {
      {"within one word", 100, {0, 0, 100, 1}, {{10, 20}, {5, 30}, {0, 100}}},
      {"across words", 300, {0, 0, 300, 1}, {{60, 70}, {0, 300}, {63, 129}}},
      {"clipped to the opening", 300, {7, 0, 250, 1}, {{-50, 10}, {240, 400}, {0, 300}}},
      {"wider than 64 words", 5000, {1, 0, 4999, 1}, {{4090, 4100}, {100, 4096}, {0, 5000}}},
      {"holes punched, then filled",
       700,
       {0, 0, 700, 1},
       {{64, 128}, {200, 201}, {130, 190}, {500, 650}, {0, 700}, {0, 700}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewCoverage coverage;
    coverage.Reset(c.width, 2, c.opening);
    // The model holds one flag per pixel, true only inside the opening's columns. Only row 0 is
    // covered.
    std::vector<bool> open(static_cast<std::size_t>(c.width));
    for (std::int32_t x = 0; x < c.width; ++x) {
      open[static_cast<std::size_t>(x)] = x >= c.opening.left && x < c.opening.right;
    }
    for (const Piece& span : c.spans) {
      std::vector<Piece> wanted;
      for (std::int32_t x = std::max(span.first, 0); x < std::min(span.second, c.width); ++x) {
        if (!open[static_cast<std::size_t>(x)]) continue;
        open[static_cast<std::size_t>(x)] = false;
        // Adjacent closed pixels are merged into one run, so each span yields one piece for each
        // stretch of still-open pixels.
        if (!wanted.empty() && wanted.back().second == x) {
          ++wanted.back().second;
        } else {
          wanted.push_back({x, x + 1});
        }
      }
      std::vector<Piece> got;
      coverage.Cover(0, span.first, span.second, [&](std::int32_t from, std::int32_t to) {
        got.push_back({from, to});
      });
      EXPECT_EQ(got, wanted) << span.first << " to " << span.second;
    }
    EXPECT_FALSE(coverage.RowOpen(0));
    EXPECT_FALSE(coverage.RowOpen(1));  // outside the opening
  }
}

// The background goes exactly where nothing was painted, and nowhere else.
TEST(ViewCoverageTest, FillOpenColoursOnlyWhatIsStillOpen) {
  for (const std::int32_t width : {200, 4200}) {
    SCOPED_TRACE(width);
    ViewCoverage coverage;
    coverage.Reset(width, 1, {3, 0, width - 3, 1});
    const std::vector<Piece> painted = {{10, 20}, {64, 128}, {130, 131}, {133, 190}};
    for (const Piece& span : painted) {
      coverage.Cover(0, span.first, span.second, [](std::int32_t, std::int32_t) {});
    }
    std::vector<std::uint32_t> line(static_cast<std::size_t>(width), 0);
    coverage.FillOpen(0, line.data(), 7);
    for (std::int32_t x = 0; x < width; ++x) {
      bool open = x >= 3 && x < width - 3;
      // A pixel should get colour 7 only inside the opening and outside every painted span.
      // Columns 20, 131 and 132 lie between spans and are filled, while 130 is not.
      for (const Piece& span : painted) open = open && !(x >= span.first && x < span.second);
      ASSERT_EQ(line[static_cast<std::size_t>(x)], open ? 7u : 0u) << x;
    }
    // FillOpen also closes what it fills, so the row is no longer open even though the painted
    // spans left gaps.
    EXPECT_FALSE(coverage.RowOpen(0));
  }
}

}  // namespace
