#include "editing/idleloop.h"

#include <cstdio>

#include "editing/dispatch.h"

namespace terramold {

namespace {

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

void IdleLoop::FormCreate() {
    CaptionPrefix = Prefix(false);
    rateMark_ = clock_() - 10;
}

void IdleLoop::StartTimer() {
    lastFrame_ = clock_();
    waiting_ = false;
}

void IdleLoop::AppOnActivate() {
    AppActive = true;
}

void IdleLoop::AppOnDeactivate() {
    AppActive = false;
    if (!e_.Compiling) e_.Controls.Caption = std::string(ApplicationTitle) + " " + VersionText;
}

void IdleLoop::SetFullscreen(bool fullscreen) {
    CaptionPrefix = Prefix(fullscreen);
}

int IdleLoop::Pass() {
    if (waiting_) {
        const uint32_t now = clock_();
        if (now - lastFrame_ < endAt_ - lastFrame_) return static_cast<int>(endAt_ - now);
        waiting_ = false;
        EndFrame(now);
        return 0;
    }
    if (!Initialised || !AppActive) return -1;
    FrameSteps(e_);
    if (render_) render_();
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
    // A running compile shows its progress there instead.
    if (e_.Compiling) return;
    e_.Controls.Caption =
        CaptionPrefix + FrameRateText(FrameRate) + (c.AutoFPS ? " Auto) - " : ") - ");
}

}  // namespace terramold
