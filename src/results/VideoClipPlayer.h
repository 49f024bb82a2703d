#pragma once

#include "platform/MaskedClipReader.h"

#include <QObject>

#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QVideoSink;

// Plays one clip at a time into a video sink, from a start
// frame up to an end frame, 40 ms a frame. It keeps the clip's reader for as long as the clip is
// open, so the player reads the stored file as it is, and lets it go on close().
class VideoClipPlayer : public QObject {
    Q_OBJECT
public:
    static constexpr int kMsPerFrame = 40;
    static constexpr int kLoadTimeoutMs = 15000;

    explicit VideoClipPlayer(QObject* parent = nullptr);
    ~VideoClipPlayer() override;

    // Opens an opened clip and waits until it can play, at most kLoadTimeoutMs, letting window
    // messages but not the user's input run. Stops at frame `endFrame` (0 or less: at the end).
    // False, with nothing left open, when the clip cannot be played.
    bool open(std::unique_ptr<platform::MaskedClipReader> clip, int startFrame, int endFrame, QVideoSink* sink,
              QString& error);
    bool isOpen() const { return m_clip != nullptr; }
    void play();
    void gotoFrame(qint64 frame);
    // Stops and lets the clip go.
    void close();

    qint64 startFrame() const { return m_startFrame; }
    QMediaPlayer* player() const { return m_player; }

private:
    void ensurePlayer();
    bool waitUntilLoaded(QString& error);
    void positionChanged(qint64 positionMs);

    QMediaPlayer* m_player = nullptr; // children, made on the first clip
    QAudioOutput* m_audio = nullptr;
    std::unique_ptr<platform::MaskedClipReader> m_clip;
    qint64 m_startFrame = 0;
    qint64 m_endMs = 0;
};
