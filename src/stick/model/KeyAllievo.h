#pragma once

#include "core/Vocabulary.h"
#include "stick/model/KeyLimits.h"
#include "stick/model/KeySummary.h"
#include "stick/model/KeyTypes.h"
#include "stick/model/StickAssignment.h"

#include <QString>

#include <functional>
#include <memory>

class ClientDataSet;

// The stick window without its widgets: the current student with his school archive and
// history, the limits of his licence kind, the assignment being prepared and the texts the window
// shows. The window reads these after each call and paints them.
class TKeyAllievo {
public:
    struct Hooks {
        // Loads master, topics and book of a quiz mode; none is loaded when empty.
        std::function<bool(TModalitaQuiz mode)> initMasterFiles;
    };
    Hooks hooks;

    TKeyAllievo();
    ~TKeyAllievo();

    // Makes the student the current one: False (and a box) when his archive is missing, empty or
    // unreadable; the same code without forceRead keeps everything.
    bool LoadNewAllievoCorrente(const QString& KAllievo, const QString& CAllievo, const QString& NAllievo,
                                const QString& PAllievo, TLinguaggioId LAllievo, bool forceRead);
    // Makes the student of these archives, already read and checked (an import has just saved
    // them), the current one.
    void AdottaAllievoCorrente(int codice, const QString& CAllievo, const QString& NAllievo, const QString& PAllievo,
                               TLinguaggioId LAllievo, std::unique_ptr<ClientDataSet> archivio,
                               std::unique_ptr<ClientDataSet> storico, bool forceRead);
    // The limits of the licence kind; loads its master when the quiz mode changes.
    void ImpostaModoKey(TModalitaQuiz Modo);
    // Empties the assignment for the current student.
    void InitInterface(bool ResetLabel);
    // Counts the archive's last six months (now from the platform clock).
    void LeggiArchiviAllievo();
    // The status line; Errore paints it dark red.
    void MostraStato(const QString& Testo, bool Errore);

    ClientDataSet* DataSetKey() const { return m_archivio.get(); }
    ClientDataSet* StoricoKey() const { return m_storico.get(); }

    TKeyOpe KeyOperation = koNone;
    // The questions chosen for the stick: counts and topics per kind, the total allowed (N) and
    // what the student has available (from the summary).
    TStickAssignment Assegnazione;
    uint8_t ContenutiKey = contenuti_key::Iniziali;

    int AllievoCorrenteCod = 0;
    QString AllievoCorrenteCog;
    QString AllievoCorrenteNom;
    TLinguaggioId AllievoCorrenteLng = liItaliano;
    QString AllievoCorrenteDfr;
    QString AllievoCorrenteCat;

    TLimitiKey limiti;
    int NumDomXScheda = 30;
    int NumMaxFSchede = 610;
    int StepDfNumDomKey = 30;
    QString MSGWRNNOTENDTES;
    QString MSGERRNOTSUFTES;

    TRiepilogoKey riepilogo;

    // Texts of the window.
    QString LbTipoSel;
    QString LbStatus;
    bool LbStatusErrore = false;
    QString LbAllievo() const;
    QString NomeAllievo() const;

private:
    void applicaLimiti(const TLimitiKey& riga);
    // A stick spells the student's name in capitals: the register's own spelling is kept while it
    // names the same person.
    void nomeDelRegistro();
    bool apri(ClientDataSet& dati, const QString& nome, const QString& KAllievo, int codice, const QString& cosa);

    std::unique_ptr<ClientDataSet> m_archivio;
    std::unique_ptr<ClientDataSet> m_storico;
};
