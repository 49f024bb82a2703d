#pragma once

#include "ClipInput.h"

#include "platform/PlayableClip.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SwsContext;

// One stored clip read and decoded piece by piece: its pictures and, when asked for, its sound as
// 16-bit samples. Used from one thread only; times are milliseconds from the clip's start.
class ClipDecoder final {
public:
    enum class Kind { Picture, Sound, End, Broken };
    struct Piece {
        Kind kind = Kind::End;
        qint64 ms = 0;
        qint64 lengthMs = 0;
        QByteArray samples; // a sound piece's, interleaved
    };
    // True while the reader should give up whatever it is waiting for.
    using Interrupted = std::function<bool()>;

    explicit ClipDecoder(Interrupted interrupted);
    ~ClipDecoder();
    ClipDecoder(const ClipDecoder&) = delete;
    ClipDecoder& operator=(const ClipDecoder&) = delete;

    // Reads the clip's layout and readies its decoders; false with the reason.
    bool open(const platform::PlayableClip& clip, QString& error);
    bool hasPicture() const { return m_video != nullptr; }
    bool hasSound() const { return m_audioStream >= 0; }
    // -1 while unknown.
    qint64 durationMs() const { return m_durationMs; }
    qint64 frameMs() const { return m_frameMs; }
    // Sound is decoded only after this, into the given layout (0 Hz: not at all).
    void decodeSoundAs(int sampleRate, int channels);

    // Goes back to the key frame at or before `ms`; the pieces from there follow.
    void seek(qint64 ms);
    Piece next();
    // The last picture piece's frame, in 32-bit RGB.
    QImage picture();

private:
    bool openDecoder(int stream, AVCodecContext*& decoder, QString& error);
    bool receive(AVCodecContext* decoder, Piece& piece);
    Piece soundPiece();
    qint64 msOf(long long timestamp, int stream) const;
    void release();

    Interrupted m_interrupted;
    ClipInput m_input;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_video = nullptr;
    AVCodecContext* m_audio = nullptr;
    AVFrame* m_frame = nullptr;
    AVFrame* m_soundFrame = nullptr;
    AVPacket* m_packet = nullptr;
    SwsContext* m_scaler = nullptr;
    SwrContext* m_resampler = nullptr;
    int m_videoStream = -1;
    int m_audioStream = -1;
    int m_sampleRate = 0;
    int m_channels = 0;
    bool m_draining = false;
    qint64 m_durationMs = -1;
    qint64 m_frameMs = 40;
    qint64 m_nextPictureMs = 0;
};
