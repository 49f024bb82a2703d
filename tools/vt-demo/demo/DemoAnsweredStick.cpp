/*
 * Builds the stick of a demo student who has worked at home. The stick writer first draws
 * questions from her school archive into a key archive, which is then reloaded, extended with
 * exam, doubtful and wrong questions, and given answers. Two finished exam sheets are derived from
 * that same key archive, and the remaining data files of the stick are copied beside it. The
 * writer depends on global paths and modes, so these are changed for the length of the call and
 * put back at the end. The masters and the student's school archive must already be in the tree.
 */
#include "demo/DemoAnsweredStick.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "dataset/ClientDataSet.h"
#include "demo/DemoInstallation.h"
#include "demo/DemoMasters.h"
#include "engine/ArchiveLayout.h"
#include "engine/DomandeEsame.h"
#include "engine/QuizSession.h"
#include "engine/RandomSource.h"
#include "engine/StudentFileSave.h"
#include "platform/Clock.h"
#include "settings/Opzioni.h"
#include "stick/model/StickArchive.h"
#include "stick/model/StickTransfer.h"
#include "toolbox/FileTransfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace demo {

namespace {

// The globals the stick writer works with, given back afterwards.
class WriterGlobals {
public:
    WriterGlobals()
        : m_mst(installPaths().PathMst), m_all(installPaths().PathAll), m_school(Opzioni.NomeAutoscuola),
          m_mode(OperateMode), m_quiz(studentSession().ModoQuiz), m_info(studentSession().InfoCustomAllievo) {}
    // Runs on every way out of writeAnsweredStick, early failures included, so the rest of the
    // build never sees the stick's paths and modes.
    ~WriterGlobals() {
        installPaths().PathMst = m_mst;
        installPaths().PathAll = m_all;
        Opzioni.NomeAutoscuola = m_school;
        OperateMode = m_mode;
        studentSession().ModoQuiz = m_quiz;
        studentSession().InfoCustomAllievo = m_info;
    }

private:
    QString m_mst, m_all, m_school;
    TOperateModes m_mode;
    TModalitaQuiz m_quiz;
    TInfoCustomAllievo m_info;
};

// Always returns false, so a caller can set the message and leave in one statement; a null `error`
// is accepted.
bool fail(QString* error, const QString& what) {
    if (error)
        *error = what;
    return false;
}

// `kind` is the common ending of two field names: "Normali" sets the date in dtNormali and the
// result in rsNormali. The record must already be in edit mode.
void mark(ClientDataSet& d, const char* kind, const QDateTime& when, bool result) {
    d.FieldByName(QStringLiteral("dt") + QLatin1String(kind)).SetAsDateTime(when);
    d.FieldByName(QStringLiteral("rs") + QLatin1String(kind)).SetAsBoolean(result);
}

// The student's work on the stick: most drawn questions answered over the last ten days, some
// doubtful and wrong ones settled, marks made while practising, one exam sheet answered.
bool answer(ClientDataSet& key, const QDateTime& now) {
    // `n` counts records over the whole archive, while perKind numbers them within each tag from
    // 0. The limits below therefore hold per kind, wherever its records lie.
    int n = 0;
    QHash<QString, int> perKind;
    for (key.First(); !key.Eof(); key.Next(), ++n) {
        const QString tag = key.FieldByName(QStringLiteral("TagSk")).AsString();
        const int i = perKind[tag]++;
        // Spreads the answers over ten days and, within a day, one minute per question: number 13
        // of its kind falls 3 days and 13 minutes before now.
        const QDateTime when = now.addDays(-(i % 10)).addSecs(-60 * i);
        if (!key.Edit())
            return false;
        if (n == 0)
            key.FieldByName(QStringLiteral("Data")).SetAsString(QStringLiteral("2"));
        // Forty normal questions were asked for and 30 are answered, which leaves some for the
        // student to do. Every fourth is wrong, from number 0 to 28, so 8 of the 30.
        if (tag == QLatin1String("N") && i < 30) {
            mark(key, "Normali", when, i % 4 != 0);
            // A second mark on the same record: the first four normal questions are also held as
            // doubtful, with result false for still unsettled.
            if (i < 4)
                mark(key, "Dubbie", when, false);
        } else if (tag == QLatin1String("D") && i < 15) {
            // Fifteen difficult questions are answered, with numbers 0, 3, 6, 9 and 12 wrong.
            mark(key, "Difficili", when, i % 3 != 0);
            if (i < 3)
                mark(key, "Errori", when, false);
        } else if (tag == QLatin1String("E")) {
            // All exam questions carry yesterday's date; with 30 of them, numbers 0, 6, 12, 18 and
            // 24 are wrong.
            mark(key, "Esame", now.addDays(-1), i % 6 != 0);
        } else if (tag == QLatin1String("B") && i < 3) {
            // Three of the added doubtful questions, and two of the added wrong ones below, are
            // settled with a true result; the others stay open.
            mark(key, "Dubbie", when, true);
        } else if (tag == QLatin1String("R") && i < 2) {
            mark(key, "Errori", when, true);
        }
        // The changes must be posted before the loop moves to the next record.
        if (!key.Post())
            return false;
    }
    return true;
}

// The two exam sheets the student took at home, as the stick edition stores them: the stick's
// sheet type, and each sheet's questions (the stick's exam part) with the answers given, the first
// `ErrScheda` of them wrong.
bool writeSheets(const QString& fileName, ClientDataSet& key, const QDateTime& now, QString* error) {
    constexpr int kDomande = 30;
    TArrDomandeEsame scheda;
    int posizione = 0;
    for (key.First(); !key.Eof() && posizione < kDomande; key.Next()) {
        if (key.FieldByName(QStringLiteral("TagSk")).AsString() != QLatin1String("E"))
            continue;
        // Positions start at 1, so element 0 of the sheet is not filled here.
        TDomandaEsame& domanda = scheda[++posizione];
        domanda.IdMaster = key.FieldByName(QStringLiteral("IdMaster")).AsInteger();
        domanda.nRecAl = key.FieldByName(QStringLiteral("nRec")).AsInteger();
        domanda.Blocco = key.FieldByName(QStringLiteral("Blocco")).AsString();
    }
    // A sheet needs its full 30 questions; a school archive too short to supply them is caught
    // here.
    if (posizione < kDomande)
        return fail(error, QStringLiteral("domande d'esame insufficienti sulla chiavetta drives/F"));
    ClientDataSet history;
    DefineStoricoSchedeFields(history);
    if (!history.CreateDataSet())
        return fail(error, history.ErrorString());
    // Both sheets use the same questions and overwrite just the answers. Sheet 1 has 2 errors and
    // is dated two days ago, sheet 2 has 4 and is dated yesterday.
    for (int s = 1; s <= 2; ++s) {
        const int errori = 2 * s;
        for (int p = 1; p <= kDomande; ++p) {
            // The first pass left the cursor elsewhere, so the question is found again by record
            // number to read its right answer.
            key.Locate(QStringLiteral("nRec"), scheda[p].nRecAl);
            const bool vera = key.FieldByName(QStringLiteral("Risposta")).AsBoolean();
            scheda[p].ok = p > errori;
            // Derives the answer given from the right one and the wanted outcome: for a true
            // statement to be answered wrongly, true and false differ and give "F"; for a false
            // one they are equal and give "V".
            scheda[p].Svolta = vera == scheda[p].ok ? QStringLiteral("V") : QStringLiteral("F");
        }
        if (!history.Append() || !history.FieldByName(QStringLiteral("TypScheda")).SetAsInteger(2) ||
            !history.FieldByName(QStringLiteral("NumScheda")).SetAsInteger(s) ||
            !history.FieldByName(QStringLiteral("DatScheda")).SetAsDateTime(now.addDays(s - 3)) ||
            !history.FieldByName(QStringLiteral("ErrScheda")).SetAsInteger(errori) ||
            !history.FieldByName(QStringLiteral("TotDomande")).SetAsInteger(kDomande) ||
            !history.FieldByName(QStringLiteral("List_IdMaster_Risp_Ok"))
                 .SetAsString(ListIdMasterRispOk(scheda, kDomande)) ||
            !history.Post())
            return fail(error, history.ErrorString());
    }
    return SaveStudentDataSet(history, fileName, error);
}

} // namespace

bool writeAnsweredStick(const QString& root, QString* error) {
    // Declared before the globals are touched, so it holds the earlier values and is destroyed
    // after the other locals.
    const WriterGlobals restore;
    installPaths().PathMst = root;
    installPaths().PathAll = root + QStringLiteral("Schede/");
    // The school's line of "Allievo.dat": the import takes the stick for this school's.
    Opzioni.NomeAutoscuola = QString::fromLatin1(SchoolName);
    OperateMode = omVtScServer;
    studentSession().ModoQuiz = mqAuto;
    const QString folder = root + QStringLiteral("drives/F/Vantorigo/");
    QuizSession session;
    // The pointer needs no check, since mqAuto is in the table demoMasters is built from.
    const QString masterName = root + demoMasterFor(mqAuto)->fileName;
    if (!session.CdsMaster().LoadFromFile(masterName))
        return fail(error, QStringLiteral("master non leggibile: ") + masterName);
    ClientDataSet school;
    if (!school.LoadFromFile(installPaths().PathAll + QStringLiteral("NQA0002.RKD")))
        return fail(error, QStringLiteral("archivio dell'allievo 0002 non leggibile"));

    // A fixed seed, so the draw does not depend on the moment of the run.
    SeededRandomSource random(43);
    TStickArchive writer(session, random);
    TArrDomkeySeq kinds{};
    // The two counts add up to the 60 passed below, and answer() relies on them to leave 10 normal
    // and 5 difficult questions unanswered.
    kinds[ksNormali].NumeroDomande = 40;
    kinds[ksDifficili].NumeroDomande = 20;
    QString archiveName;
    if (!writer.MakeKeyArchive(folder, school, {2, QStringLiteral("Bianchi"), QStringLiteral("Giulia"), "AB", 1}, kinds,
                               60, archiveName))
        return fail(error, QStringLiteral("archivio della chiavetta drives/F non scritto"));
    ClientDataSet key;
    if (!key.LoadFromFile(archiveName))
        return fail(error, key.ErrorString());
    // An exam sheet's questions and some doubtful and wrong ones, from school records the draws
    // left alone.
    const QDateTime now = platform::clock().now();
    int added = 0;
    school.Last();
    for (; !school.Bof() && added < 40; school.Prior(), ++added) {
        // Walking back from the last school record, numbers 0 to 29 become exam questions, 30 to
        // 34 doubtful and 35 to 39 wrong. The 30 must match kDomande in writeSheets.
        const TTipoSequenza kind = added < 30 ? tsEsame : added < 35 ? tsDubbia : tsErrore;
        if (!writer.AggiungiDomandaKey(key, school.FieldByName(QStringLiteral("IdMaster")).AsInteger(),
                                       school.FieldByName(QStringLiteral("nRec")).AsInteger(), kind, now))
            return fail(error, QStringLiteral("domanda non aggiunta alla chiavetta drives/F"));
    }
    // The order matters: the answers are set and saved before the sheets are written, and the
    // first failure skips the remaining steps.
    if (!answer(key, now) || !SaveStudentDataSet(key, archiveName, error) ||
        !writeSheets(folder + QStringLiteral("STK0002.RKD"), key, now, error))
        return fail(error, QStringLiteral("risposte della chiavetta drives/F non scritte"));
    for (const TStickFile& f : StickLayout(mqAuto, QFileInfo(archiveName).fileName())) {
        // Passes over entries with nothing to copy and the program files, which are laid on the
        // stick at installation.
        if (f.source.isEmpty() || f.program)
            continue;
        if (!FileTransfer::copyFile(f.source, folder + f.stickName))
            return fail(error, QStringLiteral("impossibile copiare %1 sulla chiavetta drives/F").arg(f.source));
    }
    return true;
}

} // namespace demo
