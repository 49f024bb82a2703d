#pragma once

#include <QWidget>

class ModeSlider;
class QLabel;
class QProgressBar;
class QPushButton;

// The stick window's writing: the contents to copy with the questions (Italian audio, book and
// photos), the progress of a writing or reading, and the write button. The page shows what the
// window's model holds and tells what the teacher switched or asked for; the window writes. The
// button stands in the window's button row (`pulsante()`), made in the window's body.
class KeyWritingPage : public QWidget {
    Q_OBJECT
public:
    KeyWritingPage(QWidget* corpo, QWidget* parent);

    // The write button, for its place and look among the window's buttons.
    QPushButton* pulsante() { return BtKeyWrite; }

    // The contents chosen for the stick.
    void mostraContenuti(bool audio, bool libroFoto);
    void setEtichettaLibroFoto(const QString& testo);
    // Contents the stick already holds (book and photos, `audio` too): shown, not offered.
    void mostraPresenti(bool audio);
    // Nothing on the stick yet: both offered, both off.
    void offriContenuti();
    void abilitaAudio(bool abilitato);
    void abilitaContenuti(bool abilitati);

    void mostraProgresso(bool visibile);
    // 0..1000; `continuo` false runs the bar to and fro without a position.
    void avanza(int posizione);
    void setContinuo(bool continuo);
    int posizione() const;

    void abilitaScrittura(bool abilitata);
    // While a writing runs, the button stops it.
    void setInCorso(bool inCorso);

signals:
    void audioCambiato(bool on);
    void libroFotoCambiato(bool on);
    void scritturaChiesta();

private:
    QWidget* SpCntKey = nullptr;
    QLabel* LbCntAudio = nullptr;
    QLabel* LbCntLibroFoto = nullptr;
    ModeSlider* SlModAudio = nullptr;
    ModeSlider* SlModLibroFoto = nullptr;
    QWidget* SpProgress = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* BtKeyWrite = nullptr;
};
