// SPDX-License-Identifier: GPL-3.0-or-later
// The main loop of the editor: one pass after another while the application is active, each
// applying what held buttons do, drawing a frame and pacing itself. The loop never sleeps: a
// pass that must wait for the frame delay says how long, and the window's timer calls it again
// then, so window events keep flowing while it waits.
//
// With "Draw only when something changes" (DrawOnChange) a pass draws only when a frame is
// needed: the editor wants one (Editor::FrameWanted), a button is held on the view, or Compile
// Map runs. Otherwise the loop rests, drawing nothing, until the window wakes it. The rate is
// measured over frames drawn one after another, so rest does not count; the caption keeps the
// last rate measured (before the first measurement, the rate of the frames drawn so far).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "editing/editor.h"

namespace terramold {

class IdleLoop {
  public:
    IdleLoop(Editor& editor, MillisecondClock clock, std::function<void()> render);

    bool Initialised = false;  // the device and the icons are ready
    bool AppActive = false;    // the application has the focus and is not minimised
    float FrameRate = 0;
    std::string CaptionPrefix;

    // The window was created: the caption prefix and the rate mark.
    void SetUpCaption();
    // The start-up sequence: the frame timer starts from now.
    void StartTimer();
    void ApplicationActivated();
    // The rate leaves the caption while the editor is in the background, unless a compile shows
    // its progress there.
    void ApplicationDeactivated();
    // The window was maximised (true) or restored (false).
    void SetFullscreen(bool fullscreen);

    // One pass. Returns the milliseconds to wait before the next (0: at once), or -1 when the
    // loop is to stop until the application is activated again or, resting, until something
    // needs a frame.
    int Pass();

    // Whether the next pass draws, rather than rests.
    bool NeedsFrame() const;
    bool Resting() const { return resting_; }
    uint64_t FramesDrawn() const { return framesDrawn_; }

    uint32_t LastFrameTime() const { return lastFrame_; }
    uint32_t FramesSinceMeasure() const { return frameCounter_; }

  private:
    void EndFrame(uint32_t now);
    void Rest(uint32_t now);
    void ShowRate();

    Editor& e_;
    MillisecondClock clock_;
    std::function<void()> render_;
    uint32_t lastFrame_ = 0;
    uint32_t lastSteps_ = 0;  // when the held buttons last acted
    uint32_t frameCounter_ = 0;
    uint32_t rateMark_ = 0;
    bool waiting_ = false;  // the frame is drawn; it ends when the delay has passed
    uint32_t endAt_ = 0;
    bool resting_ = false;
    bool measured_ = false;  // a rate was measured over 25 frames
    uint64_t framesDrawn_ = 0;
};

// "62": the rate as the caption shows it, fixed with no decimals.
std::string FrameRateText(float rate);

}  // namespace terramold
