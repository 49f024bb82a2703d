/*
 * Runs a clip through the states of StatoVideo and calls the hooks when a window has to react.
 * Opening goes through apri(), which closes the previous clip, loads the new one and leaves it
 * stopped; impostaMarche() then sets where it starts and ends, and PlayVideo() runs it. When the
 * player reports the end, FineClip() picks the follow-up from VideoSIZE. The hooks other than
 * frames are tested before use, so they may stay unset.
 */
#include "video/model/VideoEngine.h"

#include "core/Log.h"
#include "core/MessageService.h"
#include "platform/MaskedClipReader.h"
#include "toolbox/TrkTools.h"
#include "video/model/VideoClipPlayer.h"

#include <QFileInfo>

namespace {

const QString kFileMissing = QStringLiteral("Impossibile visualizzare il filmato, il file non esiste.");

} // namespace

VideoEngine::VideoEngine(VideoClipPlayer& player) : m_player(player) {}

void VideoEngine::AvvioVideo(const QString& NomeFile, int Inizio, int Fine, TVideoSize VSize) {
    try {
        // VSize only decides whether the lesson hook runs. It is not stored, and FineClip() goes
        // by the VideoSIZE field instead.
        if (!OpenVideo(NomeFile, 0, VSize))
            return;
        impostaMarche(Inizio, Fine);
        if (!isClipDelQuiz(VSize) && VSize != vsCross && hooks.avviaLezione)
            hooks.avviaLezione();
    } catch (const std::exception& e) {
        WriteLog(QString(), 2,
                 QStringLiteral("TFormVideo.AvvioVideo() > Errore: ") + QString::fromUtf8(e.what()) +
                     QStringLiteral(" - NomeFile: ") + NomeFile);
    }
}

bool VideoEngine::AvvioClip(std::unique_ptr<platform::MaskedClipReader> clip, int Inizio, int Fine, TVideoSize VSize,
                            QString& error) {
    if (!apri(std::move(clip), error))
        return false;
    impostaMarche(Inizio, Fine);
    return true;
}

bool VideoEngine::OpenVideo(const QString& Filename, int Volume, TVideoSize) {
    QString error;
    bool ok = false;
    if (!QFileInfo(Filename).isFile()) {
        error = kFileMissing;
    } else {
        auto clip = std::make_unique<platform::MaskedClipReader>(Filename);
        if (!clip->open(QIODevice::ReadOnly))
            error = QStringLiteral("Impossibile visualizzare il filmato: ") + clip->errorString();
        else if (apri(std::move(clip), error))
            ok = true;
        else
            error = QStringLiteral("Impossibile visualizzare il filmato: ") + error;
    }
    if (ok)
        return true;
    WriteLog(QString(), 2,
             QStringLiteral("TFormVideo.OpenVideo() > Errore: ") + error + QStringLiteral(" - Filename: ") + Filename +
                 QStringLiteral(" - Volume: ") + QString::number(Volume));
    // Needed here as well as in Chiudi(), which is not reached for a missing file and returns
    // early when nothing was open.
    if (hooks.chiudiFinestraMobile)
        hooks.chiudiFinestraMobile();
    messages().vTShowMessage(nullptr, {QStringLiteral("È avvenuto un errore durante l'apertura di un filmato."),
                                       QStringLiteral("TFormVideo.OpenVideo() - Errore: ") + error});
    return false;
}

bool VideoEngine::apri(std::unique_ptr<platform::MaskedClipReader> clip, QString& error) {
    Chiudi();
    // Taken now because the reader is moved into the player on the next line.
    const QString file = clip->fileName();
    if (!m_player.open(std::move(clip), hooks.frames, error))
        return false;
    FileVideo = file;
    PosizioneVideo = 0;
    // This has to come before RewVideo(), which refuses a closed clip. RewVideo() then leaves the
    // state at svFermo, one of the two from which PlayVideo() starts.
    StatoVideo = svAperto;
    const qint64 durationMs = m_player.durationMs();
    DurataVideo = durationMs < 0 ? -1 : durationMs * kUnitsPerMs;
    // The player ignores an end target while no clip is open, so this follows a successful open.
    m_player.setEndTarget([this] { FineClip(); });
    RewVideo();
    return true;
}

void VideoEngine::impostaMarche(int Inizio, int Fine) {
    // Frames become time at 40 ms each: an Inizio of 25 starts the clip at 1000 ms. With Fine
    // below 1, a clip of 60 s gets 1500 as its last frame.
    GotoVideo(Inizio);
    // An unknown length leaves the end mark at 0: the clip then plays to its end.
    if (Fine < 1)
        Fine = DurataVideo > 0 ? int(DurataVideo / kUnitsPerFrame) : 0;
    FineVideo = Fine;
    InizioVideo = Inizio;
    m_player.setEndMark(Fine > 0 ? Fine * kUnitsPerFrame / kUnitsPerMs : 0);
}

bool VideoEngine::PlayVideo() {
    bool acted = false;
    if (StatoVideo == svFermo || StatoVideo == svInPausa) {
        m_player.play();
        StatoVideo = svInRiproduzione;
        acted = true;
    }
    // Runs even when nothing was started, so the wait sign goes away in every state.
    if (hooks.playPauseAniWaitClose)
        hooks.playPauseAniWaitClose();
    return acted;
}

bool VideoEngine::PauseVideo() {
    // A stopped clip is refused, so it stays svFermo rather than turning into a paused one.
    if (StatoVideo != svInRiproduzione && StatoVideo != svAperto)
        return false;
    m_player.pause();
    StatoVideo = svInPausa;
    return true;
}

bool VideoEngine::StopVideo() {
    if (StatoVideo == svChiuso || StatoVideo == svFermo)
        return false;
    // Stopped, not closed: the frame on show stays.
    m_player.pause();
    StatoVideo = svFermo;
    return true;
}

bool VideoEngine::RewVideo() {
    // A clip that is already stopped keeps its position.
    if (StatoVideo == svChiuso || StatoVideo == svFermo)
        return false;
    m_player.pause();
    GotoVideo(InizioVideo);
    StatoVideo = svFermo;
    return true;
}

void VideoEngine::GotoVideo(qint64 Point) {
    SetCurrentPosition(Point * kUnitsPerFrame);
}

void VideoEngine::SetCurrentPosition(qint64 mPos) {
    if (StatoVideo == svChiuso)
        return;
    // The division drops anything below a millisecond, while PosizioneVideo keeps the full value
    // asked for.
    m_player.setPositionMs(mPos / kUnitsPerMs);
    PosizioneVideo = mPos;
}

qint64 VideoEngine::GetCurrentPosition() {
    if (StatoVideo == svChiuso)
        return -1;
    return m_player.positionMs() * kUnitsPerMs;
}

void VideoEngine::Chiudi() {
    // Both are checked, so a clip still open in the player is closed even if the state says
    // svChiuso.
    if (StatoVideo == svChiuso && !m_player.isOpen())
        return;
    StopVideo();
    if (hooks.chiudiFinestraMobile)
        hooks.chiudiFinestraMobile();
    m_player.close();
    // The hook runs after the player has let the clip go but before FileVideo and StatoVideo are
    // reset, so it still sees the old name and a state other than svChiuso if a clip was open.
    if (hooks.azzeraLezione)
        hooks.azzeraLezione();
    FileVideo.clear();
    StatoVideo = svChiuso;
}

void VideoEngine::FineClip() {
    // An end reported after the clip was closed is ignored.
    if (StatoVideo == svChiuso)
        return;
    // Read before the hooks run: fineLezione may close the clip, and the position would then be
    // -1.
    PosizioneVideo = GetCurrentPosition();
    if (VideoSIZE == vsCross) {
        // The pause comes before the hook, so the hook finds svInPausa and can resume with
        // PlayVideo().
        PauseVideo();
        if (hooks.checkPlayerNotify)
            hooks.checkPlayerNotify();
    } else if (isClipDelQuiz(VideoSIZE)) {
        // A quiz clip stays open on its last frame, so the student can replay it.
        StopVideo();
        PlayBeep(4);
    } else {
        PauseVideo();
        if (hooks.fineLezione)
            hooks.fineLezione();
    }
}
