#include "stick/model/StickArchive.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "dataset/ClientDataSet.h"
#include "engine/Filtri.h"
#include "engine/QuizSession.h"
#include "engine/RandomDraw.h"
#include "engine/Scoring.h"
#include "engine/SheetComposer.h"
#include "engine/StudentFileSave.h"
#include "platform/Clock.h"
#include "settings/Opzioni.h"
#include "stick/model/StickAssignment.h"
#include "stick/model/StickTransfer.h"
#include "toolbox/ToolsText.h"
#include "toolbox/TrkTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The sequence and ordering globals the draws use, and the quiz form's sheet the exam sheets are
// composed in, come back on every way out.
class SequenzaSalvata {
public:
    explicit SequenzaSalvata(TArrDomandeEsame& scheda)
        : m_tipo(studentSession().TipoSequenza), m_ordine(studentSession().TipoOrdineSq),
          m_argomenti(studentSession().ArgomentiSelezionati), m_scheda(scheda), m_salvata(scheda) {}
    ~SequenzaSalvata() {
        studentSession().TipoSequenza = m_tipo;
        studentSession().TipoOrdineSq = m_ordine;
        studentSession().ArgomentiSelezionati = m_argomenti;
        m_scheda = m_salvata;
    }
    SequenzaSalvata(const SequenzaSalvata&) = delete;
    SequenzaSalvata& operator=(const SequenzaSalvata&) = delete;

private:
    TTipoSequenza m_tipo;
    TTipoOrdineSq m_ordine;
    TTopicSet m_argomenti;
    TArrDomandeEsame& m_scheda;
    TArrDomandeEsame m_salvata;
};

TTopicSet insiemeDi(uint32_t bits) {
    return TTopicSet(bits & ~1u);
}

// An integer's decimal text, as QString::number() writes it, in a buffer of its own: two of them
// for each of a stick's thousands of questions.
class Decimale {
public:
    explicit Decimale(int valore) : m_fine(std::to_chars(m_cifre, m_cifre + sizeof m_cifre, valore).ptr) {}
    // Valid while this object lives.
    QByteArrayView testo() const { return QByteArrayView(m_cifre, m_fine); }

private:
    char m_cifre[std::numeric_limits<int>::digits10 + 2];
    const char* m_fine;
};

const char* const kFineStato[] = {": domande normali...", ": domande difficili...", ": domande dubbie...",
                                  ": domande per errori...", ": schede esame..."};

} // namespace

TStickArchive::TStickArchive(QuizSession& session, RandomSource& random) : m_session(session), m_random(random) {}

bool TStickArchive::avanza(double p) {
    return AvanzaProgresso && AvanzaProgresso(static_cast<int>(std::lround(p)));
}

void TStickArchive::stato(const QString& testo, bool errore) {
    if (MostraStato)
        MostraStato(testo, errore);
}

TStickArchive::Fields::Fields(ClientDataSet& master, ClientDataSet& archivio)
    : fromMaster(master, master.FieldByName(QStringLiteral("Id")), archivio),
      idMaster(archivio.FieldByName(QStringLiteral("IdMaster"))), tagSk(archivio.FieldByName(QStringLiteral("TagSk"))),
      tagRc(archivio.FieldByName(QStringLiteral("TagRc"))), dtDubbie(archivio.FieldByName(QStringLiteral("dtDubbie"))),
      rsDubbie(archivio.FieldByName(QStringLiteral("rsDubbie"))),
      dtErrori(archivio.FieldByName(QStringLiteral("dtErrori"))),
      rsErrori(archivio.FieldByName(QStringLiteral("rsErrori"))) {
    const auto copia = [&](const QString& nome, FieldCopies::As come) {
        // A field the archive lacks takes nothing, as its setters take nothing.
        fromMaster.addField(master.FieldByName(nome), archivio.FieldByName(nome), come);
    };
    for (const QString& testo :
         {QStringLiteral("Blocco"), QStringLiteral("Capitolo"), QStringLiteral("Indice"), QStringLiteral("Difficolta")})
        copia(testo, FieldCopies::As::String);
    copia(QStringLiteral("Domanda"), FieldCopies::As::Integer);
    copia(QStringLiteral("Risposta"), FieldCopies::As::Boolean);
}

bool TStickArchive::AggiungiDomandaKey(ClientDataSet& archivio, int IdMaster, int nRec, TTipoSequenza TipoSeq,
                                       const QDateTime& adesso) {
    // One question: its statement is looked for before its record is made, so that a statement the
    // master lacks leaves no record behind.
    ClientDataSet& master = m_session.CdsMaster();
    if (!master.Active() || master.IsEmpty() || !master.Locate(QStringLiteral("Id"), IdMaster))
        return false;
    Fields fields(master, archivio);
    return append(fields, archivio, IdMaster, nRec, TipoSeq, adesso) && fields.fromMaster.copy();
}

bool TStickArchive::append(Fields& fields, ClientDataSet& archivio, int IdMaster, int nRec, TTipoSequenza TipoSeq,
                           const QDateTime& adesso) {
    ClientDataSet& master = m_session.CdsMaster();
    if (!master.Active() || master.IsEmpty())
        return false;
    if (!archivio.Active())
        return false;
    // Thousands of questions a stick: each goes straight into the archive, not through its edit
    // buffer.
    const bool posted = archivio.AppendRecord([&] {
        fields.idMaster.SetAsInteger(IdMaster);
        // A school archive is made from the master one record per statement, in the master's
        // order: the statement of school record nRec is the master's nRec-th, unless the master
        // changed since.
        fields.fromMaster.note(IdMaster, nRec - 1);
        const QLatin1String lettera = stickLetter(TipoSeq);
        fields.tagSk.SetAsAscii(QByteArrayView(lettera.data(), lettera.size()));
        fields.tagRc.SetAsAscii(Decimale(nRec).testo());
        if (TipoSeq == tsDubbia) {
            fields.dtDubbie.SetAsDateTime(adesso);
            fields.rsDubbie.SetAsBoolean(false);
        } else if (TipoSeq == tsErrore) {
            fields.dtErrori.SetAsDateTime(adesso);
            fields.rsErrori.SetAsBoolean(false);
        }
        return true;
    });
    return posted && !archivio.IsEmpty();
}

bool TStickArchive::CreaArchivioKeyCustom(const QString& NomeFile, ClientDataSet& archivioScuola, const Studente& s,
                                          const TArrDomkeySeq& ArrDomkeySeq, int NumDomTot) {
    const SequenzaSalvata ripristino(m_session.ArrDomandeEsame());
    // One reading of the clock for the whole stick: each costs a time-zone lookup.
    const QDateTime adesso = platform::clock().now();
    const QString codice4 = TrkToolsText::PadL0(s.codice, 4);
    ClientDataSet archivio;
    // The empty archive is saved again, filled, within moments: not worth a wait for the disk.
    if (m_session.MakeDataSet(NomeFile, nullptr, false, platform::Durability::Unsynced) &&
        QFileInfo::exists(NomeFile)) {
        if (!archivio.LoadFromFile(NomeFile))
            WriteLog({}, 2,
                     QStringLiteral("TFormKey.CreaArchivioKeyCustom() > Accesso negato all'archivio Key-Custom: ") +
                         NomeFile + QStringLiteral(" - Eccezione: ") + archivio.ErrorString());
    } else {
        WriteLog({}, 2,
                 QStringLiteral("TFormKey.CreaArchivioKeyCustom() > File dell'archivio Key-Custom: ") + NomeFile +
                     QStringLiteral(" inesistente."));
    }
    if (avanza(80))
        return false;
    if (!archivio.Active() || !archivioScuola.Active()) {
        const QString dettaglio = archivioScuola.FileName() + QStringLiteral(" [") +
                                  (archivioScuola.Active() ? QStringLiteral("True") : QStringLiteral("False")) +
                                  QStringLiteral("] - ") + NomeFile + QStringLiteral(" [False]");
        WriteLog({}, 2,
                 QStringLiteral("TFormKey.CreaArchivioKeyCustom() > Archivi dell'allievo ") +
                     QString::number(s.codice) + QStringLiteral(" non validi: ") + dettaglio);
        messages().vTShowMessage(nullptr,
                                 {QStringLiteral("Archivi dell'allievo ") + codice4 + QStringLiteral(" non validi."),
                                  QStringLiteral("TFormKey.CreaArchivioKeyCustom() - ") + dettaglio});
        return false;
    }

    Fields fields(m_session.CdsMaster(), archivio);
    // Every question asked for goes in, one by one: room for all of them at once. A hint only, so
    // an absurd request costs no huge allocation.
    constexpr int kMostReserved = 50000;
    int attese = 0;
    for (int k = ksNormali; k <= ksEsame; ++k)
        attese += qBound(0, ArrDomkeySeq[k].NumeroDomande, kMostReserved);
    archivio.ReserveRecords(qMin(attese, kMostReserved));
    RandomDraw draw(m_random);
    const double passo = NumDomTot > 0 ? 300.0 / NumDomTot : 0;
    double p = posizione;
    bool ok = true;
    int richieste = 0;
    int inserite = 0;
    const QString prefisso = QStringLiteral("Fase 1 di 3 - preparazione dell'archivio custom per l'allievo ") + codice4;
    archivioScuola.SetOnFilterRecord(OnFilterRecordAllievo);
    for (int k = ksNormali; k <= ksErrori; ++k) {
        const int n = ArrDomkeySeq[k].NumeroDomande;
        if (n <= 0)
            continue;
        studentSession().TipoSequenza = TStickAssignment::KeySeqToTipoSequenza(static_cast<TKeySeq>(k));
        richieste += n;
        archivioScuola.SetFiltered(false);
        const uint32_t argomenti = ArrDomkeySeq[k].SetArgomentiCk & ~1u;
        if (argomenti == 0) {
            studentSession().TipoOrdineSq = toMista;
        } else {
            studentSession().ArgomentiSelezionati = insiemeDi(argomenti);
            studentSession().TipoOrdineSq = toArgomentoMista;
        }
        // Named inputs: the school's archive does not change while a stick is built, so each record
        // is tested once per kind, and the exam sheets' ranges ask the filter nothing again.
        archivioScuola.SetFiltered(true, studentFilterInputs());
        stato(prefisso + QLatin1String(kFineStato[k]), false);
        QSet<int> estratte;
        estratte.reserve(qMin(n, kMostReserved));
        for (int i = 0; i < n; ++i) {
            p += passo;
            int idMaster = 0;
            int nRec = 0;
            for (int tentativo = 0; tentativo < 101; ++tentativo) {
                if (avanza(p))
                    return false;
                idMaster = draw.IndiceDomandaRandom(archivioScuola, studentSession().TipoSequenza, false, 0, nRec);
                if (!estratte.contains(idMaster))
                    break;
            }
            if (ok)
                ok = append(fields, archivio, idMaster, nRec, studentSession().TipoSequenza, adesso);
            if (ok) {
                ++inserite;
                estratte.insert(idMaster);
            }
        }
    }
    const int esame = ArrDomkeySeq[ksEsame].NumeroDomande;
    if (esame > 0 && NumDomXScheda > 0) {
        studentSession().TipoSequenza = tsEsame;
        richieste += esame;
        archivioScuola.SetFiltered(false);
        studentSession().TipoOrdineSq = toMista;
        // At the school the exam kind's filter passes every record: not asked 7,000 times for that.
        if (!studentFilterPassesEveryRecord())
            archivioScuola.SetFiltered(true, studentFilterInputs());
        TArrDomandeEsame& scheda = m_session.ArrDomandeEsame();
        for (int j = 1; j <= NumDomXScheda && j <= TArrDomandeEsame::MaxPosizioni; ++j)
            scheda[j] = TDomandaEsame();
        stato(prefisso + QLatin1String(kFineStato[ksEsame]), false);
        ExamScoring scoring(m_session);
        SheetComposer composer(m_session, draw, scoring);
        // The school's archive takes no record while the sheets are drawn.
        composer.KeepChapterCheck();
        for (int foglio = 0; foglio < esame / NumDomXScheda; ++foglio) {
            composer.FilterCdsAndLoadArrSim(archivioScuola, true);
            for (int j = 1; j <= NumDomXScheda; ++j) {
                p += passo;
                if (avanza(p))
                    return false;
                if (ok)
                    ok = append(fields, archivio, scheda[j].IdMaster, scheda[j].nRecAl, tsEsame, adesso);
                if (ok)
                    ++inserite;
            }
        }
    }
    archivioScuola.SetFiltered(false);
    // The questions' statements are found in the master now, in one pass: one the master lacks
    // ends the build as if its append had failed.
    if (ok && !fields.fromMaster.copy()) {
        ok = false;
        if (fields.fromMaster.firstMissing() >= 0)
            inserite = fields.fromMaster.firstMissing();
    }
    if (StatoDebug == 2 && richieste != inserite)
        messages().vTShowMessage(
            nullptr, {QStringLiteral("Errore, Domande che risultano negli array: ") + QString::number(richieste) +
                          QStringLiteral("<br>effettivamente inserite nel dataset: ") + QString::number(inserite),
                      QStringLiteral("TFormKey.CreaArchivioKeyCustom()")});
    if (avanza(380))
        return false;
    TInfoCustomAllievo info = studentSession().InfoCustomAllievo;
    info.NumSchedeEsa = 0;
    info.Cogn_Allievo = s.cognome;
    info.Nome_Allievo = s.nome;
    // The stick's program starts in the mode of the student's licence, not the writing station's.
    info.ModalitaQuiz = ModalitaDaCodice(s.categoria);
    info.LinguaTxtDom = static_cast<TLinguaggioId>(s.lingua);
    info.LastAppLogin = DataNulla;
    info.LinguaCommnt = liItaliano;
    info.VolumeAuQuiz = 80;
    info.VolumeMMedia = 2400;
    info.DtScadenzaFR = DataNulla;
    studentSession().InfoCustomAllievo = info;
    ok = ok && m_session.ArkInfoCustomAllievo(&archivio, rwWrite);
    if (!ok)
        return false;
    archivio.MergeChangeLog();
    QString errore;
    const bool salvato = SaveStudentDataSet(archivio, NomeFile, &errore);
    if (!salvato) {
        WriteLog({}, 2,
                 QStringLiteral("TFormKey.CreaArchivioKeyCustom() > Impossibile salvare il DataSet Custom-key \"") +
                     NomeFile + QStringLiteral("\" - Eccezione: ") + errore);
        messages().vTShowMessage(nullptr,
                                 {QStringLiteral("Attenzione: impossibile salvare l'archivio per la chiavetta."),
                                  QStringLiteral("TFormKey.CreaArchivioKeyCustom() - DataSet: ") + NomeFile +
                                      QStringLiteral(" - ") + errore});
    }
    return salvato;
}

bool TStickArchive::MakeKeyArchive(const QString& Cartella, ClientDataSet& archivioScuola, const Studente& s,
                                   const TArrDomkeySeq& ArrDomkeySeq, int NumDomTot, QString& NomeArchivio) {
    {
        // One reading of the folder, each old archive removed by its name there.
        const platform::FolderNames cartella(Cartella);
        for (const QString& vecchio : StickArchivesIn(cartella))
            cartella.remove(vecchio);
    }
    QDir().mkpath(Cartella);
    if (avanza(30))
        return false;
    const QString codice4 = TrkToolsText::PadL0(s.codice, 4);
    NomeArchivio = QDir(Cartella).filePath(QStringLiteral("VTK") + codice4 + QStringLiteral(".RKD"));
    if (!CreaArchivioKeyCustom(NomeArchivio, archivioScuola, s, ArrDomkeySeq, NumDomTot)) {
        // An archive left empty or half made must never reach a stick.
        QFile::remove(NomeArchivio);
        stato(QStringLiteral("Errore di costruzione dell'archivio allievo."), true);
        avanza(450);
        return false;
    }
    if (avanza(400))
        return false;
    stato(QStringLiteral("Fase 1 di 3 - preparazione dell'archivio custom per l'allievo ") + codice4 +
              QStringLiteral(": scrittura dati..."),
          false);
    // The reader's default for the last line: nothing of the school's own to carry. The image's
    // copy is written anew at every writing and reaches the stick only through the third phase's
    // copy, which waits for the disk: it need not wait here too.
    const bool scritto = Opzioni.ScriviDatAllKey(
        QDir(Cartella).filePath(QStringLiteral("Allievo.dat")), codice4, s.cognome, s.nome, s.categoria, s.lingua,
        tsCustom, NumDomTot, TTopicSet(), QStringLiteral("--------"), platform::Durability::Unsynced);
    if (!scritto)
        stato(QStringLiteral("Errore di costruzione del file di identificazione allievo."), true);
    avanza(450);
    return scritto;
}
