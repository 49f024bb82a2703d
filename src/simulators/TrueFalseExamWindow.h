#pragma once

#include "simulators/OlderLayoutExamWindow.h"

#include <QMargins>
#include <QRect>

class FourRowSummary;

// The older-layout exam windows whose page shows one statement of a SchedaEsameModel sheet at a
// time, answered "V" or "F": the figure, the translation, the audio button, the answer pair, the
// keys and the debug auto-fill. Each window brings its own text box and summary.
class TrueFalseExamWindow : public OlderLayoutExamWindow {
    Q_OBJECT
public:
    ~TrueFalseExamWindow() override;

    SchedaEsameModel* modello() { return m_model.get(); }

    int ScrollTop = 0; // first row minus one of the summary's list

    // Parts a test or a screenshot drives.
    QLabel* MemoLingua = nullptr;
    QLabel* JPGfigura = nullptr;
    QLabel* JfLabel_nd = nullptr;
    QPushButton* BtVero = nullptr;
    QPushButton* BtFalso = nullptr;
    QLabel* JfLabel_v = nullptr;
    QLabel* JfLabel_f = nullptr;
    QFrame* Shape1 = nullptr;
    QPushButton* BtAudio = nullptr;
    QLabel* JfLabel_Au = nullptr;

protected:
    TrueFalseExamWindow(QWidget* parent, Qt::WindowFlags flags);

    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

    SchedaEsameModel* schedaEsame() override { return m_model.get(); }
    int indiceDomanda() const override;
    void NavigaDomSim(int Index) override;
    void passoAutomatico() override;

    // The keys drive the sheet; a sheet on takes answers.
    virtual bool tastiAttivi() const = 0;
    virtual bool inCorso() const = 0;
    // The question text, translation and figure of the page.
    virtual void mostraTesto(const TDomandaMostrata& shown) = 0;
    virtual void BtAudioClick() = 0;
    virtual void MemoDomClick() = 0;
    // The arrow keys on the summary.
    virtual void scorriRiepilogo(bool giu) = 0;
    // True when one audio goes on over several positions of the page.
    virtual bool audioSuPiuPosizioni() const { return false; }
    // The auto-fill hands the sheet in.
    virtual void consegnaAutomatica() { FineSchedaSim(false); }

    // A click on the question text or its translation plays the question.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The header, navigator, page and bottom bar, with the question text `creaTesto` makes in its
    // place among them (so in the stacking order).
    void creaPagina(const QString& nomeTempo, const QString& testoTempo, const std::function<QWidget*()>& creaTesto);
    void disponiPagina(TvtScreenMode mode, int larghezza, QWidget* testo, QRect rettangolo, QMargins cornice);
    // The audio button shows when there is audio to play; the figure waits for the first question.
    void azzeraPagina(bool audio);
    // The captions of the page; `daA` the second captions of the navigator's tabs.
    void impostaTestiPagina(const QStringList& daA);
    // `quante` rows of the summary from row `primaRiga` (0-based) into `lista`.
    void caricaRighe(FourRowSummary* lista, int primaRiga, int quante);
    void DisplayFigSim(const QString& Figura);
    void BtVeroFalsoClick(bool automatica = false);
    void premi(QPushButton* button);

    std::unique_ptr<SchedaEsameModel> m_model;
    QString m_classeFigura; // in front of a figure's failures

private:
    QObject* m_testoCliccato = nullptr; // what takes the mouse on the question text
};
