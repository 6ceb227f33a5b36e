// SPDX-License-Identifier: GPL-3.0-or-later
// render: one frame of a map with the software device, written as a PNG picture.
#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/cliutil.h"
#include "cli/commands.h"
#include "cli/progress.h"
#include "document/mapformats.h"
#include "document/processors.h"
#include "document/safefile.h"
#include "view/pngencoder.h"
#include "view/renderframe.h"
#include "view/softwaredevice.h"
#include "view/viewresources.h"

namespace terramold::cli {

namespace {

const char* const RenderUsage =
    "Usage: terramold-cli render MAP OUT.png [--camera X Y] [--zoom F] [--wireframe]\n"
    "                            [--grid 1|2|3] [--size WxH|N] [--fit] [--waypoints]\n"
    "                            [--any-name] [--game-dir DIR]\n"
    "Draws one frame of MAP (.pmk or .pmp) as the editor's view shows it, with the map's own\n"
    "texture and sceneries from the game folder, and writes it to OUT.png.\n"
    "  --camera X Y    the map point at the middle of the picture (default 0 0)\n"
    "  --zoom F        the zoomed view at factor F (0.005 to 10; 1 is 100 %). The zoomed view\n"
    "                  shows no spawn points, colliders, waypoints or polygon numbers\n"
    "  --wireframe     polygons as outlines, with their numbers\n"
    "  --grid N        the grid overlay On - N\n"
    "  --size WxH      picture size in pixels (default 640x480, at most 8192 a side)\n"
    "  --fit           zoom and centre so that the whole map is in the picture; the view stays\n"
    "                  unzoomed when the map fits at 100 %. With --size N, the picture takes\n"
    "                  the map's shape, its longer side at most N pixels (a thumbnail)\n"
    "  --waypoints     show waypoints and their links, as the Waypoints tab does\n"
    "  --any-name      write the picture even though OUT does not end in .png\n"
    "  --game-dir DIR  the game folder holding Terramold/GFX/, Textures/ and Scenery-gfx/\n"
    "                  (default: the folders beside this program)\n";

constexpr const char* Cmd = "render";

// Messages the view would show in a box go to stderr; the render goes on.
class StderrDialogs : public NullDialogs {
  public:
    void InfoBox(const std::string& text) override { Print(text); }
    bool ConfirmBox(const std::string& text) override {
        Print(text);
        return false;
    }
    bool OkCancelBox(const std::string& text, const std::string&, MessageIcon) override {
        Print(text);
        return false;
    }
    void OkBox(const std::string& text, const std::string&, MessageIcon) override { Print(text); }

  private:
    static void Print(const std::string& text) {
        std::fprintf(stderr, "terramold-cli %s: warning: %s\n", Cmd, text.c_str());
    }
};

// WxH, or N alone (longest is then true and w = h = N).
bool ParseSize(const std::string& text, int& w, int& h, bool& longest) {
    const auto x = text.find_first_of("xX");
    longest = x == std::string::npos;
    if (longest) {
        if (!ParseInt(text, w) || w < 1 || w > SoftwareDevice::MaxSize) return false;
        h = w;
        return true;
    }
    return ParseInt(text.substr(0, x), w) && ParseInt(text.substr(x + 1), h) && w >= 1 && h >= 1 &&
           w <= SoftwareDevice::MaxSize && h <= SoftwareDevice::MaxSize;
}

bool EndsWithPng(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return tail == ".png";
}

}  // namespace

int RunRender(const Args& args, const char* argv0) {
    ParsedArgs a = ParseArgs(args, {{"--camera", 2},
                                    {"--zoom", 1},
                                    {"--wireframe", 0},
                                    {"--grid", 1},
                                    {"--size", 1},
                                    {"--fit", 0},
                                    {"--waypoints", 0},
                                    {"--any-name", 0},
                                    {"--game-dir", 1}});
    if (a.Help) {
        std::fputs(RenderUsage, stdout);
        std::fputs(ExitStatusHelp, stdout);
        return ExitOk;
    }
    if (!a.Error.empty()) return UsageError(Cmd, a.Error, RenderUsage);
    if (a.Positional.size() != 2)
        return UsageError(Cmd, "give a map file and a picture file", RenderUsage);
    const std::string& mapPath = a.Positional[0];
    const std::string& outPath = a.Positional[1];
    if (!CanReadMapFrom(mapPath))
        return UsageError(Cmd,
                          mapPath + ": a map file ends in " + MapExtensions(FormatUse::Read, "or"),
                          RenderUsage);
    // A slip of the words (MAP MAP, or a map name where the picture goes) must not cost a map.
    if (IsSameFile(mapPath, outPath))
        return UsageError(Cmd, outPath + ": is the map file; give another picture", RenderUsage);
    if (!a.Has("--any-name") && !EndsWithPng(outPath))
        return UsageError(Cmd,
                          outPath + ": the picture's name must end in .png (or give --any-name)",
                          RenderUsage);

    int width = 640, height = 480;
    bool longest = false;
    if (a.Has("--size") && !ParseSize(a.Options.at("--size")[0], width, height, longest))
        return UsageError(Cmd, "--size takes WxH, or N with --fit, each from 1 to 8192",
                          RenderUsage);
    if (longest && !a.Has("--fit"))
        return UsageError(Cmd, "--size N (one number) needs --fit; give WxH otherwise",
                          RenderUsage);
    float camX = 0, camY = 0;
    if (a.Has("--camera")) {
        const auto& v = a.Options.at("--camera");
        if (!ParseFloat(v[0], camX) || !ParseFloat(v[1], camY))
            return UsageError(Cmd, "--camera takes two numbers", RenderUsage);
    }
    float zoom = 1;
    if (a.Has("--zoom") &&
        (!ParseFloat(a.Options.at("--zoom")[0], zoom) || zoom < 0.005f || zoom > 10.0f))
        return UsageError(Cmd, "--zoom takes a factor from 0.005 to 10", RenderUsage);
    int grid = 0;
    if (a.Has("--grid") && (!ParseInt(a.Options.at("--grid")[0], grid) || grid < 1 || grid > 3))
        return UsageError(Cmd, "--grid takes 1, 2 or 3", RenderUsage);
    if (a.Has("--fit") && (a.Has("--zoom") || a.Has("--camera")))
        return UsageError(Cmd, "--fit chooses the zoom and camera itself", RenderUsage);

    const InterruptibleRun run(Cmd);
    TerminalProgress line(Cmd);
    line.Set("reading " + mapPath);
    StderrDialogs dialogs;
    SoftwareDevice device(width, height);
    ViewResources resources(device, ResolveGameFolders(a, argv0), &dialogs);
    auto doc = std::make_unique<Document>();
    if (!resources.ResetMapBuffers(*doc)) {
        std::fprintf(stderr, "terramold-cli %s: Error initializing Vertex Buffer.\n", Cmd);
        return 1;
    }
    ViewDocumentHost host(resources, *doc);
    FileReport r = ReadAnyMapFile(*doc, mapPath, &host);
    line.Finish();
    if (!PrintReport(Cmd, r)) return ExitFileFailed;
    if (!resources.RefreshVertexBuffers(*doc)) {
        std::fprintf(stderr, "terramold-cli %s: Error updating Vertex Buffer.\n", Cmd);
        return 1;
    }
    std::string missingIcon;
    if (!resources.LoadGfxTextures(&missingIcon))
        std::fprintf(stderr,
                     "terramold-cli %s: warning: the editor's icons are incomplete: %s is missing "
                     "or not an image; what it and the icons loaded after it draw is left out\n",
                     Cmd, PathToUtf8(resources.Folders().GfxDir() / missingIcon).c_str());
    resources.CreateSelectionOverlayBuffer();
    // Only the polygon numbers need the font (its glyphs need the GUI application of main).
    if (a.Has("--wireframe") && QGuiApplication::instance()) resources.CreateFont();

    ViewCamera camera;
    RenderEditState edit;
    edit.WaypointMode = a.Has("--waypoints");
    if (a.Has("--fit")) {
        const std::optional<MapRect> bounds = MapContentBounds(*doc);
        int margin = 8;
        if (longest) {
            // An empty map keeps the view's own shape.
            const PictureSize size = FitPictureSize(
                bounds.value_or(MapRect{0, 0, 2.0f * ViewCenterX, 2.0f * ViewCenterY}), width, 8);
            width = size.Width;
            height = size.Height;
            margin = size.Margin;
            device.Resize(width, height);
        }
        if (bounds) camera = FitCamera(*bounds, width, height, margin);
    } else {
        if (a.Has("--zoom")) {
            camera.Zoomed = true;
            camera.ZoomX = camera.ZoomY = zoom;
        }
        CenterCamera(camera, camX, camY, width, height);
    }
    // The zoomed view draws no waypoints: asked for, they would be missing without a word.
    if (edit.WaypointMode && camera.Zoomed)
        std::fprintf(stderr,
                     "terramold-cli %s: warning: the view is zoomed (%s), and the zoomed view "
                     "shows no waypoints; draw the map unzoomed with --camera X Y and a larger "
                     "--size to see them\n",
                     Cmd, a.Has("--fit") ? "--fit found the map too large for 100 %" : "--zoom");
    if (grid) ChooseGrid(camera, static_cast<GridMenuItem>(grid));
    if (a.Has("--wireframe")) ToggleWireframe(edit.Wireframe, &device);

    line.Set("drawing " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
    // Each band of the frame is compressed by the thread that drew it as soon as it is final,
    // while the others draw on; the frame is never copied. Threads as for the picture encoder.
    device.SetThreads(WorkerThreads(16));
    const Image32& frame = device.BackBuffer();
    PngBandEncoder encoder(frame.Width, frame.Height);
    device.SetBandSink([&encoder](const Image32& drawn, int rowLo, int rowHi) {
        encoder.AddBand(drawn, rowLo, rowHi);
    });
    RenderFrame(resources, *doc, camera, edit);

    line.Set("encoding the picture");
    std::vector<std::vector<uint8_t>> png;  // written as the bands left it, without a copy
    std::string error;
    const bool encoded = encoder.Finish(png, error);
    line.Finish();
    if (!encoded) {
        std::fprintf(stderr, "terramold-cli %s: %s: the picture could not be encoded: %s\n", Cmd,
                     outPath.c_str(), error.c_str());
        return 1;
    }
    bool written;
    {
        const InterruptibleRun::Commit commit(outPath);
        written = WriteFileAtomically(outPath, png, error);
    }
    if (!written) {
        std::fprintf(stderr, "terramold-cli %s: %s\n", Cmd, error.c_str());
        return ExitFileFailed;
    }
    return ExitOk;
}

}  // namespace terramold::cli
