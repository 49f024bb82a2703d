// The yardstick of the lesson-opening benchmark (bench/media/lesson_open.py): the media module
// opening a clip alone. A window of the screen's size, a display where the lesson window shows
// its lessons; the module is loaded first, as the lesson window does on opening; Return opens the
// clip named on the command line through the program's clip player and plays it, its pictures
// drawn in the display. Its player is made ahead, as the lesson window makes its own once it shows:
// both pay the same work before Return, or the yardstick would pay what the program did earlier.
//
//   lesson_open_baseline CLIP X Y WIDTH HEIGHT

#include "platform/MaskedClipReader.h"
#include "platform/MediaModule.h"
#include "video/FormVideo.h"
#include "video/VideoDisplay.h"
#include "video/model/VideoClipPlayer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

class ClipAloneWindow : public QWidget {
public:
    ClipAloneWindow(QString clip, const QRect& area) : m_clip(std::move(clip)), m_display(new VideoDisplay(this)) {
        setWindowTitle(QStringLiteral("lesson-open-baseline"));
        m_display->setGeometry(area);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        QTimer::singleShot(TFormVideo::kPrepareDelayMs, this, [this] { m_player.prepare(); });
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() != Qt::Key_Return || m_player.isOpen())
            return;
        auto reader = std::make_unique<platform::MaskedClipReader>(m_clip);
        QString error;
        if (!reader->open(QIODevice::ReadOnly) ||
            !m_player.open(
                std::move(reader), [this](const QImage& frame) { m_display->showFrame(frame); }, error)) {
            std::fprintf(stderr, "lesson_open_baseline: %s\n", qPrintable(error));
            QApplication::exit(1);
            return;
        }
        m_player.play();
    }

private:
    QString m_clip;
    VideoDisplay* m_display;
    VideoClipPlayer m_player;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: lesson_open_baseline CLIP X Y WIDTH HEIGHT\n");
        return 2;
    }
    platform::mediaBackend();
    ClipAloneWindow window(QString::fromLocal8Bit(argv[1]),
                           QRect(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])));
    window.setGeometry(0, 0, 1366, 768);
    window.show();
    window.activateWindow();
    return app.exec();
}
