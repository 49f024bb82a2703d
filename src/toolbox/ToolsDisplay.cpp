#include "toolbox/ToolsDisplay.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/LogText.h"
#include "core/MessageService.h"
#include "core/RichTextWords.h"
#include "toolbox/ImageFilters.h"
#include "toolbox/TrkTools.h"
#include "widgets/BalloonTip.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>

#include <algorithm>

namespace {

// Answers of the resolution question.
constexpr int kAnswerSempre = 2;
constexpr int kAnswerMai = 5;

platform::GammaRamp rampFor(quint8 value) {
    platform::GammaRamp ramp;
    const int scale = value + 128;
    for (int i = 0; i < 256; ++i) {
        // i * scale / 255 rounded; never halfway, since 255 is odd and the numerator even.
        const int v = std::min(255, (2 * i * scale + 255) / 510);
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<quint16>(v * 256);
    }
    return ramp;
}

// A ramp to restore must never fall and must end above where it starts, in every colour.
bool isUsableRamp(const platform::GammaRamp& ramp) {
    for (const auto* channel : {&ramp.red, &ramp.green, &ramp.blue}) {
        if (channel->back() <= channel->front() || !std::is_sorted(channel->begin(), channel->end()))
            return false;
    }
    return true;
}

void show(QLabel* image, const QImage& frame, bool atTopLeft) {
    if (!image)
        return;
    QPixmap canvas = QPixmap::fromImage(frame);
    const QPixmap current = image->pixmap();
    if (atTopLeft && !current.isNull() && (current.width() > frame.width() || current.height() > frame.height())) {
        canvas = current;
        QPainter painter(&canvas);
        painter.drawImage(0, 0, frame);
    }
    image->setPixmap(canvas);
    image->repaint();
}

} // namespace

bool TrkToolsDisplay::HasLargeFont(int& fontSz) {
    fontSz = platform::display().logicalDpi();
    return fontSz == 120;
}

std::function<void(bool)>& salvataggioSceltaRisoluzione() {
    static std::function<void(bool)> salva;
    return salva;
}

platform::DisplayMode TrkToolsDisplay::GestisciDisplay(int ResW, int ResH, bool ChangeRes, bool ResDialog,
                                                       bool& Ripristino, int CDSFlag) {
    platform::DisplayMode before;
    ConservaDisplay(before);
    if (before.width == ResW || before.height == ResH)
        return before;
    if (ResDialog) {
        const int answer = messages().DialogQuery(
            nullptr, pmaRes,
            {QStringLiteral("Impostazione risoluzione del display"),
             QStringLiteral("È stata rilevata una risoluzione del desktop non adatta a questa applicazione:<br>"
                            "premendo il tasto \"Adesso\" si consente di adeguarla in modo permanente,<br>"
                            "premendo \"Sempre\" verrà cambiata ad ogni avvio e ripristinata all'uscita,<br>"
                            "premendo \"Mai\" non verrà modificata (se più alta di quella richiesta)."),
             QStringLiteral("UrkUtils/GestisciDisplay()")});
        Ripristino = answer == kAnswerSempre;
        ChangeRes = answer != kAnswerMai;
        AutoResumeResolution = Ripristino;
        if (const auto& salva = salvataggioSceltaRisoluzione())
            salva(ChangeRes);
    }
    bool changed = false;
    if (ChangeRes) {
        QList<int> widths{ResW};
        if (ResW == 1365)
            widths << 1360; // displays that refuse an odd width offer 1360
        for (const int width : widths) {
            changed = ChangeDisplay(CDSFlag, width, ResH, 32) || ChangeDisplay(CDSFlag, width, ResH, 24);
            if (changed)
                break;
        }
        if (!changed)
            WriteLog(QString(), 2,
                     QStringLiteral("UrkUtils/GestisciDisplay > Errore! Non è stato possibile cambiare la risoluzione "
                                    "del display"));
    }
    WriteLog(QString(), 5,
             QStringLiteral("UrkUtils/GestisciDisplay (Cambio risoluzione = %1) - ChangeRes: %2 - Ripristino: %3 - "
                            "Ris.Desktop: %4x%5")
                 .arg(logtext::trueFalse(changed), logtext::trueFalse(ChangeRes), logtext::trueFalse(Ripristino))
                 .arg(before.width)
                 .arg(before.height));
    return before;
}

bool TrkToolsDisplay::ChangeDisplay(int Mode, int WResolution, int HResolution, int Depth) {
    using Change = platform::Display::ModeChange;
    const Change how = Mode == 0   ? Change::Temporary
                       : Mode == 1 ? Change::Persistent
                       : Mode == 2 ? Change::TestOnly
                                   : Change::FullScreen;
    return platform::display().setMode({WResolution, HResolution, Depth}, how);
}

void TrkToolsDisplay::ConservaDisplay(platform::DisplayMode& ModoGrCorrente) {
    ModoGrCorrente = platform::display().currentMode();
}

void TrkToolsDisplay::RipristinaDisplay(const platform::DisplayMode& ModoGrCorrente) {
    // A mode never saved is no mode to go back to.
    if (ModoGrCorrente.width <= 0 || ModoGrCorrente.height <= 0)
        return;
    const platform::DisplayMode now = platform::display().currentMode();
    if (now.width == ModoGrCorrente.width && now.height == ModoGrCorrente.height)
        return;
    if (!ChangeDisplay(1, ModoGrCorrente.width, ModoGrCorrente.height, ModoGrCorrente.depth))
        WriteLog(QString(), 2,
                 QStringLiteral("UrkUtils/RipristinaDisplay > Errore! Non è stato possibile ripristinare la "
                                "risoluzione del display memorizzata"));
}

bool TrkToolsDisplay::GammaBoost(TGammaMode GammaMode, quint8 Value) {
    auto& display = platform::display();
    switch (GammaMode) {
    case gmGetDefault:
        m_rampSaved = display.gammaRamp(m_savedRamp) && isUsableRamp(m_savedRamp);
        if (!m_rampSaved) {
            WriteLog(QString(), 2,
                     QStringLiteral("UrkUtils/GammaBoost > Rampa gamma del display non leggibile o non valida: "
                                    "correzione gamma non applicata"));
        }
        return m_rampSaved;
    case gmSetDefault:
        // Without a kept ramp, "putting it back" would black the screen out.
        return m_rampSaved && display.setGammaRamp(m_savedRamp);
    case gmSetValue:
        return display.setGammaRamp(rampFor(Value));
    }
    return false;
}

void TrkToolsDisplay::BmpAccentuation(QImage& Bmp, int Correction) {
    Bmp = imagefilters::accentuated(Bmp, Correction);
}

void TrkToolsDisplay::SmoothResize(const QImage& Src, QImage& Dst) {
    Dst = imagefilters::smoothResized(Src, Dst.size());
}

void TrkToolsDisplay::FadeIn(QImage& Bitmap, QLabel* Image, int Pause) {
    const QImage start = Bitmap.convertToFormat(QImage::Format_RGB888);
    for (int step = 0; step <= 32; ++step) {
        Bitmap = imagefilters::faded(start, step);
        show(Image, Bitmap, true);
        QCoreApplication::processEvents();
        TrkToolsText::Delay(Pause);
    }
    Bitmap = start;
}

void TrkToolsDisplay::CrossFade(const QImage& From_bmp, const QImage& To_bmp, QLabel* Image, int Pause) {
    for (int percent = 0; percent <= 100; percent += 20) {
        show(Image, imagefilters::crossFaded(From_bmp, To_bmp, percent), false);
        QCoreApplication::processEvents();
        if (Pause != 0)
            QThread::msleep(static_cast<unsigned long>(std::max(Pause, 0)));
    }
}

void TrkToolsDisplay::ShowBalloonTip(const QPoint& Point, QWidget* Control, int Icon, const QString& Titolo,
                                     const QString& Testo, const QColor& BackCL, const QColor& TextCL, int msDelay) {
    HideBalloonTip();
    if (!Control) {
        MessageService& service = messages();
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
    TrkToolsText::Delay(msDelay);
    HideBalloonTip();
}

void TrkToolsDisplay::HideBalloonTip() {
    delete m_balloon.data();
}

BalloonTip* TrkToolsDisplay::CurrentBalloonTip() const {
    return static_cast<BalloonTip*>(m_balloon.data());
}

void TrkToolsDisplay::_GrayForms() {
    m_overlays.grayForms();
}

void TrkToolsDisplay::_GrayDesktop() {
    m_overlays.grayDesktop();
}

void TrkToolsDisplay::_NormalForms() {
    m_overlays.clear();
}

void TrkToolsDisplay::MarkThisWord(QTextEdit* RE, const QString& TheWord) {
    if (!RE || TheWord.isEmpty())
        return;
    QTextCursor found = RE->document()->find(TheWord, 0, QTextDocument::FindWholeWords);
    if (found.isNull())
        return;
    QTextCharFormat mark;
    mark.setForeground(QColor(0, 128, 0));
    mark.setFontUnderline(true);
    found.mergeCharFormat(mark);
    RE->setTextCursor(found);
}

QString TrkToolsDisplay::GetWordFromCoordinates(QTextEdit* RE, int x, int y) {
    if (!RE)
        return {};
    return wordAround(RE->toPlainText(), RE->cursorForPosition(QPoint(x, y)).position());
}
