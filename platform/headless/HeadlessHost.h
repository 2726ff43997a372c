#pragma once
// The host for tests and benchmarks: no display, no audio device. Its clock is
// virtual: sleeping and Advance move it on, and so does a loop that keeps
// reading it (every 16 reads in a row without a sleep move it 1 ms), so a
// spin-wait ends. Input is scripted by frame, a frame being one DoEvents
// call: what is scheduled for frame N happens in the Nth DoEvents, counted
// from 1. Message boxes are recorded instead of shown. Everything is
// deterministic.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/host/HostBase.h"

namespace platform {

class HeadlessHost final : public HostBase {
 public:
  struct Options {
    std::int32_t screenWidth = 1024;
    std::int32_t screenHeight = 768;
    std::int32_t clockStart = 0;  // the first TimeGetTime reading
    double startDate = 45292.5;   // what Now() reads at clockStart: 1 January 2024, noon
    std::string programFolder;    // empty: the folder of the test program
    // Keep a copy of the view's image on every refresh, for PresentedPixel.
    bool keepPresentedFrames = false;
    // Another input device that feeds the key table in every DoEvents, after
    // the scripted events of its frame: tests play with a game controller.
    std::function<void(KeyTable& keys, std::int32_t frame, std::int32_t nowMs)> deviceInput;
  };

  static constexpr std::int32_t kReadsPerSpinMillisecond = 16;

  HeadlessHost();
  explicit HeadlessHost(const Options& options);

  std::int32_t ScreenWidth() const override { return options_.screenWidth; }
  std::int32_t ScreenHeight() const override { return options_.screenHeight; }
  std::string ProgramFolder() const override { return options_.programFolder; }

  std::int32_t TimeGetTime() override;
  void Sleep(std::int32_t milliseconds) override;
  void TimeBeginPeriod(std::int32_t) override {}
  double Now() override;

  ScreenPoint GetCursorPos() override { return cursor_; }
  void DoEvents() override;
  void MessageBox(const std::string& text) override { messageBoxes_.push_back(text); }
  void RefreshView() override;

  // --- for tests ---
  // Moves the clock on, as slow work would.
  void Advance(std::int32_t milliseconds);
  std::int64_t ElapsedMilliseconds() const { return elapsed_; }
  // DoEvents calls so far: the number of the frame last delivered.
  std::int32_t Frame() const { return frame_; }

  // Scripted input; a frame that has passed already means the next DoEvents.
  void ScheduleKeyPress(std::int32_t frame, std::uint8_t code);
  void ScheduleKeyRelease(std::int32_t frame, std::uint8_t code);
  void ScheduleCursorMove(std::int32_t frame, ScreenPoint position);
  void ScheduleCloseRequest(std::int32_t frame);
  void ScheduleFocusLoss(std::int32_t frame);
  void ScheduleClick(std::int32_t frame);

  const std::vector<std::string>& MessageBoxes() const { return messageBoxes_; }
  std::int32_t RefreshCount() const { return refreshCount_; }
  // A pixel of the screen as the last refresh left it: black outside the
  // view, its border colour, or the image. Needs keepPresentedFrames.
  gdi::COLORREF PresentedPixel(std::int32_t x, std::int32_t y) const;

 protected:
  std::int32_t ClockNow() const override { return clock_; }

 private:
  enum class EventKind { KeyPress, KeyRelease, CursorMove, CloseRequest, FocusLoss, Click };
  struct Event {
    EventKind kind;
    std::uint8_t code = 0;
    ScreenPoint position;
  };

  void Schedule(std::int32_t frame, const Event& event);
  void Deliver(const Event& event);
  void MoveClock(std::int64_t milliseconds);

  Options options_;
  std::int32_t clock_ = 0;
  std::int64_t elapsed_ = 0;
  std::int32_t readsInARow_ = 0;
  std::int32_t frame_ = 0;
  ScreenPoint cursor_;
  std::multimap<std::int32_t, Event> script_;
  std::vector<std::string> messageBoxes_;
  std::int32_t refreshCount_ = 0;
  std::vector<gdi::COLORREF> presented_;
  ViewRect presentedView_;
  std::int32_t presentedWidth_ = 0;
  std::int32_t presentedHeight_ = 0;
};

}  // namespace platform
