/*
 * Composes an exam sheet with the engine's own classes and prints it with its report. The global
 * paths and modes are set first, then the session loads the master, an archive is loaded and
 * filtered, and the composer fills the session's sheet, which is read back line by line against
 * the master. One seeded source drives all the drawing here, so the order of the steps that use it
 * is part of the result.
 */
#include "ComposeSheet.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "dataset/ClientDataSet.h"
#include "engine/Filtri.h"
#include "engine/QuizSession.h"
#include "engine/RandomDraw.h"
#include "engine/RandomSource.h"
#include "engine/Scoring.h"
#include "engine/SheetComposer.h"
#include "students/QuizFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// The student's archive as it is on disk, or a fresh one made from the loaded master; it is only
// read, so the student's files stay as they are.
bool loadArchive(const ComposeRequest& request, QuizSession& session, ClientDataSet& archive, QTextStream& err) {
    QString fileName;
    // The scratch folder is deleted when this function returns, so a fresh archive has to be
    // loaded before then.
    QTemporaryDir scratch;
    if (request.student) {
        fileName = GetNameArkAllievo(*request.student);
    } else {
        fileName = scratch.filePath(QStringLiteral("NQA0000.RKD"));
        // The folder's validity is tested first, so MakeDataSet is not run on a path that could
        // not be created.
        if (!scratch.isValid() || !session.MakeDataSet(fileName, &session.CdsMaster(), true)) {
            err << "vt-compose: impossibile creare un archivio vuoto dal master.\n";
            return false;
        }
    }
    if (!archive.LoadFromFile(fileName)) {
        err << "vt-compose: impossibile leggere l'archivio " << fileName << ": " << archive.ErrorString() << '\n';
        return false;
    }
    return true;
}

} // namespace

int composeSheet(const ComposeRequest& request, QTextStream& out, QTextStream& err) {
    // The final slash is needed because the paths below are made by plain joining: "/data" gives
    // "/data/Schede/".
    const QString root = QDir(request.root).absolutePath() + QLatin1Char('/');
    installPaths().PathRdb = root;
    installPaths().PathMst = root;
    installPaths().PathPrg = root + QStringLiteral("Program/");
    installPaths().PathAll = root + QStringLiteral("Schede/");
    OperateMode = omStandAlone;
    studentSession().ModoQuiz = request.mode;
    studentSession().TipoSequenza = tsEsame;

    QuizSession session;
    if (!session.LoadMasterFilesForModeQuiz(request.mode)) {
        err << "vt-compose: impossibile caricare il master di " << DescrizioneModalita(request.mode) << " da " << root
            << '\n';
        return 1;
    }
    ClientDataSet archive;
    if (!loadArchive(request, session, archive, err))
        return 1;
    archive.SetOnFilterRecord(OnFilterRecordAllievo);
    archive.SetFiltered(true);

    SeededRandomSource random(request.seed);
    RandomDraw draw(random);
    ExamScoring scoring(session);
    SheetComposer composer(session, draw, scoring);
    const ChapterScheme scheme = chapterSchemeFor(request.mode);
    // The shuffle draws from the same source as the composer and comes before it; swapping the two
    // would give another sheet for the same seed.
    ShuffleArrCapitoliEsame(scheme, random);
    composer.FilterCdsAndLoadArrSim(archive, false);

    const QStringList chapters = chapterArray(scheme);
    const TArrDomandeEsame& sheet = session.ArrDomandeEsame();
    ClientDataSet& master = session.CdsMaster();
    // Positions count from 1 in the sheet but from 0 in the chapter list: question 1 is sheet[1]
    // and chapters 0. A position beyond the list prints an empty chapter.
    for (int q = 1; q <= GetNumDomXScheda(request.mode); ++q) {
        // simplified() turns line breaks into spaces, which keeps each question on one line. An id
        // not found in the master still gets its line, with no text.
        const QString text = master.Locate(QStringLiteral("Id"), sheet[q].IdMaster)
                                 ? master.FieldByName(QStringLiteral("Testo")).AsString().simplified()
                                 : QString();
        out << q << ' ' << chapters.value(q - 1) << ' ' << sheet[q].IdMaster << ' ' << sheet[q].Blocco << ' ' << text
            << '\n';
    }
    QString report = QString(composer.reportComposizione()).remove(QLatin1Char('\r'));
    if (!report.endsWith(QLatin1Char('\n')))
        report += QLatin1Char('\n');
    out << '\n' << report;
    return composer.SchedaCompleta() ? 0 : 1;
}
