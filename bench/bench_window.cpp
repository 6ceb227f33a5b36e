// The editor window as a map author meets it: from making the window to its first drawn frame,
// opening the largest map the document holds, and the processor time one idle pass (the frame
// steps and the drawing of one frame) takes on each demo map, on the software device and, where
// a context can be made, on the OpenGL device.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSurfaceFormat>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>

#include "document/mapfile.h"
#include "document/safefile.h"
#include "editing/lifecycle.h"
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

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::unique_ptr<TForm1> MakeWindow(NullDialogs& dialogs, bool hardware,
                                   std::optional<std::string> map = std::nullopt) {
    FormOptions o;
    o.Paths.Folders.ProgramDir = GameDir() / "Terramold";
    o.Paths.TempDir = fs::temp_directory_path() / "terramold-bench-window" / "Temp";
    o.Paths.ScreensDir = fs::temp_directory_path() / "terramold-bench-window" / "Screens";
    o.Dialogs = &dialogs;
    o.SoftwareOnly = !hardware;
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

// Wall time from creating the window to the end of its first frame, the demo jungle open.
void StartUpToFirstFrame(benchmark::State& state) {
    bool skip = false;
    const bool hardware = HardwareArg(state, skip);
    if (skip) return state.SkipWithError("no OpenGL context can be made");
    NullDialogs dialogs;
    const std::string map = PathToUtf8(GameDir() / "Maps" / "jungle.pmk");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto w = MakeWindow(dialogs, hardware, map);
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
    w->Ed().Doc() = std::move(*full);
    for (auto _ : state) {
        if (!w->Ed().WriteUndoSnapshot()) state.SkipWithError("no snapshot");
    }
}

// Processor time of one idle pass with no frame delay, per demo map.
void IdlePass(benchmark::State& state) {
    bool skip = false;
    const bool hardware = HardwareArg(state, skip);
    if (skip) return state.SkipWithError("no OpenGL context can be made");
    static const char* const maps[] = {"jungle.pmk", "fortress.pmk", "caves.pmk"};
    NullDialogs dialogs;
    auto w = MakeWindow(dialogs, hardware, PathToUtf8(GameDir() / "Maps" / maps[state.range(1)]));
    w->Ed().Config.FRAMEAT = 0;
    w->Ed().Config.AutoFPS = false;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        w->RunIdlePass();
        state.SetIterationTime(ThreadSeconds() - start);
    }
    state.SetLabel(std::string(hardware ? "opengl " : "software ") + maps[state.range(1)]);
}

}  // namespace

BENCHMARK(StartUpToFirstFrame)
    ->ArgName("opengl")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(OpenLargestMap)->Unit(benchmark::kMillisecond);
BENCHMARK(SnapshotLargestMap)->Unit(benchmark::kMillisecond);
BENCHMARK(IdlePass)
    ->ArgNames({"opengl", "map"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QSurfaceFormat::setDefaultFormat(DeviceSurfaceFormat());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
