/*
 * Gives the demo students a past: fresh archives filled with practice answers, exam sheets and the
 * matching history. For each plan, the shared student session is set to the student's mode and
 * custom record, the archives are created on disk, then loaded, filled in memory and saved. The
 * engine reads that session, so it has to be set before the archives are made. The previous
 * session values come back at the end, whether or not a student failed.
 */
#include "demo/DemoRegister.h"

#include "core/Globals.h"
#include "core/StudentSession.h"
#include "dataset/ClientDataSet.h"
#include "demo/DemoInstallation.h"
#include "engine/DomandeEsame.h"
#include "engine/QuizSession.h"
#include "students/AllieviFile.h"
#include "students/InfoCustomRecord.h"
#include "students/QuizFiles.h"
#include "students/StoredDetail.h"

#include <QRandomGenerator>

namespace demo {

namespace {

// The plan of each demo student: sheets taken, at most how many errors each, languages.
struct StudentPlan {
    // Has to be a code of the students list, because the permit expiry is looked up there by it.
    int codice;
    const char* categoria;
    int schede;
    int erroriMassimi;
    TLinguaggioId testi;
    TLinguaggioId audio;
};

// Codes and licence kinds match the rows of the students list in DemoInstallation.cpp.
constexpr StudentPlan kPlans[] = {
    {1, "AB", 20, 5, liItaliano, liItaliano}, {2, "AB", 12, 3, liFrancese, liFrancese},
    {3, "AM", 6, 4, liItaliano, liItaliano},  {4, "C", 3, 6, liTedesco, liItaliano},
    {5, "QM", 0, 0, liItaliano, LiNoAudio}, // never took a sheet: "-" in the register
    {6, "KB", 8, 2, liItaliano, LiNoAudio},   {7, "CG", 4, 3, liItaliano, LiNoAudio},
    {8, "RB", 5, 4, liItaliano, liItaliano},
};

// A fixed "today", so that the dates written do not depend on the day the demo is built.
const QDateTime kOggi(QDate(2026, 11, 30), QTime(10, 0));

// Returns false in every case, so a caller can report and leave in one statement.
bool fallito(const QString& cosa, const ClientDataSet& dati, QString* error) {
    *error = cosa + QStringLiteral(": ") + dati.ErrorString();
    return false;
}

// Answers a few practice questions and one sheet after the other into the archive and history.
bool riempiArchivi(const StudentPlan& piano, QuizSession& session, QString* error) {
    const QString nomeArchivio = GetNameArkAllievo(piano.codice);
    const QString nomeStorico = GetNameArkStorico(piano.codice);
    ClientDataSet archivio;
    ClientDataSet storico;
    if (!archivio.LoadFromFile(nomeArchivio))
        return fallito(nomeArchivio, archivio, error);
    if (!storico.LoadFromFile(nomeStorico))
        return fallito(nomeStorico, storico, error);

    // Seeded from the student's code: each student gets a different course of answers, and the
    // same one on every build.
    QRandomGenerator caso(quint32(piano.codice) * 7919u);
    const int record = archivio.RecordCount();
    // The field follows the archive's current record, so it gives the right answer of whichever
    // question the cursor is on.
    Field& risposta = archivio.FieldByName(QStringLiteral("Risposta"));
    // Goes to a record by its offset from the first and stores date and result in the dt and rs
    // fields of the given kind, "Normali" or "Esame". The chain stops at the first step that
    // fails.
    const auto rispondi = [&](int numero, const char* tipo, const QDateTime& quando, bool giusta) {
        archivio.First();
        archivio.MoveBy(numero);
        return archivio.Edit() &&
               archivio.FieldByName(QStringLiteral("dt") + QLatin1String(tipo)).SetAsDateTime(quando) &&
               archivio.FieldByName(QStringLiteral("rs") + QLatin1String(tipo)).SetAsBoolean(giusta) && archivio.Post();
    };
    // Some practice: the first questions, three out of four right.
    const int pratica = qMin(record, 40 + piano.schede * 10);
    // Starts at offset 7, as the sheets do, leaving the first seven records alone. Student 1 with
    // 20 sheets practises up to offset 239 if the archive is that long.
    for (int i = 7; i < pratica; ++i)
        if (!rispondi(i, "Normali", kOggi.addDays(-30), caso.bounded(4) != 0))
            return fallito(nomeArchivio, archivio, error);

    const int domande = GetNumDomXScheda(studentSession().ModoQuiz);
    TArrDomandeEsame scheda;
    for (int n = 1; n <= piano.schede; ++n) {
        // One sheet a day, ending the day before kOggi: with 20 sheets the first lies 20 days back
        // and the last one day.
        const QDateTime quando = kOggi.addDays(n - piano.schede - 1);
        // The upper bound is exclusive, so the + 1 lets the maximum itself occur.
        const int errori = int(caso.bounded(piano.erroriMassimi + 1));
        scheda.clear();
        for (int p = 1; p <= domande && p <= TArrDomandeEsame::MaxPosizioni; ++p) {
            // The qMax keeps the range at one or more, since bounded needs a positive limit. A
            // question can be drawn again, and its latest answer is the one the archive keeps.
            const int numero = 7 + int(caso.bounded(qMax(1, record - 7)));
            archivio.First();
            archivio.MoveBy(numero);
            // The wrong answers come first: with 2 errors, positions 1 and 2 are wrong and the
            // rest right.
            const bool giusta = p > errori;
            const bool vero = risposta.AsBoolean();
            TDomandaEsame& d = scheda[p];
            d.IdMaster = archivio.FieldByName(QStringLiteral("IdMaster")).AsInteger();
            d.nRecAl = archivio.FieldByName(QStringLiteral("nRec")).AsInteger();
            // Works back from the result to the answer given: V for a true statement answered
            // right or a false one answered wrong, F otherwise.
            d.Svolta = (vero == giusta) ? QStringLiteral("V") : QStringLiteral("F");
            d.ok = giusta;
            if (!rispondi(numero, "Esame", quando, giusta))
                return fallito(nomeArchivio, archivio, error);
        }
        // Post comes last in the chain, so a sheet is stored only if all its fields were accepted.
        const bool scritto =
            storico.Append() && storico.FieldByName(QStringLiteral("TypScheda")).SetAsInteger(1) &&
            storico.FieldByName(QStringLiteral("NumScheda")).SetAsInteger(n) &&
            storico.FieldByName(QStringLiteral("DatScheda")).SetAsDateTime(quando) &&
            storico.FieldByName(QStringLiteral("ErrScheda")).SetAsInteger(errori) &&
            storico.FieldByName(QStringLiteral("TotDomande")).SetAsInteger(domande) &&
            storico.FieldByName(QStringLiteral("List_IdMaster_Risp_Ok"))
                .SetAsString(ListIdMasterRispOk(scheda, qMin(domande, TArrDomandeEsame::MaxPosizioni))) &&
            storico.Post();
        if (!scritto)
            return fallito(nomeStorico, storico, error);
    }

    // The custom record: the student's languages and the sheet counter.
    studentSession().InfoCustomAllievo.NumSchedeEsa = piano.schede;
    studentSession().InfoCustomAllievo.ModalitaQuiz = studentSession().ModoQuiz;
    studentSession().InfoCustomAllievo.LinguaTxtDom = piano.testi;
    studentSession().InfoCustomAllievo.LinguaCommnt = piano.audio;
    studentSession().InfoCustomAllievo.LastAppLogin = kOggi;
    // Writes the custom record from the session, so the values above must be set first.
    if (!session.ArkInfoCustomAllievo(&archivio, rwWrite))
        return fallito(nomeArchivio, archivio, error);
    // The sheet counter also goes into the Data field of the record with nRec 1; if there is no
    // such record, the step is skipped without an error.
    if (archivio.Locate(QStringLiteral("nRec"), 1) &&
        !(archivio.Edit() && archivio.FieldByName(QStringLiteral("Data")).SetAsString(QString::number(piano.schede)) &&
          archivio.Post()))
        return fallito(nomeArchivio, archivio, error);
    // Until here all changes are in memory, so an earlier failure leaves both files as they were
    // created.
    if (!archivio.SaveToFile(nomeArchivio))
        return fallito(nomeArchivio, archivio, error);
    if (!storico.SaveToFile(nomeStorico))
        return fallito(nomeStorico, storico, error);
    return true;
}

} // namespace

bool writeStudentFiles(QString* error) {
    const TModalitaQuiz modoPrima = studentSession().ModoQuiz;
    const TInfoCustomAllievo infoPrima = studentSession().InfoCustomAllievo;
    QuizSession session;
    bool ok = true;
    for (const StudentPlan& piano : kPlans) {
        // Set first, because the default custom record, the archives and the number of questions
        // per sheet all depend on the mode.
        studentSession().ModoQuiz = ModalitaDaCodice(QLatin1String(piano.categoria));
        // What the register's insert gives a new student: the defaults of a new custom record and
        // the permit expiry of the list, read as the register reads it.
        studentSession().InfoCustomAllievo = InfoCustomIniziale(studentSession().ModoQuiz);
        // Comes after the defaults, which replace the whole record and would wipe the expiry.
        studentSession().InfoCustomAllievo.DtScadenzaFR = scadenzaFoglioRosa(permitExpiryOf(piano.codice));
        if (!session.creaArchiviAllievo(piano.codice, studentSession().ModoQuiz)) {
            *error = QStringLiteral("impossibile creare gli archivi dell'allievo %1").arg(piano.codice);
            ok = false;
            break;
        }
        if (!riempiArchivi(piano, session, error)) {
            ok = false;
            break;
        }
    }
    studentSession().ModoQuiz = modoPrima;
    studentSession().InfoCustomAllievo = infoPrima;
    return ok;
}

} // namespace demo
