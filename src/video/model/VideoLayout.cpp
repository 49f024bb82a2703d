/*
 * Works out where a clip and its covering masks go in each layout, as plain rectangles derived
 * from the host windows' geometry; no widget is touched here. videoLayoutFor decides in two
 * stages: a first switch completes the layouts of the video window's own display and returns, and
 * the other values go on to a second switch that places the floating window. The code after that
 * switch derives the floating masks and hot spot from the window's size, so finestraMobile must be
 * set before it runs.
 */
#include "video/model/VideoLayout.h"

#include <array>

namespace {

constexpr int kRoundFrameWidth = 651;
constexpr int kRoundFrameHeight = 490;
constexpr int kFullWidth = 1024;
constexpr int kFullHeight = 768;

// A frame of masks `width` pixels wide on the inner edges of the display.
VideoMasks frameInside(const QRect& d, int width, const QColor& colour) {
    VideoMasks masks;
    masks.visibili = true;
    masks.colore = colour;
    masks.sinistra = QRect(d.left(), d.top(), width, d.height());
    // Far edges are written as left + width because QRect::right() is one pixel less. For vsAula,
    // 294 + 488 - 9 puts this mask at x = 773.
    masks.destra = QRect(d.left() + d.width() - width, d.top(), width, d.height());
    masks.sopra = QRect(d.left(), d.top(), d.width(), width);
    masks.sotto = QRect(d.left(), d.top() + d.height() - width, d.width(), width);
    return masks;
}

// The hot spot that switches a lesson between windowed and full size: the display's top part.
QRect hotspotOver(const QRect& area) {
    // The fraction is cut off: a 768 pixel display gives a strip 219 high, one of 480 gives 137.
    return QRect(area.left(), area.top(), area.width(), int(area.height() / 3.5));
}

// The floating window's own masks, as its show lays them: black bars that hide what lies beside
// a full-size picture, shown only on a window wide enough to need them.
VideoMasks floatingBars(const QRect& window) {
    VideoMasks masks;
    masks.colore = Qt::black;
    // The side bars reach 20 pixels over the picture's edges: a 1280 wide window gives 128 + 20 =
    // 148. Below 1024 the result can turn negative, but the masks are then not visible.
    const int side = (window.width() - kFullWidth) / 2 + 20;
    masks.sinistra = QRect(0, 0, side, window.height());
    masks.destra = QRect(window.width() - side, 0, side, window.height());
    masks.sopra = QRect(0, 0, window.width(), 10);
    masks.sotto = QRect(0, window.height() - 10, window.width(), 10);
    masks.visibili = window.width() >= kFullWidth;
    return masks;
}

} // namespace

QString enumName(TVideoSize value) {
    // Indexed by the enum's value, so the names must keep the order of TVideoSize; at() throws for
    // a value past the last.
    static const std::array<const char*, 12> names = {"vsNone", "vsRes1",  "vsRes2",  "vsAula",  "vsOrig",  "vsFull",
                                                      "vsVfix", "vsVovrW", "vsVovrF", "vsCross", "vsQuizV", "vsQuizC"};
    return QString::fromLatin1(names.at(std::size_t(value)));
}

bool isClipDelQuiz(TVideoSize size) {
    return size == vsQuizV || size == vsQuizC;
}

bool usaFinestraMobile(TVideoSize size) {
    return size == vsVovrW || size == vsVovrF || size == vsCross || isClipDelQuiz(size);
}

VideoLayout videoLayoutFor(TVideoSize size, const VideoLayoutHosts& h) {
    VideoLayout l;
    l.sfondoDisplay = Qt::white;
    switch (size) {
    case vsNone:
    case vsRes1:
    case vsRes2:
        l.cambia = false;
        return l;
    case vsAula:
        l.display = QRect(294, 31, 488, 368);
        l.maschereVideo = frameInside(l.display, 9, Qt::white);
        return l;
    case vsOrig:
        l.display = QRect(331, 43, 352, 288);
        return l;
    case vsFull: {
        // Centred across the window and flush with its top: a 1280 wide window puts the picture at
        // x = 128.
        const QRect d((h.formVideo.width() - kFullWidth) / 2, 0, kFullWidth, kFullHeight);
        l.display = d;
        VideoMasks masks;
        masks.visibili = true;
        masks.colore = Qt::black;
        // Covers the strip beside the picture and 12 pixels of the picture itself: 128 + 12 = 140
        // wide in a 1280 window.
        masks.sinistra = QRect(0, d.top(), d.left() + 12, d.height());
        masks.destra = QRect(d.left() + d.width() - 12, d.top(), d.left() + 12, d.height());
        masks.sopra = QRect(d.left(), d.top(), d.width(), 12);
        masks.sotto = QRect(d.left(), d.height() - 12, d.width(), 12);
        l.maschereVideo = masks;
        l.menu = true;
        l.hotspot = hotspotOver(d);
        return l;
    }
    case vsVfix: {
        const QRect d(h.pnRight.left() + (h.pnRight.width() - 640) / 2 - 3, h.spWinVid.top() + 38, 640, 480);
        l.display = d;
        l.maschereVideo = frameInside(d, 9, Qt::white);
        l.roundMask = true;
        // The round frame is 11 wider and 10 higher than the picture, so this offset leaves 5
        // pixels on the left, top and bottom and 6 on the right.
        l.roundMaskRect = QRect(d.left() - 5, d.top() - 5, kRoundFrameWidth, kRoundFrameHeight);
        l.hotspot = hotspotOver(d);
        return l;
    }
    default:
        break;
    }

    // The floating layouts.
    l.mobile = true;
    // Masks that are set but not visible, unlike the unset value vsOrig leaves.
    l.maschereVideo = VideoMasks{};
    switch (size) {
    case vsVovrW:
        // Adds up the offsets of the nested panels to turn a place inside the video window into a
        // global one.
        l.finestraMobile = QRect(
            h.formVideo.left() + h.pnLeftWidth + h.spWinVid.left() + (h.spWinVid.width() - kRoundFrameWidth) / 2 + 1,
            h.formVideo.top() + h.pnRight.top() + h.spWinVid.top() + 30, kRoundFrameWidth, kRoundFrameHeight);
        l.display = QRect(7, 8, 640, 480);
        l.roundMask = true;
        l.roundMaskMobile = true;
        l.angoliArrotondati = true;
        break;
    case vsVovrF:
        l.finestraMobile = h.formVideo;
        // Relative to the floating window, which here has the video window's bounds, so
        // formVideo's own position must not be added.
        l.display = QRect((h.formVideo.width() - kFullWidth) / 2, 0, kFullWidth, kFullHeight);
        l.menu = true;
        l.roundMask = true;
        break;
    case vsCross:
        l.finestraMobile = QRect(h.formCross.left() + h.crossPnLeftWidth + h.spImgCrs.left() + h.crossSchermo.left(),
                                 h.formCross.top() + h.crossPnRightTop + h.spImgCrs.top() + h.crossSchermo.top(),
                                 h.crossSchermo.width(), h.crossSchermo.height());
        l.display = QRect(0, 0, 440, 350);
        break;
    case vsQuizV:
        l.finestraMobile = h.figuraQuiz;
        // The picture overhangs the figure by 5 pixels left, 7 above, 15 right and 8 below, and
        // the window's edges crop it.
        l.display = QRect(-5, -7, h.figuraQuiz.width() + 20, h.figuraQuiz.height() + 15);
        break;
    case vsQuizC: {
        l.finestraMobile = h.figuraQuiz;
        const int height = h.figuraQuiz.height() - 20;
        // The width follows from the height: a figure 300 by 220 gives a picture 251 by 200 at x =
        // 24.
        const int width = int(height * 1.258);
        l.display = QRect((h.figuraQuiz.width() - width) / 2, 10, width, height);
        break;
    }
    default:
        break;
    }
    const QRect window(QPoint(0, 0), l.finestraMobile.size());
    if (size == vsQuizC) {
        // A white frame around the narrower crossroads picture.
        VideoMasks frame;
        frame.visibili = true;
        frame.colore = Qt::white;
        // One pixel more than the margin, so no gap shows at the picture's edge; the 11 above and
        // below does the same for the margin of 10.
        const int side = l.display.left() + 1;
        frame.sinistra = QRect(0, 0, side, window.height());
        frame.destra = QRect(window.width() - side, 0, side, window.height());
        frame.sopra = QRect(0, 0, window.width(), 11);
        frame.sotto = QRect(0, window.height() - 11, window.width(), 11);
        l.maschereMobile = frame;
    } else {
        l.maschereMobile = floatingBars(window);
    }
    // The round mask gives way to the bars, and only vsVovrW may keep it.
    if (size != vsVovrW)
        l.roundMaskMobile = false;
    else if (l.maschereMobile.visibili)
        l.roundMaskMobile = false;
    // Measured on the whole floating window, not on the display as in vsFull and vsVfix.
    if (size != vsCross && size != vsQuizC)
        l.hotspot = QRect(0, 0, window.width(), int(window.height() / 3.5));
    if (isClipDelQuiz(size))
        l.sfondoDisplay = QColor(190, 215, 157);
    return l;
}
