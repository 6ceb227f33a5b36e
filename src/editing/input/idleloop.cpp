// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/input/idleloop.h"

#include <algorithm>
#include <cstdio>

#include "editing/input/dispatch.h"

namespace terramold {

namespace {

// A frame wanted this long after the last one (beyond the frame delay) was held up.
constexpr uint32_t HeldUpMs = 1000;

std::string Prefix(bool fullscreen) {
    return std::string(ApplicationTitle) + " " + VersionText +
           (fullscreen ? "  = Fullscreen =" : "") + "  - (FPS: ";
}

}  // namespace

std::string FrameRateText(float rate) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(rate));
    return buf;
}

IdleLoop::IdleLoop(Editor& editor, MillisecondClock clock, std::function<void()> render)
    : e_(editor), clock_(std::move(clock)), render_(std::move(render)) {}

void IdleLoop::SetUpCaption() {
    CaptionPrefix = Prefix(false);
    rateMark_ = clock_() - 10;
}

void IdleLoop::StartTimer() {
    lastFrame_ = lastSteps_ = clock_();
    waiting_ = false;
    // Drawing on change, the first run of frames is measured from its own start.
    resting_ = e_.Config.DrawOnChange;
}

void IdleLoop::ApplicationActivated() {
    AppActive = true;
}

void IdleLoop::ApplicationDeactivated() {
    AppActive = false;
    if (!e_.Compiling()) e_.Controls.Caption = std::string(ApplicationTitle) + " " + VersionText;
}

void IdleLoop::SetFullscreen(bool fullscreen) {
    CaptionPrefix = Prefix(fullscreen);
}

int IdleLoop::Pass() {
    if (waiting_) {
        const uint32_t now = clock_();
        if (now - lastFrame_ < endAt_ - lastFrame_) return static_cast<int>(endAt_ - now);
        waiting_ = false;
        if (now - endAt_ > HeldUpMs) {
            // Held up in its wait (see below): it ends a run not measured.
            lastFrame_ = now;
            resting_ = true;
            return 0;
        }
        EndFrame(now);
        return 0;
    }
    if (!Initialised || !AppActive) return -1;
    const uint32_t start = clock_();
    if (!NeedsFrame()) {
        Rest(start);
        return -1;
    }
    // Frames wanted that were held up far longer than any frame delay: a modal box (the
    // recovered maps, the options) or a stopped process had the thread. The run goes on as
    // after a rest, its rate not measured over the time it was held.
    const uint32_t delayMs = static_cast<uint32_t>(std::max(e_.Config.FRAMEAT, 0));
    if (!resting_ && start - lastFrame_ > HeldUpMs + delayMs) resting_ = true;
    if (resting_) {
        // A run of frames starts: the rate is measured from here, and the held buttons act for
        // one frame's time, not for the whole rest.
        resting_ = false;
        frameCounter_ = 0;
        rateMark_ = start;
        lastSteps_ = start - FrameStepMilliseconds;
    }
    e_.FrameDrawn();
    FrameSteps(e_, start - lastSteps_);
    lastSteps_ = start;
    if (render_) render_();
    ++framesDrawn_;
    const uint32_t now = clock_();
    const int32_t delay = e_.Config.FRAMEAT;
    if (delay > 0 && now - lastFrame_ < static_cast<uint32_t>(delay)) {
        waiting_ = true;
        endAt_ = lastFrame_ + static_cast<uint32_t>(delay);
        return static_cast<int>(endAt_ - now);
    }
    EndFrame(now);
    return 0;
}

bool IdleLoop::NeedsFrame() const {
    if (!e_.Config.DrawOnChange || e_.FrameWanted() || e_.Compiling()) return true;
    const EditingState& s = e_.Edit;
    return s.LeftDown || s.RightDown || s.ShiftLeftDown || s.DraggingWaypoint || s.Camera.Panning ||
           s.RectangleShown();
}

void IdleLoop::Rest(uint32_t now) {
    if (resting_) return;
    resting_ = true;
    // Until a whole measurement, the caption shows the rate of what was drawn so far.
    const bool partial = !measured_ && frameCounter_ > 0;
    if (partial && !e_.Compiling()) {
        const uint32_t elapsed = now - rateMark_;
        FrameRate = elapsed == 0
                        ? 999.0f
                        : 1000.0f * static_cast<float>(frameCounter_) / static_cast<float>(elapsed);
    }
    // Drawing frame after frame, the next measurement would put the rate back in place of a
    // compile's progress; at rest there is none, so the last rate goes back now.
    if ((measured_ || partial) && !e_.Compiling()) ShowRate();
    frameCounter_ = 0;
}

void IdleLoop::EndFrame(uint32_t now) {
    lastFrame_ = now;
    if (++frameCounter_ < 25) return;
    frameCounter_ = 0;
    const uint32_t elapsed = now - rateMark_;
    FrameRate = elapsed == 0 ? 999.0f : 25000.0f / static_cast<float>(elapsed);
    rateMark_ = now;
    TConfig& c = e_.Config;
    if (c.AutoFPS) {
        if (FrameRate > 69) {
            ++c.FRAMEAT;
        } else if (FrameRate < 60) {
            if (FrameRate < 10)
                c.FRAMEAT = 0;
            else if (c.FRAMEAT > 0)
                --c.FRAMEAT;
        }
    }
    measured_ = true;
    // A running compile shows its progress there instead.
    if (!e_.Compiling()) ShowRate();
}

void IdleLoop::ShowRate() {
    e_.Controls.Caption =
        CaptionPrefix + FrameRateText(FrameRate) + (e_.Config.AutoFPS ? " Auto) - " : ") - ");
}

}  // namespace terramold
