/*
 * Draws fades frame by frame into a label, keeps at most one balloon tip, passes the veil calls on
 * to the overlays object and marks or finds words in a text editor. The fades block their caller
 * until the last frame, though events are handled between frames. The balloon is held by a guarded
 * pointer, so showing, hiding and outside deletion can come in any order.
 */
#include "toolbox/ui/FormEffects.h"

#include "core/MessageService.h"
#include "core/RichTextWords.h"
#include "toolbox/ImageFilters.h"
#include "toolbox/ToolsText.h"
#include "widgets/BalloonTip.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>

#include <algorithm>

namespace {

void show(QLabel* image, const QImage& frame, bool atTopLeft) {
    if (!image)
        return;
    QPixmap canvas = QPixmap::fromImage(frame);
    const QPixmap current = image->pixmap();
    // A larger picture already in the label stays visible around the frame, which is painted over
    // its top left corner.
    if (atTopLeft && !current.isNull() && (current.width() > frame.width() || current.height() > frame.height())) {
        canvas = current;
        // The painter must end with this block, before the canvas is handed to the label.
        QPainter painter(&canvas);
        painter.drawImage(0, 0, frame);
    }
    image->setPixmap(canvas);
    image->repaint();
}

} // namespace

void FormEffects::FadeIn(QImage& Bitmap, QLabel* Image, int Pause) {
    const QImage start = Bitmap.convertToFormat(QImage::Format_RGB888);
    for (int step = 0; step <= 32; ++step) {
        // Each frame is computed from the untouched start picture, so rounding losses do not add
        // up.
        Bitmap = imagefilters::faded(start, step);
        show(Image, Bitmap, true);
        QCoreApplication::processEvents();
        // Runs after all 33 frames: a Pause of 20 takes at least 660 ms.
        TrkToolsText::Delay(Pause);
    }
    // What comes back is the RGB888 copy, whatever format the picture arrived in.
    Bitmap = start;
}

void FormEffects::CrossFade(const QImage& From_bmp, const QImage& To_bmp, QLabel* Image, int Pause) {
    for (int percent = 0; percent <= 100; percent += 20) {
        show(Image, imagefilters::crossFaded(From_bmp, To_bmp, percent), false);
        QCoreApplication::processEvents();
        // Unlike FadeIn, no events are handled during this sleep, and it also follows the last
        // frame: 50 means 6 x 50 = 300 ms.
        if (Pause != 0)
            QThread::msleep(static_cast<unsigned long>(std::max(Pause, 0)));
    }
}

void FormEffects::PrepareCrossFade(const QImage& sample) {
    if (!sample.isNull())
        QPixmap::fromImage(imagefilters::crossFaded(sample, sample, 50));
}

void FormEffects::ShowBalloonTip(const QPoint& Point, QWidget* Control, int Icon, const QString& Titolo,
                                 const QString& Testo, const QColor& BackCL, const QColor& TextCL, int msDelay) {
    HideBalloonTip();
    if (!Control) {
        MessageService& service = messages();
        // A positive time makes MessageBoxService wait but leave the notice open, so it is closed
        // here.
        service.ChiudiAvviso(
            service.MessaggioAvviso(pmaCenter, Testo + QStringLiteral("&nbsp;&nbsp;&nbsp;"), 1000, false));
        return;
    }
    auto* balloon = new BalloonTip(Control, Icon, Titolo, Testo, BackCL, TextCL);
    m_balloon = balloon;
    balloon->move(Point);
    balloon->show();
    if (msDelay < 0)
        return;
    // Events run during the wait, so the balloon may already be gone; the hide that follows then
    // does nothing.
    TrkToolsText::Delay(msDelay);
    HideBalloonTip();
}

void FormEffects::HideBalloonTip() {
    delete m_balloon.data();
}

BalloonTip* FormEffects::CurrentBalloonTip() const {
    // The cast holds because ShowBalloonTip alone sets m_balloon, and with a BalloonTip.
    return static_cast<BalloonTip*>(m_balloon.data());
}

void FormEffects::_GrayForms(const QRegion& spared, QWidget* opening) {
    m_overlays.grayForms(spared, opening);
}

void FormEffects::_GrayDesktop() {
    m_overlays.grayDesktop();
}

void FormEffects::_NormalForms() {
    m_overlays.clear();
}

void FormEffects::MarkThisWord(QTextEdit* RE, const QString& TheWord) {
    if (!RE || TheWord.isEmpty())
        return;
    QTextCursor found = RE->document()->find(TheWord, 0, QTextDocument::FindWholeWords);
    if (found.isNull())
        return;
    QTextCharFormat mark;
    mark.setForeground(QColor(0, 128, 0));
    mark.setFontUnderline(true);
    // Merging changes only the colour and the underline; font and size stay.
    found.mergeCharFormat(mark);
    RE->setTextCursor(found);
}

QString FormEffects::GetWordFromCoordinates(QTextEdit* RE, int x, int y) {
    if (!RE)
        return {};
    // The cursor position can index the plain text because both count a paragraph break as one
    // character.
    return wordAround(RE->toPlainText(), RE->cursorForPosition(QPoint(x, y)).position());
}
