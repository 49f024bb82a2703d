#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include <optional>

// Where a clip is shown: the lessons in the video window's own display (vsAula, vsOrig, vsFull,
// vsVfix) or in the floating window over it (vsVovrW, vsVovrF); the crossroads trainer's clips
// over its screen (vsCross); the quiz form's clips over its figure (vsQuizV, vsQuizC for the
// crossroads animations). vsNone, vsRes1 and vsRes2 change nothing.
enum TVideoSize { vsNone, vsRes1, vsRes2, vsAula, vsOrig, vsFull, vsVfix, vsVovrW, vsVovrF, vsCross, vsQuizV, vsQuizC };

QString enumName(TVideoSize value);
bool isClipDelQuiz(TVideoSize size);
// The layouts shown in the floating window rather than in the video window's display.
bool usaFinestraMobile(TVideoSize size);

// The rectangles the layouts are placed by. Window rectangles are global; the others are in
// their window's coordinates, as the window lays them out.
struct VideoLayoutHosts {
    // The video window: its bounds, its left panel's width, its right panel and the video panel
    // inside that.
    QRect formVideo;
    int pnLeftWidth = 0;
    QRect pnRight;
    QRect spWinVid;
    // The crossroads trainer: its bounds, left panel width, right panel's top, the picture panel
    // and the screen inside it.
    QRect formCross;
    int crossPnLeftWidth = 0;
    int crossPnRightTop = 0;
    QRect spImgCrs;
    QRect crossSchermo;
    // The quiz form's figure, global.
    QRect figuraQuiz;
};

// Four mask panels: left, right, top and bottom.
struct VideoMasks {
    bool visibili = false;
    QColor colore;
    QRect sinistra, destra, sopra, sotto;
};

// What one layout does to the video window and the floating window.
struct VideoLayout {
    bool cambia = true;                      // false: nothing changes
    bool mobile = false;                     // the display is the floating window's
    QRect finestraMobile;                    // the floating window, global
    QRect display;                           // in its window's coordinates
    std::optional<VideoMasks> maschereVideo; // the video window's masks; unset: left as they are
    VideoMasks maschereMobile;               // the floating window's masks, as its show sets them
    bool roundMask = false;
    QRect roundMaskRect;
    bool roundMaskMobile = false;
    bool menu = false;              // the display offers the "Inizio/Stop/Pausa/Finestra" menu
    QRect hotspot;                  // in the display's window; empty: none
    QColor sfondoDisplay;           // the floating display's colour
    bool angoliArrotondati = false; // the floating window's corners
};

VideoLayout videoLayoutFor(TVideoSize size, const VideoLayoutHosts& hosts);
