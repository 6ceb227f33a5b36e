// SPDX-License-Identifier: GPL-3.0-or-later
// The file association on a freedesktop.org desktop (Linux and the other POSIX desktops).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include "document/safefile.h"
#include "editing/settings/inifile.h"
#include "shell/fileassociation.h"

namespace terramold {

namespace {

std::string Text(const QString& s) {
    return s.toStdString();
}

}  // namespace

namespace {

struct Places {
    QString Mime;          // <data>/mime, the user's shared-mime-info database
    QString Applications;  // <data>/applications
    QString MimeApps;      // <config>/mimeapps.list
    QString Package() const { return Mime + "/packages/" + PmkMimePackage; }
    QString Entry() const { return Applications + "/" + PmkDesktopId; }
};

Places UserPlaces() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return {data + "/mime", data + "/applications", config + "/mimeapps.list"};
}

bool WriteFile(const QString& path, const QByteArray& bytes, std::string& error) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        error = "Cannot make the folder " + Text(QFileInfo(path).absolutePath()) + ".";
        return false;
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        error = "Cannot write " + Text(path) + ": " + Text(f.errorString()) + ".";
        return false;
    }
    return true;
}

bool RemoveFile(const QString& path, std::string& error) {
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return true;
    if (QFile::remove(path)) return true;
    error = "Cannot remove " + Text(path) + ".";
    return false;
}

enum class Helper { Missing, Ran, Failed };

// Runs one of the desktop's tools, when it is installed, with plain arguments (no shell).
Helper RunHelper(const QString& name, const QStringList& args, std::string& error) {
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty()) return Helper::Missing;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(1000);
        error = Text(name) + " did not finish.";
        return Helper::Failed;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error = Text(name) + " failed: " + Text(QString::fromLocal8Bit(p.readAll()).trimmed());
        return Helper::Failed;
    }
    return Helper::Ran;
}

QByteArray MimePackage() {
    return QByteArrayLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"") +
           PmkMimeType +
           QByteArrayLiteral(
               "\">\n"
               "    <comment>Korvan map</comment>\n"
               "    <glob pattern=\"*.pmk\"/>\n"
               "  </mime-type>\n"
               "</mime-info>\n");
}

QByteArray DesktopEntry(const QString& exec) {
    return QByteArrayLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Korvan Terramold\n"
               "Comment=Open Korvan maps in the map editor\n"
               "Exec=") +
           exec.toUtf8() +
           QByteArrayLiteral(
               "\n"
               "Icon=terramold\n"
               "Terminal=false\n"
               "NoDisplay=true\n"
               "MimeType=") +
           PmkMimeType + QByteArrayLiteral(";\n");
}

constexpr const char* DefaultApplications = "Default Applications";
constexpr const char* AddedAssociations = "Added Associations";

bool SaveIni(const IniFile& ini, const QString& path, std::string& error) {
    if (ini.Blank()) return RemoveFile(path, error);
    return ini.Save(PathFromUtf8(path.toStdString()), error);
}

// Takes our entry out of the type's lists of mimeapps.list; a list left empty goes, and so does
// a file left with nothing in it.
bool ForgetDefault(const QString& path, std::string& error) {
    if (!QFileInfo::exists(path)) return true;
    IniFile ini = IniFile::Load(PathFromUtf8(path.toStdString()));
    if (ini.From() == FileState::Unreadable) {
        error = ini.Error();
        return false;
    }
    bool changed = false;
    for (const char* section : {DefaultApplications, AddedAssociations}) {
        const auto value = ini.Value(section, PmkMimeType);
        if (!value) continue;
        QStringList ids = QString::fromStdString(*value).split(u';', Qt::SkipEmptyParts);
        if (!ids.removeAll(QString::fromLatin1(PmkDesktopId))) continue;
        changed = true;
        if (ids.isEmpty())
            ini.RemoveKey(section, PmkMimeType);
        else
            ini.WriteString(section, PmkMimeType, (ids.join(u';') + u';').toStdString());
    }
    return !changed || SaveIni(ini, path, error);
}

bool SetDefault(const QString& path, std::string& error) {
    IniFile ini = IniFile::Load(PathFromUtf8(path.toStdString()));
    ini.WriteString(DefaultApplications, PmkMimeType, PmkDesktopId);
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        error = "Cannot make the folder " + Text(QFileInfo(path).absolutePath()) + ".";
        return false;
    }
    return ini.Save(PathFromUtf8(path.toStdString()), error);
}

bool NoFiles(const QString& dir, const QStringList& patterns) {
    QDirIterator it(dir, patterns, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    return !it.hasNext();
}

void RemoveIfEmpty(const QString& dir) {
    QDir().rmdir(dir);
}

// The files update-mime-database makes from the packages folder. When no package is left they
// describe nothing, so they go with the last one.
void RemoveEmptyMimeDatabase(const QString& mime) {
    if (!NoFiles(mime + "/packages", {"*"})) return;
    for (const char* name :
         {"aliases", "generic-icons", "globs", "globs2", "icons", "magic", "mime.cache",
          "subclasses", "treemagic", "types", "version", "XMLnamespaces"})
        QFile::remove(mime + "/" + name);
    const QString type = QString::fromLatin1(PmkMimeType);
    QFile::remove(mime + "/" + type + ".xml");
    RemoveIfEmpty(mime + "/" + type.section(u'/', 0, 0));
    RemoveIfEmpty(mime + "/packages");
    RemoveIfEmpty(mime);
}

}  // namespace

std::string DesktopFileAssociation::Relate() {
    const auto exec = DesktopExecLine(program_);
    if (!exec)
        return "The editor's path " + Text(program_) +
               " cannot be written into a desktop entry safely (it must be absolute, without "
               "control characters); nothing was changed.";
    const Places at = UserPlaces();
    std::string error;
    if (!WriteFile(at.Package(), MimePackage(), error) ||
        !WriteFile(at.Entry(), DesktopEntry(*exec), error))
        return error;
    if (RunHelper("update-mime-database", {at.Mime}, error) == Helper::Failed) return error;
    if (RunHelper("update-desktop-database", {at.Applications}, error) == Helper::Failed)
        return error;
    std::string viaTool;
    if (RunHelper("xdg-mime", {"default", PmkDesktopId, PmkMimeType}, viaTool) != Helper::Ran &&
        !SetDefault(at.MimeApps, error))
        return error;
    return {};
}

std::string DesktopFileAssociation::Release() {
    const Places at = UserPlaces();
    std::string error;
    if (!ForgetDefault(at.MimeApps, error)) return error;
    const bool hadEntry = QFileInfo::exists(at.Entry());
    const bool hadPackage = QFileInfo::exists(at.Package());
    if (!RemoveFile(at.Entry(), error) || !RemoveFile(at.Package(), error)) return error;
    if (hadPackage) {
        if (RunHelper("update-mime-database", {at.Mime}, error) == Helper::Failed) return error;
        RemoveEmptyMimeDatabase(at.Mime);
    }
    if (hadEntry) {
        if (RunHelper("update-desktop-database", {at.Applications}, error) == Helper::Failed)
            return error;
        // The cache of an applications folder with no entry left lists nothing.
        if (NoFiles(at.Applications, {"*.desktop"})) {
            QFile::remove(at.Applications + "/mimeinfo.cache");
            RemoveIfEmpty(at.Applications);
        }
    }
    return {};
}

}  // namespace terramold
