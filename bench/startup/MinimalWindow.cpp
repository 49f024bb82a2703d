// The yardstick of the start-up benchmark: the least a Qt Widgets program does to show a window.
// Built with VT_WINDOW_TEXT the window also shows one line of text, so it pays the font set-up.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1366, 768);
#ifdef VT_WINDOW_TEXT
    auto* text = new QLabel(QStringLiteral("Vantorigo"), &window);
    text->adjustSize();
#endif
    window.show();
    return app.exec();
}
