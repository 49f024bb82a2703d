#pragma once

#include "stick/model/KeyTypes.h"

#include <QWidget>

#include <array>

class KeyCapacityBar;
class QLabel;
class QLayout;
class QListWidget;
class QSlider;
class QSpinBox;
class QToolButton;
class QTreeWidget;
struct TCaricaParziale;

// The stick window's assignment: the kinds of questions with their ways of choosing them, the
// preset sticks, the chosen kind's counters and the stick's total and capacity. The page shows
// the assignment model's numbers and tells what the teacher chose or moved; the window works it
// out on the model. The kinds and presets stand in the window's left column (with `inserisci`
// room for the reading items among them), the counters in its right one (`contatori()`): they lie
// in the window's body as its other captions do, so that a caption's first letter starting at the
// column's edge is not cut by a frame of the page's own.
class KeyAssignmentPage : public QWidget {
    Q_OBJECT
public:
    // The parts the window enables and disables on their own.
    enum Parte { Tipi = 1, Preimpostate = 2, Collegamento = 4 };

    // The counters are made in `corpo`, the window's body, where it places their layout.
    KeyAssignmentPage(QWidget* corpo, QWidget* parent);

    QLayout* contatori() { return m_contatori; }
    // Places `pagina` under the kinds, where the presets list stands when it is shown.
    void inserisci(QWidget* pagina);

    // Every count back to 0 on a stick of `capacita` questions; `passo` the cursor's step.
    void azzera(int capacita, int passo);
    void abilita(int parti, bool abilitate);
    void abilitaContatori(bool abilitati);
    // The wide layout's longer captions.
    void setLargo(bool largo);
    void setTipoSel(const QString& testo);
    void mostraSchede(int schede);
    // The chosen kind's cursor as the model loads it.
    void mostraContatori(const TCaricaParziale& p);
    void mostraCursore(int posizione);
    // The stick's counts per kind over its capacity; `libera` names what the free part counts.
    void mostraCapacita(const std::array<int, kNumKeyKinds>& valori, int capacita,
                        const QString& libera = QStringLiteral("dom. ancora DISPONIBILI"));
    void mostraTotale(int totale);
    // The chosen kind's count, `schede` its sheets, without telling it back.
    void mostraParziale(int numero, int schede);
    // Marks the kind's way of choosing: by topic or in mixed order.
    void segnaVoce(TKeySeq k, bool perArgomento);
    void mostraPreimpostate(bool visibili);
    // Marks preset `indice` (-1: none) and returns its caption.
    QString segnaPreimpostata(int indice);
    int parziale() const;
    int posizione() const;
    int massimo() const;

signals:
    // A kind's panel opened (its row clicked or the kind expanded), or one of its ways chosen
    // (0 mixed order or exam sheets, 1 by topic).
    void pannelloScelto(TKeySeq k);
    void voceScelta(TKeySeq k, int voce);
    void preimpostataScelta(int indice);
    // "Chiavette preimpostate", while the presets may be chosen.
    void preimpostateChieste();
    void cursoreSpostato(int posizione);
    void menoChiesto();
    void piuChiesto();
    void parzialeDigitato(int numero);
    void azzeramentoChiesto();

private:
    void costruisciContatori(QWidget* corpo);

    QLayout* m_contatori = nullptr;
    QTreeWidget* IbTipoDomande = nullptr;
    QListWidget* IbCustomKeys = nullptr;
    QLabel* LbCustomKeys = nullptr;
    QToolButton* BtNumGiu = nullptr;
    QSpinBox* SsParziale = nullptr;
    QToolButton* BtnumSu = nullptr;
    QSlider* TbNumDom = nullptr;
    QLabel* LbSchede = nullptr;
    QLabel* LbTipoSel = nullptr;
    QLabel* LbTotale = nullptr;
    QSpinBox* SsTotale = nullptr;
    KeyCapacityBar* CbarConteggioDom = nullptr;
    QString m_lbskStr = QStringLiteral("Num. schede: ");
};
