/*
 * Turns a log file into lines with a colour each, and builds the texts shown when file or folder
 * is absent or when questions are counted. loadDebugLog reads at most the last 8 MB, splits it and
 * colours each line by its tag.
 */
#include "shell/DebugLog.h"

#include "core/LogText.h"

#include "widgets/BgrColor.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A day of the busiest logging stays far below this; beyond it the last part is what matters.
constexpr qint64 LargestLogRead = 8 * 1024 * 1024;

QColor tagColour(const QString& tag) {
    if (tag == QLatin1String(">STATUS:"))
        return colorFromBgr(0x074E07);
    if (tag == QLatin1String(">ERRORE:"))
        return colorFromBgr(0x000095);
    if (tag == QLatin1String(">ALERTS:"))
        return colorFromBgr(0x521818);
    // An invalid colour: the line has none of its own.
    return {};
}

QByteArray readTail(QFile& file) {
    const qint64 size = file.size();
    if (size <= LargestLogRead)
        return file.readAll();
    // A file of 10 MB is read from 2 MB on. If that part has no line end, indexOf gives -1 and
    // mid(0) keeps it whole.
    file.seek(size - LargestLogRead);
    QByteArray bytes = file.read(LargestLogRead);
    // The first line is cut; it starts again after the next line end.
    return bytes.mid(bytes.indexOf('\n') + 1);
}

} // namespace

TDebugLog loadDebugLog(const QString& fileName, bool noStatus) {
    QFile file(fileName);
    // A file that exists but cannot be opened gets the same message as an absent one.
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        return {QStringLiteral("Il file ") + logtext::quoted(fileName) + QStringLiteral(" non esiste"),
                {{QStringLiteral("Attenzione! Il file ") + logtext::quoted(fileName) + QStringLiteral(" non esiste."),
                  {}}}};

    TDebugLog log;
    log.caption = QStringLiteral("file: ") + fileName;
    QString text = QString::fromUtf8(readTail(file));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Otherwise split would add an empty line at the end.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty())
        return log;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // The tag is the eight characters from index 9 to 16, which is why ">START: " is compared
        // with its blank. A shorter line gives a shorter or empty tag that matches none.
        const QString tag = line.mid(9, 8);
        // Sets each program start apart with two empty lines and a rule; the start line itself
        // follows below.
        if (tag == QLatin1String(">START: ")) {
            log.lines.append({QString(), {}});
            log.lines.append({QString(), {}});
            log.lines.append({QString(120, QLatin1Char('-')), {}});
        }
        if (noStatus && tag == QLatin1String(">STATUS:"))
            continue;
        log.lines.append({line, tagColour(tag)});
    }
    return log;
}

TDebugLog missingLogFolder(const QString& folder) {
    return {
        QStringLiteral("La directory ") + logtext::quoted(folder) + QStringLiteral(" non esiste"),
        {{QStringLiteral("Attenzione! La directory ") + logtext::quoted(folder) + QStringLiteral(" non esiste."), {}}}};
}

QStringList debugCountLines(const std::optional<TDebugCounts>& counts) {
    QStringList lines = {QString(), QStringLiteral("Conteggio domande nel db Allievo:"), QString()};
    if (!counts)
        return lines << QStringLiteral("Errore durante il conteggio!");
    const TDebugCounts& c = *counts;
    // Normal, difficult and exam questions are shown without those done: esame 40 with esameSvolte
    // 10 reads "30  (svolte: 10)". Doubtful ones and errors are shown in full.
    return lines << QStringLiteral("Normali: %1").arg(c.normali - c.normaliSvolte)
                 << QStringLiteral("Difficili: %1").arg(c.difficili - c.difficiliSvolte)
                 << QStringLiteral("Dubbie: %1").arg(c.dubbie) << QStringLiteral("Per errori: %1").arg(c.errori)
                 << QStringLiteral("Tipo esame: %1  (svolte: %2)").arg(c.esame - c.esameSvolte).arg(c.esameSvolte)
                 << QStringLiteral("Schede esame: ") + c.schede << QString() << QString();
}
