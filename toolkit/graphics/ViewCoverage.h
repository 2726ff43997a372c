#pragma once
// A record of which pixels of a view are still open to paint, one bit each,
// for drawing layers from the front back: each layer paints only what the
// layers in front of it left open and closes what it painted, so no pixel is
// painted twice. A second level of bits marks the words with pixels still
// open, so a span wholly behind what is painted is passed over at once.
// Sized once per view size; a frame allocates nothing.

#include <bit>
#include <cstdint>
#include <vector>

#include "platform/gdi/Gdi.h"

class ViewCoverage {
 public:
  // Opens the pixels of pOpening (clipped to the view) and closes all others.
  void Reset(std::int32_t pWidth, std::int32_t pHeight, const gdi::Rect& pOpening);

  std::int32_t Width() const { return mWidth; }
  std::int32_t Height() const { return mHeight; }
  bool RowOpen(std::int32_t pY) const { return mOpenInRow[static_cast<std::size_t>(pY)] != 0; }

  // Calls pPaint(from, to) for each open run of [pFrom, pTo) on row pY, left
  // to right, and closes those pixels. The row must lie in the view; the
  // columns are clipped to it.
  template <typename Paint>
  void Cover(std::int32_t pY, std::int64_t pFrom, std::int64_t pTo, Paint&& pPaint) {
    if (pFrom < 0) pFrom = 0;
    if (pTo > mWidth) pTo = mWidth;
    std::int32_t& open = mOpenInRow[static_cast<std::size_t>(pY)];
    if (pFrom >= pTo || open == 0) return;
    const auto row = static_cast<std::size_t>(pY);
    std::uint64_t* words = mBits.data() + row * mWordsPerRow;
    std::uint64_t* live = mLiveWords.data() + row * mLivePerRow;
    const auto from = static_cast<std::int32_t>(pFrom);
    const auto to = static_cast<std::int32_t>(pTo);
    const std::int32_t firstWord = from / 64;
    const std::int32_t lastWord = (to - 1) / 64;
    if (firstWord == lastWord) {
      // A short span, within one word: most of a cloud's or a fine picture's.
      const std::int32_t base = firstWord * 64;
      std::uint64_t bits = words[firstWord] & (~std::uint64_t{0} << (from - base));
      if (to - base < 64) bits &= ~(~std::uint64_t{0} << (to - base));
      if (bits == 0) return;
      words[firstWord] &= ~bits;
      if (words[firstWord] == 0) live[firstWord / 64] &= ~(std::uint64_t{1} << (firstWord % 64));
      ForEachRun(bits, base, [&](std::int32_t runStart, std::int32_t runEnd) {
        open -= runEnd - runStart;
        pPaint(runStart, runEnd);
      });
      return;
    }
    // An open run is reported once even when it crosses words.
    std::int32_t runFrom = 0;
    std::int32_t runTo = -1;
    for (std::int32_t l = firstWord / 64; l <= lastWord / 64; ++l) {
      // Only the words with open pixels left: a span wholly behind what is
      // painted costs next to nothing.
      const std::int32_t lBase = l * 64;
      std::uint64_t wordsLeft = live[l];
      if (firstWord > lBase) wordsLeft &= ~std::uint64_t{0} << (firstWord - lBase);
      if (lastWord < lBase + 63) wordsLeft &= ~(~std::uint64_t{0} << (lastWord - lBase + 1));
      while (wordsLeft != 0) {
        const int k = std::countr_zero(wordsLeft);
        wordsLeft &= wordsLeft - 1;
        const std::int32_t w = lBase + k;
        const std::int32_t base = w * 64;
        std::uint64_t bits = words[w];
        if (from > base) bits &= ~std::uint64_t{0} << (from - base);
        if (to < base + 64) bits &= ~(~std::uint64_t{0} << (to - base));
        words[w] &= ~bits;
        if (words[w] == 0) live[l] &= ~(std::uint64_t{1} << k);
        ForEachRun(bits, base, [&](std::int32_t runStart, std::int32_t runEnd) {
          open -= runEnd - runStart;
          if (runStart != runTo) {
            if (runTo > runFrom) pPaint(runFrom, runTo);
            runFrom = runStart;
          }
          runTo = runEnd;
        });
      }
    }
    if (runTo > runFrom) pPaint(runFrom, runTo);
  }

  // Gives every open pixel of row pY in pLine the colour and closes the row,
  // word by word: a wholly open word is one plain fill.
  void FillOpen(std::int32_t pY, std::uint32_t* pLine, std::uint32_t pColour);

 private:
  // Calls pRun(from, to) for each run of set bits of pBits, left to right, as
  // columns from pBase.
  template <typename Run>
  static void ForEachRun(std::uint64_t pBits, std::int32_t pBase, Run&& pRun) {
    while (pBits != 0) {
      const int start = std::countr_zero(pBits);
      const int length = std::countr_one(pBits >> start);
      pRun(pBase + start, pBase + start + length);
      pBits = length + start >= 64 ? 0 : pBits & (~std::uint64_t{0} << (start + length));
    }
  }

  std::int32_t mWidth = 0;
  std::int32_t mHeight = 0;
  std::size_t mWordsPerRow = 0;
  std::size_t mLivePerRow = 0;
  std::vector<std::uint64_t> mBits;       // 1: open
  std::vector<std::uint64_t> mLiveWords;  // 1: the word of mBits has open pixels
  std::vector<std::int32_t> mOpenInRow;   // open pixels left in each row
};
