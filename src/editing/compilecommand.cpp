#include "editing/compilecommand.h"

#include <vector>

#include "document/mapfile.h"

namespace terramold {

namespace {

// The map as its file would hold it; empty when it cannot be written as it stands.
std::vector<uint8_t> FileBytes(Document& d) {
    std::vector<uint8_t> bytes;
    WriteOptions fixed;
    fixed.RandomId = 0;
    if (!EncodeMapFile(d, bytes, nullptr, fixed).Ok) bytes.clear();
    return bytes;
}

class EditorCompileCallbacks : public CompileCallbacks {
  public:
    EditorCompileCallbacks(Editor& e, const std::function<void()>& pump) : e_(e), pump_(pump) {}
    void Started() override { e_.Controls.SectorsEnabled = false; }
    void Progress(int, const std::string& caption) override { e_.Controls.Caption = caption; }
    void PumpEvents() override {
        if (pump_) pump_();
    }
    bool StopCompile() override { return e_.StopCompile; }
    void Finished() override { e_.Controls.SectorsEnabled = true; }

  private:
    Editor& e_;
    const std::function<void()>& pump_;
};

}  // namespace

CompileResult SectorsClick(Editor& e, const std::function<void()>& pumpEvents,
                           CompileMethod method) {
    if (e.Compiling) return {};
    EditorCompileCallbacks callbacks(e, pumpEvents);
    ViewCamera& c = e.Camera();
    float cameraX = static_cast<float>(c.CameraX), cameraY = static_cast<float>(c.CameraY);
    e.Compiling = true;
    e.StopCompile = false;
    e.Quiet = true;
    e.UpdateInfoText();
    const std::vector<uint8_t> before = FileBytes(e.Doc());
    CompileResult r = CompileMap(e.Doc(), cameraX, cameraY, &callbacks, &e, &e.Dialogs(), method);
    e.Quiet = false;
    e.Compiling = false;
    // A refused map leaves the camera as it was; otherwise it moved with the map.
    c.CameraX = RoundToInt32(cameraX);
    c.CameraY = RoundToInt32(cameraY);
    // The moved map and its new table are a change closing must ask about, as every change of
    // the map is; a compile that left the file's contents as they were is none.
    const bool changed = before.empty() ? r.Compiled || r.Stopped : FileBytes(e.Doc()) != before;
    if (changed) e.Doc().Saved = false;
    if (!r.Stopped) e.Controls.SectorsEnabled = true;
    if (r.RefreshFailed) e.ShowFatalError(VertexBufferUpdateError);
    // The overlay follows the moved polygons.
    e.RebuildSelectionOverlay();
    e.UpdateInfoText();
    return r;
}

}  // namespace terramold
