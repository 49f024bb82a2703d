#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <exception>
#include <utility>

// The one failure of every package operation. It is thrown inside the package code and caught at
// each public function, which then answers false (or nothing) and hands the text to the caller.
class EJfPkgError : public std::exception {
public:
    explicit EJfPkgError(QString message);
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

namespace jfpkg {

// The numbered texts of the "System" string package used by the packages.
enum Message {
    msgMissingFileName = 3,
    msgMissingExtension = 4,
    msgBadId = 22,
    msgIdTooLarge = 23,
    msgIdInUse = 24,
    msgBadVarName = 27,
    msgVarNameInUse = 28,
    msgBlankVarPath = 29,
    msgBadVarPath = 30,
    msgBadVarsFile = 31,
    msgBadVarsVersion = 32,
    msgUnsupportedExtension = 38,
    msgBadImagesFile = 39,
    msgBadImagesVersion = 40,
    msgBadStringsFile = 46,
    msgBadStringsVersion = 47,
    msgReservedPkgName = 67,
};

// Replaces %s and %d in order by the arguments; "%%" is a percent sign.
QString formatMessage(const QString& format, const QVariantList& args);

// The text as the user reads it: a final "." unless the text already ends in a stop of its own,
// and "(" + reporter + ") " in front when the reporter has a name.
QString composeMessage(const QString& reporter, const QString& text);

// Message `number` of the "System" string package, formatted and composed.
QString numberedMessage(const QString& reporter, int number, const QVariantList& args = {});

[[noreturn]] void raise(const QString& reporter, int number, const QVariantList& args = {});

// The Ids a new item may take.
constexpr int MaxItemId = 9999;
// Refuses a negative Id, one above MaxItemId, or one in use.
void checkItemId(const QString& reporter, int id, bool inUse);
[[noreturn]] void raiseText(const QString& reporter, const QString& text);

// A stream that is malformed, truncated or declares more bytes than it holds.
[[noreturn]] void raiseReadError();
// A stored text that is not the number it is read as.
[[noreturn]] void raiseConvertError(const QString& text, const char* kind);

// Runs `body`; a package failure becomes `false` and its text goes to `error` (when given).
template <class Body> bool guard(QString* error, Body&& body) {
    try {
        std::forward<Body>(body)();
        if (error)
            error->clear();
        return true;
    } catch (const EJfPkgError& e) {
        if (error)
            *error = e.message();
        return false;
    }
}

} // namespace jfpkg
