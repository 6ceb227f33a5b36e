// Terramold, the map editor of Korvan.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QSurfaceFormat>
#include <cstdio>

#include "document/safefile.h"
#include "shell/form1.h"
#include "view/devicestartup.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("terramold"));
    QApplication::setApplicationDisplayName(QStringLiteral("Korvan Terramold"));
    QApplication::setApplicationVersion(QStringLiteral("1.6"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Korvan Terramold: the map editor of Korvan.\n"
        "Opens MAP (a .pmk map or an old .pmp polymap) when one is named. The game's folders "
        "(Textures, Scenery-gfx, Maps) are looked for beside the program's own folder."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("MAP"), QStringLiteral("The map file to open."),
                                 QStringLiteral("[MAP]"));
    parser.process(app);

    using namespace terramold;
    QSurfaceFormat::setDefaultFormat(DeviceSurfaceFormat());
    const std::filesystem::path programDir =
        PathFromUtf8(QDir(QApplication::applicationDirPath()).absolutePath().toStdString());
    FormOptions options;
    options.Paths = EditorPathsFor(programDir);
    const QStringList args = parser.positionalArguments();
    if (!args.isEmpty())
        options.CommandLineFile = QDir::current().absoluteFilePath(args.front()).toStdString();
    TForm1 form(std::move(options));
    form.show();
    return QApplication::exec();
}
