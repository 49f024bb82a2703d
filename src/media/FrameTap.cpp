#include "FrameTap.h"

#include "FramePicture.h"

#include <QMutex>
#include <QVideoFrame>
#include <QVideoSink>

// The newest frame not converted yet; a conversion falling behind skips to it.
struct FrameTap::Mailbox {
    QMutex mutex;
    QVideoFrame latest;
    bool queued = false;
};

FrameTap::FrameTap(QObject* receiver, Target target) : m_sink(new QVideoSink), m_mailbox(std::make_shared<Mailbox>()) {
    m_thread.setObjectName(QStringLiteral("vt-video-frames"));
    // Before the player sees the sink: the framework's frame receiver joins the sink's thread
    // when the player first asks for it.
    m_sink->moveToThread(&m_thread);
    m_thread.start();
    const std::shared_ptr<Mailbox> mailbox = m_mailbox;
    QVideoSink* sink = m_sink;
    const auto convert = [mailbox, receiver, target] {
        QVideoFrame frame;
        {
            const QMutexLocker lock(&mailbox->mutex);
            std::swap(frame, mailbox->latest);
            mailbox->queued = false;
        }
        const QImage picture = pictureOfFrame(frame);
        if (picture.isNull())
            return;
        const qint64 startMs = frame.startTime() < 0 ? -1 : frame.startTime() / 1000;
        QMetaObject::invokeMethod(
            receiver, [target, picture, startMs] { target(picture, startMs); }, Qt::QueuedConnection);
    };
    QObject::connect(
        m_sink, &QVideoSink::videoFrameChanged, m_sink,
        [sink, mailbox, convert](const QVideoFrame& frame) {
            // The framework is waiting: keep the frame, convert it once it has been let go. An
            // empty frame (a flush) must not push out one still to be shown.
            if (!frame.isValid())
                return;
            const QMutexLocker lock(&mailbox->mutex);
            mailbox->latest = frame;
            if (!mailbox->queued) {
                mailbox->queued = true;
                QMetaObject::invokeMethod(sink, convert, Qt::QueuedConnection);
            }
        },
        Qt::DirectConnection);
}

FrameTap::~FrameTap() {
    // Deleted in its own thread, where the framework's receiver lives too; the thread's end
    // deletes it before wait() returns.
    m_sink->deleteLater();
    m_thread.quit();
    m_thread.wait();
}
