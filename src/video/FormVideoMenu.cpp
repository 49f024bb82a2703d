// The menu of the full-size display: "Inizio", "Stop", "Pausa" and "Finestra" with the right
// button, on whichever display shows a lesson at full size.
#include "video/FormVideo.h"

#include "toolbox/TrkTools.h"
#include "video/VideoDisplay.h"

#include <QAction>
#include <QMenu>

namespace {
// A stop chosen at full size first gives the window back its size; the clip stops once the
// smaller display is on screen.
constexpr int kStopAfterResizeMs = 400;
} // namespace

void TFormVideo::creaMenuSchermo() {
    FscrPopup = new QMenu(this);
    FscrPopup->setObjectName(QStringLiteral("FscrPopup"));
    Start1 = FscrPopup->addAction(QStringLiteral("Inizio"), this, &TFormVideo::STARTClick);
    Stop1 = FscrPopup->addAction(QStringLiteral("Stop"), this, &TFormVideo::Stop1Click);
    PLAY1 = FscrPopup->addAction(QStringLiteral("Pausa"), this, &TFormVideo::JfB_PLAYClick);
    PLAY1->setCheckable(true);
    FscrPopup->addSeparator();
    Finestra1 = FscrPopup->addAction(QStringLiteral("Finestra"), this, &TFormVideo::ClickSuSchermo);
}

void TFormVideo::Stop1Click() {
    ClickSuSchermo();
    TrkToolsText::Delay(kStopAfterResizeMs);
    JfB_STOPClick();
}

bool TFormVideo::MostraMenuSchermo(const QWidget* display, const QPoint& globalPos) {
    if (!display || display != m_displayConMenu)
        return false;
    FscrPopup->popup(globalPos);
    return true;
}
