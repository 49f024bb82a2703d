// Linked into every fuzz target and replay: Qt's warnings about the damaged inputs a fuzzer makes
// by the million would bury its own report. A fatal message still says why the process ends.
#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace {

void quietMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

[[maybe_unused]] const QtMessageHandler previous = qInstallMessageHandler(quietMessage);

} // namespace
