// terramold-cli: map files from the command line.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace {

using terramold::cli::Command;

void PrintUsage(FILE* out) {
    std::fprintf(out,
                 "Usage: terramold-cli COMMAND [ARGS]\n"
                 "Map files of Korvan (.pmk, and the older .pmp) from the command line.\n\n"
                 "Commands:\n");
    for (const Command& c : terramold::cli::Commands())
        std::fprintf(out, "  %-10s %s\n", c.Name, c.Summary);
    std::fprintf(out,
                 "\n'terramold-cli COMMAND --help' describes one command. After '--' every word\n"
                 "is a file name, even one that starts with '-'.\n"
                 "Exit status: 0 success, 1 bad input, 2 wrong usage.\n");
}

// Qt's note that XDG_RUNTIME_DIR is unset says nothing a user of this tool can act on; every
// other message goes through as usual.
QtMessageHandler previousHandler = nullptr;

void FilterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    if (previousHandler) previousHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage(stderr);
        return 2;
    }
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(stdout);
        return 0;
    }
    // Drawing text needs a GUI application (without a display); image headers do not.
    int qtArgc = 1;
    std::unique_ptr<QCoreApplication> app;
    previousHandler = qInstallMessageHandler(FilterQtMessages);
    if (name == "render") {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(qtArgc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(qtArgc, argv);
    }
    for (const Command& c : terramold::cli::Commands()) {
        if (name == c.Name) {
            std::vector<std::string> args(argv + 2, argv + argc);
            return c.Run(args, argv[0]);
        }
    }
    std::fprintf(stderr, "terramold-cli: unknown command '%s'\n\n", name.c_str());
    PrintUsage(stderr);
    return 2;
}
