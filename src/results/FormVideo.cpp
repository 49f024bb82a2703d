#include "results/FormVideo.h"

#include "results/FormVfloat.h"
#include "results/VideoClipPlayer.h"
#include "results/VideoDisplay.h"
#include "shell/PlaceholderPage.h"

#include <QPointer>

TFormVideo* FormVideo = nullptr;

TFormVideo::TFormVideo() : TGlobalForm(FormVideo) {
    setObjectName(QStringLiteral("FormVideo"));
    BtUscita = buildPlaceholderPage(this, QStringLiteral("Video lezioni"));
    Player = new VideoClipPlayer(this);
    publishGlobal();
}

bool TFormVideo::startClip(std::unique_ptr<platform::MaskedClipReader> clip, const TClipPlan& plan, const QRect& area,
                           QString& error) {
    closeClip();
    if (!FormVfloat) {
        error = QStringLiteral("finestra video mobile non disponibile");
        return false;
    }
    QPointer<VideoDisplay> display = FormVfloat->FloatDisplay;
    display->clear();
    const auto showFrame = [display](const QImage& frame) {
        if (display)
            display->showFrame(frame);
    };
    if (!Player->open(std::move(clip), plan.start, plan.end, showFrame, error))
        return false;
    FormVfloat->mostraSu(area);
    Player->play();
    return true;
}

bool TFormVideo::clipShowing() const {
    return FormVfloat && FormVfloat->isVisible();
}

void TFormVideo::replayClip() {
    Player->gotoFrame(Player->startFrame());
    Player->play();
}

void TFormVideo::closeClip() {
    Player->close();
    if (FormVfloat)
        FormVfloat->hide();
}
