#pragma once

#include <QImage>
#include <QThread>

#include <functional>
#include <memory>

class QObject;
class QVideoSink;

// A video sink whose frames are received in a thread of their own and turned into pictures there;
// each picture reaches `target` on the thread of `receiver`, queued.
//
// Why a thread of its own: the media framework hands every frame to the thread its sink lives in
// and waits at most 300 ms for it to be taken. A frame still being taken when that wait runs out
// counts as a failed frame, and the clip's stream stops for good, its last picture left on show.
// In the window thread the frame waits behind painting and fades, and was converted while the
// framework waited: the first conversion alone took over half a second on a machine without a
// graphics card, so lessons froze on their first frame. Here nothing else runs; a frame is only
// stored while the framework waits and converted after it has been let go.
class FrameTap final {
public:
    using Target = std::function<void(const QImage& picture, qint64 startMs)>;

    FrameTap(QObject* receiver, Target target);
    ~FrameTap();
    FrameTap(const FrameTap&) = delete;
    FrameTap& operator=(const FrameTap&) = delete;

    // The sink to give the player; it lives in the tap's thread.
    QVideoSink* sink() const { return m_sink; }

private:
    struct Mailbox;

    QThread m_thread;
    QVideoSink* m_sink; // lives in m_thread, deleted there
    std::shared_ptr<Mailbox> m_mailbox;
};
