// SPDX-License-Identifier: GPL-3.0-or-later
// terramold-cli-render: the render command of terramold-cli, which starts it. It is a program of
// its own so that the other commands need none of Qt's libraries.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "document/processors.h"
#include "platform/console.h"
#include "platform/paths.h"

namespace {

// Qt's note that XDG_RUNTIME_DIR is unset says nothing a user of this tool can act on; every
// other message goes through as usual.
QtMessageHandler previousHandler = nullptr;

void FilterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    if (previousHandler) previousHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words = terramold::CommandLineWords(argc, argv);
    terramold::SetUpStandardStreams();
    if (words.size() < 2 || words[1] != "render") {
        std::fprintf(stderr, "terramold-cli-render: run it as 'terramold-cli render'\n");
        return 2;
    }
    // Drawing text needs a GUI application, which needs no display here.
    previousHandler = qInstallMessageHandler(FilterQtMessages);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a usable runtime folder Qt makes one in the temporary folder and leaves it there;
    // a file manager's thumbnailer sandbox gives its own output folder as the temporary one (and
    // hides the user's runtime folder), and finds it not empty afterwards. A private one, removed
    // at the end, leaves nothing.
    std::optional<QTemporaryDir> runtime;
    const QFileInfo given(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (given.filePath().isEmpty() || !given.isDir() || !given.isWritable() ||
        (given.permissions() & others)) {
        runtime.emplace(QDir::tempPath() + QStringLiteral("/terramold-runtime-XXXXXX"));
        if (runtime->isValid()) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    }
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    if (const std::string problem = terramold::ThreadSettingProblem(); !problem.empty())
        std::fprintf(stderr, "terramold-cli: %s\n", problem.c_str());
    return terramold::cli::RunRender(std::vector<std::string>(words.begin() + 2, words.end()),
                                     words[0].c_str());
}
