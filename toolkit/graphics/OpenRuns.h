#pragma once
// The runs of one view row still open to paint, left to right, for drawing
// layers from the front back one row at a time: each layer paints only what
// the layers in front of it left open and closes what it painted, so no pixel
// is painted twice, and a row closed early lets the layers behind pass. Room
// is made once per view width; a row allocates nothing.

#include <algorithm>
#include <cstdint>
#include <vector>

class OpenRuns {
 public:
  // Room for any row up to pWidth pixels wide.
  void Reserve(std::int32_t pWidth);
  // Opens [pFrom, pTo) alone (nothing when empty), within the reserved width.
  void Reset(std::int32_t pFrom, std::int32_t pTo) {
    mCount = 0;
    if (pFrom >= pTo || mRuns.empty()) return;
    mRuns[0] = {pFrom, pTo};
    mCount = 1;
  }

  // Opens [pFrom, pTo) too (nothing when empty), right of and apart from
  // every run open now, within the reserved width.
  void Add(std::int32_t pFrom, std::int32_t pTo) {
    if (pFrom >= pTo || mCount >= mRuns.size()) return;
    mRuns[mCount++] = {pFrom, pTo};
  }
  bool Empty() const { return mCount == 0; }

  // Covers the spans [first, last), each shifted by pOffset, sorted left to
  // right and apart (any type with from and to): calls pPaint(from, to) for
  // each open piece they cover, left to right, and closes it. Only the open
  // runs within the spans' reach are looked at, so a row of many small
  // copies costs no more than the runs each one meets.
  template <typename SpanIt, typename Paint>
  void Cover(SpanIt first, SpanIt last, std::int32_t pOffset, Paint&& pPaint) {
    if (first == last || mCount == 0) return;
    Run* const runs = mRuns.data();
    Run* const runsEnd = runs + mCount;
    Run* const begin = std::upper_bound(runs, runsEnd, pOffset + first->from,
                                        [](std::int32_t x, const Run& run) { return x < run.to; });
    Run* const end = std::lower_bound(begin, runsEnd, pOffset + (last - 1)->to,
                                      [](const Run& run, std::int32_t x) { return run.from < x; });
    if (begin == end) return;
    // What stays open of the runs [begin, end), built aside, then put in
    // their place.
    Run* const pieces = mSpare.data();
    std::size_t left = 0;
    for (const Run* run = begin; run != end; ++run) {
      std::int32_t at = run->from;
      const std::int32_t runEnd = run->to;
      // Spans ended before this run are done for every run after it too.
      while (first != last && pOffset + first->to <= at) ++first;
      while (first != last && pOffset + first->from < runEnd) {
        const std::int32_t from = std::max(pOffset + first->from, at);
        const std::int32_t to = std::min(pOffset + first->to, runEnd);
        if (from > at) pieces[left++] = {at, from};
        pPaint(from, to);
        at = to;
        // A span reaching past this run may cover the next one too.
        if (pOffset + first->to > runEnd) break;
        ++first;
      }
      if (at < runEnd) pieces[left++] = {at, runEnd};
    }
    const auto replaced = static_cast<std::size_t>(end - begin);
    if (left > replaced) {
      std::copy_backward(end, runsEnd, runsEnd + (left - replaced));
    } else if (left < replaced) {
      std::copy(end, runsEnd, begin + left);
    }
    std::copy(pieces, pieces + left, begin);
    mCount = mCount - replaced + left;
  }

  // Calls pFill(from, to) for each open run, left to right.
  template <typename Fill>
  void ForEachOpen(Fill&& pFill) const {
    for (std::size_t r = 0; r < mCount; ++r) pFill(mRuns[r].from, mRuns[r].to);
  }

 private:
  struct Run {
    std::int32_t from;
    std::int32_t to;
  };
  std::vector<Run> mRuns;
  std::vector<Run> mSpare;  // the next runs, built while covering
  std::size_t mCount = 0;
};
