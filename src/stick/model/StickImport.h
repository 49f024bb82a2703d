#pragma once

#include "stick/model/KeyTypes.h"

#include <QString>

#include <array>
#include <functional>

class ClientDataSet;
class TKeyAllievo;

// What one reading of a stick counted, per kind in TKeySeq order (N, D, B, R, E).
struct TContatoriKey {
    using PerTipo = std::array<int, kNumKeyKinds>;
    PerTipo assegnate{}; // records of that kind on the stick
    PerTipo lette{};     // answered on the stick
    PerTipo prodotte{};  // B and R only: doubtful or wrong marks made while working on other kinds
    PerTipo acquisite{}; // answers that qualify for the school archive
    PerTipo nuove{};     // of those, the ones the school did not hold yet (its date or result differed)

    static int totale(const PerTipo& t);
    int totaleSvolte() const; // read, plus the marks made
};

// Reading the answers of a stick brought back, without the window: the stick's archive and
// exam-sheet history are counted against the student's school files and, when importing, merged
// into them. Reading modes: 2 read only, 3 import, 4 check run (everything of the import but the
// writing, with two boxes of figures).
//
// The school files are written only by an import that completed: the archive first, then the
// history, and only when neither changed on disk since they were read. Any stop, failure or other
// mode leaves them as they were.
class TStickImport {
public:
    explicit TStickImport(TKeyAllievo& stato);

    // Status line, live; Errore paints it dark red (the state's status text follows as well).
    std::function<void(const QString& testo, bool errore)> MostraStato;
    // Progress of the reading on 0..1000, after every record: the window repaints and processes
    // the events that may ask to stop.
    std::function<void(int posizione)> Avanza;
    // The progress panel is shown (true) or hidden.
    std::function<void(bool visibile)> Progresso;
    // The capacity bar: values per kind, total, and the text of its free part.
    std::function<void(const TContatoriKey::PerTipo& valori, int capacita, const QString& libera)> Capacita;

    // Checks the stick mounted on mountFolder (drive text unita, "E:") and reads its student's
    // answers in mode Modo.
    bool LeggiArchivioKey(const QString& mountFolder, const QString& unita, int Modo);
    // Codice: the code as 4 digits; CartellaKey: the stick's program folder. True when the reading
    // (and in mode 3 the import) completed.
    bool TransferDbKey2All(const QString& Codice, const QString& Cognome, const QString& Nome, const QString& Categoria,
                           int Lingua, const QString& CartellaKey, int Modo);
    // The school history holds a sheet equal in kind, number, date and errors to the stick
    // history's current one.
    static bool SchedaGiaPresente(ClientDataSet& storicoScuola, ClientDataSet& storicoKey);

    TContatoriKey contatori;
    int schedeNuove = 0; // sheets of the stick's history not yet at school

private:
    struct Archivi;
    // Whose the stick is, as its "Allievo.dat" and the register say.
    struct Proprietario {
        bool stessoAllievo = false; // the code is in the register and the school matches
        bool stessoNome = false;    // and the register gives the stick's name
        QString cognome, nome;      // the register's
        QString nomeChiavetta;      // the stick's, as shown
    };
    void stato(const QString& testo, bool errore);
    Proprietario proprietario(const QString& CartellaKey, int codice) const;
    bool nomeCorrettoConfermato(const Proprietario& p, const QString& codice4) const;
    void contaRecord(Archivi& a, int Modo);
    void trasferisciStorico(Archivi& a, int Modo);
    void aggiornaContatoreSchede(Archivi& a, int Modo);
    bool salvaArchivi(Archivi& a, bool& modificati);
    void mostraVerifica(const Archivi& a) const;

    TKeyAllievo& m_stato;
};
