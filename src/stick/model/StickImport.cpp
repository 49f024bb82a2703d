/*
 * Brings a student's answers back from his stick into the school's files. LeggiArchivioKey
 * identifies the stick, then TransferDbKey2All checks its owner, loads both sides into an Archivi,
 * passes the stick's records through contaRecord, adds the exam sheets and finally saves. Modo 3
 * writes, Modo 4 runs the same comparison and shows the figures, and other values count the
 * stick's answers alone. Changes stay in memory until salvaArchivi, so a stop before it leaves the
 * school's files as they were. KeyOperation is the shared running flag, which a second call clears
 * to stop the first.
 */
#include "stick/model/StickImport.h"

#include "core/Log.h"
#include "core/MessageService.h"
#include "dataset/ClientDataSet.h"
#include "engine/StudentFileSave.h"
#include "platform/FileStamp.h"
#include "platform/PathMap.h"
#include "settings/Opzioni.h"
#include "stick/model/KeyAllievo.h"
#include "stick/model/KeyCheck.h"
#include "stick/model/StickLinks.h"
#include "students/Allievi.h"
#include "students/AllieviFile.h"
#include "students/QuizFiles.h"
#include "students/StudentFilesLock.h"
#include "toolbox/ToolsText.h"
#include "toolbox/TrkTools.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <memory>
#include <optional>

namespace {

const QString kMetodo = QStringLiteral("TFormKey.TransferDbKey2All()");

// A date/result pair of one data set.
struct Coppia {
    Field* dt = nullptr;
    Field* rs = nullptr;
};

Coppia coppia(ClientDataSet& d, const char* tipo) {
    return {&d.FieldByName(QStringLiteral("dt") + QLatin1String(tipo)),
            &d.FieldByName(QStringLiteral("rs") + QLatin1String(tipo))};
}

struct Coppie {
    explicit Coppie(ClientDataSet& d)
        : normali(coppia(d, "Normali")), difficili(coppia(d, "Difficili")), dubbie(coppia(d, "Dubbie")),
          errori(coppia(d, "Errori")), esame(coppia(d, "Esame")) {}
    Coppia normali, difficili, dubbie, errori, esame;
};

// "Bianchi Giulia" from "BIANCHI", " giulia".
QString nomeMostrato(const QString& cognome, const QString& nome) {
    return TrkToolsText::WUcase((cognome.trimmed() + QLatin1Char(' ') + nome.trimmed()).toLower());
}

// Question id in the high 32 bits, record number in the low ones: 5 and 7 give 21474836487. The
// unsigned cast keeps a negative record number from spreading its sign over the id.
qint64 chiave(int idMaster, int nRec) {
    return (qint64(idMaster) << 32) | quint32(nRec);
}

// A file's state when read: its stamp, or that it did not exist.
struct Timbro {
    bool esiste = false;
    platform::FileStamp stamp;

    static Timbro di(const QString& nome) {
        Timbro t;
        t.esiste = QFileInfo(nome).exists();
        t.stamp = platform::FileStamp::of(nome);
        return t;
    }
    // A file missing at reading time counts as unchanged only while it is still missing; one
    // created since then is a change. The stamp is compared just for a file that was there.
    bool invariato(const QString& nome) const {
        return esiste ? stamp.matches(platform::FileStamp::of(nome)) : !QFileInfo(nome).exists();
    }
};

// The caller must pass the counts in the order of these letters. An array indexed by TKeySeq goes
// through inOrdineNDEBR first, because there the doubtful and wrong kinds come before the exam.
QString numeri(const std::array<int, 5>& nderb, int totale) {
    static const char* const nomi[] = {"N: ", "   D: ", "   E: ", "   B: ", "   R: "};
    QString riga;
    for (int i = 0; i < 5; ++i)
        riga += QLatin1String(nomi[i]) + TrkToolsText::PadLs(nderb[i], 4);
    return riga + QStringLiteral("   Totale: ") + TrkToolsText::PadLs(totale, 4);
}

// The counters in the order the check run's box lists them.
std::array<int, 5> inOrdineNDEBR(const TContatoriKey::PerTipo& t) {
    return {t[ksNormali], t[ksDifficili], t[ksEsame], t[ksDubbie], t[ksErrori]};
}

} // namespace

int TContatoriKey::totale(const PerTipo& t) {
    int n = 0;
    for (int v : t)
        n += v;
    return n;
}

// A question may count more than once: 40 normal questions answered, with 3 of them also marked
// wrong, make 43. The marks are added apart because lette holds a doubtful or wrong question only
// under its own letter.
int TContatoriKey::totaleSvolte() const {
    return totale(lette) + prodotte[ksDubbie] + prodotte[ksErrori];
}

// Everything one transfer works on, local to TransferDbKey2All and dropped at its exit. What has
// not been saved or handed over by then is lost, which is how a stopped run leaves no trace in the
// school's files.
struct TStickImport::Archivi {
    QString nomeKey, nomeStoricoKey, nomeScuola, nomeStoricoScuola;
    ClientDataSet key, storicoKey;
    // The school's files, handed to the window's student once an import saved them.
    std::unique_ptr<ClientDataSet> datiScuola = std::make_unique<ClientDataSet>();
    std::unique_ptr<ClientDataSet> datiStorico = std::make_unique<ClientDataSet>();
    // The references name the objects behind the two pointers above and must be declared after
    // them. They stay bound to the same objects once the pointers are moved out, so nothing here
    // may use them after the hand-over.
    ClientDataSet& scuola = *datiScuola;
    ClientDataSet& storicoScuola = *datiStorico;
    Timbro timbroScuola, timbroStorico;
    // Position (RecNo) of each school record in the archive's view, which no filter, index or edit
    // changes during a reading: a move by distance reaches it at once.
    QHash<qint64, int> recordScuola;
    QString etichetta;
    // Set beforehand to the message of the step about to run. Failures append their cause to it,
    // and it reaches the log only at the end.
    QString errore;
    // Once false it stays false, since each later test combines with it: the remaining steps are
    // skipped and the final report is the error one.
    bool ok = true;
    // Check run: per kind, the ids met and the repeated ones.
    std::array<QSet<int>, kNumKeyKinds> ids;
    std::array<QStringList, kNumKeyKinds> doppie;
    int schedeScuola = 0;
    int schedeKey = 0;
    // The fields read for every record, looked up once.
    std::optional<Coppie> coppieKey, coppieScuola;
    Field* idMaster = nullptr;
    Field* tagSk = nullptr;
    Field* tagRc = nullptr;

    // A missing file is no failure here: the data set just stays closed, and the caller decides
    // through Active() whether it can do without. A file that exists but does not load stops the
    // transfer, the sheet histories included.
    void apri(ClientDataSet& d, const QString& nome) {
        if (!QFileInfo(nome).isFile())
            return;
        if (!d.LoadFromFile(nome)) {
            ok = false;
            errore += QStringLiteral(" - ") + d.ErrorString();
        }
    }
    void guasto(const QString& causa) {
        ok = false;
        errore += QStringLiteral(" - ") + causa;
    }
};

TStickImport::TStickImport(TKeyAllievo& stato) : m_stato(stato) {}

void TStickImport::stato(const QString& testo, bool errore) {
    m_stato.MostraStato(testo, errore);
    if (MostraStato)
        MostraStato(testo, errore);
}

bool TStickImport::LeggiArchivioKey(const QString& mountFolder, const QString& unita, int Modo) {
    const QString cartella = platform::PathMap::withTrailingSlash(mountFolder) + QStringLiteral("Vantorigo/");
    // A non-empty answer is itself the text to show. The test comes before PreReadCustomKey, so a
    // refused stick never gets that far.
    if (const QString rifiuto = CollegamentoSullaChiavetta(cartella); !rifiuto.isEmpty()) {
        stato(rifiuto, true);
        return false;
    }
    const TVerdettoKey v = ::PreReadCustomKey(mountFolder, unita);
    if (!v.ok) {
        stato(QStringLiteral("Importazione impossibile, files di Vantorigo non accessibili."), true);
        return false;
    }
    bool numero = false;
    const int codice = v.codice.trimmed().toInt(&numero);
    // Text that is no number and the number 0 end alike, because code 0 belongs to no student.
    if (!numero || codice == 0) {
        stato(QStringLiteral("Attenzione, l'allievo zero non esiste."), true);
        return false;
    }
    const QString codice4 = TrkToolsText::PadL0(codice, 4);
    stato(QStringLiteral("Importazione archivio dell'allievo ") + codice4 + QLatin1Char(' ') +
              nomeMostrato(v.cognome, v.nome) + QStringLiteral(" in corso..."),
          false);
    return TransferDbKey2All(codice4, v.cognome, v.nome, v.categoria, v.lingua, cartella, Modo);
}

// Compares whom the stick names with the register's record for the code the caller expects. Each
// early return hands back an unfilled Proprietario: no "Allievo.dat", one that does not read,
// another code in it, or a code not found in the register.
TStickImport::Proprietario TStickImport::proprietario(const QString& CartellaKey, int codice) const {
    Proprietario p;
    const QString dat = platform::PathMap::resolveFile(CartellaKey, QStringLiteral("Allievo.dat"));
    if (!QFileInfo(dat).isFile())
        return p;
    QString cod, cognome, nome, categoria, riga3, scuola, riga11;
    int lingua = 0;
    int domande = 0;
    TTopicSet argomenti;
    if (!Opzioni.LeggiDatAllKey(dat, cod, cognome, nome, categoria, lingua, argomenti, domande, riga3, scuola,
                                riga11) ||
        cod.trimmed().toInt() != codice)
        return p;
    const EsitoRicercaAllievo registro = REC_CercaAllievo(
        rkAllievi.GetFileArchivioStu(true), TipoRicercaAllievo::PerCodice, TrkToolsText::PadL0(codice, 4));
    if (registro.stato != EsitoRicercaAllievo::Stato::Trovato)
        return p;
    const auto uguali = [](const QString& a, const QString& b) {
        return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
    };
    p.stessoNome = uguali(cognome, registro.record.Cognome) && uguali(nome, registro.record.Nome);
    // The school line tells this school's sticks only when both it and the settings name a school;
    // a stick naming none is this school's only when its code and its name both are the register's.
    const bool scuolaNota = !scuola.trimmed().isEmpty() && !Opzioni.NomeAutoscuola.trimmed().isEmpty();
    // With both schools named, a matching school and a different name give stessoAllievo true and
    // stessoNome false, the one combination for which TransferDbKey2All asks the teacher. Without
    // them the two flags are equal, so a different name is refused outright.
    p.stessoAllievo = scuolaNota ? uguali(scuola, Opzioni.NomeAutoscuola) : p.stessoNome;
    p.cognome = registro.record.Cognome.trimmed();
    p.nome = registro.record.Nome.trimmed();
    p.nomeChiavetta = nomeMostrato(cognome, nome);
    return p;
}

// A name corrected in the register since the stick was written: the code and the school say it is
// the same student, and only the teacher can tell a correction from another person. Return answers
// "No": a key pressed by habit must never merge two people's answers.
bool TStickImport::nomeCorrettoConfermato(const Proprietario& p, const QString& codice4) const {
    // Only mrOk counts as consent; every other result of the box refuses the import.
    return messages().DialogQuery(
               nullptr, pmaLeft,
               {QStringLiteral("Importazione risultati"),
                QStringLiteral("La chiavetta dell'allievo ") + codice4 + QString::fromUtf8(" è intestata a \"") +
                    p.nomeChiavetta + QStringLiteral("\","),
                QStringLiteral("nel registro l'allievo ") + codice4 + QString::fromUtf8(" è ora \"") +
                    nomeMostrato(p.cognome, p.nome) + QStringLiteral("\"."),
                QString::fromUtf8("Se è lo stesso allievo, premendo \"Si\" le sue risposte saranno importate."),
                kMetodo},
               MessageService::mrCancel) == MessageService::mrOk;
}

// Looks for the stick history's current row among the school's rows; a sheet is the same when
// type, number, date and errors all agree. The scan moves the school's cursor and leaves the
// stick's alone, which the loop in trasferisciStorico depends on.
bool TStickImport::SchedaGiaPresente(ClientDataSet& storicoScuola, ClientDataSet& storicoKey) {
    const QVariant tipo = storicoKey.FieldByName(QStringLiteral("TypScheda")).Value();
    const QVariant numero = storicoKey.FieldByName(QStringLiteral("NumScheda")).Value();
    const QDateTime data = storicoKey.FieldByName(QStringLiteral("DatScheda")).AsDateTime();
    const QVariant errori = storicoKey.FieldByName(QStringLiteral("ErrScheda")).Value();
    Field& sTipo = storicoScuola.FieldByName(QStringLiteral("TypScheda"));
    Field& sNumero = storicoScuola.FieldByName(QStringLiteral("NumScheda"));
    Field& sData = storicoScuola.FieldByName(QStringLiteral("DatScheda"));
    Field& sErrori = storicoScuola.FieldByName(QStringLiteral("ErrScheda"));
    for (storicoScuola.First(); !storicoScuola.Eof(); storicoScuola.Next())
        if (sTipo.Value() == tipo && sNumero.Value() == numero && sData.AsDateTime() == data &&
            sErrori.Value() == errori)
            return true;
    return false;
}

// Counts the record on which a.key stands and, for Modo 3 and 4, weighs its answers against the
// matching school record. One record can give several answers, since a normal question may also
// carry a doubtful and a wrong mark.
void TStickImport::contaRecord(Archivi& a, int Modo) {
    ClientDataSet& key = a.key;
    ClientDataSet& scuola = a.scuola;
    const int id = a.idMaster->AsInteger();
    const QString tag = a.tagSk->AsString().trimmed().toUpper();
    bool trovato = false;
    // Other modes leave trovato false, and acquisisci then does nothing: answers are counted as
    // read but never as acquired.
    if (Modo == 3 || Modo == 4) {
        bool numero = false;
        const int nRec = a.tagRc->AsString().trimmed().toInt(&numero);
        const auto it = numero ? a.recordScuola.constFind(chiave(id, nRec)) : a.recordScuola.constEnd();
        if (it != a.recordScuola.constEnd()) {
            // The map holds absolute positions and the move is relative: from record 10 to 14 the
            // distance is 4. A shorter move than asked counts as not found, so no answer is
            // written on the wrong record.
            const int distanza = *it - scuola.RecNo();
            trovato = scuola.MoveBy(distanza) == distanza;
        }
    }
    // Modo 4 runs through the same decisions and counters, but this flag keeps the school record
    // untouched.
    const bool scrivi = trovato && Modo == 3;
    const Coppie& k = *a.coppieKey;
    const Coppie& s = *a.coppieScuola;
    // Up to three answers may change one school record, so it is opened at the first accepted one
    // and posted once at the end.
    bool inModifica = false;
    // The answer goes to school when the school's is older or missing; a stick date that does
    // not read is counted but never imported.
    const auto acquisisci = [&](const Coppia& dk, const Coppia& ds, bool senzaData, int tipo) {
        const QDateTime data = dk.dt->AsDateTime();
        if (!trovato || !data.isValid())
            return;
        const QDateTime dataScuola = ds.dt->AsDateTime();
        // Only a strictly newer school answer wins. Equal dates go on, so importing the same stick
        // twice counts its answers as acquired but not as new. Exam answers skip this test through
        // senzaData and replace the school's whatever its date.
        if (!senzaData && dataScuola.isValid() && dataScuola > data)
            return;
        // Taken again from a stick imported before, an answer the school holds already is no news.
        const bool nuova = dataScuola != data || ds.rs->IsNull() || ds.rs->AsBoolean() != dk.rs->AsBoolean();
        // nuova had to be settled first, since the two writes below replace the values it
        // compares.
        if (scrivi) {
            // If the record cannot be opened, the answer is not counted and guasto makes the main
            // loop end after this record.
            if (!inModifica && !scuola.Edit()) {
                a.guasto(scuola.ErrorString());
                return;
            }
            inModifica = true;
            ds.dt->SetAsDateTime(data);
            ds.rs->SetAsBoolean(dk.rs->AsBoolean());
        }
        ++contatori.acquisite[tipo];
        contatori.nuove[tipo] += nuova;
    };
    const auto elenca = [&](int tipo, const QString& voce) {
        if (Modo != 4)
            return;
        // The first meeting puts the id in the set; each later one adds an entry to doppie, so an
        // id met three times is listed twice.
        if (a.ids[tipo].contains(id))
            a.doppie[tipo] << voce;
        else
            a.ids[tipo].insert(id);
    };
    // For normal, difficult and exam questions the letter decides: records of other kinds are
    // passed over. A matching one counts as assigned, and as read only when it holds a result,
    // whether true or false.
    const auto propria = [&](QLatin1String lettera, const Coppia& dk, const Coppia& ds, int tipo, bool senzaData) {
        if (tag != lettera)
            return;
        ++contatori.assegnate[tipo];
        if (dk.rs->IsNull())
            return;
        ++contatori.lette[tipo];
        acquisisci(dk, ds, senzaData, tipo);
        elenca(tipo, tipo == ksEsame
                         ? QString::number(id) + QLatin1Char('(') +
                               key.FieldByName(QStringLiteral("Indice")).AsString().trimmed() + QLatin1Char(')')
                         : QString::number(id));
    };
    propria(stickLetter(tsNormale), k.normali, s.normali, ksNormali, false);
    propria(stickLetter(tsDifficile), k.difficili, s.difficili, ksDifficili, false);
    propria(stickLetter(tsEsame), k.esame, s.esame, ksEsame, true);
    // A doubtful or wrong mark: the kind's own question answered, or one made on another kind.
    const auto segno = [&](QLatin1String lettera, const Coppia& dk, const Coppia& ds, int tipo) {
        bool candidato = false;
        // On the kind's own question a true result makes the candidate; an empty or false one is
        // just assigned. On another kind's question it takes a valid date with a false result. So
        // a normal question answered and marked wrong raises lette for the normal kind and
        // prodotte for the errors.
        if (tag == lettera) {
            ++contatori.assegnate[tipo];
            candidato = !dk.rs->IsNull() && dk.rs->AsBoolean();
            contatori.lette[tipo] += candidato;
        } else {
            candidato = TrkToolsText::DateTimeValido(dk.dt->Value()) && TrkToolsText::BooleanFalso(dk.rs->Value());
            contatori.prodotte[tipo] += candidato;
        }
        if (!candidato)
            return;
        acquisisci(dk, ds, false, tipo);
        elenca(tipo, QString::number(id));
    };
    segno(stickLetter(tsDubbia), k.dubbie, s.dubbie, ksDubbie);
    segno(stickLetter(tsErrore), k.errori, s.errori, ksErrori);
    if (inModifica && !scuola.Post())
        a.guasto(scuola.ErrorString());
}

void TStickImport::trasferisciStorico(Archivi& a, int Modo) {
    const bool storiciAperti = a.storicoKey.Active() && a.storicoScuola.Active();
    if (!storiciAperti) {
        const auto aperto = [](const ClientDataSet& d) {
            return d.Active() ? QStringLiteral("True") : QStringLiteral("False");
        };
        const int esame = contatori.lette[ksEsame];
        WriteLog({}, 2,
                 kMetodo +
                     QStringLiteral(" > Impossibile trasferire lo storico delle schede esame dalla chiavetta al "
                                    "programma. - Src-dataSet: ") +
                     aperto(a.storicoKey) + QStringLiteral("Dst-dataSet: ") + aperto(a.storicoScuola) +
                     QStringLiteral(" - Dom. esame lette: ") + QString::number(esame));
        // The closed history is logged in either case, but the box appears only when exam answers
        // were read on the stick.
        if (esame > 0)
            messages().vTShowMessage(nullptr, {QStringLiteral("Attenzione: impossibile trasferire lo storico delle "
                                                              "schede esame."),
                                               kMetodo + QStringLiteral("<br>Source-dataSet: ") + aperto(a.storicoKey) +
                                                   QStringLiteral("<br>Destin-dataSet: ") + aperto(a.storicoScuola) +
                                                   QStringLiteral("<br>Dom. esame lette: ") + QString::number(esame)});
        return;
    }
    ClientDataSet& key = a.storicoKey;
    Field& tipo = key.FieldByName(QStringLiteral("TypScheda"));
    Field& numero = key.FieldByName(QStringLiteral("NumScheda"));
    Field& data = key.FieldByName(QStringLiteral("DatScheda"));
    Field& errori = key.FieldByName(QStringLiteral("ErrScheda"));
    QString guasto;
    // The first failed row ends the loop; sheets added before it stay in the data set and in the
    // count, and can still be saved.
    for (key.First(); !key.Eof() && guasto.isEmpty(); key.Next()) {
        // A row that cannot be a sheet is passed over.
        if (tipo.IsNull() || numero.IsNull() || errori.IsNull() || !data.AsDateTime().isValid() ||
            numero.AsInteger() <= 0 || errori.AsInteger() < 0)
            continue;
        // Rows appended earlier in this run are searched too, so with Modo 3 a sheet repeated on
        // the stick goes in once.
        if (SchedaGiaPresente(a.storicoScuola, key))
            continue;
        if (Modo != 3) {
            ++schedeNuove;
            continue;
        }
        ClientDataSet& scuola = a.storicoScuola;
        // The chain stops at the first call that fails, and Post comes last, so a row is stored
        // with all four values or not at all.
        const bool aggiunta = scuola.Append() &&
                              scuola.FieldByName(QStringLiteral("TypScheda")).SetValue(tipo.Value()) &&
                              scuola.FieldByName(QStringLiteral("NumScheda")).SetValue(numero.Value()) &&
                              scuola.FieldByName(QStringLiteral("DatScheda")).SetAsDateTime(data.AsDateTime()) &&
                              scuola.FieldByName(QStringLiteral("ErrScheda")).SetValue(errori.Value()) && scuola.Post();
        if (aggiunta) {
            ++schedeNuove;
        } else {
            guasto = scuola.ErrorString();
            scuola.Cancel();
        }
    }
    if (guasto.isEmpty())
        return;
    WriteLog({}, 2,
             kMetodo + QStringLiteral(" > Impossibile trasferire lo storico delle schede esame \"") + a.nomeStoricoKey +
                 QStringLiteral("\" sul dataset \"") + a.nomeStoricoScuola + QStringLiteral("\" - Eccezione: ") +
                 guasto);
    messages().vTShowMessage(nullptr,
                             {QStringLiteral("Attenzione: impossibile trasferire lo storico delle schede esame."),
                              kMetodo + QStringLiteral("<br>Src-dataSet: ") + a.nomeStoricoKey +
                                  QStringLiteral("<br>Dst-dataSet: ") + a.nomeStoricoScuola +
                                  QStringLiteral("<br>Eccezione: ") + guasto});
}

// The school's sheet counter is kept as text in the "Data" field of the record with nRec 1; text
// that is no number reads as 0. This must run after trasferisciStorico, whose schedeNuove it adds:
// 12 sheets and 2 new ones give 14.
void TStickImport::aggiornaContatoreSchede(Archivi& a, int Modo) {
    ClientDataSet& scuola = a.scuola;
    scuola.First();
    const bool trovato = scuola.Locate(QStringLiteral("nRec"), 1);
    if (trovato)
        a.schedeScuola = scuola.FieldByName(QStringLiteral("Data")).AsString().trimmed().toInt();
    // The box sets the sheets counted from the history beside the figure deduced from the answers:
    // 95 exam answers at 30 a sheet give 3. The floor of 1 keeps a sheet size of 0 out of the
    // division.
    if (Modo == 4) {
        messages().vTShowMessage(
            nullptr,
            {QStringLiteral("Numero di schede tipo esame"), QString(),
             QStringLiteral("Lette dal database storico su chiavetta (ok): ") + QString::number(schedeNuove),
             QStringLiteral("Lette dal database allievo su chiavetta (Src): ") + QString::number(a.schedeKey),
             QStringLiteral("Dedotte dalle risposte su chiavetta (no): ") +
                 QString::number(contatori.lette[ksEsame] / std::max(1, m_stato.NumDomXScheda)),
             QString(), QStringLiteral("Lette dal database allievo scuola (Dst): ") + QString::number(a.schedeScuola),
             QStringLiteral("Numero di schede complessivo risultante: ") +
                 QString::number(a.schedeScuola + schedeNuove),
             kMetodo});
        return;
    }
    // Without a new sheet the counter is left unwritten. A failed write sets a.ok to false, so
    // neither file is saved.
    if (Modo == 3 && trovato && schedeNuove > 0) {
        const bool scritto =
            scuola.Edit() &&
            scuola.FieldByName(QStringLiteral("Data")).SetAsString(QString::number(a.schedeScuola + schedeNuove)) &&
            scuola.Post();
        if (!scritto)
            a.guasto(scuola.ErrorString());
    }
}

void TStickImport::mostraVerifica(const Archivi& a) const {
    const TContatoriKey& c = contatori;
    TContatoriKey::PerTipo fatte = c.lette;
    fatte[ksDubbie] += c.prodotte[ksDubbie];
    fatte[ksErrori] += c.prodotte[ksErrori];
    QStringList righe{QStringLiteral("Domande assegnate originariamente (Total): "),
                      numeri(inOrdineNDEBR(c.assegnate), TContatoriKey::totale(c.assegnate)),
                      QStringLiteral("Risposte lette dalla chiavetta (Read): "),
                      numeri(inOrdineNDEBR(c.lette), TContatoriKey::totale(c.lette)),
                      QString(),
                      QStringLiteral("Risposte effettive, con Dubbie/Errori prodotte (Make): "),
                      numeri(inOrdineNDEBR(fatte), c.totaleSvolte()),
                      QString(),
                      QStringLiteral("Domande realmente acquisite: "),
                      numeri(inOrdineNDEBR(c.acquisite), TContatoriKey::totale(c.acquisite)),
                      QString(),
                      QStringLiteral("Risposte effettive / doppie / non importabili: ")};
    const std::pair<const char*, int> tipi[] = {
        {"N: ", ksNormali}, {"D: ", ksDifficili}, {"E: ", ksEsame}, {"B: ", ksDubbie}, {"R: ", ksErrori}};
    for (const auto& [nome, tipo] : tipi) {
        // Each counted answer was also passed to elenca, so the difference printed last is the
        // number of repeats: ids 5, 5 and 9 show 2 distinct, 5 as repeated and 1 in the last
        // column.
        const int distinte = int(a.ids[tipo].size());
        righe << QLatin1String(nome) + TrkToolsText::PadLs(distinte, 4) + QStringLiteral("  /  ") +
                     a.doppie[tipo].join(QStringLiteral(" - ")) + QStringLiteral("  /  ") +
                     QString::number(fatte[tipo] - distinte);
    }
    // The box is rich text: the figures keep their columns only with blanks that do not collapse.
    for (QString& riga : righe)
        riga.replace(QLatin1Char(' '), QChar(0x00A0));
    righe << kMetodo;
    messages().vTShowMessage(nullptr, righe);
}

// Tells two failures apart: modificati true means the lock was not obtained or a file has changed,
// and nothing was written; modificati false means a write failed and its cause is in a.errore.
bool TStickImport::salvaArchivi(Archivi& a, bool& modificati) {
    // Another station may have saved this student meanwhile: his newer files are never overwritten.
    // Under his lock, no station brings answers between the look and the writing.
    StudentFilesLock blocco(a.nomeScuola);
    if (!blocco.acquire()) {
        modificati = true;
        return false;
    }
    // Both files are compared before either is written, so a change in one alone holds back both.
    modificati = !a.timbroScuola.invariato(a.nomeScuola) || !a.timbroStorico.invariato(a.nomeStoricoScuola);
    if (modificati)
        return false;
    QString errore;
    // The archive (with the sheet counter) first: a failure afterwards can skip a sheet number,
    // never give one twice.
    if (!SaveStudentDataSet(a.scuola, a.nomeScuola, &errore)) {
        WriteLog({}, 2,
                 kMetodo + QStringLiteral(" > Impossibile salvare l'archivio dell'allievo \"") + a.nomeScuola +
                     QStringLiteral("\" - Eccezione: ") + errore);
        a.guasto(errore);
        return false;
    }
    // Without new sheets there is nothing to add to the history file, so it is not rewritten. If
    // this second write fails the archive is already saved, and the caller still reports an error.
    if (schedeNuove > 0 && !SaveStudentDataSet(a.storicoScuola, a.nomeStoricoScuola, &errore)) {
        WriteLog({}, 2,
                 kMetodo + QStringLiteral(" > Impossibile salvare lo storico delle schede esame \"") +
                     a.nomeStoricoScuola + QStringLiteral("\" - Eccezione: ") + errore);
        a.guasto(errore);
        return false;
    }
    return true;
}

// Runs the whole transfer for one student and returns whether it succeeded. The order matters:
// owner before files, stamps before reading, answers before sheets, sheets before the counter, and
// saving last.
bool TStickImport::TransferDbKey2All(const QString& Codice, const QString& Cognome, const QString& Nome,
                                     const QString& Categoria, int Lingua, const QString& CartellaKey, int Modo) {
    TKeyOpe& operazione = m_stato.KeyOperation;
    // A call made while another is reading, for instance from a callback, is a request to stop: it
    // clears the flag and returns, and the running call sees that at its next fermato().
    if (operazione == koRead) {
        operazione = koNone;
        return false;
    }
    operazione = koRead;
    contatori = {};
    schedeNuove = 0;
    const bool importa = Modo == 3 || Modo == 4;
    const int codice = Codice.trimmed().toInt();
    const QString codice4 = TrkToolsText::PadL0(codice, 4);
    // Every exit past this point goes through here. A return that left koRead set would make the
    // next call be taken for a stop.
    const auto fine = [&](bool esito) {
        operazione = koNone;
        if (Progresso)
            Progresso(false);
        if (Avanza)
            Avanza(0);
        return esito;
    };
    const auto fermato = [&] {
        if (operazione == koRead)
            return false;
        stato(QStringLiteral("Attenzione! Operazione interrotta dall'utente."), true);
        return true;
    };
    if (const QString rifiuto = CollegamentoSullaChiavetta(CartellaKey); !rifiuto.isEmpty()) {
        WriteLog({}, 2, kMetodo + QStringLiteral(" > ") + rifiuto + QStringLiteral(" - Cartella: ") + CartellaKey);
        stato(rifiuto, true);
        return fine(false);
    }
    QString cognome = Cognome;
    QString nome = Nome;
    // Only the writing mode has to prove the owner; the check run also reads the school archive
    // but saves nothing to it.
    if (Modo == 3) {
        const Proprietario p = proprietario(CartellaKey, codice);
        // The question is reached only when the student matches and the name does not; a different
        // student is refused unasked.
        if (!p.stessoAllievo || (!p.stessoNome && !nomeCorrettoConfermato(p, codice4))) {
            WriteLog(
                {}, 2,
                kMetodo +
                    (p.stessoAllievo
                         ? QStringLiteral(" > Chiavetta intestata a un nome diverso dal registro, importazione non "
                                          "confermata - Codice: ")
                         : QStringLiteral(" > Chiavetta di un altro allievo o di un'altra scuola - Codice: ")) +
                    codice4 + QStringLiteral(" - Cartella: ") + CartellaKey);
            stato(QStringLiteral("Importazione impossibile: la chiavetta non appartiene all'allievo ") + codice4 +
                      QLatin1Char('.'),
                  true);
            return fine(false);
        }
        if (!p.stessoNome) {
            WriteLog({}, 5,
                     kMetodo +
                         QStringLiteral(" > Chiavetta intestata al nome precedente dell'allievo, importazione "
                                        "confermata - Codice: ") +
                         codice4 + QStringLiteral(" - Chiavetta: ") + p.nomeChiavetta +
                         QStringLiteral(" - Registro: ") + nomeMostrato(p.cognome, p.nome));
            // From here on the register's name replaces the stick's, also for the student shown at
            // the end.
            cognome = p.cognome;
            nome = p.nome;
        }
    }

    Archivi a;
    a.etichetta = codice4 + QLatin1Char(' ') + nomeMostrato(cognome, nome);
    const QString numero = QStringLiteral("%1.RKD").arg(codice4);
    a.nomeKey = platform::PathMap::resolveFile(CartellaKey, QStringLiteral("VTK") + numero);
    a.nomeStoricoKey = platform::PathMap::resolveFile(CartellaKey, QStringLiteral("STK") + numero);
    a.nomeScuola = GetNameArkAllievo(codice);
    a.nomeStoricoScuola = GetNameArkStorico(codice);

    a.errore = QStringLiteral("Impossibile accedere al file dell'archivio dell'allievo su chiavetta");
    a.apri(a.key, a.nomeKey);
    // The stick's archive is indispensable, while a missing history is let through and dealt with
    // by trasferisciStorico.
    a.ok = a.ok && a.key.Active() && !a.key.IsEmpty();
    a.apri(a.storicoKey, a.nomeStoricoKey);
    if (a.ok && importa) {
        a.errore = QStringLiteral("Impossibile accedere all'archivio dell'allievo sul server a scuola");
        // Stamped before reading, so that any later save by another station is noticed.
        a.timbroScuola = Timbro::di(a.nomeScuola);
        a.timbroStorico = Timbro::di(a.nomeStoricoScuola);
        a.apri(a.scuola, a.nomeScuola);
        a.ok = a.ok && a.scuola.Active() && operazione == koRead;
        a.apri(a.storicoScuola, a.nomeStoricoScuola);
    }
    if (fermato())
        return fine(false);

    if (importa && a.ok && a.scuola.Active()) {
        a.errore = QStringLiteral("Impossibile trasferire le risposte dell'archivio della chiavetta a quello del "
                                  "server a scuola");
        // An open but empty archive is refused: with no record to match, no answer could be
        // placed.
        if (a.scuola.IsEmpty()) {
            a.ok = false;
            stato(QString::fromUtf8("Errore: l'archivio dell'allievo è illeggibile, vuoto o corrotto."), true);
        } else {
            stato(QStringLiteral("Importazione archivio dell'allievo ") + a.etichetta +
                      QStringLiteral(" trasferimento risposte...."),
                  false);
        }
    } else {
        a.errore = QStringLiteral("Impossibile leggere il file dell'archivio dell'allievo da chiavetta");
        if (!a.key.Active() || a.key.IsEmpty()) {
            a.ok = false;
            stato(QString::fromUtf8("Errore: l'archivio della chiavetta è illeggibile, vuoto o corrotto."), true);
        } else {
            stato(QStringLiteral("Lettura delle risposte dalla chiavetta ") + a.etichetta +
                      QStringLiteral(" lettura archivio..."),
                  false);
        }
    }

    if (a.ok) {
        a.key.First();
        a.schedeKey = a.key.FieldByName(QStringLiteral("Data")).AsString().trimmed().toInt();
        a.coppieKey.emplace(a.key);
        a.coppieScuola.emplace(a.scuola);
        a.idMaster = &a.key.FieldByName(QStringLiteral("IdMaster"));
        a.tagSk = &a.key.FieldByName(QStringLiteral("TagSk"));
        a.tagRc = &a.key.FieldByName(QStringLiteral("TagRc"));
        if (importa) {
            // Each school record is found by its question and record number, looked up once.
            Field& id = a.scuola.FieldByName(QStringLiteral("IdMaster"));
            Field& nRec = a.scuola.FieldByName(QStringLiteral("nRec"));
            a.recordScuola.reserve(a.scuola.RecordCount());
            // Were two records to share question and number, the later would replace the earlier
            // in the map.
            for (a.scuola.First(); !a.scuola.Eof(); a.scuola.Next())
                a.recordScuola.insert(chiave(id.AsInteger(), nRec.AsInteger()), a.scuola.RecNo());
            if (Progresso)
                Progresso(true);
        }
        // Greater than zero here, because an empty stick archive has already cleared a.ok; the
        // division below needs that.
        const int totale = a.key.RecordCount();
        int n = 0;
        for (a.key.First(); !a.key.Eof() && a.ok; a.key.Next()) {
            contaRecord(a, Modo);
            ++n;
            // The bar runs to 1000: record 30 of 120 gives 250, shown as 25%.
            const int barra = n * 1000 / totale;
            if (Modo == 3 && n % 10 == 0)
                stato(QStringLiteral("Importazione archivio dell'allievo ") + a.etichetta +
                          QStringLiteral(" trasferimento risposte.... ") + QString::number(barra / 10) +
                          QLatin1Char('%'),
                      false);
            if (Avanza)
                Avanza(importa ? barra : 0);
            // Stopping here drops the edits made in memory; no school file has been written yet.
            if (fermato())
                return fine(false);
        }
        TContatoriKey::PerTipo valori = contatori.lette;
        valori[ksDubbie] += contatori.prodotte[ksDubbie];
        valori[ksErrori] += contatori.prodotte[ksErrori];
        // The total is what was assigned plus the marks made on other kinds' questions: 120
        // assigned, 40 read and 3 marks give 120 + 43 - 40 = 123. Without them the marks would eat
        // into the unanswered part.
        if (Capacita)
            Capacita(valori,
                     TContatoriKey::totale(contatori.assegnate) + contatori.totaleSvolte() -
                         TContatoriKey::totale(contatori.lette),
                     QStringLiteral("dom. NON SVOLTE"));
        // A stick with no record of a known letter holds nothing to import and ends as an error.
        a.ok = a.ok && TContatoriKey::totale(contatori.assegnate) > 0;
        if (a.ok && Modo == 4)
            mostraVerifica(a);
    }

    if (a.ok && importa) {
        trasferisciStorico(a, Modo);
        aggiornaContatoreSchede(a, Modo);
    }
    // The last check before writing: past it, a stop no longer prevents the saving.
    if (fermato())
        return fine(false);
    if (a.ok && Modo == 3) {
        bool modificati = false;
        // Only a conflict with another station ends here with its own message; a failed write has
        // cleared a.ok and reaches the general error report below.
        if (!salvaArchivi(a, modificati) && modificati) {
            WriteLog({}, 2,
                     kMetodo + QStringLiteral(" > Archivi dell'allievo ") + codice4 +
                         QStringLiteral(" modificati da un'altra postazione durante l'importazione: nessuna "
                                        "modifica scritta - NomeFileDstSco: ") +
                         a.nomeScuola);
            stato(QStringLiteral("Importazione interrotta: l'archivio dell'allievo ") + codice4 +
                      QString::fromUtf8(" è stato modificato da un'altra postazione. Ripetere l'importazione."),
                  true);
            return fine(false);
        }
    }
    // The window shows the student's results as they are now: an import hands over the files it
    // has just saved rather than reading them again.
    if (a.ok && Modo == 3)
        m_stato.AdottaAllievoCorrente(codice, cognome, nome, Categoria, static_cast<TLinguaggioId>(Lingua),
                                      std::move(a.datiScuola), std::move(a.datiStorico), true);
    else
        a.ok = a.ok && m_stato.LoadNewAllievoCorrente(codice4, cognome, nome, Categoria,
                                                      static_cast<TLinguaggioId>(Lingua), true);
    // A flag cleared during saving or loading suppresses the final message, yet the result
    // returned is still that of the work done.
    if (operazione == koRead) {
        if (a.ok) {
            WriteLog({}, 5,
                     kMetodo + QStringLiteral(" > End transfer archivi > OK - NomeFileSrcKey: ") + a.nomeKey +
                         QStringLiteral(" - NomeFileDstSco: ") + a.nomeScuola);
            const int nuove = TContatoriKey::totale(contatori.nuove);
            stato(Modo == 3 ? QStringLiteral("Importazione archivio completata: sono state acquisite ") +
                                  QString::number(TContatoriKey::totale(contatori.acquisite)) +
                                  QStringLiteral(" risposte su ") + QString::number(contatori.totaleSvolte()) +
                                  QStringLiteral(", di cui %1 %2")
                                      .arg(nuove)
                                      .arg(nuove == 1 ? QStringLiteral("nuova") : QStringLiteral("nuove"))
                            : QStringLiteral("Lettura completata: sulla chiavetta sono state rilevate ") +
                                  QString::number(contatori.totaleSvolte()) + QStringLiteral(" risposte svolte"),
                  false);
        } else {
            WriteLog({}, 2,
                     kMetodo + QStringLiteral(" > End transfer archivi > Errore: ") + a.errore +
                         QStringLiteral(" - NomeFileSrcKey: ") + a.nomeKey + QStringLiteral(" - NomeFileDstSco: ") +
                         a.nomeScuola);
            stato(QStringLiteral("Errore sugli archivi durante la lettura/scrittura delle risposte."), true);
        }
    }
    return fine(a.ok);
}
