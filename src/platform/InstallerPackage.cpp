/*
 * Names, recognises and checks the program's Debian packages, and builds the command that installs
 * one. The name functions share one prefix, suffix and pattern, so the name written for a
 * well-formed build is also the name recognised. Since a name proves nothing about the content,
 * installerIsBuild() asks dpkg-deb for the package's own fields. External tools run synchronously
 * with a time limit, and a tool that fails or takes too long gives a refusal.
 */
#include "platform/InstallerPackage.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#ifndef VT_UPDATE_HELPER
#define VT_UPDATE_HELPER "/usr/libexec/vantorigo/vantorigo-update"
#endif

#ifndef VT_PACKAGE_ARCHITECTURE
#define VT_PACKAGE_ARCHITECTURE "amd64"
#endif

namespace platform {

namespace {

const QString kPrefix = QStringLiteral("vantorigo_");
const QString kSuffix = QStringLiteral("_" VT_PACKAGE_ARCHITECTURE ".deb");

const QRegularExpression& namePattern() {
    // The escapes keep the dots of the suffix literal. The last number needs three digits or more:
    // "1.99.016" fits, "1.99.16" does not.
    static const QRegularExpression pattern(QRegularExpression::escape(kPrefix) +
                                            QStringLiteral(R"((\d+\.\d+\.\d{3,}))") +
                                            QRegularExpression::escape(kSuffix));
    return pattern;
}

// Run by /bin/sh with the arguments: program's pid, package, restart command, root's helper. pkexec
// refuses a caller whose parent has gone, so this shell stays until the helper ends.
const char kHandOver[] = R"sh(
waited=0
while kill -0 "$1" 2>/dev/null && [ "$waited" -lt 300 ]; do sleep 0.2; waited=$((waited + 1)); done
pkexec "$4" "$2"
if [ -n "$3" ]; then exec "$3"; fi
)sh";

constexpr int kPackageReaderMs = 60000; // a large package on a slow share, a loaded machine

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

} // namespace

QString installerFileName(const QString& build) {
    return kPrefix + build + kSuffix;
}

QString installerBuild(const QString& fileName) {
    const QRegularExpressionMatch m = namePattern().match(fileName, 0, QRegularExpression::NormalMatch,
                                                          QRegularExpression::AnchorAtOffsetMatchOption);
    // The match is anchored at the start, and the length test makes it reach the end, so a name
    // followed by ".sig" or a line break gives an empty build.
    return m.hasMatch() && m.capturedLength() == fileName.size() ? m.captured(1) : QString();
}

QString installerNameAt(const QString& text, qsizetype from) {
    // An offset equal to the size is allowed and simply finds no match.
    if (from < 0 || from > text.size())
        return {};
    const QRegularExpressionMatch m =
        namePattern().match(text, from, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    return m.hasMatch() ? m.captured() : QString();
}

QString updateHelperPath() {
    return QStringLiteral(VT_UPDATE_HELPER);
}

QString packageArchitecture() {
    return QStringLiteral(VT_PACKAGE_ARCHITECTURE);
}

// Looser than the pattern: the mask also lets through a name with "x" for its build, for which
// installerBuild() returns empty.
QString installerFileMask() {
    return kPrefix + QLatin1Char('*') + kSuffix;
}

bool readPackageFields(const QString& file, QString& name, QString& version, QString* error) {
    QProcess reader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Keeps dpkg-deb's messages, which are quoted in the error, independent of the user's
    // language.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    reader.setProcessEnvironment(environment);
    // An absolute path cannot be taken for an option, even when the file's name starts with "-".
    reader.start(QStringLiteral("/usr/bin/dpkg-deb"), {QStringLiteral("--field"), QFileInfo(file).absoluteFilePath(),
                                                       QStringLiteral("Package"), QStringLiteral("Version")});
    // Also false when dpkg-deb could not be started at all.
    const bool finished = reader.waitForFinished(kPackageReaderMs);
    if (!finished)
        reader.kill();
    const QString said = QString::fromLocal8Bit(reader.readAllStandardError()).trimmed();
    if (!finished || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        setError(error, QStringLiteral("il file non è un pacchetto leggibile: ") + file +
                            (said.isEmpty() ? QString() : QStringLiteral(" (") + said + QLatin1Char(')')));
        return false;
    }
    // Cleared only now, so after a failure the caller's strings are untouched. A field the package
    // lacks stays empty and the result is still true, so callers must compare the values.
    name.clear();
    version.clear();
    for (const QString& line : QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Package: ")))
            name = line.mid(9).trimmed();
        else if (line.startsWith(QLatin1String("Version: ")))
            version = line.mid(9).trimmed();
    }
    return true;
}

bool isNewerPackageVersion(const QString& candidate, const QString& installed) {
    // dpkg ranks an empty version before the others, so an unknown installed version would make
    // every candidate look newer.
    if (candidate.isEmpty() || installed.isEmpty())
        return false;
    QProcess dpkg;
    dpkg.start(QStringLiteral("/usr/bin/dpkg"),
               {QStringLiteral("--compare-versions"), candidate, QStringLiteral("gt"), installed});
    if (!dpkg.waitForFinished(kPackageReaderMs)) {
        dpkg.kill();
        return false;
    }
    // dpkg exits with 0 when the relation holds. It compares numbers as numbers: 1.100.001 comes
    // after 1.99.016.
    return dpkg.exitStatus() == QProcess::NormalExit && dpkg.exitCode() == 0;
}

bool installerIsBuild(const QString& file, const QString& build, QString* error) {
    // Without this test a package that names no version would match an empty build.
    if (build.isEmpty()) {
        setError(error, QStringLiteral("versione attesa del pacchetto non indicata: ") + file);
        return false;
    }
    QString name;
    QString version;
    if (!readPackageFields(file, name, version, error))
        return false;
    // Compared as text, not in dpkg's order: "1.99.016-1" is not "1.99.016".
    if (name != QLatin1String("vantorigo") || version != build) {
        setError(error, QStringLiteral("il pacchetto %1 è \"%2\" versione \"%3\", non vantorigo versione %4")
                            .arg(file, name, version, build));
        return false;
    }
    return true;
}

// With "sh -c" the entry after the script becomes $0, so the pid is $1, the package $2, the
// restart command $3 and the helper $4. Paths travel as arguments, not inside the script, so the
// shell does not interpret spaces or quotes in them. After 300 waits of 0.2 s the script goes on
// even if the program still runs.
QStringList packageInstallCommand(const QString& package, qint64 programPid, const QString& restart) {
    return {QStringLiteral("/bin/sh"),
            QStringLiteral("-c"),
            QString::fromLatin1(kHandOver),
            QStringLiteral("vantorigo-update"),
            QString::number(programPid),
            package,
            restart,
            updateHelperPath()};
}

} // namespace platform
