/*
 * Turns the bytes of the help text into lines and finds the one that belongs to a crossroads.
 * nameFor gives the digits to look for, lineOf the index of the line and textOf the wording to
 * show. Nothing is kept between calls: the caller holds the list.
 */
#include "crossroads/model/CrossHelp.h"

#include "platform/Cp1252.h"
#include "platform/RegularFile.h"

namespace crosshelp {

namespace {

// A help file is a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxBytes = 1 << 20;

} // namespace

bool load(const QString& fileName, QStringList& lines, QString& error) {
    lines.clear();
    const std::optional<QByteArray> bytes = platform::readRegularFile(fileName, kMaxBytes, &error);
    if (!bytes)
        return false;
    lines = linesOf(*bytes);
    return true;
}

QStringList linesOf(const QByteArray& bytes) {
    QString text = platform::cp1252::decode(bytes);
    // Pairs go first: a lone CR replaced before them would turn each CRLF into two breaks and add
    // empty lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

int lineOf(const QStringList& lines, const QString& name) {
    // The prefix is nine characters and the digits three, hence the 12 compared below.
    const QString key = QStringLiteral("Incrocio ") + name;
    int found = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (QStringView(lines[i]).left(12) == key)
            found = i;
    return found;
}

QString nameFor(const QString& incExtractName, int emrEmergenza) {
    if (emrEmergenza == 2 && incExtractName == QLatin1String("619"))
        return QStringLiteral("019");
    if (emrEmergenza == 2 && incExtractName == QLatin1String("645"))
        return QStringLiteral("045");
    return incExtractName;
}

QString textOf(const QString& line, const QString& incExtractName) {
    QString text = line;
    if (text.size() >= 10 && !incExtractName.isEmpty())
        text[9] = incExtractName[0];
    return text;
}

} // namespace crosshelp
