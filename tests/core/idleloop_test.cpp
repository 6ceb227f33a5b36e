// The idle loop's pacing and frame-rate caption, on a clock the test moves.
#include "editing/idleloop.h"

#include <gtest/gtest.h>

#include "editing/dispatch.h"
#include "support/fakeview.h"

namespace terramold::test {
namespace {

struct FakeLoop {
    explicit FakeLoop(uint32_t renderMs) : f("idle"), renderMs(renderMs) {
        loop = std::make_unique<IdleLoop>(
            *f.E, [this] { return now; },
            [this] {
                ++frames;
                now += this->renderMs;
            });
        loop->FormCreate();
        loop->StartTimer();
        loop->Initialised = true;
        loop->AppOnActivate();
    }
    // Runs passes as the window's timer does, for `ms` of clock time; records when frames end.
    void Run(uint32_t ms) {
        const uint32_t until = now + ms;
        while (now < until) {
            const uint32_t last = loop->LastFrameTime();
            const uint32_t counted = loop->FramesSinceMeasure();
            const int delay = loop->Pass();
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

TEST(IdleLoop, NothingIsDrawnWhileInactiveOrBeforeTheDeviceIsReady) {
    FakeLoop l(1);
    l.loop->AppOnDeactivate();
    EXPECT_EQ(l.loop->Pass(), -1);
    EXPECT_EQ(l.frames, 0);
    EXPECT_EQ(l.f.E->Controls.Caption, "Korvan Terramold Version 1.6");
    l.loop->AppOnActivate();
    l.loop->Initialised = false;
    EXPECT_EQ(l.loop->Pass(), -1);
    EXPECT_EQ(l.frames, 0);
}

TEST(IdleLoop, AMoveIsAppliedInOnePassOnly) {
    FakeLoop l(1);
    Editor& e = *l.f.E;
    MouseEvent at{MouseButton::Right, {}, 320, 240};
    FormMouseMove(e, at);
    FormMouseDown(e, at);
    at.X = 330;
    FormMouseMove(e, at);  // ten pixels to the right
    l.loop->Pass();
    EXPECT_EQ(e.Camera().CameraX, -10);
    l.loop->Pass();  // the button still held, the mouse still
    EXPECT_EQ(e.Camera().CameraX, -10);
    EXPECT_EQ(e.Camera().SavedCameraUnzoomed, (CameraPoint{-10, 0}));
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
