/*
 * Rewrites rich text by regular expression: one function turns font size attributes into point
 * sizes, the other drops sub and sup tags but keeps what they enclose.
 */
#include "widgets/HtmlFontSizes.h"

#include <QRegularExpression>

#include <algorithm>

QString htmlWithPointSizes(const QString& html) {
    static const QRegularExpression fontTag(QStringLiteral("<font\\b([^>]*)>"),
                                            QRegularExpression::CaseInsensitiveOption);
    // If a quote opens the value, \1 asks for the same one to close it.
    static const QRegularExpression sizeAttribute(QStringLiteral("\\bsize\\s*=\\s*([\"']?)\\s*(\\d+)\\s*\\1"),
                                                  QRegularExpression::CaseInsensitiveOption);
    QString result;
    result.reserve(html.size() + 32);
    qsizetype copiedUpTo = 0;
    auto tags = fontTag.globalMatch(html);
    while (tags.hasNext()) {
        const QRegularExpressionMatch tag = tags.next();
        QString attributes = tag.captured(1);
        const QRegularExpressionMatch size = sizeAttribute.match(attributes);
        // copiedUpTo stays put here, so a tag without a size is copied unchanged, along with the
        // text before the next rewritten tag or with the tail.
        if (!size.hasMatch())
            continue;
        // Four digits at most keep toInt() from overflowing: 11 gives 11pt, 0 gives 1pt, 12345
        // gives 1234pt.
        const int points = std::max(1, size.captured(2).left(4).toInt());
        attributes.replace(size.capturedStart(), size.capturedLength(),
                           QStringLiteral("style=\"font-size:%1pt\"").arg(points));
        result += QStringView(html).mid(copiedUpTo, tag.capturedStart() - copiedUpTo);
        result += QStringLiteral("<font") + attributes + QLatin1Char('>');
        copiedUpTo = tag.capturedEnd();
    }
    result += QStringView(html).mid(copiedUpTo);
    return result;
}

QString htmlWithoutShifts(const QString& html) {
    static const QRegularExpression shiftTag(QStringLiteral("</?(sub|sup)\\b[^>]*>"),
                                             QRegularExpression::CaseInsensitiveOption);
    return QString(html).remove(shiftTag);
}
