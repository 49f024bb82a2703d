/*
 * Plays one clip from a detached thread: Decoding pulls pieces from the decoder one at a time,
 * sleeps until each is due on a steady clock, then posts pictures to the receiver's thread and
 * hands samples to the sound device. The public methods write orders into Shared under its mutex
 * and wake that thread, which looks at them between pieces and while it sleeps. PlaybackThread and
 * the decoding thread own Shared jointly, so either may go first. Orders left before open() wait
 * there; after stop() nothing plays again.
 */
#include "PlaybackThread.h"

#include "ClipDecoder.h"
#include "SoundOutput.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Sound is handed to the device this long before its time, behind as much silence at every start,
// so that the device never runs dry and still plays each sample at its time.
constexpr int kSoundLeadMs = 250;
// The longest the opening thread waits for a clip's layout, whatever the caller allows: reading it
// takes milliseconds, and a clip whose file does not answer by then is reported not opened rather
// than holding the window.
constexpr int kLongestOpeningMs = 1500;

} // namespace

struct PlaybackThread::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    // Atomic because the decoder's callback reads it without the mutex; it is still set under the
    // mutex, so that a thread about to wait cannot miss it.
    std::atomic<bool> stopping{false};
    // Orders.
    bool playing = false;
    // -1 when no seek is waiting; a newer order overwrites one not yet taken up.
    qint64 seekMs = -1;
    qint64 endMs = 0;
    float volume = 1.0f;
    // True from the start, so that the first pass of run() gives the device its volume.
    bool volumeChanged = true;
    // State.
    enum class Opening { Pending, Opened, Failed } opening = Opening::Pending;
    QString error;
    qint64 durationMs = -1;
    qint64 positionMs = 0;
    qint64 shownMs = -1;
    // Delivery to the receiver's thread: only the newest picture waits.
    QObject* receiver = nullptr;
    Listener listener;
    QImage latest;
    qint64 latestMs = -1;
    // True while a call to the receiver waits in its event queue: later pictures then replace
    // `latest` instead of queuing more calls.
    bool pictureQueued = false;

    // Call with the mutex held. endMs is left out: run() reads it after the wait, so a new mark
    // needs no waking.
    bool interrupted() const { return stopping || seekMs >= 0 || !playing || volumeChanged; }
};

namespace {

using Shared = PlaybackThread::Shared;
using Piece = ClipDecoder::Piece;
using Kind = ClipDecoder::Kind;

// Everything the decoder's thread holds; it lives and dies there.
class Decoding {
public:
    // The callback holds a bare pointer into Shared: m_shared must stay declared before m_decoder,
    // to be set first and released last.
    explicit Decoding(std::shared_ptr<Shared> shared)
        : m_shared(std::move(shared)), m_decoder([stopping = &m_shared->stopping] { return stopping->load(); }) {}

    void run(const platform::PlayableClip& clip) {
        if (!open(clip))
            return;
        std::unique_lock lock(m_shared->mutex);
        while (!m_shared->stopping) {
            if (m_shared->volumeChanged) {
                m_shared->volumeChanged = false;
                if (m_sound)
                    m_sound->setVolume(m_shared->volume);
            }
            if (m_shared->seekMs >= 0) {
                // Taken out before the mutex is let go, so that an order arriving during seek()
                // stands out as a newer one.
                const qint64 target = std::exchange(m_shared->seekMs, -1);
                lock.unlock();
                seek(target);
                lock.lock();
                continue;
            }
            if (!m_shared->playing) {
                if (m_running)
                    halt();
                // Needs no condition: orders change under the mutex, and the loop checks them all
                // again after any wake.
                m_shared->wake.wait(lock);
                continue;
            }
            if (!m_running)
                start();
            lock.unlock();
            // A piece whose wait was cut short by an order is still here and is waited for again;
            // only take() and seek() empty m_pending.
            if (!m_pending)
                m_pending = m_decoder.next();
            const Clock::time_point due = m_base + std::chrono::milliseconds(dueMs(*m_pending));
            lock.lock();
            // True means an order came first. A due time already past does not sleep at all, so
            // late pieces go straight on to take().
            if (m_shared->wake.wait_until(lock, due, [this] { return m_shared->interrupted(); }))
                continue;
            const qint64 endMs = m_shared->endMs;
            lock.unlock();
            take(endMs);
            lock.lock();
        }
    }

private:
    bool open(const platform::PlayableClip& clip) {
        QString error;
        const bool opened = m_decoder.open(clip, error);
        {
            const std::lock_guard lock(m_shared->mutex);
            m_shared->opening = opened ? Shared::Opening::Opened : Shared::Opening::Failed;
            m_shared->error = error;
            m_shared->durationMs = m_decoder.durationMs();
            m_shared->wake.notify_all();
        }
        // Only after the opening thread has its answer: a sound server slow to answer (or none)
        // must not hold it.
        if (opened && m_decoder.hasSound()) {
            m_sound = SoundOutput::openDefault();
            if (m_sound)
                m_decoder.decodeSoundAs(m_sound->sampleRate(), m_sound->channels());
        }
        return opened;
    }

    // When a piece is due on the clip's clock.
    qint64 dueMs(const Piece& piece) const {
        // Counted from the clip's start; run() adds m_base. A sound piece at 1000 ms is due at
        // 750, a picture at 1000 ms at 1000.
        switch (piece.kind) {
        case Kind::Picture:
            return piece.ms;
        case Kind::Sound:
            return piece.ms - kSoundLeadMs;
        default:
            // Silent sound still takes its time: without a device, a clip of sound alone lasts
            // as long as it says.
            return m_decoder.hasPicture() || m_sound ? m_lastEndMs : qMax(m_lastEndMs, m_decoder.durationMs());
        }
    }

    // Call with the mutex held. The base is the moment at which the clip would have begun: resumed
    // at 2000 ms, a picture at 2040 falls due in 40 ms.
    void start() {
        m_running = true;
        m_base = Clock::now() - std::chrono::milliseconds(m_shared->positionMs);
        if (!m_sound)
            return;
        // Only the first start after opening or a seek writes silence; a pause leaves the queued
        // samples in place, and they go on from there.
        if (!m_soundPrimed)
            m_sound->writeSilence(kSoundLeadMs);
        m_soundPrimed = true;
        m_sound->setPaused(false);
    }

    // Call with the mutex held. Time spent halted does not count, since start() works out a new
    // base from positionMs.
    void halt() {
        m_running = false;
        if (m_sound)
            m_sound->setPaused(true);
    }

    // Call without the mutex, which the helpers lock themselves, and only with a piece in
    // m_pending.
    void take(qint64 endMs) {
        const Piece piece = *std::exchange(m_pending, std::nullopt);
        switch (piece.kind) {
        case Kind::Picture: {
            m_lastEndMs = qMax(m_lastEndMs, piece.ms + piece.lengthMs);
            // With the mark at 5000 and frames of 40 ms, the frame at 4960 still plays on and the
            // one at 5000 ends it. That last frame is shown even when late, as it stays on screen.
            const bool atMark = endMs > 0 && piece.ms >= endMs;
            // A decoder fallen behind its clock skips showing frames until it has caught up.
            const bool late = Clock::now() > m_base + std::chrono::milliseconds(piece.ms + 2 * piece.lengthMs);
            if (!late || atMark)
                show(m_decoder.picture(), piece.ms);
            // Moves on for skipped frames too, so that the position keeps up with the clock.
            setPosition(piece.ms);
            if (atMark)
                reachEnd();
            return;
        }
        case Kind::Sound:
            m_lastEndMs = qMax(m_lastEndMs, piece.ms + piece.lengthMs);
            m_sound->write(piece.samples);
            if (!m_decoder.hasPicture())
                setPosition(piece.ms);
            return;
        default:
            if (!m_decoder.hasPicture())
                setPosition(m_lastEndMs);
            reachEnd();
        }
    }

    // Decodes forward from where the decoder lands, dropping what ends at or before the target,
    // until a piece reaches past it. Call without the mutex, which is locked here for each check.
    void seek(qint64 target) {
        m_pending.reset();
        m_lastEndMs = target;
        if (m_sound) {
            m_sound->clear();
            m_soundPrimed = false;
        }
        m_decoder.seek(target);
        QImage last;
        qint64 lastMs = -1;
        for (;;) {
            {
                // A stop or a newer seek abandons this one between two pieces; run() then acts on
                // it.
                const std::lock_guard lock(m_shared->mutex);
                if (m_shared->stopping || m_shared->seekMs >= 0)
                    return;
            }
            Piece piece = m_decoder.next();
            if (piece.kind == Kind::Sound) {
                // Beside pictures, sound met on the way to the target frame is dropped. Alone, the
                // first piece reaching past the target is kept for run(): for a target of 1000,
                // one at 980 lasting 20 is dropped and the next is kept.
                if (m_decoder.hasPicture() || piece.ms + piece.lengthMs <= target)
                    continue;
                m_pending = std::move(piece);
                break;
            }
            if (piece.kind != Kind::Picture) {
                // Past the clip's end: its last frame stays on show.
                if (!last.isNull())
                    show(last, lastMs);
                break;
            }
            if (piece.ms + piece.lengthMs > target) {
                m_lastEndMs = piece.ms + piece.lengthMs;
                // A frame shown by a seek into its middle carries the seek's time.
                show(m_decoder.picture(), qMax(piece.ms, target));
                break;
            }
            // Keeps a frame only if it ends less than one frame length before the target, in case
            // the clip ends there: with 40 ms frames and a target of 1000, the one at 960 is kept,
            // the one at 920 is not.
            if (piece.ms + 2 * piece.lengthMs > target) {
                last = m_decoder.picture();
                lastMs = piece.ms;
            }
        }
        const std::lock_guard lock(m_shared->mutex);
        // With m_running off, the next pass that plays calls start(), which counts the clock from
        // this position.
        m_shared->positionMs = target;
        m_running = false;
    }

    void setPosition(qint64 ms) {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->positionMs = ms;
    }

    void show(const QImage& picture, qint64 ms) {
        if (picture.isNull())
            return;
        // Held while posting as well: stop() clears the receiver under the same mutex, so no call
        // is posted once it has returned.
        const std::lock_guard lock(m_shared->mutex);
        m_shared->latest = picture;
        m_shared->latestMs = ms;
        if (m_shared->pictureQueued || !m_shared->receiver)
            return;
        m_shared->pictureQueued = true;
        QMetaObject::invokeMethod(
            m_shared->receiver,
            [shared = m_shared] {
                QImage picture;
                {
                    const std::lock_guard lock(shared->mutex);
                    if (shared->stopping)
                        return;
                    shared->pictureQueued = false;
                    // Takes the newest picture, perhaps a later one than that which caused this
                    // call; shownMs therefore changes on delivery, not on decoding.
                    std::swap(picture, shared->latest);
                    shared->shownMs = shared->latestMs;
                }
                // Called without the mutex, so that the listener may call play(), seek() and the
                // like, which lock it.
                if (shared->listener.picture)
                    shared->listener.picture(picture);
            },
            Qt::QueuedConnection);
    }

    // `playing` goes off before the end is posted, and run() halts the sound on its next pass. A
    // picture posted earlier reaches the receiver before the end does.
    void reachEnd() {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->playing = false;
        if (!m_shared->receiver)
            return;
        QMetaObject::invokeMethod(
            m_shared->receiver,
            [shared = m_shared] {
                if (!shared->stopping && shared->listener.end)
                    shared->listener.end();
            },
            Qt::QueuedConnection);
    }

    std::shared_ptr<Shared> m_shared;
    ClipDecoder m_decoder;
    std::unique_ptr<SoundOutput> m_sound;
    std::optional<Piece> m_pending;
    Clock::time_point m_base;
    // End of the furthest piece taken, or the last seek's target: the clip's end falls due by it.
    qint64 m_lastEndMs = 0;
    // Whether m_base is in use; it follows Shared::playing only when run() calls start() or
    // halt().
    bool m_running = false;
    bool m_soundPrimed = false;
};

} // namespace

PlaybackThread::PlaybackThread(QObject* receiver, Listener listener) : m_shared(std::make_shared<Shared>()) {
    m_shared->receiver = receiver;
    m_shared->listener = std::move(listener);
}

PlaybackThread::~PlaybackThread() {
    stop();
}

bool PlaybackThread::open(const platform::PlayableClip& clip, int timeoutMs, QString& error) {
    // The thread gets its own copies of the clip and the shared pointer and nothing of this
    // object, which may be gone before it ends.
    std::thread([shared = m_shared, clip] { Decoding(shared).run(clip); }).detach();
    // A negative timeout becomes 0, one of 5000 becomes 1500.
    const int waitMs = qBound(0, timeoutMs, kLongestOpeningMs);
    std::unique_lock lock(m_shared->mutex);
    const bool answered = m_shared->wake.wait_for(lock, std::chrono::milliseconds(waitMs),
                                                  [this] { return m_shared->opening != Shared::Opening::Pending; });
    if (answered && m_shared->opening == Shared::Opening::Opened)
        return true;
    error = answered ? m_shared->error
                     : QStringLiteral("il filmato non si è aperto entro %1 secondi")
                           .arg(QString::number(waitMs / 1000.0).replace(QLatin1Char('.'), QLatin1Char(',')));
    // stop() locks this same mutex, which one thread cannot lock twice.
    lock.unlock();
    stop();
    return false;
}

void PlaybackThread::play() {
    const std::lock_guard lock(m_shared->mutex);
    m_shared->playing = true;
    m_shared->wake.notify_all();
}

void PlaybackThread::pause() {
    const std::lock_guard lock(m_shared->mutex);
    m_shared->playing = false;
    m_shared->wake.notify_all();
}

void PlaybackThread::seek(qint64 ms) {
    const std::lock_guard lock(m_shared->mutex);
    // A negative time goes to the start and so cannot pass for -1, no order. The position changes
    // at once, before the decoder gets there.
    m_shared->seekMs = qMax<qint64>(0, ms);
    m_shared->positionMs = m_shared->seekMs;
    m_shared->wake.notify_all();
}

void PlaybackThread::setEndMark(qint64 ms) {
    const std::lock_guard lock(m_shared->mutex);
    m_shared->endMs = ms;
}

void PlaybackThread::setVolume(float volume) {
    const std::lock_guard lock(m_shared->mutex);
    m_shared->volume = qBound(0.0f, volume, 1.0f);
    m_shared->volumeChanged = true;
    m_shared->wake.notify_all();
}

void PlaybackThread::stop() {
    const std::lock_guard lock(m_shared->mutex);
    m_shared->stopping = true;
    m_shared->receiver = nullptr;
    m_shared->playing = false;
    m_shared->wake.notify_all();
}

bool PlaybackThread::isPlaying() const {
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->playing;
}

qint64 PlaybackThread::position() const {
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->positionMs;
}

qint64 PlaybackThread::duration() const {
    const std::lock_guard lock(m_shared->mutex);
    // A length of zero counts as unknown too.
    return m_shared->durationMs > 0 ? m_shared->durationMs : -1;
}

qint64 PlaybackThread::shownFrameMs() const {
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->shownMs;
}

float PlaybackThread::volume() const {
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->volume;
}
