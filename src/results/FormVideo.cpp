/*
 * Drives clips through m_engine and routes their frames to Schermo or to the floating FormVfloat.
 * SetSize chooses the display and records the size, and the frames hook draws on m_display, the
 * one last laid out. For a quiz clip, startClip closes the previous clip, lays out the floating
 * window, opens the new clip and only then shows and plays it; closeClip stops the engine and
 * hides the window.
 */
#include "results/FormVideo.h"

#include "results/FormPlayPause.h"
#include "results/FormVfloat.h"
#include "results/VideoClipPlayer.h"
#include "results/VideoDisplay.h"
#include "shell/PlaceholderPage.h"
#include "toolbox/TrkTools.h"

TFormVideo* FormVideo = nullptr;

TFormVideo::TFormVideo() : TGlobalForm(FormVideo), Player(new VideoClipPlayer(this)), m_engine(*Player) {
    setObjectName(QStringLiteral("FormVideo"));
    BtUscita = buildPlaceholderPage(this, QStringLiteral("Video lezioni"));
    m_engine.hooks.frames = [this](const QImage& frame) {
        if (m_display)
            m_display->showFrame(frame);
    };
    m_engine.hooks.playPauseAniWaitClose = [] {
        if (FormPlayPause)
            FormPlayPause->PlayPauseAniWaitClose();
    };
    m_engine.hooks.chiudiFinestraMobile = [] {
        if (FormVfloat)
            FormVfloat->chiudi();
    };
    publishGlobal();
}

TFormVideo::~TFormVideo() {
    // Emptied before closing, so that Chiudi cannot call back into a form being destroyed.
    m_engine.hooks = {};
    m_engine.Chiudi();
}

void TFormVideo::SetSize(TVideoSize VidSz) {
    VideoDisplay* display = usaFinestraMobile(VidSz) ? (FormVfloat ? FormVfloat->FloatDisplay : nullptr) : Schermo;
    if (!display) {
        rkTools.MessaggioAvviso(pmaCenter,
                                QStringLiteral("ERRORE: Player video, display (") + enumName(VidSz) +
                                    QStringLiteral(") non assegnato."),
                                -1000, false);
        return;
    }
    m_hosts.formVideo = geometry();
    const VideoLayout layout = videoLayoutFor(VidSz, m_hosts);
    // When nothing changes, the current display stays in use, but the requested size is still
    // recorded below.
    if (layout.cambia) {
        if (layout.mobile)
            FormVfloat->applica(layout);
        else
            Schermo->setGeometry(layout.display);
        m_display = display;
    }
    m_engine.VideoSIZE = VidSz;
}

void TFormVideo::ClickSuSchermo() {
    if (m_engine.StatoVideo == VideoEngine::svChiuso || !m_display)
        return;
    // Height is the toggle: any other height goes through FormClick to SizeVideoF, while 768 goes
    // back to SizeVideoW.
    if (m_display->height() != 768) {
        FormClick();
        return;
    }
    SetSize(SizeVideoW);
    if (FormVfloat && usaFinestraMobile(SizeVideoW))
        FormVfloat->mostra();
}

void TFormVideo::FormClick() {
    if (!m_display || (m_engine.StatoVideo == VideoEngine::svChiuso && m_display->height() == 768))
        return;
    SetSize(SizeVideoF);
    if (FormVfloat && usaFinestraMobile(SizeVideoF))
        FormVfloat->mostra();
}

void TFormVideo::JfB_PLAYClick() {
    if (m_engine.StatoVideo == VideoEngine::svInRiproduzione) {
        // The animation follows only if the engine reports that it paused.
        if (m_engine.PauseVideo())
            PlayPauseAni(amPause);
    } else if (m_engine.PlayVideo()) {
        PlayPauseAni(amPlay);
    }
}

bool TFormVideo::startClip(std::unique_ptr<platform::MaskedClipReader> clip, const TClipPlan& plan, const QRect& area,
                           QString& error) {
    closeClip();
    if (!FormVfloat) {
        error = QStringLiteral("finestra video mobile non disponibile");
        return false;
    }
    // Must be set before SetSize, which computes the layout from m_hosts.
    m_hosts.figuraQuiz = area;
    PlayPauseAni(amWait);
    SetSize(plan.type == vtCross ? vsQuizC : vsQuizV);
    // Removes the previous clip's last picture before the window appears.
    FormVfloat->FloatDisplay->clear();
    if (!m_engine.AvvioClip(std::move(clip), plan.start, plan.end, m_engine.VideoSIZE, error)) {
        if (FormPlayPause)
            FormPlayPause->PlayPauseAniWaitClose();
        return false;
    }
    FormVfloat->mostra();
    m_engine.PlayVideo();
    return true;
}

bool TFormVideo::clipShowing() const {
    return FormVfloat && FormVfloat->isVisible();
}

void TFormVideo::replayClip() {
    m_engine.GotoVideo(m_engine.InizioVideo);
    // Pausing first means PlayVideo starts from a stopped state even if the clip was running.
    if (m_engine.StatoVideo == VideoEngine::svInRiproduzione)
        m_engine.PauseVideo();
    m_engine.PlayVideo();
    PlayPauseAni(amStart);
}

void TFormVideo::closeClip() {
    m_engine.Chiudi();
    // Hidden rather than closed, so the next startClip can use the same window.
    if (FormVfloat)
        FormVfloat->hide();
}
