#pragma once
// Owners for the handles of Gdi.h, so that no way out of a drawing procedure
// (an error thrown halfway included) leaves an object alive or selected.
//
//   Owned<H>          deletes the object it holds (device context, bitmap,
//                     pen, brush or font).
//   Selection<H>      selects an object into a device context and puts the
//                     previous one back; the object is not its own.
//   OwnedSelection<H> both: a new object of ours selected for one scope.
//
// The three are one pattern over the five kinds of handle and a few lines
// each, so they share this header; MemoryDC, a context with a bitmap of its
// own, is a class of its own.

#include <utility>

#include "platform/gdi/Gdi.h"

namespace gdi {

namespace handles {

inline bool Delete(HDC dc) {
  return DeleteDC(dc);
}
inline bool Delete(HBITMAP bitmap) {
  return DeleteBitmap(bitmap);
}
inline bool Delete(HPEN pen) {
  return DeletePen(pen);
}
inline bool Delete(HBRUSH brush) {
  return DeleteBrush(brush);
}
inline bool Delete(HFONT font) {
  return DeleteFont(font);
}

inline HBITMAP Select(HDC dc, HBITMAP bitmap) {
  return SelectBitmap(dc, bitmap);
}
inline HPEN Select(HDC dc, HPEN pen) {
  return SelectPen(dc, pen);
}
inline HBRUSH Select(HDC dc, HBRUSH brush) {
  return SelectBrush(dc, brush);
}
inline HFONT Select(HDC dc, HFONT font) {
  return SelectFont(dc, font);
}

}  // namespace handles

// Sole owner of one object; a null handle owns nothing. An object still
// selected into a device context cannot be deleted, so put it back first
// (Selection and MemoryDC do).
template <typename Handle>
class Owned {
 public:
  Owned() = default;
  explicit Owned(Handle handle) : handle_(handle) {}
  ~Owned() { reset(); }
  Owned(Owned&& other) noexcept : handle_(other.release()) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  // Deletes the object held and holds the new one.
  void reset(Handle handle = nullptr) {
    if (handle_ != nullptr) handles::Delete(handle_);
    handle_ = handle;
  }
  // Gives the object up without deleting it.
  Handle release() { return std::exchange(handle_, nullptr); }

 private:
  Handle handle_ = nullptr;
};

using OwnedDC = Owned<HDC>;
using OwnedBitmap = Owned<HBITMAP>;
using OwnedPen = Owned<HPEN>;
using OwnedBrush = Owned<HBRUSH>;
using OwnedFont = Owned<HFONT>;

// An object selected into a device context until the end of the scope. A null
// context or object selects nothing and puts nothing back.
template <typename Handle>
class Selection {
 public:
  Selection(HDC dc, Handle object) : dc_(dc), previous_(handles::Select(dc, object)) {}
  ~Selection() { handles::Select(dc_, previous_); }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

 private:
  HDC dc_;
  Handle previous_;
};

// A new object (a pen, brush or font just made) selected into a device context
// for the scope: on the way out the previous object goes back and this one is
// deleted.
template <typename Handle>
class OwnedSelection {
 public:
  OwnedSelection(HDC dc, Handle object) : object_(object), selection_(dc, object) {}
  Handle get() const { return object_.get(); }

 private:
  Owned<Handle> object_;         // deleted last,
  Selection<Handle> selection_;  // once it is no longer selected
};

}  // namespace gdi
