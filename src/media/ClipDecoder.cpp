/*
 * Demuxes a clip with FFmpeg and hands out its pictures and sound one piece at a time. open() has
 * to succeed before anything is sought or read, and sound stays off until decodeSoundAs() sets a
 * rate. next() first asks the decoders for a finished frame and reads another packet only when
 * they have none. A picture piece carries times only: its pixels wait in m_frame, so picture()
 * converts just the frames the caller wants to show.
 */
#include "ClipDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/macros.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

// Larger pictures than this are no clip of ours: refused before any memory is taken for them.
constexpr int kMaxSide = 4096;
constexpr int kLineAlignment = 64;

// FFmpeg abandons a blocking operation when this returns nonzero. The opaque pointer is the
// address of m_interrupted, which stays valid because the decoder can be neither copied nor moved
// and closes m_format before its members go. The function must not be empty, since calling an
// empty std::function throws.
int interruptCallback(void* opaque) {
    return (*static_cast<ClipDecoder::Interrupted*>(opaque))() ? 1 : 0;
}

QString reasonOf(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

} // namespace

ClipDecoder::ClipDecoder(Interrupted interrupted) : m_interrupted(std::move(interrupted)) {}

ClipDecoder::~ClipDecoder() {
    release();
}

// Also cleans up after an open() that stopped halfway, as each of these calls accepts a null
// pointer. sws_freeContext() alone takes the pointer by value, hence the reset by hand. m_input is
// destroyed after this has run, so the format context never outlives the reader it uses.
void ClipDecoder::release() {
    avcodec_free_context(&m_video);
    avcodec_free_context(&m_audio);
    avformat_close_input(&m_format);
    av_frame_free(&m_frame);
    av_frame_free(&m_soundFrame);
    av_packet_free(&m_packet);
    sws_freeContext(m_scaler);
    m_scaler = nullptr;
    swr_free(&m_resampler);
}

// On failure, whatever was already allocated stays in the members until the destructor releases
// it.
bool ClipDecoder::open(const platform::PlayableClip& clip, QString& error) {
    if (!m_input.open(clip, error))
        return false;
    m_format = avformat_alloc_context();
    m_frame = av_frame_alloc();
    m_soundFrame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (!m_format || !m_frame || !m_soundFrame || !m_packet) {
        error = QStringLiteral("memoria insufficiente per il filmato");
        return false;
    }
    // With its own reader set beforehand, FFmpeg opens no file itself, which is why the call below
    // gets no name. The flag leaves the reader's ownership with m_input when the format context is
    // closed.
    m_format->pb = m_input.context();
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    m_format->interrupt_callback = {interruptCallback, &m_interrupted};
    // On failure the context is freed by the call itself.
    if (const int code = avformat_open_input(&m_format, nullptr, nullptr, nullptr); code < 0) {
        error = QStringLiteral("formato del filmato non riconosciuto (%1)").arg(reasonOf(code));
        return false;
    }
    if (const int code = avformat_find_stream_info(m_format, nullptr); code < 0) {
        error = QStringLiteral("formato del filmato non riconosciuto (%1)").arg(reasonOf(code));
        return false;
    }
    // A negative index means that the clip has no such stream; one of the two is enough.
    m_videoStream = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    m_audioStream = av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (m_videoStream < 0 && m_audioStream < 0) {
        error = QStringLiteral("il filmato non contiene né immagini né suono");
        return false;
    }
    if (m_videoStream >= 0 && !openDecoder(m_videoStream, m_video, error))
        return false;
    if (m_video &&
        (m_video->width < 1 || m_video->height < 1 || m_video->width > kMaxSide || m_video->height > kMaxSide)) {
        error = QStringLiteral("dimensioni del filmato non valide");
        return false;
    }
    if (m_audioStream >= 0 && !openDecoder(m_audioStream, m_audio, error))
        m_audioStream = -1; // a clip whose sound cannot be decoded still shows its pictures
    // FFmpeg counts the duration in millionths of a second: 2500000 becomes 2500 ms. An unknown
    // duration is negative there and leaves m_durationMs at -1.
    if (m_format->duration > 0)
        m_durationMs = m_format->duration / (AV_TIME_BASE / 1000);
    if (m_video) {
        const AVRational rate = m_format->streams[m_videoStream]->avg_frame_rate;
        // At 30000/1001 frames a second this gives 1000 * 1001 / 30000 = 33 ms. The lower limit of
        // 1 keeps very high rates from rounding to 0; without a usable rate the default of 40
        // stays.
        if (rate.num > 0 && rate.den > 0)
            m_frameMs = qMax<qint64>(1, qint64(1000) * rate.den / rate.num);
    }
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        // Packets of streams nobody decodes are dropped by the demuxer. This comes after the
        // decoders are opened, so that a sound stream given up above is dropped too.
        if (int(i) != m_videoStream && int(i) != m_audioStream)
            m_format->streams[i]->discard = AVDISCARD_ALL;
    }
    return true;
}

// The decoder is a reference to m_video or m_audio, so a context that fails partway already
// belongs to the member and is freed by release().
bool ClipDecoder::openDecoder(int stream, AVCodecContext*& decoder, QString& error) {
    const AVCodecParameters* parameters = m_format->streams[stream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!decoder || avcodec_parameters_to_context(decoder, parameters) < 0) {
        error = QStringLiteral("codifica del filmato non supportata");
        return false;
    }
    // Frames come out as soon as their packet went in: a seek shows its frame at once.
    decoder->thread_count = 1;
    decoder->pkt_timebase = m_format->streams[stream]->time_base;
    if (const int code = avcodec_open2(decoder, codec, nullptr); code < 0) {
        error = QStringLiteral("codifica del filmato non supportata (%1)").arg(reasonOf(code));
        return false;
    }
    return true;
}

// A rate of 0 is what next() takes as "no sound", so a clip without a sound decoder keeps it
// whatever the caller asks. Freeing the resampler makes soundPiece() build one for the new layout.
void ClipDecoder::decodeSoundAs(int sampleRate, int channels) {
    m_sampleRate = m_audio ? sampleRate : 0;
    m_channels = channels;
    swr_free(&m_resampler);
}

// Streams need not start at 0: with a time base of 1/90000 and a start of 900, timestamp 180900
// gives 180000 units, or 2000 ms. A missing timestamp gives -1.
qint64 ClipDecoder::msOf(long long timestamp, int stream) const {
    const AVStream* s = m_format->streams[stream];
    if (timestamp == AV_NOPTS_VALUE)
        return -1;
    if (s->start_time != AV_NOPTS_VALUE)
        timestamp -= s->start_time;
    return av_rescale_q(timestamp, s->time_base, AVRational{1, 1000});
}

// The reverse of msOf(): 2000 ms becomes 180000 units of 1/90000, plus the stream's start. The
// pictures lead when there are any, since their key frames decide where decoding can begin.
void ClipDecoder::seek(qint64 ms) {
    const int stream = m_video ? m_videoStream : m_audioStream;
    const AVStream* s = m_format->streams[stream];
    long long target = av_rescale_q(qMax<qint64>(0, ms), AVRational{1, 1000}, s->time_base);
    if (s->start_time != AV_NOPTS_VALUE)
        target += s->start_time;
    av_seek_frame(m_format, stream, target, AVSEEK_FLAG_BACKWARD);
    m_nextPictureMs = qMax<qint64>(0, ms);
    // Flushing drops frames from the old position. It also lets a decoder that was drained at the
    // end of the clip take packets again, so it belongs together with clearing m_draining.
    if (m_video)
        avcodec_flush_buffers(m_video);
    if (m_audio)
        avcodec_flush_buffers(m_audio);
    m_draining = false;
}

ClipDecoder::Piece ClipDecoder::next() {
    Piece piece;
    for (;;) {
        if (m_video && receive(m_video, piece))
            return piece;
        if (m_sampleRate > 0 && receive(m_audio, piece))
            return piece;
        // Both decoders are empty and no packets are left: a default Piece is of kind End.
        if (m_draining)
            return {};
        const int code = av_read_frame(m_format, m_packet);
        if (code == AVERROR_EOF) {
            // The decoders give up the frames they still hold.
            m_draining = true;
            if (m_video)
                avcodec_send_packet(m_video, nullptr);
            if (m_sampleRate > 0)
                avcodec_send_packet(m_audio, nullptr);
            continue;
        }
        if (code < 0)
            return Piece{Kind::Broken, 0, 0, {}};
        // The decoders were emptied above, so they have room for this packet. Sound packets are
        // passed over while no rate is set.
        if (m_packet->stream_index == m_videoStream && m_video)
            avcodec_send_packet(m_video, m_packet);
        else if (m_packet->stream_index == m_audioStream && m_sampleRate > 0)
            avcodec_send_packet(m_audio, m_packet);
        // The packet is reused, and av_read_frame() does not release what it held before.
        av_packet_unref(m_packet);
    }
}

// Any nonzero result counts as "nothing now", whether the decoder needs more packets, has ended or
// met an error; next() then reads on or finishes.
bool ClipDecoder::receive(AVCodecContext* decoder, Piece& piece) {
    if (decoder == m_video) {
        if (avcodec_receive_frame(m_video, m_frame) != 0)
            return false;
        piece.kind = Kind::Picture;
        // A frame without a time of its own (the last of an MPEG stream may have none) follows
        // the one before it.
        const qint64 ms = msOf(m_frame->best_effort_timestamp, m_videoStream);
        // After a frame at 1960 ms lasting 40 ms, one without a time is placed at 2000 ms.
        piece.ms = ms >= 0 ? ms : m_nextPictureMs;
        piece.lengthMs = m_frameMs;
        m_nextPictureMs = piece.ms + m_frameMs;
        return true;
    }
    if (avcodec_receive_frame(m_audio, m_soundFrame) != 0)
        return false;
    piece = soundPiece();
    av_frame_unref(m_soundFrame);
    return true;
}

// The resampler is built from the first sound frame, whose format is known only now. If that
// fails, the piece keeps its time but has no samples.
ClipDecoder::Piece ClipDecoder::soundPiece() {
    Piece piece{Kind::Sound, qMax<qint64>(0, msOf(m_soundFrame->best_effort_timestamp, m_audioStream)), 0, {}};
    if (!m_resampler) {
        AVChannelLayout layout;
        av_channel_layout_default(&layout, m_channels);
        if (swr_alloc_set_opts2(&m_resampler, &layout, AV_SAMPLE_FMT_S16, m_sampleRate, &m_soundFrame->ch_layout,
                                AVSampleFormat(m_soundFrame->format), m_soundFrame->sample_rate, 0, nullptr) < 0 ||
            swr_init(m_resampler) < 0) {
            swr_free(&m_resampler);
            return piece;
        }
    }
    // An upper limit that includes samples still held in the resampler; the buffer is cut to the
    // real count after the conversion.
    const int most = swr_get_out_samples(m_resampler, m_soundFrame->nb_samples);
    if (most <= 0)
        return piece;
    piece.samples.resize(qsizetype(most) * m_channels * 2);
    auto* out = reinterpret_cast<uint8_t*>(piece.samples.data());
    const int count = swr_convert(m_resampler, &out, most, const_cast<const uint8_t**>(m_soundFrame->extended_data),
                                  m_soundFrame->nb_samples);
    piece.samples.resize(qsizetype(qMax(0, count)) * m_channels * 2);
    // Counts are per channel: 1024 samples at 48000 Hz last 21 ms and, in stereo, take 4096 bytes.
    piece.lengthMs = qint64(qMax(0, count)) * 1000 / m_sampleRate;
    return piece;
}

// Call this before the following next(): avcodec_receive_frame() clears m_frame first, even when
// it then delivers nothing, and an empty frame gives a null image here. The size is checked again
// because it can change within a stream after open() looked at it.
QImage ClipDecoder::picture() {
    const int width = m_frame->width;
    const int height = m_frame->height;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return {};
    m_scaler = sws_getCachedContext(m_scaler, width, height, AVPixelFormat(m_frame->format), width, height,
                                    AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    if (!m_scaler)
        return {};
    // The converter's vector code writes whole blocks, past a line's end and past the last line:
    // the picture gets lines aligned for it and room after the last one.
    const int stride = FFALIGN(width * 4, kLineAlignment);
    // A picture 100 pixels wide needs 400 bytes a line and gets 448, the next multiple of 64.
    auto* pixels = static_cast<uint8_t*>(av_malloc(size_t(stride) * size_t(height + 1)));
    if (!pixels)
        return {};
    uint8_t* planes[4] = {pixels, nullptr, nullptr, nullptr};
    const int strides[4] = {stride, 0, 0, 0};
    sws_scale(m_scaler, m_frame->data, m_frame->linesize, 0, height, planes, strides);
    // The image uses this memory without copying it and calls av_free() when its last copy goes.
    return QImage(pixels, width, height, stride, QImage::Format_RGB32, av_free, pixels);
}
