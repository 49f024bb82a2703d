#pragma once

#include "shell/FormsRegistry.h"
#include "stick/KeyDriveOptions.h"
#include "stick/KeyReadingPage.h"
#include "stick/model/KeyAllievo.h"
#include "stick/model/KeyCheck.h"
#include "stick/model/KeyDrives.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>

class CheckFilesReport;
class KeyAssignmentPage;
class KeyDrivePage;
class KeyMonitorMemo;
class KeySummaryPanel;
class KeyWritingPage;
class QLabel;
class QPushButton;
class SmoothPanel;
namespace platform {
class DriveWatcher;
}

// What the stick window takes from the window that opens it (the register's): its place on the
// screen, and the results window on the stick's student. Empty: neither.
struct StickWindowOwner {
    QWidget* window = nullptr;
    std::function<void(const QString& KAllievo, const QString& CAllievo, const QString& NAllievo,
                       const QString& DAllievo, const QString& PAllievo)>
        mostraRisultati;
};

// The teacher's stick window: the student's work at school in the last six months, the removable
// drives with their options, and (later) the questions to write on a stick and the reading of
// sticks brought back. Made for one student by MakeCustomKey and freed when it closes.
class TFormKey : public QDialog {
    Q_OBJECT
public:
    static constexpr ProgramForm kForm = ProgramForm::Key;

    explicit TFormKey(TKeyAllievo& stato, StickWindowOwner owner = {});
    ~TFormKey() override;

    TKeyAllievo& Stato;
    TKeyDrives Drives;

    // The stick check of a selected drive (its folder, mode); true when there is none yet.
    std::function<bool(const QString& cartella, int modo)> PreReadCustomKey;
    // The reading of a stick's archive into the current student's (CartellaKey: the stick's
    // "Vantorigo" folder; Modo 2 read only, 3 import, 4 check run); nothing is read while it is
    // empty.
    std::function<bool(const QString& CartellaKey, int Modo)> LeggiArchivioKey;

    // The check of the stick in drive `Unita` ("E:"): Modo 0 silent, 1 the verdict on the status
    // line, 2 the detailed report in its box (the result then also needs every file to pass);
    // in every mode the contents sliders then show what the stick already holds.
    TVerdettoKey VerificaChiavetta(const QString& Unita, int Modo);
    // The stick's "Vantorigo" folder in drive `Unita`; empty when the drive is not listed.
    QString CartellaKey(const QString& Unita) const;
    void RilevaContenutiChiavetta(const QString& Cartella, bool Seleziona);
    // The reading items: import the stick's answers, check the stick, recognise its student.
    void IbLetturaClick(KeyReadingPage::Voce Voce);
    // Makes the student of the stick in `Unita` the current one, then reads his stick archive
    // (LeggiArchivioKey with ModoLettura). False when the stick or his school archive fails.
    bool LeggiAllievoChiavetta(const QString& Unita, int ModoLettura);

    void InitInterface(bool ResetLabel);
    void MostraStato(const QString& Testo, bool Errore);
    void AbilitaContatori(bool Abilita);
    void ResizeInterfaccia(TvtScreenMode ScreenMode);
    void AggiornaSliderContenuti();
    void SelezionaPannello(TKeySeq Tipo);
    int CaricaListaDrives();
    void SelezionaDrive(const QString& Unita);
    bool VerificaDriveSelezionato();
    void MostraRiepilogo();
    // The kind's counters (Voce 0: mixed order or exam sheets; -1: none of it).
    bool AssegnaTipoDomande(TKeySeq k, int Voce);
    void AssegnaNumDomParziale(int Numero, std::optional<uint32_t> Argomenti);
    void Preimpostata(int indice);
    // Progress of a writing on 0..1000; true (and the status says so) when the teacher asked to stop
    // before the bar is full.
    bool AvanzaProgresso(int Posizione);
    // Writes the current student's assignment onto the selected stick in three phases.
    bool Build_NewKey();
    void BtKeyWriteClick();
    // The developers' monitor of the assignment, shown and filled.
    void MonitorAssegnazione(const QString& Titolo);
    // The debug pop-up's "Check importazione risposte": the selected stick's answers read as an
    // import would take them, nothing written.
    void Importazionerisultati1Click();

    // Components the other parts of the window and the tests reach.
    SmoothPanel* SpKey = nullptr;
    QLabel* LbStatus = nullptr;
    QPushButton* BtKeyAnnulla = nullptr;
    QPushButton* BtRisultati = nullptr;
    QPointer<CheckFilesReport> ReportKey; // the last detailed report while it is open
    KeyMonitorMemo* Memo1 = nullptr;
    const KeySummaryPanel& summary() const { return *m_summary; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildComponents();
    void FormActivate();
    void ParamListKeyClick(KeyDriveOptions::Option opzione);
    void BtKeyAnnullaClick();
    void BtRisultatiClick();
    void mostraListaDrives();
    void mostraTesti();
    void mostraAssegnazione();
    TCaricaParziale caricaContatori(TKeySeq k);
    // Opening a kind's panel loads its counters and keeps the topics chosen for it.
    void ApriPannello(TKeySeq k);
    bool ScegliArgomenti(TKeySeq k, int massimo);
    void mostraLogCopie(const QString& titolo, const QString& testo);
    // The import of a stick's answers behind LeggiArchivioKey.
    void collegaImportazione();
    bool leggiArchivioKey(int Modo);
    // Once another drive is chosen (by the teacher, a stick plugged in or the chosen one pulled
    // out), the student of a sound stick there becomes the current one, as "Riconoscimento
    // allievo" makes him: the header never names another student than the chosen stick's.
    void seguiAllievoChiavetta(const QString& unita);

    StickWindowOwner m_owner;
    KeySummaryPanel* m_summary = nullptr;
    KeyDrivePage* m_unita = nullptr;
    KeyAssignmentPage* m_assegnazione = nullptr;
    KeyWritingPage* m_scrittura = nullptr;
    KeyReadingPage* m_lettura = nullptr;
    platform::DriveWatcher* m_watcher = nullptr;
    // The drive the window examined last; none before the first listing.
    std::optional<QString> m_unitaVerificata;
    bool m_attivata = false;
    bool m_autoplay = false;
};

// Opens the stick window for a register row's student and returns once it is closed: False when
// the student's archive cannot be read (a box says so) or the window cannot open.
bool MakeCustomKey(const QString& KAllievo, const QString& CAllievo, const QString& NAllievo, const QString& PAllievo,
                   TLinguaggioId LAllievo, const StickWindowOwner& owner = {});
