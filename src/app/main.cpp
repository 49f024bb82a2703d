#include "platform/TerminationSignals.h"
#include "shell/Log.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantorigo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vantorigo"));

    platform::quitOnTerminationSignals();

    WriteLog(QStringLiteral(">START:"), 1, QStringLiteral("Vantorigo"));
    QLabel window(QStringLiteral("Vantorigo"));
    window.setWindowTitle(QStringLiteral("Vantorigo"));
    window.setAlignment(Qt::AlignCenter);
    window.resize(1024, 768);
    window.show();
    const int rc = app.exec();
    WriteLog(QStringLiteral(">STOP:"), 1, QStringLiteral("Vantorigo"));
    return rc;
}
