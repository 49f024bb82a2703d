#pragma once

#include "core/TextTable.h"
#include "core/Vocabulary.h"
#include "results/model/ResultModes.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <array>

// How the results window lays itself out: per screen mode, per display mode, and the two notices
// of the counts panel. Values only; the window applies them.

// ResizeInterfaccia: the width and the judgement axis widths of a screen mode (smCustom keeps
// the designed width and leaves the axis widths unset, 0).
struct TDimensioniFinestra {
    int width = 1000;
    int height = 720;
    int PnAxisLeftWidth1 = 0; // exam modes
    int PnAxisLeftWidth2 = 0; // statistics mode
    int LbGiu15Width = 0;
};
TDimensioniFinestra ResizeInterfaccia(TvtScreenMode ScreenMode);

// ImpostaModoRisultati: the frame of a display mode.
struct TFrameModo {
    Txt btModoSt;
    const char* btModoStHint;
    const char* hintPanningL = nullptr; // nullptr: unchanged
    const char* hintPanningR = nullptr;
    bool SpPercErrArg = false;
    bool SCmbTipoDom = false; // the kind selector shown (else on "Schede tipo esame")
    bool SCmbRangeDt = false;
    int SpResGraphicsHeight = 250;
    bool STimeLine = false;
};
TFrameModo FrameModo(TResultModes mode);

// CreaStatistiche's layout of the counts and chart panels for a mode.
struct TLayoutRisultati {
    bool assiEsame = true;     // PnAxisLeft takes PnAxisLeftWidth1, else PnAxisLeftWidth2
    bool SlbNumSchede = false; // with BtNumSchedeL and BtNumSchedeR
    bool panning = true;       // SlPanning, LbPanning, BtPanningL, BtPanningR
    bool SpGraphNav = false;
    bool SlGiudizioLeft10 = false;
    int LbresultMargin = 550;
    Txt Lbresult = Txt::ConteggioSchedeValutazione;
    int LbSpGraphicsWidth = 500;
    bool LbSkInGraphSchede = false; // "Schede nel grafico"; rmLegacy shows the permit expiry there
    bool LbSkInGraphScadenza = false;
    bool LbInfoBars = true;
    bool PanelBarsInBasso = false; // aligned to the bottom, else beside the summary
    int captionFontSize = 10;
    bool etichetteNumeriche = false; // LbNumError, LbGiu1_Zer, LbGiu1_Sei and the digits 1..5
    std::array<int, 5> topGiudizi{}; // LbGiu1_ott .. LbGiu5_ins
    int chartMarginLeft = 5;
    int chartMarginRight = 20;
    bool chartPanning = true;
};
TLayoutRisultati LayoutRisultati(TResultModes mode, TModalitaQuiz modo);

// SpAvvisoSkdaResettare: shown when the history holds the most sheets the mode counts (in the
// statistics mode only for the exam kind).
struct TAvvisoSchede {
    bool visibile = false;
    QString testo;
    int left = 0, top = 0, bottom = 0; // margins inside the chart panel
};
TAvvisoSchede AvvisoSchede(TResultModes mode, int tipoIndice, int G, int NumMaxFSchede);

// The learner's permit expiry in LbSkInGraph (sheet by sheet): orange from 30 whole days before
// and once past, with "scaduto il" once past. No expiry (an empty or zero date): hidden.
struct TScadenzaPermesso {
    bool visibile = false;
    QString testo;
    int colore = 0; // TColor, 0x00BBGGRR
};
inline constexpr int ColoreScadenzaVicina = 27349;
inline constexpr int ColoreScadenzaLontana = 7051393;
TScadenzaPermesso ScadenzaPermesso(const QDateTime& DtScadenzaFR, const QDateTime& adesso);

// A colour written as the program's option files and tables write it: 0x00BBGGRR.
inline QColor ColoreDaTColor(int colore) {
    return QColor(colore & 0xff, (colore >> 8) & 0xff, (colore >> 16) & 0xff);
}

// The counts panel's caption in the rich text of the window's labels: a FONT size is in points,
// and a colour without its "#" gets one.
QString HtmlPannello(const QString& miniHtml);
