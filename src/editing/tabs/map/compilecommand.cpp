// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/tabs/map/compilecommand.h"

#include <vector>

#include "document/mapfile.h"
#include "editing/documentchange.h"

namespace terramold {

namespace {

// The map as its file would hold it; empty when it cannot be written as it stands.
std::vector<uint8_t> FileBytes(const Document& d) {
    std::vector<uint8_t> bytes;
    WriteOptions fixed;
    fixed.RandomId = 0;
    if (!EncodeMapFile(d, bytes, nullptr, fixed).Ok) bytes.clear();
    return bytes;
}

class EditorCompileCallbacks : public CompileCallbacks {
  public:
    EditorCompileCallbacks(Editor& e, const std::function<void()>& pump,
                           const std::function<uint32_t()>& clock)
        : e_(e), pump_(pump), clock_(clock) {}
    void Started() override { e_.Controls.SectorsEnabled = false; }
    void Progress(int, const std::string& caption) override {
        e_.Controls.Caption = caption;
        e_.WantFrame();
    }
    void PumpEvents() override {
        if (clock_) {
            const uint32_t now = clock_();
            if (pumped_ && now - last_ < CompileEventsInterval) return;
            pumped_ = true;
            last_ = now;
        }
        if (pump_) pump_();
    }
    bool StopCompile() override { return e_.StopRequested(); }
    void Finished() override { e_.Controls.SectorsEnabled = true; }

  private:
    Editor& e_;
    const std::function<void()>& pump_;
    const std::function<uint32_t()>& clock_;
    bool pumped_ = false;
    uint32_t last_ = 0;
};

}  // namespace

CompileResult RunCompileMap(Editor& e, const std::function<void()>& pumpEvents,
                            CompileMethod method, const std::function<uint32_t()>& clock) {
    if (e.Compiling()) return {};
    EditorCompileCallbacks callbacks(e, pumpEvents, clock);
    ViewCamera& c = e.Camera();
    float cameraX = static_cast<float>(c.CameraX), cameraY = static_cast<float>(c.CameraY);
    std::vector<uint8_t> before;
    CompileResult r;
    {
        // The compile moves the map and rebuilds its table: one step, taken before it. The
        // compile writes the map while this change holds it; what it did is said by the change
        // after it, once the compile has ended.
        DocumentChange step(e, "Compile map", Snapshot);
        if (!step) return {};
        e.SetCompiling(true);
        const Editor::QuietRebuild quiet(e);
        e.ShowModeText();
        before = FileBytes(e.Doc());
        r = CompileMap(step.Doc(), cameraX, cameraY, &callbacks, &e, method);
        // Shown while the compile still holds the map, as its end, under its last caption: the
        // window's events are let through only now and then, and the one before may be old.
        const bool box = !r.Message.empty() || (r.Compiled && !r.FullSectors.empty());
        if (box && pumpEvents) pumpEvents();
        if (!r.Message.empty()) e.Dialogs().InfoBox(r.Message);
        if (r.Compiled && !r.FullSectors.empty()) e.Dialogs().InfoBox(FullSectorsMessage(r));
        e.SetCompiling(false);
        step.Cancel();
    }
    // A refused map leaves the camera as it was; otherwise it moved with the map.
    c.CameraX = RoundToInt32(cameraX);
    c.CameraY = RoundToInt32(cameraY);
    // The moved map and its new table are a change closing must ask about, as every change of
    // the map is; a compile that left the file's contents as they were is none.
    const bool changed = before.empty() ? r.Compiled || r.Stopped : FileBytes(e.Doc()) != before;
    { DocumentChange compiled(e, "Compile map", changed ? unsigned{Unsave} : 0u); }
    // A compile that changed nothing is no step.
    if (!changed && !before.empty() && e.History().DropNewestIfSame(before)) e.WriteNewestStep();
    if (!r.Stopped) e.Controls.SectorsEnabled = true;
    if (r.RefreshFailed) e.ShowFatalError(VertexBufferUpdateError);
    // The overlay follows the moved polygons.
    e.RebuildSelectionOverlay();
    e.ShowModeText();
    return r;
}

}  // namespace terramold
