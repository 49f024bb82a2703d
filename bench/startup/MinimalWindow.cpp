// The yardstick of the start-up benchmark: the least a Qt Widgets program does to show a window.
// Once its window is shown and the event loop runs, it appends a line to the file named by its
// argument, the moment at which the program writes the first line of its daily log.
// Built with VT_WINDOW_TEXT the window also shows one line of text, so it pays the font set-up.

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString marker = QString::fromLocal8Bit(argv[1]);
    QWidget window;
    window.resize(1366, 768);
#ifdef VT_WINDOW_TEXT
    auto* text = new QLabel(QStringLiteral("Vantorigo"), &window);
    text->adjustSize();
#endif
    window.show();
    QTimer::singleShot(0, [&marker] {
        QFile file(marker);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write("shown\n");
    });
    return app.exec();
}
