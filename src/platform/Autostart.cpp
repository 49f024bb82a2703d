/*
 * Keeps one desktop file per entry name: install writes it, command reads its Exec line back and
 * remove deletes it. quoteExec and unquoteExec must stay exact inverses, or command would return
 * something other than what was installed. Outside real mode, install and remove only record the
 * request and report success, while command still reads the file on disk.
 */
#include "platform/Autostart.h"

#include "platform/FacilitySlot.h"
#include "platform/SafeMode.h"
#include "platform/SafeModeJournal.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace platform {

namespace {

const QString kExecKey = QStringLiteral("Exec=");

// A slash in the name would lead into another folder. "a/b" and "a_b" therefore share one file.
QString entryFile(const QString& name) {
    QString safeName = name;
    safeName.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/") +
           safeName + QStringLiteral(".desktop");
}

// The whole command is one program path, quoted as desktop entries want it, so a folder with
// blanks in its name still starts.
QString quoteExec(const QString& command) {
    QString quoted;
    for (const QChar c : command) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // In the Exec value "%" starts a field code and each escape backslash is itself escaped.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // Must follow the loop so that the backslashes added there are doubled too: a$b becomes a\$b,
    // then a\\$b.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Undoes the layers from the outside in: doubled backslashes and percent signs first, then the
// quotes, then the escapes inside them. A value without surrounding quotes is returned after the
// first two steps.
QString unquoteExec(QString exec) {
    exec.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    exec.replace(QStringLiteral("%%"), QStringLiteral("%"));
    if (exec.size() < 2 || !exec.startsWith(QLatin1Char('"')) || !exec.endsWith(QLatin1Char('"')))
        return exec;
    QString plain;
    const QString inner = exec.mid(1, exec.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (inner.at(i) == QLatin1Char('\\') && i + 1 < inner.size())
            ++i;
        plain += inner.at(i);
    }
    return plain;
}

class XdgAutostart final : public Autostart {
public:
    QString command(const QString& name) override {
        QFile file(entryFile(name));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        // An entry is a few lines; anything bigger is not ours.
        const QStringList lines = QString::fromUtf8(file.read(64 * 1024)).split(QLatin1Char('\n'));
        // The first Exec line wins, whatever group it stands in.
        for (const QString& line : lines)
            if (line.startsWith(kExecKey))
                return unquoteExec(line.mid(kExecKey.size()).trimmed());
        return {};
    }

    bool install(const QString& name, const QString& command) override {
        if (!isRealMode()) {
            recordSafeModeRequest(QStringLiteral("Autostart"), QStringLiteral("voce %1 = %2").arg(name, command));
            return true;
        }
        const QString fileName = entryFile(name);
        // The autostart folder may not exist yet in a new user's configuration.
        QDir().mkpath(QFileInfo(fileName).path());
        // The name is filled in before the command is appended, so percent signs in the command
        // are never taken for placeholders.
        const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\n").arg(name) + kExecKey +
                              quoteExec(command) + QStringLiteral("\nX-GNOME-Autostart-enabled=true\n");
        return saveFile(fileName, entry.toUtf8());
    }

    bool remove(const QString& name) override {
        if (!isRealMode()) {
            recordSafeModeRequest(QStringLiteral("Autostart"), QStringLiteral("rimozione voce %1").arg(name));
            return true;
        }
        return QFile::remove(entryFile(name));
    }
};

FacilitySlot<Autostart, XdgAutostart> g_autostartSlot;

} // namespace

Autostart& autostart() {
    return g_autostartSlot.get();
}

void setAutostart(Autostart* a) {
    g_autostartSlot.install(a);
}

} // namespace platform
