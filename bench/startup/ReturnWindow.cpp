// The yardstick of the menu's opening: the least a Qt Widgets program does to open a window of the
// menu's size on Return, from a screen-sized window holding the keyboard focus, as the login does.

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QWidget>

#include <memory>

namespace {

constexpr int kMenuWidth = 716;
constexpr int kMenuHeight = 594;

class Opener : public QWidget {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
            QWidget::keyPressEvent(event);
            return;
        }
        m_opened = std::make_unique<QWidget>();
        m_opened->setGeometry((width() - kMenuWidth) / 2, (height() - kMenuHeight) / 2, kMenuWidth, kMenuHeight);
        m_opened->show();
    }

private:
    std::unique_ptr<QWidget> m_opened;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    Opener window;
    // Darker than the opened window, so that its first frame changes the screen.
    QPalette dark = window.palette();
    dark.setColor(QPalette::Window, QColor(40, 60, 40));
    window.setPalette(dark);
    window.setAutoFillBackground(true);
    window.setGeometry(0, 0, 1366, 768);
    window.show();
    window.activateWindow();
    return app.exec();
}
