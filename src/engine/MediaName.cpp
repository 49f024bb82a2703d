/*
 * Judges media names by their characters alone, without looking at the disk. acceptMediaName
 * passes good names through silently and logs the others.
 */
#include "engine/MediaName.h"

#include "core/Log.h"

bool isSafeMediaName(const QString& name) {
    // Two dots are refused anywhere, so "a..b" fails as well.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String("..")))
        return false;
    // The format category covers invisible characters, such as those that reverse the reading
    // direction.
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return false;
    return true;
}

bool acceptMediaName(const QString& name, const QString& where) {
    if (isSafeMediaName(name))
        return true;
    // Shown escaped, so that the name cannot break or forge a line of the log.
    QString shown;
    for (const QChar c : name)
        shown += c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
                     ? QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))
                     : QString(c);
    WriteLog({}, 2,
             where + QStringLiteral(" - Nome di file non valido nel master, media non mostrato - Nome: \"") + shown +
                 QLatin1Char('"'));
    return false;
}
