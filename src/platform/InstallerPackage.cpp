#include "platform/InstallerPackage.h"

#include <QRegularExpression>

#ifndef VT_PACKAGE_ARCHITECTURE
#define VT_PACKAGE_ARCHITECTURE "amd64"
#endif

namespace platform {

namespace {

const QString kPrefix = QStringLiteral("vantorigo_");
const QString kSuffix = QStringLiteral("_" VT_PACKAGE_ARCHITECTURE ".deb");

const QRegularExpression& namePattern() {
    static const QRegularExpression pattern(QRegularExpression::escape(kPrefix) +
                                            QStringLiteral(R"((\d+\.\d+\.\d{3,}))") +
                                            QRegularExpression::escape(kSuffix));
    return pattern;
}

// Run by /bin/sh with the arguments: program's pid, package, restart command. pkexec refuses a
// caller whose parent has gone, so this shell stays until the package installer ends.
const char kHandOver[] = R"sh(
waited=0
while kill -0 "$1" 2>/dev/null && [ "$waited" -lt 300 ]; do sleep 0.2; waited=$((waited + 1)); done
pkexec /usr/bin/apt-get install -y -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold "$2"
if [ -n "$3" ]; then exec "$3"; fi
)sh";

} // namespace

QString installerFileName(const QString& build) {
    return kPrefix + build + kSuffix;
}

QString installerBuild(const QString& fileName) {
    const QRegularExpressionMatch m = namePattern().match(fileName, 0, QRegularExpression::NormalMatch,
                                                          QRegularExpression::AnchorAtOffsetMatchOption);
    return m.hasMatch() && m.capturedLength() == fileName.size() ? m.captured(1) : QString();
}

QString installerNameAt(const QString& text, qsizetype from) {
    if (from < 0 || from > text.size())
        return {};
    const QRegularExpressionMatch m =
        namePattern().match(text, from, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    return m.hasMatch() ? m.captured() : QString();
}

QString packageArchitecture() {
    return QStringLiteral(VT_PACKAGE_ARCHITECTURE);
}

QString installerFileMask() {
    return kPrefix + QLatin1Char('*') + kSuffix;
}

QStringList packageInstallCommand(const QString& package, qint64 programPid, const QString& restart) {
    return {QStringLiteral("/bin/sh"),
            QStringLiteral("-c"),
            QString::fromLatin1(kHandOver),
            QStringLiteral("vantorigo-update"),
            QString::number(programPid),
            package,
            restart};
}

} // namespace platform
