/*
 * Holds one bit per pixel in each row, a second level with one bit per 64-pixel word, and a count
 * of open pixels per row. Reset builds this for a frame, Cover closes spans as layers are drawn,
 * and FillOpen paints what is still open on a row and closes it. Reset must come first, since the
 * other calls index rows by the height it set.
 */
#include "toolkit/graphics/ViewCoverage.h"

#include <algorithm>

void ViewCoverage::Reset(std::int32_t pWidth, std::int32_t pHeight, const gdi::Rect& pOpening) {
  pWidth = std::max(pWidth, 0);
  pHeight = std::max(pHeight, 0);
  // Storage is reallocated only when the size changes, and the fills below clear it on every call.
  // For a width of 130, each row takes 3 words and 1 live word.
  if (pWidth != mWidth || pHeight != mHeight) {
    mWidth = pWidth;
    mHeight = pHeight;
    mWordsPerRow = (static_cast<std::size_t>(pWidth) + 63) / 64;
    mLivePerRow = (mWordsPerRow + 63) / 64;
    mBits.assign(mWordsPerRow * static_cast<std::size_t>(pHeight), 0);
    mLiveWords.assign(mLivePerRow * static_cast<std::size_t>(pHeight), 0);
    mOpenInRow.assign(static_cast<std::size_t>(pHeight), 0);
  }
  const std::int32_t left = std::clamp(pOpening.left, 0, mWidth);
  const std::int32_t right = std::clamp(pOpening.right, left, mWidth);
  const std::int32_t top = std::clamp(pOpening.top, 0, mHeight);
  const std::int32_t bottom = std::clamp(pOpening.bottom, top, mHeight);
  std::fill(mOpenInRow.begin(), mOpenInRow.end(), 0);
  std::fill(mBits.begin(), mBits.end(), 0);
  std::fill(mLiveWords.begin(), mLiveWords.end(), 0);
  if (left == right || top == bottom) return;
  // One open row, then copied to the others.
  std::uint64_t* first = mBits.data() + static_cast<std::size_t>(top) * mWordsPerRow;
  std::uint64_t* firstLive = mLiveWords.data() + static_cast<std::size_t>(top) * mLivePerRow;
  for (std::int32_t x = left; x < right; ++x) {
    first[x / 64] |= std::uint64_t{1} << (x % 64);
    // A live word covers 64 words, that is 4096 columns: x = 130 sets bit 2 of word 2 and bit 2 of
    // live word 0.
    firstLive[x / 4096] |= std::uint64_t{1} << (x / 64 % 64);
  }
  for (std::int32_t y = top; y < bottom; ++y) {
    const auto row = static_cast<std::size_t>(y);
    std::copy(first, first + mWordsPerRow, mBits.data() + row * mWordsPerRow);
    std::copy(firstLive, firstLive + mLivePerRow, mLiveWords.data() + row * mLivePerRow);
    mOpenInRow[row] = right - left;
  }
}

void ViewCoverage::FillOpen(std::int32_t pY, std::uint32_t* pLine, std::uint32_t pColour) {
  const auto row = static_cast<std::size_t>(pY);
  if (mOpenInRow[row] == 0) return;
  std::uint64_t* words = mBits.data() + row * mWordsPerRow;
  std::uint64_t* live = mLiveWords.data() + row * mLivePerRow;
  for (std::size_t l = 0; l < mLivePerRow; ++l) {
    for (std::uint64_t wordsLeft = live[l]; wordsLeft != 0; wordsLeft &= wordsLeft - 1) {
      // The live bit gives the index of a word with open pixels, so words with none are never
      // read.
      const std::size_t w = l * 64 + static_cast<std::size_t>(std::countr_zero(wordsLeft));
      const std::uint64_t bits = words[w];
      std::uint32_t* pixels = pLine + w * 64;
      // A word is wholly open only when all 64 of its columns lie inside the width, so this fill
      // never writes past the row's pixels.
      if (bits == ~std::uint64_t{0}) {
        std::fill_n(pixels, 64, pColour);
      } else {
        // Open runs only; the last word may reach past the view's width, but
        // its bits there are never open.
        for (std::uint64_t left = bits; left != 0;) {
          const int start = std::countr_zero(left);
          const int length = std::countr_one(left >> start);
          std::fill_n(pixels + start, length, pColour);
          left = start + length >= 64 ? 0 : left & (~std::uint64_t{0} << (start + length));
        }
      }
      words[w] = 0;
    }
    live[l] = 0;
  }
  mOpenInRow[row] = 0;
}
