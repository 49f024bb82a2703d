/*
 * Lists the files of one folder whose names fit a wildcard mask, by turning the mask into a
 * regular expression.
 */
#include "toolbox/FileMask.h"

#include <QDir>
#include <QRegularExpression>

QFileInfoList filesMatching(const QString& localMask) {
    // Without a slash the index is -1, so the whole mask becomes the pattern and the current
    // folder is searched.
    const qsizetype slash = localMask.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash >= 0 ? localMask.left(slash + 1) : QStringLiteral("./");
    QString pattern = localMask.mid(slash + 1);
    if (pattern.isEmpty())
        return {};
    // Taken literally, "*.*" would leave out names without a dot.
    if (pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*");
    QString regex;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*'))
            regex += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            regex += QLatin1Char('.');
        else
            regex += QRegularExpression::escape(QString(c));
    }
    // Anchoring makes the whole name count: "*.log" must not match "a.log.bak".
    const QRegularExpression matcher(QRegularExpression::anchoredPattern(regex),
                                     QRegularExpression::CaseInsensitiveOption);
    QFileInfoList result;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries)
        if (matcher.match(entry.fileName()).hasMatch())
            result << entry;
    return result;
}
