/*
 * Changes the screen's resolution and gamma through the platform's display and hands picture work
 * to imagefilters. GestisciDisplay returns the mode that was in force, which the caller keeps and
 * may later give to RipristinaDisplay; both go through ChangeDisplay. The gamma ramp to restore is
 * kept in the object instead, so gmGetDefault must have succeeded on the same object before
 * gmSetDefault can work. The teacher's answer to the resolution question goes to displayState and
 * to a callback, if one is registered.
 */
#include "toolbox/ToolsDisplay.h"

#include "core/DisplayState.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/LogText.h"
#include "core/MessageService.h"
#include "toolbox/ImageFilters.h"

#include <algorithm>

namespace {

// Answers of the resolution question.
constexpr int kAnswerSempre = 2;
// An answer that is neither of these two means: change now and do not put back.
constexpr int kAnswerMai = 5;

// Builds a straight line of slope (value + 128) / 255, the same for the three colours. Value 127
// gives v = i, 0 ends at 128, and 255 reaches the limit of 255 from i = 170 on.
platform::GammaRamp rampFor(quint8 value) {
    platform::GammaRamp ramp;
    const int scale = value + 128;
    for (int i = 0; i < 256; ++i) {
        // i * scale / 255 rounded; never halfway, since 255 is odd and the numerator even.
        const int v = std::min(255, (2 * i * scale + 255) / 510);
        // The ramp wants 16-bit levels; the largest, 255 * 256 = 65280, still fits.
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<quint16>(v * 256);
    }
    return ramp;
}

// A ramp to restore must never fall and must end above where it starts, in every colour.
bool isUsableRamp(const platform::GammaRamp& ramp) {
    // The first test throws out flat channels, all zero included, which is_sorted alone would
    // accept. Equal neighbours inside a rising channel are allowed, as in a ramp that levels off
    // at the top.
    for (const auto* channel : {&ramp.red, &ramp.green, &ramp.blue}) {
        if (channel->back() <= channel->front() || !std::is_sorted(channel->begin(), channel->end()))
            return false;
    }
    return true;
}

} // namespace

// fontSz is filled in whatever the answer; 120 is 125 % of the usual 96.
bool TrkToolsDisplay::HasLargeFont(int& fontSz) {
    fontSz = platform::display().logicalDpi();
    return fontSz == 120;
}

std::function<void(bool)>& salvataggioSceltaRisoluzione() {
    // Built on the first call, so it can be registered at start-up whatever order the source files
    // are initialised in. It is empty until then, and callers must test it before calling.
    static std::function<void(bool)> salva;
    return salva;
}

platform::DisplayMode TrkToolsDisplay::GestisciDisplay(int ResW, int ResH, bool ChangeRes, bool ResDialog,
                                                       bool& Ripristino, int CDSFlag) {
    platform::DisplayMode before;
    ConservaDisplay(before);
    // Returns before the question, so Ripristino and the stored answer stay as they were.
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
        // "Sempre" sets both flags and "Mai" clears both; any other answer changes the mode
        // without a later restore. The dialog thus overrides the ChangeRes and Ripristino the
        // caller passed in.
        Ripristino = answer == kAnswerSempre;
        ChangeRes = answer != kAnswerMai;
        displayState().AutoResumeResolution = Ripristino;
        if (const auto& salva = salvataggioSceltaRisoluzione())
            salva(ChangeRes);
    }
    bool changed = false;
    if (ChangeRes) {
        QList<int> widths{ResW};
        if (ResW == 1365)
            widths << 1360; // displays that refuse an odd width offer 1360
        for (const int width : widths) {
            // 32 bits are tried first and 24 only if refused, for one width before the next. With
            // ResW 1365 the order is 1365 at 32, 1365 at 24, 1360 at 32, 1360 at 24.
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
    // This is the mode from before the change, also when the change failed or was declined.
    return before;
}

bool TrkToolsDisplay::ChangeDisplay(int Mode, int WResolution, int HResolution, int Depth) {
    using Change = platform::Display::ModeChange;
    // GestisciDisplay passes its CDSFlag here as Mode, so the caller's flag decides how lasting
    // the change is.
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
    // Only the size is compared: a screen that differs just in colour depth is left alone.
    if (now.width == ModoGrCorrente.width && now.height == ModoGrCorrente.height)
        return;
    // Mode 1 writes the old size back as the kept setting, so it also undoes a change that was
    // made persistent.
    if (!ChangeDisplay(1, ModoGrCorrente.width, ModoGrCorrente.height, ModoGrCorrente.depth))
        WriteLog(QString(), 2,
                 QStringLiteral("UrkUtils/RipristinaDisplay > Errore! Non è stato possibile ripristinare la "
                                "risoluzione del display memorizzata"));
}

bool TrkToolsDisplay::GammaBoost(TGammaMode GammaMode, quint8 Value) {
    auto& display = platform::display();
    switch (GammaMode) {
    case gmGetDefault:
        // The ramp is judged only if it could be read. A later failure clears m_rampSaved again,
        // so gmSetDefault then refuses. Since this reads the ramp now in force, it belongs before
        // the first gmSetValue.
        m_rampSaved = display.gammaRamp(m_savedRamp) && isUsableRamp(m_savedRamp);
        // Many displays (virtual ones, some drivers) offer no ramp: nothing is wrong, it is noted.
        if (!m_rampSaved) {
            WriteLog(QString(), 5,
                     QStringLiteral("UrkUtils/GammaBoost > Il display non offre una rampa gamma utilizzabile: "
                                    "correzione gamma non applicata"));
        }
        return m_rampSaved;
    case gmSetDefault:
        // Without a kept ramp, "putting it back" would black the screen out.
        return m_rampSaved && display.setGammaRamp(m_savedRamp);
    case gmSetValue:
        // The kept ramp is not touched, so the value may be changed repeatedly and the original
        // still put back.
        return display.setGammaRamp(rampFor(Value));
    }
    return false;
}

void TrkToolsDisplay::BmpAccentuation(QImage& Bmp, int Correction) {
    Bmp = imagefilters::accentuated(Bmp, Correction);
}

// Dst must already have the wanted size when it comes in: only its size is read, then the whole
// image is replaced.
void TrkToolsDisplay::SmoothResize(const QImage& Src, QImage& Dst) {
    Dst = imagefilters::smoothResized(Src, Dst.size());
}
