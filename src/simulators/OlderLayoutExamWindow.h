#pragma once

#include "core/Vocabulary.h"
#include "engine/ExamWindowLink.h"
#include "engine/SchedaEsameModel.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class ExamAutoFill;
class NavigatorWidget;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// What the older-layout exam windows run alike around their own question page and summary: the
// header with the candidate and the countdown, the navigator, the question number, the bottom bar,
// the buttons that show with the summary, the fade-in, the countdown's ticks, the end of a sheet,
// and the showing and closing of the window.
class OlderLayoutExamWindow : public QWidget, public TFinestraEsameCollegabile {
    Q_OBJECT
public:
    ~OlderLayoutExamWindow() override;

    void fermaRispostaAutomatica() override;
    // The first sheet is drawn before the window comes on screen: a sheet refused leaves it hidden.
    void setVisible(bool visible) override;
    // Debug: the sheet answers itself and ends; sheets follow one another up to the cap.
    bool rispostaAutomaticaAttiva() const;

    // Parts a test or a screenshot drives.
    QLabel* Lb_NumDomSim = nullptr;
    QFrame* ShaDomanda = nullptr;
    NavigatorWidget* SpNavigator = nullptr;
    QPushButton* BtIndietro = nullptr;
    QPushButton* BtAvanti = nullptr;
    QLabel* Label_dp1 = nullptr;
    QLabel* Label_dp2 = nullptr;
    QLabel* Label_ds1 = nullptr;
    QLabel* Label_ds2 = nullptr;
    QPushButton* Bt_FineSk = nullptr;
    QLabel* Label_rp = nullptr;
    QLabel* LbTmpDisp = nullptr;
    QLineEdit* EdNomeAll = nullptr;
    QLabel* Label_cn = nullptr;
    QLabel* LbAutoReplyNum = nullptr;
    QWidget* SpBtRiepilogo = nullptr;
    QPushButton* BtModifica = nullptr; // "RITORNA alle DOMANDE"
    QPushButton* BtConferma = nullptr; // "CHIUDI ESAME"
    QTimer* TmFade = nullptr;

protected:
    OlderLayoutExamWindow(QWidget* parent, Qt::WindowFlags flags);

    void paintEvent(QPaintEvent* event) override;
    // A double click with Ctrl and Alt on the countdown opens the debug window.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // The window's sheet and its run.
    virtual SchedaEsameModel* schedaEsame() = 0;
    virtual int indiceDomanda() const = 0; // the question on screen
    // Draws a new sheet; false when there is none to take (the student has been told why).
    virtual bool drawSheet() = 0;
    // Shows the sheet just drawn from its first question and starts its countdown.
    virtual void startSheet() = 0;
    virtual void NavigaDomSim(int Index) = 0;
    virtual void ImpostaLayout(TvtScreenMode mode) = 0;
    virtual bool riepilogoAperto() const = 0;
    virtual void Bt_FineSkClick() = 0;
    virtual void BtModificaClick() = 0;
    virtual void BtConfermaClick() = 0;
    virtual void passoAutomatico() = 0;
    // What a window does besides on showing, on closing and at the end of a sheet.
    virtual void primaDiMostrare() {}
    virtual void primaDelLayout(); // the sheets filled since the showing are counted anew
    virtual void allaChiusura() {}
    virtual void primaDellaFine() {}
    virtual void dopoLaFine(const TEsitoScheda&) {}

    // Building: the header with the countdown named `nomeTempo`, the navigator, the bottom bar
    // with its frame named `nomeCornice`, the buttons of the summary.
    void creaIntestazione(const QString& nomeTempo, const QString& testoTempo);
    void creaNavigatore();
    void creaNumeroEDomanda(); // the question number and the frame of the question

    QFrame* creaBarraInferiore(const QString& nomeCornice);
    void creaPulsantiRiepilogo();
    // The countdown's and the fade's timers and the debug auto-fill, whose counter shows through `contatore`.
    void creaTimer(std::function<void(const QString&)> contatore);

    // Layout: the window's size, then the bottom bar, the countdown and the summary's buttons.
    int dimensiona(TvtScreenMode mode);
    void disponiBordi(int larghezza, QFrame* cornice);
    void impostaTestiComuni();

    // The page of question q of n: the arrows that lead on, its number, and the number's colour.
    void mostraNumero(int q, int n);
    void coloraNumero(const TDomandaMostrata& shown);
    // `pannello` over the page with the buttons that end the sheet or lead back.
    void mostraRiepilogo(QWidget* pannello, bool terminabile);
    // Esc and Enter: from the page to the summary; on it back to the page, or the end of the sheet.
    bool tastoRiepilogo(int key);
    void fermaAudio();
    // A new sheet in the window on screen ("Nuova", the debug auto-fill); a sheet refused closes
    // the window. False then.
    bool StartNuovaSchedaSim();
    void FineSchedaSim(bool Scaduto);

    QString m_classeLog; // the show and close lines: "<classe>.FormShow() > ... <parola>"
    QString m_parolaLog;
    QLabel* m_orologio = nullptr;    // the countdown
    QTimer* m_timerScheda = nullptr; // its ticks
    THooksSchedaEsame m_hooks;
    std::unique_ptr<ExamAutoFill> m_autoFill;
    int m_passoFade = 8;
    QPixmap m_sfondo;

private:
    void tick();
};
