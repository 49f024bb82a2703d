/*
 * Words the failures of package operations and throws them as EJfPkgError. A numbered failure
 * looks up its text in the "System" string package, fills in the arguments, then gets the
 * reporter's name and a final stop; guard catches the exception at the public functions.
 */
#include "packages/JfPkgError.h"

#include "packages/JfPkgStrings.h"

// The UTF-8 copy is made from the member, not the moved-from parameter, so m_message must stay
// declared before m_utf8.
EJfPkgError::EJfPkgError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

namespace jfpkg {

QString formatMessage(const QString& format, const QVariantList& args) {
    QString out;
    out.reserve(format.size() + 16);
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // At the last character there is no next one, and the null QChar makes a trailing "%"
        // plain text, as is an unknown pair such as "%x".
        const QChar kind = i + 1 < format.size() ? format.at(i + 1) : QChar();
        if (c != QLatin1Char('%') ||
            (kind != QLatin1Char('s') && kind != QLatin1Char('d') && kind != QLatin1Char('%'))) {
            out += c;
            continue;
        }
        ++i;
        if (kind == QLatin1Char('%'))
            out += kind;
        else if (next >= args.size())
            out += QString(c) + kind; // too few arguments: the placeholder stays visible
        else if (kind == QLatin1Char('d'))
            out += QString::number(args.at(next++).toLongLong());
        else
            out += args.at(next++).toString();
    }
    return out;
}

QString composeMessage(const QString& reporter, const QString& text) {
    // "Nome del package incorretto" from "UserImages" becomes "(UserImages) Nome del package
    // incorretto."
    static const QString stops = QStringLiteral("\n\r !%&.:;>?\\");
    QString out = text;
    if (out.isEmpty() || !stops.contains(out.back()))
        out += QLatin1Char('.');
    if (!reporter.isEmpty())
        out = QLatin1Char('(') + reporter + QStringLiteral(") ") + out;
    return out;
}

QString numberedMessage(const QString& reporter, int number, const QVariantList& args) {
    const TJfPkgStrings* system = FindPkgStrings(QStringLiteral("System"));
    // Without the package or the number a fixed text stands in: 22 gives "Message Unknown (System)
    // (22)." after composing.
    const TJfPkgStringsMessage* message = system ? system->Messages()->FindId(number) : nullptr;
    const QString text =
        message ? formatMessage(message->Text(), args)
                : formatMessage(QStringLiteral("Message Unknown (%s) (%d)"), {QStringLiteral("System"), number});
    return composeMessage(reporter, text);
}

void raise(const QString& reporter, int number, const QVariantList& args) {
    throw EJfPkgError(numberedMessage(reporter, number, args));
}

// Accepts 0 to 9999; the range is tested before use, so 10000 is reported as too large.
void checkItemId(const QString& reporter, int id, bool inUse) {
    if (id < 0)
        raise(reporter, msgBadId, {id});
    if (id > MaxItemId)
        raise(reporter, msgIdTooLarge, {id});
    if (inUse)
        raise(reporter, msgIdInUse, {id});
}

void raiseText(const QString& reporter, const QString& text) {
    throw EJfPkgError(composeMessage(reporter, text));
}

void raiseReadError() {
    throw EJfPkgError(QStringLiteral("Invalid property value"));
}

void raiseConvertError(const QString& text, const char* kind) {
    throw EJfPkgError(QStringLiteral("'%1' non è un %2 valido").arg(text, QLatin1String(kind)));
}

} // namespace jfpkg
