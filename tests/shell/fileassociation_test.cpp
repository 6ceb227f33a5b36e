// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop file association, made and removed in temporary XDG folders, never the user's.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "editing/settings/inifile.h"
#include "shell/fileassociation.h"

using namespace terramold;

namespace {

// The Exec value read back as a desktop reads it: the string escapes first, then the quoting
// of the arguments. Returns the arguments.
QStringList ParseExec(const QString& value) {
    QString s;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar n = value[++i];
            s += n == u's' ? QChar(u' ') : n == u'n' ? QChar(u'\n') : n;
        } else {
            s += value[i];
        }
    }
    QStringList args;
    QString cur;
    bool quoted = false, any = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < s.size()) {
                cur += s[++i];
            } else if (c == u'"') {
                quoted = false;
            } else {
                cur += c;
            }
        } else if (c == u'"') {
            quoted = any = true;
        } else if (c == u' ') {
            if (any) args << cur;
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (any) args << cur;
    // Field codes: "%%" is a percent sign.
    for (QString& a : args) a.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return args;
}

// Points the XDG folders and HOME of this process (and so of the tools it runs) at fresh
// temporary folders, and puts them back afterwards.
class TemporaryXdg {
  public:
    TemporaryXdg() {
        for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "HOME"})
            saved_.push_back({v, qgetenv(v), qEnvironmentVariableIsSet(v)});
        Data = dir_.path() + "/data";
        Config = dir_.path() + "/config";
        QDir().mkpath(Data);
        QDir().mkpath(Config);
        qputenv("XDG_DATA_HOME", Data.toUtf8());
        qputenv("XDG_CONFIG_HOME", Config.toUtf8());
        qputenv("HOME", (dir_.path() + "/home").toUtf8());
    }
    ~TemporaryXdg() {
        for (const auto& s : saved_) {
            if (s.Set)
                qputenv(s.Name, s.Value);
            else
                qunsetenv(s.Name);
        }
    }
    QString Root() const { return dir_.path(); }
    QString Data, Config;

  private:
    struct Saved {
        const char* Name;
        QByteArray Value;
        bool Set;
    };
    QTemporaryDir dir_;
    std::vector<Saved> saved_;
};

// Every file under `dir`, relative, sorted.
QStringList Files(const QString& dir) {
    QStringList files;
    QDirIterator it(dir,
                    QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(dir).relativeFilePath(it.next());
    files.sort();
    return files;
}

QString RunTool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(DesktopExec, QuotesThePathSoItComesBackExactly) {
    const QString paths[] = {
        "/opt/terramold/terramold",
        "/home/a b/Korvan Game/Terramold/terramold",
        "/tmp/q\"uote/`tick`/$HOME/back\\slash/100%/terramold",
        "/tmp/'single';&|<>*?#()~/terramold",
        QString::fromUtf8("/tmp/d\xC3\xA9j\xC3\xA0 vu/terramold"),
    };
    for (const QString& p : paths) {
        const auto exec = DesktopExecLine(p);
        ASSERT_TRUE(exec.has_value()) << p.toStdString();
        EXPECT_TRUE(exec->endsWith(" %f")) << exec->toStdString();
        const QStringList args = ParseExec(*exec);
        ASSERT_EQ(args.size(), 2) << exec->toStdString();
        EXPECT_EQ(args[0], p) << exec->toStdString();
        EXPECT_EQ(args[1], "%f");
    }
    EXPECT_EQ(*DesktopExecLine("/a b/c"), "\"/a b/c\" %f");
    for (const QString& bad : {QString("relative/terramold"), QString(""),
                               QString("/tmp/new\nline/terramold"), QString("/tmp/tab\t/x")})
        EXPECT_FALSE(DesktopExecLine(bad).has_value()) << bad.toStdString();
}

TEST(DesktopAssociation, RelateMakesTheTypeAndTheEntryAndReleaseRemovesThemAll) {
    TemporaryXdg xdg;
    const QString program = xdg.Root() + "/Korvan \"Game\"/Terramold/terramold";
    // What the system itself names (an installed package's entry), which Release leaves.
    const QString xdgMime = QStandardPaths::findExecutable("xdg-mime");
    const QString systemDefault =
        xdgMime.isEmpty() ? QString() : RunTool(xdgMime, {"query", "default", PmkMimeType});
    DesktopFileAssociation a(program);
    ASSERT_EQ(a.Relate(), "");

    const QString package = xdg.Data + "/mime/packages/" + PmkMimePackage;
    const QString entry = xdg.Data + "/applications/" + PmkDesktopId;
    ASSERT_TRUE(QFile::exists(package));
    ASSERT_TRUE(QFile::exists(entry));
    EXPECT_TRUE(ReadAll(package).contains("<glob pattern=\"*.pmk\"/>"));
    const IniFile desktop = IniFile::FromText(ReadAll(entry).toStdString());
    const QString exec = QString::fromStdString(desktop.ReadString("Desktop Entry", "Exec", ""));
    EXPECT_EQ(ParseExec(exec), (QStringList{program, "%f"}));
    EXPECT_EQ(desktop.ReadString("Desktop Entry", "MimeType", ""), std::string(PmkMimeType) + ";");
    const IniFile mimeapps = IniFile::Load((xdg.Config + "/mimeapps.list").toStdString());
    EXPECT_EQ(mimeapps.ReadString("Default Applications", PmkMimeType, ""), PmkDesktopId);

    const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
    if (!validate.isEmpty()) {
        QProcess p;
        p.start(validate, {entry});
        p.waitForFinished(60000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    }
    if (!QStandardPaths::findExecutable("update-mime-database").isEmpty()) {
        EXPECT_TRUE(QFile::exists(xdg.Data + "/mime/mime.cache"));
        const QString gio = QStandardPaths::findExecutable("gio");
        if (!gio.isEmpty()) {
            QFile map(xdg.Root() + "/arena.PMK");
            ASSERT_TRUE(map.open(QIODevice::WriteOnly));
            map.write("\x0b\0\0\0", 4);
            map.close();
            const QString info =
                RunTool(gio, {"info", "-a", "standard::content-type", map.fileName()});
            EXPECT_TRUE(info.contains(PmkMimeType)) << info.toStdString();
            QFile::remove(map.fileName());
        }
    }
    if (!xdgMime.isEmpty()) {
        EXPECT_EQ(RunTool(xdgMime, {"query", "default", PmkMimeType}), PmkDesktopId);
    }

    ASSERT_EQ(a.Release(), "");
    EXPECT_EQ(Files(xdg.Data), QStringList{});
    EXPECT_EQ(Files(xdg.Config), QStringList{});
    if (!xdgMime.isEmpty()) {
        EXPECT_EQ(RunTool(xdgMime, {"query", "default", PmkMimeType}), systemDefault);
    }
}

TEST(DesktopAssociation, ReleaseLeavesWhatOthersPutThere) {
    TemporaryXdg xdg;
    QDir().mkpath(xdg.Data + "/mime/packages");
    QDir().mkpath(xdg.Data + "/applications");
    const QByteArray otherPackage =
        "<?xml version=\"1.0\"?>\n<mime-info "
        "xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "<mime-type type=\"application/x-other\"><glob pattern=\"*.oth\"/></mime-type>\n"
        "</mime-info>\n";
    const QByteArray otherEntry =
        "[Desktop Entry]\nType=Application\nName=Other\nExec=other %f\n"
        "MimeType=application/x-other;\n";
    const QByteArray mimeapps =
        "[Default Applications]\napplication/x-other=other.desktop\n\n"
        "[Added Associations]\napplication/x-korvan-map=other.desktop;\n";
    for (const auto& [path, bytes] :
         {std::pair{xdg.Data + "/mime/packages/other.xml", otherPackage},
          std::pair{xdg.Data + "/applications/other.desktop", otherEntry},
          std::pair{xdg.Config + "/mimeapps.list", mimeapps}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    DesktopFileAssociation a("/opt/terramold/terramold");
    ASSERT_EQ(a.Relate(), "");
    ASSERT_EQ(a.Release(), "");
    EXPECT_EQ(ReadAll(xdg.Data + "/mime/packages/other.xml"), otherPackage);
    EXPECT_EQ(ReadAll(xdg.Data + "/applications/other.desktop"), otherEntry);
    EXPECT_FALSE(QFile::exists(xdg.Data + "/mime/packages/" + PmkMimePackage));
    EXPECT_FALSE(QFile::exists(xdg.Data + "/applications/" + PmkDesktopId));
    const IniFile after = IniFile::Load((xdg.Config + "/mimeapps.list").toStdString());
    EXPECT_EQ(after.ReadString("Default Applications", "application/x-other", ""), "other.desktop");
    EXPECT_FALSE(after.Value("Default Applications", PmkMimeType).has_value());
    EXPECT_EQ(after.ReadString("Added Associations", PmkMimeType, ""), "other.desktop;");
    if (!QStandardPaths::findExecutable("update-mime-database").isEmpty()) {
        EXPECT_TRUE(QFile::exists(xdg.Data + "/mime/mime.cache"));  // the other type's
    }
}
