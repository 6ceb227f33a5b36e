// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window as a map author meets it: from making the window to its first drawn frame
// (a demo map, the largest legal map), opening the largest map the document holds, the frame rate
// drawing frame after frame, the processor time of the whole process (every thread, the OpenGL
// driver's included) while the editor sits idle with and without drawing on change, and Compile
// Map from the click to the enabled button against the whole `terramold-cli compile`, on every
// shape `bench_compile --write-maps` writes. Per device: the software one, OpenGL where a context
// can be made. And the frames a second of the window maximised on the screen, and with its map
// view at a given size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QSurfaceFormat>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "document/mapfile.h"
#include "document/safefile.h"
#include "editing/documentchange.h"
#include "editing/lifecycle/lifecycle.h"
#include "shell/form1.h"
#include "shell/mapview.h"
#include "support/fullmap.h"
#include "view/devicestartup.h"

using namespace terramold;
namespace fs = std::filesystem;

namespace {

fs::path GameDir() {
    return fs::path(TERRAMOLD_GAME_DIR);
}

// Every thread of the process, as /proc/PID/stat counts it.
double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The maps of bench_compile --write-maps and --write-largest, written once beside this run.
const char* const CompileShapes[] = {"spread-10000",     "dense-10000",    "large-1000",
                                     "degenerate-10000", "covering-10000", "slivers-10000"};
fs::path MapsDir() {
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / "terramold-bench-window-maps";
        const fs::path tool = fs::read_symlink("/proc/self/exe").parent_path() / "bench_compile";
        fs::create_directories(d);
        const std::string quiet = " >/dev/null";
        if (std::system(
                ("'" + tool.string() + "' --write-maps '" + d.string() + "'" + quiet).c_str()) !=
                0 ||
            std::system(("'" + tool.string() + "' --write-largest '" +
                         (d / "largest.pmk").string() + "' '" +
                         (GameDir() / "Scenery-gfx").string() + "'" + quiet)
                            .c_str()) != 0)
            std::abort();
        return d;
    }();
    return dir;
}

// Runs an event loop for `seconds`, sleeping while there is nothing to do, as the application's
// own does.
void RunEvents(double seconds) {
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

std::unique_ptr<TForm1> MakeWindow(NullDialogs& dialogs, bool hardware,
                                   std::optional<std::string> map = std::nullopt) {
    FormOptions o;
    o.Paths.Folders.ProgramDir = GameDir() / "Terramold";
    o.Paths.TempDir = fs::temp_directory_path() / "terramold-bench-window" / "Temp";
    o.Paths.ScreensDir = fs::temp_directory_path() / "terramold-bench-window" / "Screens";
    o.Dialogs = &dialogs;
    o.SoftwareOnly = !hardware;
    o.Device = DeviceChoice::OpenGL;
    o.CommandLineFile = std::move(map);
    auto w = std::make_unique<TForm1>(std::move(o));
    w->Ed().Config.ConfirmationOfFile = false;
    w->show();
    while (!w->Started()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return w;
}

bool HardwareArg(const benchmark::State& state, bool& skip) {
    const bool hardware = state.range(0) != 0;
    skip = hardware && !CanCreateOpenGLContext();
    return hardware;
}

// Wall time from creating the window to the end of its first frame, the demo jungle or the
// largest legal map open.
void StartUpToFirstFrame(benchmark::State& state) {
    bool skip = false;
    const bool hardware = HardwareArg(state, skip);
    if (skip) return state.SkipWithError("no OpenGL context can be made");
    NullDialogs dialogs;
    // The largest map lies outside the game's Maps folder, where the command line would offer to
    // move it: it is opened as Load Map opens it, once the window is made.
    const bool largest = state.range(1) != 0;
    const std::string map =
        PathToUtf8(largest ? MapsDir() / "largest.pmk" : GameDir() / "Maps" / "jungle.pmk");
    state.SetLabel(std::string(hardware ? "opengl " : "software ") +
                   (state.range(1) ? "largest" : "jungle"));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto w = largest ? MakeWindow(dialogs, hardware) : MakeWindow(dialogs, hardware, map);
        if (largest && !LoadFile(w->Ed(), map)) return state.SkipWithError("the map did not open");
        w->Ed().WantFrame();
        w->RunIdlePass();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        w.reset();
        QCoreApplication::processEvents();
    }
}

// Opening the largest map the document holds in the window, through the Load Map command's road.
void OpenLargestMap(benchmark::State& state) {
    static const std::string path = [] {
        const fs::path p = fs::temp_directory_path() / "terramold-bench-window-full.pmk";
        auto doc = bench::FullDocument();
        if (!WriteMapFile(*doc, PathToUtf8(p), nullptr, {1}).Ok) std::abort();
        return PathToUtf8(p);
    }();
    NullDialogs dialogs;
    auto w = MakeWindow(dialogs, false);
    for (auto _ : state) {
        if (!LoadFile(w->Ed(), path)) state.SkipWithError("the full map did not open");
    }
    state.counters["polygons"] = w->Ed().Doc().Map.PolyCount;
}

// The undo snapshot every edit writes first, on the largest map: how long a click waits for it.
void SnapshotLargestMap(benchmark::State& state) {
    NullDialogs dialogs;
    auto w = MakeWindow(dialogs, false);
    auto full = bench::FullDocument();
    {
        DocumentChange put(w->Ed(), "Open largest map", SameMap);
        put.Doc() = std::move(*full);
    }
    for (auto _ : state) {
        if (!w->Ed().WriteUndoSnapshot()) state.SkipWithError("no snapshot");
    }
}

const char* const FrameMaps[] = {"jungle", "fortress", "caves", "largest"};
std::string FrameMapPath(int64_t i) {
    return PathToUtf8(i == 3 ? MapsDir() / "largest.pmk"
                             : GameDir() / "Maps" / (std::string(FrameMaps[i]) + ".pmk"));
}

// Frames a second drawing frame after frame (no frame delay) in the window's own event loop,
// presenting included, at the view's 640 x 480; and the process's processor time per frame.
void FrameRate(benchmark::State& state) {
    bool skip = false;
    const bool hardware = HardwareArg(state, skip);
    if (skip) return state.SkipWithError("no OpenGL context can be made");
    NullDialogs dialogs;
    auto w = MakeWindow(dialogs, hardware);
    if (!LoadFile(w->Ed(), FrameMapPath(state.range(1))))
        return state.SkipWithError("the map did not open");
    state.counters["polygons"] = w->Ed().Doc().Map.PolyCount;
    w->Ed().Config.DrawOnChange = false;
    w->Ed().Config.FRAMEAT = 0;
    w->Ed().Config.AutoFPS = false;
    RunEvents(0.3);
    double frames = 0, wall = 0, cpu = 0;
    for (auto _ : state) {
        const uint64_t before = w->Loop().FramesDrawn();
        const double start = WallSeconds(), startCpu = ProcessSeconds();
        RunEvents(2);
        wall += WallSeconds() - start;
        cpu += ProcessSeconds() - startCpu;
        frames += static_cast<double>(w->Loop().FramesDrawn() - before);
    }
    state.counters["fps"] = frames / wall;
    state.counters["cpu_ms_per_frame"] = frames > 0 ? 1000 * cpu / frames : 0;
    state.SetLabel(std::string(hardware ? "opengl " : "software ") + FrameMaps[state.range(1)]);
}

// The share of one core the whole process takes over 10 s with a demo map open and nothing
// happening, drawing only on change (1) or frame after frame as the text's loop (0).
void IdleProcessCpu(benchmark::State& state) {
    bool skip = false;
    const bool hardware = HardwareArg(state, skip);
    if (skip) return state.SkipWithError("no OpenGL context can be made");
    NullDialogs dialogs;
    auto w = MakeWindow(dialogs, hardware, FrameMapPath(0));
    w->Ed().Config.DrawOnChange = state.range(1) != 0;
    w->Ed().WantFrame();
    w->RunIdlePass();
    RunEvents(0.5);
    double share = 0;
    uint64_t frames = 0;
    for (auto _ : state) {
        const uint64_t before = w->Loop().FramesDrawn();
        const double start = WallSeconds(), startCpu = ProcessSeconds();
        RunEvents(10);
        share = (ProcessSeconds() - startCpu) / (WallSeconds() - start);
        frames = w->Loop().FramesDrawn() - before;
    }
    state.counters["core_percent"] = 100 * share;
    state.counters["frames"] = static_cast<double>(frames);
    state.SetLabel(std::string(hardware ? "opengl " : "software ") +
                   (state.range(1) ? "on change" : "frame after frame"));
}

// Compile Map from the click to the enabled button, against the whole `terramold-cli compile`
// of the same file; the frames the window drew meanwhile.
void CompileInWindow(benchmark::State& state) {
    bool skip = false;
    const bool hardware = HardwareArg(state, skip);
    if (skip) return state.SkipWithError("no OpenGL context can be made");
    const fs::path map = MapsDir() / (std::string(CompileShapes[state.range(1)]) + ".pmk");
    const fs::path out = MapsDir() / "compiled.pmk";
    const std::string cli = "'" + (GameDir() / "Terramold" / "terramold-cli").string() +
                            "' compile '" + map.string() + "' '" + out.string() + "' >/dev/null";
    NullDialogs dialogs;
    auto w = MakeWindow(dialogs, hardware);
    double window = 0, command = 0, frames = 0;
    for (auto _ : state) {
        if (!LoadFile(w->Ed(), PathToUtf8(map))) return state.SkipWithError("the map did not open");
        RunEvents(0.1);
        const uint64_t before = w->Loop().FramesDrawn();
        const double start = WallSeconds();
        w->Sectors->click();
        const double took = WallSeconds() - start;
        if (!w->Sectors->isEnabled() || !w->Ed().Doc().MapCompiled)
            return state.SkipWithError("the compile did not end");
        frames += static_cast<double>(w->Loop().FramesDrawn() - before);
        window += took;
        state.SetIterationTime(took);
        const double cliStart = WallSeconds();
        if (std::system(cli.c_str()) != 0) return state.SkipWithError("terramold-cli failed");
        command += WallSeconds() - cliStart;
    }
    state.counters["window_ms"] = 1000 * window / static_cast<double>(state.iterations());
    state.counters["cli_ms"] = 1000 * command / static_cast<double>(state.iterations());
    state.counters["window_per_cli"] = window / command;
    state.counters["fps"] = frames / window;
    state.SetLabel(std::string(hardware ? "opengl " : "software ") + CompileShapes[state.range(1)]);
}

// Frames a second of the window as it stands: an idle pass that must draw, and its frame shown.
void FramesAtViewSize(benchmark::State& state, TForm1& w, bool hardware, const char* map) {
    for (auto _ : state) {
        w.Ed().WantFrame();
        w.RunIdlePass();
        QCoreApplication::processEvents();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::string(hardware ? "opengl " : "software ") + map + " view " +
                   std::to_string(w.Panel1->width()) + "x" + std::to_string(w.Panel1->height()));
}

// Frames a second of the window maximised through the fullscreen switch, per demo map: wall time
// of an idle pass and of showing its frame. Under a window manager the window takes the screen's
// working area; without one it is given that size, as the manager would.
void MaximisedFrames(benchmark::State& state) {
    bool skip = false;
    const bool hardware = HardwareArg(state, skip);
    if (skip) return state.SkipWithError("no OpenGL context can be made");
    static const char* const maps[] = {"jungle.pmk", "fortress.pmk", "caves.pmk", "catalogue.pmp"};
    NullDialogs dialogs;
    auto w = MakeWindow(dialogs, hardware, PathToUtf8(GameDir() / "Maps" / maps[state.range(1)]));
    w->Ed().Config.FRAMEAT = 0;
    w->Ed().Config.AutoFPS = false;
    w->Ed().Config.DrawOnChange = false;
    w->WMSysCommand(true);
    const QSize screen = w->screen()->availableGeometry().size();
    auto grown = [&] {
        return w->width() > 819 && w->Panel1->Device()->Width() == w->Panel1->width();
    };
    for (int i = 0; i < 200 && !grown(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!grown()) w->resize(screen);
    for (int i = 0; i < 200 && !grown(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!grown()) return state.SkipWithError("the window did not grow");
    FramesAtViewSize(state, *w, hardware, maps[state.range(1)]);
}

// Frames a second with the map view at a given size (a maximised window under a window manager
// leaves the view 1745 x 987 of a 1920 x 1080 screen; 640 x 480 is the specified layout's), per
// demo map and the largest legal map: wall time of an idle pass and of showing its frame. The
// window is resized so that the view has that size whatever the screen's working area.
void SizedViewFrames(benchmark::State& state) {
    bool skip = false;
    const bool hardware = HardwareArg(state, skip);
    if (skip) return state.SkipWithError("no OpenGL context can be made");
    static const char* const maps[] = {"jungle.pmk", "fortress.pmk", "caves.pmk", "catalogue.pmp",
                                       "largest"};
    const int64_t m = state.range(1);
    const std::string path =
        PathToUtf8(m == 4 ? MapsDir() / "largest.pmk" : GameDir() / "Maps" / maps[m]);
    const QSize view(static_cast<int>(state.range(2)), static_cast<int>(state.range(3)));
    NullDialogs dialogs;
    auto w = m == 4 ? MakeWindow(dialogs, hardware) : MakeWindow(dialogs, hardware, path);
    if (m == 4 && !LoadFile(w->Ed(), path)) return state.SkipWithError("the map did not open");
    w->Ed().Config.FRAMEAT = 0;
    w->Ed().Config.AutoFPS = false;
    w->Ed().Config.DrawOnChange = false;
    auto sized = [&] {
        const GraphicsDevice* d = w->Panel1->Device();
        return w->Panel1->size() == view && d && d->Width() == view.width() &&
               d->Height() == view.height();
    };
    // The panel, tool bar and status bar keep their sizes: the window grows by what the view does.
    for (int attempt = 0; attempt < 3 && !sized(); ++attempt) {
        w->resize(w->size() + view - w->Panel1->size());
        for (int i = 0; i < 200 && !sized(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (!sized()) return state.SkipWithError("the view did not take the size asked");
    FramesAtViewSize(state, *w, hardware, maps[m]);
}

}  // namespace

BENCHMARK(SizedViewFrames)
    ->ArgNames({"opengl", "map", "w", "h"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4}, {1745}, {987}})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4}, {640}, {480}})
    ->UseRealTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(StartUpToFirstFrame)
    ->ArgNames({"opengl", "largest"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(OpenLargestMap)->Unit(benchmark::kMillisecond);
BENCHMARK(SnapshotLargestMap)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameRate)
    ->ArgNames({"opengl", "map"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MaximisedFrames)
    ->ArgNames({"opengl", "map"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}})
    ->UseRealTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(IdleProcessCpu)
    ->ArgNames({"opengl", "onchange"})
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CompileInWindow)
    ->ArgNames({"opengl", "shape"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4, 5}})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!terramold::HasDisplay()) terramold::SetEnvironmentDefault("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QSurfaceFormat::setDefaultFormat(DeviceSurfaceFormat());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
