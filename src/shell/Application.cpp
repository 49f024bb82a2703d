/*
 * Runs each event inside a catch-all and passes the text of what was thrown to the one installed
 * handler, or to qWarning while none is set.
 */
#include "shell/Application.h"

#include <exception>

namespace {

// Created on first use, so a handler can be installed before the application object exists.
TApplication::ExceptionHandler& handler() {
    static TApplication::ExceptionHandler installed;
    return installed;
}

void report(const QString& message) {
    if (handler())
        handler()(message);
    else
        qWarning("%s", qPrintable(message));
}

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        report(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        report(QStringLiteral("Eccezione sconosciuta"));
    }
    return false;
}

void TApplication::setExceptionHandler(ExceptionHandler newHandler) {
    handler() = std::move(newHandler);
}
