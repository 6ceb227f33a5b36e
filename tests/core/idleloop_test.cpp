// SPDX-License-Identifier: GPL-3.0-or-later
// The idle loop's pacing and frame-rate caption, on a clock the test moves.
#include "editing/input/idleloop.h"

#include <gtest/gtest.h>

#include "editing/input/dispatch.h"
#include "support/fakeview.h"

namespace terramold::test {
namespace {

struct FakeLoop {
    // The text's loop, drawing frame after frame, unless `drawOnChange`.
    explicit FakeLoop(uint32_t frameMs, bool drawOnChange = false) : f("idle"), renderMs(frameMs) {
        f.E->Config.DrawOnChange = drawOnChange;
        loop = std::make_unique<IdleLoop>(
            *f.E, [this] { return now; },
            [this] {
                ++frames;
                now += renderMs;
            });
        loop->SetUpCaption();
        loop->StartTimer();
        loop->Initialised = true;
        loop->ApplicationActivated();
    }
    // Runs passes as the window's timer does, for `ms` of clock time; records when frames end.
    // A resting loop is asked again every millisecond, as if woken for nothing.
    void Run(uint32_t ms, bool mayRest = false) {
        const uint32_t until = now + ms;
        while (now < until) {
            const uint32_t last = loop->LastFrameTime();
            const uint32_t counted = loop->FramesSinceMeasure();
            const int delay = loop->Pass();
            if (mayRest && delay < 0) {
                ++now;
                continue;
            }
            ASSERT_GE(delay, 0);
            if (loop->LastFrameTime() != last || loop->FramesSinceMeasure() != counted)
                ends.push_back(loop->LastFrameTime());
            now += static_cast<uint32_t>(delay);
            if (delay == 0 && renderMs == 0) ++now;  // a pass costs something
        }
    }

    EditorFixture f;
    uint32_t now = 100000;
    uint32_t renderMs;
    int frames = 0;
    std::vector<uint32_t> ends;
    std::unique_ptr<IdleLoop> loop;
};

TEST(IdleLoop, AFrameDelayKeepsFramesApartAndTheCaptionShowsTheRate) {
    FakeLoop l(2);
    l.f.E->Config.FRAMEAT = 16;
    l.f.E->Config.AutoFPS = false;
    l.Run(2000);
    ASSERT_GT(l.ends.size(), 100u);
    for (size_t i = 1; i < l.ends.size(); ++i) EXPECT_GE(l.ends[i] - l.ends[i - 1], 16u) << i;
    EXPECT_LE(l.loop->FrameRate, 62.5f);
    EXPECT_GE(l.loop->FrameRate, 60.0f);
    const std::string& caption = l.f.E->Controls.Caption;
    EXPECT_EQ(caption,
              "Korvan Terramold Version 1.6  - (FPS: " + FrameRateText(l.loop->FrameRate) + ") - ");
    EXPECT_EQ(l.f.E->Config.FRAMEAT, 16);
}

TEST(IdleLoop, AutomaticControlHoldsTheRateNearSixty) {
    // 200 frames a second: the delay grows by one per 25 frames until the rate is 69 or below.
    FakeLoop fast(5);
    fast.f.E->Config.FRAMEAT = 0;
    fast.Run(125);  // the first 25 frames
    EXPECT_EQ(fast.f.E->Config.FRAMEAT, 1);
    EXPECT_EQ(fast.f.E->Controls.Caption.substr(fast.f.E->Controls.Caption.size() - 9),
              " Auto) - ");
    fast.Run(30000);
    EXPECT_GT(fast.loop->FrameRate, 55.0f);
    EXPECT_LE(fast.loop->FrameRate, 69.0f);
    const int settled = fast.f.E->Config.FRAMEAT;
    EXPECT_GE(settled, 14);
    EXPECT_LE(settled, 17);

    // 8 frames a second: the delay drops to 0 at the next measurement.
    FakeLoop slow(125);
    slow.f.E->Config.FRAMEAT = 5;
    slow.Run(25 * 125);
    EXPECT_EQ(slow.f.E->Config.FRAMEAT, 0);
}

TEST(IdleLoop, AutomaticControlActsAboveSixtyNineAndBelowSixtyAndTen) {
    // The first measurement runs from 10 ms before the window was made; its first frame's cost
    // sets where the 25 frames end.
    struct Case {
        uint32_t FirstMs, OtherMs;
        int Before, After;
    };
    const Case cases[] = {
        {14, 14, 1, 2},   // 360 ms: 69.4 frames a second, too fast
        {17, 14, 1, 1},   // 363 ms: 68.9, left alone
        {22, 16, 1, 1},   // 416 ms: 60.1
        {23, 16, 1, 0},   // 417 ms: 59.95, too slow
        {90, 100, 5, 4},  // 2500 ms: 10.0, one less
        {91, 100, 5, 0},  // 2501 ms: below 10, no delay at all
    };
    for (const Case& c : cases) {
        FakeLoop l(c.FirstMs);
        l.f.E->Config.FRAMEAT = c.Before;
        l.Run(c.FirstMs);
        l.renderMs = c.OtherMs;
        l.Run(24 * c.OtherMs);
        const uint32_t elapsed = c.FirstMs + 24 * c.OtherMs + 10;
        EXPECT_FLOAT_EQ(l.loop->FrameRate, 25000.0f / static_cast<float>(elapsed)) << elapsed;
        EXPECT_EQ(l.f.E->Config.FRAMEAT, c.After) << elapsed;
    }
}

// A modal box (the recovered maps, the options) holds the loop for as long as it is open: the
// frames after it are measured from their own start, not over the box's time, which showed
// "FPS: 0" and set the automatic delay to nothing.
TEST(IdleLoop, AFrameRunHeldUpByABoxIsMeasuredFromWhereItGoesOn) {
    FakeLoop l(4);
    l.f.E->Config.FRAMEAT = 5;
    l.Run(40);  // eight frames of a run of 25
    l.now += 30000;
    l.Run(30 * 5);  // the 25 frames of a measurement
    EXPECT_GT(l.loop->FrameRate, 150.0f);
    EXPECT_LE(l.loop->FrameRate, 250.0f);
    EXPECT_GE(l.f.E->Config.FRAMEAT, 5);
}

TEST(IdleLoop, NothingIsDrawnWhileInactiveOrBeforeTheDeviceIsReady) {
    FakeLoop l(1);
    l.loop->ApplicationDeactivated();
    EXPECT_EQ(l.loop->Pass(), -1);
    EXPECT_EQ(l.frames, 0);
    EXPECT_EQ(l.f.E->Controls.Caption, "Korvan Terramold Version 1.6");
    l.loop->ApplicationActivated();
    l.loop->Initialised = false;
    EXPECT_EQ(l.loop->Pass(), -1);
    EXPECT_EQ(l.frames, 0);
}

TEST(IdleLoop, AMoveIsAppliedInOnePassOnly) {
    FakeLoop l(1);
    Editor& e = *l.f.E;
    MouseEvent at{MouseButton::Right, {}, 320, 240};
    ViewMouseMove(e, at);
    ViewMousePress(e, at);
    at.X = 330;
    ViewMouseMove(e, at);  // ten pixels to the right
    l.loop->Pass();
    EXPECT_EQ(e.Camera().CameraX, -10);
    l.loop->Pass();  // the button still held, the mouse still
    EXPECT_EQ(e.Camera().CameraX, -10);
    EXPECT_EQ(e.Camera().SavedCameraUnzoomed, (CameraPoint{-10, 0}));
}

TEST(IdleLoop, DrawingOnChangeRestsUntilInputOrAnEditAndKeepsTheCaptionsForm) {
    FakeLoop l(4, true);
    Editor& e = *l.f.E;
    const std::string prefix = "Korvan Terramold Version 1.6  - (FPS: ";
    l.Run(10000, true);
    // The first frame, then rest: its rate in the caption, nothing more drawn.
    EXPECT_EQ(l.frames, 1);
    EXPECT_TRUE(l.loop->Resting());
    EXPECT_EQ(l.loop->Pass(), -1);
    EXPECT_EQ(e.Controls.Caption, prefix + "250 Auto) - ");

    // A move on the view: one frame. An edit's refreshed buffers: one more.
    ViewMouseMove(e, MouseEvent{MouseButton::Left, {}, 100, 100});
    EXPECT_TRUE(l.loop->NeedsFrame());
    l.Run(1000, true);
    EXPECT_EQ(l.frames, 2);
    e.RefreshBuffers();
    l.Run(1000, true);
    EXPECT_EQ(l.frames, 3);
    EXPECT_EQ(e.Controls.Caption, prefix + "250 Auto) - ");

    // A scroll held on the view: frames at the full rate, measured, until it is released.
    e.Config.FRAMEAT = 15;
    MouseEvent right{MouseButton::Right, {}, 320, 240};
    ViewMousePress(e, right);
    l.Run(2000, true);
    EXPECT_GT(l.frames, 100);
    EXPECT_GE(l.loop->FrameRate, 60.0f);
    EXPECT_LE(l.loop->FrameRate, 69.0f);
    ViewMouseRelease(e, right);
    l.Run(10, true);
    const int afterDrag = l.frames;
    const std::string caption = e.Controls.Caption;
    EXPECT_EQ(caption, prefix + FrameRateText(l.loop->FrameRate) + " Auto) - ");
    l.Run(10000, true);
    EXPECT_EQ(l.frames, afterDrag);
    EXPECT_EQ(e.Controls.Caption, caption);

    // A compile's steps are drawn while it runs. Once it ends and the loop rests, the rate's
    // form takes the place of the compile's progress.
    e.SetCompiling(true);
    e.Controls.Caption = "Progress... 100%";
    l.Run(1000, true);
    EXPECT_GT(l.frames, afterDrag + 60);
    EXPECT_EQ(e.Controls.Caption, "Progress... 100%");
    e.SetCompiling(false);
    l.Run(1000, true);
    EXPECT_TRUE(l.loop->Resting());
    EXPECT_EQ(e.Controls.Caption, prefix + FrameRateText(l.loop->FrameRate) + " Auto) - ");
}

TEST(IdleLoop, DrawingOnChangeOffDrawsFrameAfterFrameWithNothingChanging) {
    FakeLoop l(4);
    l.f.E->Config.AutoFPS = false;
    l.Run(1000);
    EXPECT_EQ(l.frames, 250);
    EXPECT_FALSE(l.loop->Resting());
    EXPECT_EQ(l.loop->FrameRate, 250.0f);
}

TEST(IdleLoop, TheFullscreenCaptionSaysSo) {
    FakeLoop l(1);
    l.loop->SetFullscreen(true);
    l.Run(200);
    EXPECT_EQ(
        l.f.E->Controls.Caption.rfind("Korvan Terramold Version 1.6  = Fullscreen =  - (FPS: ", 0),
        0u);
}

}  // namespace
}  // namespace terramold::test
