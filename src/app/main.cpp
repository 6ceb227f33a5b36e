// SPDX-License-Identifier: GPL-3.0-or-later
// Terramold, the map editor of Korvan.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QSurfaceFormat>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/processors.h"
#include "document/safefile.h"
#include "document/version.h"
#include "shell/commandline.h"
#include "shell/endrequest.h"
#include "shell/form1.h"
#include "view/devicestartup.h"

namespace {

// What only prints text is answered without a display, as a desktop program's --help is.
bool PrintsOnly(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "-h" || a == "--help" || a == "--help-all" || a == "-?" || a == "-v" ||
            a == "--version")
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The editor asks itself whether OpenGL can be had, in a process that ends at once: its
    // own never loads a driver it will not draw with.
    if (argc == 2 && std::string_view(argv[1]) == terramold::ProbeArgument) {
        QGuiApplication probing(argc, argv);
        QSurfaceFormat::setDefaultFormat(terramold::DeviceSurfaceFormat());
        const std::string report = terramold::ProbeReport(terramold::ProbeOpenGL());
        std::fwrite(report.data(), 1, report.size(), stdout);
        return 0;
    }
    // Before any thread starts: a request to end is answered by the window.
    const std::atomic<int>* endRequest = terramold::CatchEndRequests();
    std::unique_ptr<QCoreApplication> app;
    if (PrintsOnly(argc, argv))
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(QStringLiteral("terramold"));
    QApplication::setApplicationVersion(QString::fromLatin1(terramold::Version));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Korvan Terramold: the map editor of Korvan.\n"
        "Opens MAP (a .pmk map or an old .pmp polymap) when one is named. The game's folders "
        "(Textures, Scenery-gfx, Maps) are looked for in the game folder: the one given with "
        "--game-dir, else the one set in the options, else the folder above the program's own."));
    const QCommandLineOption gameDir(
        QStringLiteral("game-dir"),
        QStringLiteral("The game folder holding Textures, Scenery-gfx and Maps."),
        QStringLiteral("DIR"));
    parser.addOption(gameDir);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("MAP"), QStringLiteral("The map file to open."),
                                 QStringLiteral("[MAP]"));
    parser.process(*app);
    // After Qt has taken its own options out of argv.
    const std::vector<std::string> words = terramold::CommandLineWords(argc, argv);

    using namespace terramold;
    if (const std::string problem = ThreadSettingProblem(); !problem.empty())
        std::fprintf(stderr, "terramold: %s\n", problem.c_str());
    QSurfaceFormat::setDefaultFormat(DeviceSurfaceFormat());
    const std::filesystem::path programDir =
        PathFromUtf8(QDir(QApplication::applicationDirPath()).absolutePath().toStdString());
    FormOptions options;
    std::optional<std::string> gameDirOption;
    if (parser.isSet(gameDir)) {
        const std::string dir = AbsolutePath(SystemWord(words, parser.value(gameDir)));
        std::error_code ec;
        if (!std::filesystem::is_directory(PathFromUtf8(dir), ec)) {
            std::fprintf(stderr, "terramold: the game folder %s does not exist\n", dir.c_str());
            return 2;
        }
        gameDirOption = dir;
    }
    options.Paths = EditorPathsFor(programDir, gameDirOption);
    options.ProbeProgram = QApplication::applicationFilePath().toStdString();
    options.EndRequest = endRequest;
    const QStringList args = parser.positionalArguments();
    if (!args.isEmpty()) options.CommandLineFile = AbsolutePath(SystemWord(words, args.front()));
    TForm1 form(std::move(options));
    form.show();
    return QApplication::exec();
}
