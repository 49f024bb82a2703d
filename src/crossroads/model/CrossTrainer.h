#pragma once

#include "core/Vocabulary.h"
#include "crossroads/model/CrossEngine.h"
#include "crossroads/model/CrossLists.h"
#include "crossroads/model/CrossTable.h"

#include <QPoint>
#include <QRandomGenerator>
#include <QRect>
#include <QStringList>

#include <array>
#include <functional>

class ClientDataSet;

// What the trainer's window shows; the window draws it again on every change.
struct TCrossDisplay {
    struct Posizione {
        int icona = 47; // picture of the package "User"; 47 the empty slot
        QString lettera;
        QString colore = QStringLiteral("clNero"); // the skin's named colours
        QString ombra = QStringLiteral("clBianco");
    };
    std::array<Posizione, 5> striscia;
    int esito = 0; // 0 neutral, 1 right, 2 wrong, 3 incomplete
    bool emergenzaVisibile = false;
    bool sirenaAnimata = false;
    bool avvioAbilitato = false;
    bool aiutoVisibile = false;
    QString testoAiuto;
    bool destreGiu = false;
    bool vereVisibile = false;
    bool vereAbilitato = false;
    QStringList righeVere;
    int rigaVera = 0;
    QString lineaAiuto; // the help line under the picture
    std::array<QRect, 5> aree;
    bool manoSuiVeicoli = false;
    QString numero;   // the spinner
    QPoint selezione; // top-left corner of the selection frame in the menu picture
    int scrollMenu = 0;
    int svolte = 0;
    int totale = 0;
};

// Picture number of a vehicle's colour letter in the strip ("e": the wrong icon); 0 for none.
int iconaColore(const QString& colore);

// The crossroads exercise without its window: choosing and loading a crossroads, entering the
// vehicles, evaluating the order, playing its animation and the menu around it.
class CrossTrainer {
public:
    enum TAdiacente { adPrima, adDopo, adSu, adGiu };

    struct Hooks {
        // Lets window messages run (the program) or nothing (tests).
        std::function<void()> pompa;
        std::function<void(int ms)> attendi;
        // The display changed.
        std::function<void()> aggiorna;
        // Loads behind the white fade; without it the load is direct.
        std::function<void(const std::function<void()>& load)> dissolvenza;
        // The notices of the clip's end count only while the window is on show.
        std::function<bool()> visibile;
        // The question bank read by "Vere".
        std::function<ClientDataSet*()> master;
    };

    CrossTrainer(const TCrossTable& table, CrossEngine& engine);

    Hooks hooks;
    TCrossDisplay display;

    // The loaded crossroads.
    QString IncExtract, IncExtractName, SqzExtract;
    int NumeroVeicoli = 0;
    std::array<QString, 6> SeqOK, ClrOK, SeqIN, ClrIN; // [1..5]
    std::array<bool, 6> Fb{};
    int SetSeq = 0;
    bool ModoSby = true;
    int EMR_Emergenza = 0;
    bool NonAncoraCaricato = false;
    int VPass = 0;
    int ModoPrg = 0;
    bool Completare = false;
    int SErrEnd = 0;
    // The menu.
    TModoMenu ModoMenu = mmTutti;
    TModalitaQuiz ModoQuiz = mqAuto;
    int IndiceIncCorrente = 1;
    QString IncrocioCorrente;
    int CrossSel = 0;
    QStringList ListaHelpMsg;
    int TrueIndex = 0;
    // Menu toggle: down exactly for mmTutti, enabled unless the school limits the menu.
    bool toggleGiu = true;
    bool toggleAbilitato = true;

    const TCrossRecord* record() const { return m_record; }

    // Start of a showing: help file, seed, no crossroads done, no load under way.
    void AvvioCross(const QString& helpFile, quint32 seed);
    // Once per showing: the menu kind from the quiz mode and the school's limit.
    void Attivazione(TModalitaQuiz modoQuiz);

    void CaricaIncrocio(const QString& Quale);
    void LoadCross();
    void PosizionaHotspot();
    void ResetSequenza(bool ManoSuiVeicoli);
    void PulisciSequenza();
    void MostraEsito(int k);
    void SpegniEmergenza();
    void ImgEMRClick();

    void HotspotClick(int k);
    void Assegna();
    void TastoLettera(QChar c);
    int ValutaSequenza();
    void SchermoClick();
    void EseguiEsito();
    void DisplayCross();
    void CheckPlayerNotify();
    void HotspotMouseMove(int k);
    void HotspotMouseDown(int k, bool leftButton);
    // The view to the right of a vehicle lasts while the button is held on it: its release (which
    // is also the vehicle's click) brings the crossroads back.
    void HotspotMouseUp();
    void SchermoMouseMove();
    void SchermoMouseDown();
    void SchermoMouseUp();
    void SchermoDblClick();
    // Backspace, or a click on a strip position outside "Destre".
    void Annulla();
    void JfSLCancelClick(int posizione);
    void BtRightClick(bool giu);

    void IncrocioCasuale();
    void PosizionaSelezione(int a);
    void IncrocioAdiacente(TAdiacente verso);
    void SSpinnerIncClick(int valore);
    void Bt_SoloQuizClick(bool giu);
    void MenuMouseMove(int x, int y);
    void MenuClick(int y);
    void MostraAiutoClick();
    void MostraAiuto(bool visibile, const QString& testo = {});
    void MostraVereClick();
    void MostraVere(bool visibile);
    void VereSpostamento(int verso);
    bool ScansioneDbVere(const QString& Figura);
    void AggiornaContatoreSvolte();

    // Crossroads done per menu kind, by menu position (index 0 unused).
    bool fatto(TModoMenu menu, int posizione) const;
    void setFatto(TModoMenu menu, int posizione, bool done);
    int numeroCorrente() const { return IncExtract.toInt(); }
    // Input limit: the value of SetSeq at which the order is complete.
    int limite() const;

private:
    // The menu's cells, in pixels: a crossroads' place on the menu and its selection frame.
    static constexpr int kCellWidth = 71;
    static constexpr int kCellHeight = 66;

    void pompa();
    void aggiorna();
    void beep();
    QString ordineEntrato(int fino) const;
    void valutaInizio();
    void spegniAiutiDestreVere();
    bool inEsecuzione();

    const TCrossTable& m_table;
    CrossEngine& m_engine;
    const TCrossRecord* m_record = nullptr;
    const TCrossRecord* m_trovato = nullptr;
    QRandomGenerator m_random;
    std::array<QList<bool>, 3> m_fatti;
    std::array<int, 6> m_destreVeicolo{};
};
