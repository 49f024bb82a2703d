#include "demo/DemoTree.h"

#include "core/Globals.h"
#include "demo/DemoAnsweredStick.h"
#include "demo/DemoBackup.h"
#include "demo/DemoCatalogue.h"
#include "demo/DemoClips.h"
#include "demo/DemoCrossroads.h"
#include "demo/DemoInstallation.h"
#include "demo/DemoMasters.h"
#include "demo/DemoPackages.h"
#include "demo/DemoPhotos.h"
#include "demo/DemoPictures.h"
#include "demo/DemoRegister.h"
#include "demo/DemoSpeech.h"
#include "demo/DemoStatements.h"
#include "demo/DemoStickFiles.h"
#include "demo/DemoStudentWork.h"
#include "platform/Clock.h"
#include "platform/PhotoMask.h"
#include "platform/SaveFile.h"
#include "students/QuizFiles.h"
#include "toolbox/FileTransfer.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace demo {

namespace {

constexpr int FigureSize = 160;
constexpr int SmallFigureSize = 40;
constexpr int PageWidth = 500;
constexpr int PageHeight = 700;
constexpr int SmallPageWidth = 60;
constexpr int SmallPageHeight = 84;

const char* const kFolders[] = {"Signal", "Book",  "Allievi", "Schede", "Program", "Photo",
                                "Cross",  "Video", "Audio",   "Html",   "Backup"};

bool writeFile(const QString& fileName, const QByteArray& bytes, QString* error) {
    return platform::saveFile(fileName, bytes, error);
}

// The first statements of the car master get a comment clip, so the video button can be tried.
constexpr int ClipStatements = 3;

// Two true statements of the car master are about demo crossroads, so a wrong answer shows its
// animation and the trainer's "Vere" finds them.
void addCrossroadsStatements(QList<DemoStatement>& statements) {
    // In the four languages of the question texts, so a French or German student reads the same.
    const QList<QPair<int, Texts>> crossroads = {
        {604,
         {QStringLiteral("Nell'incrocio in figura il veicolo A passa per primo"),
          QString::fromUtf8("Dans l'intersection de la figure, le véhicule A passe en premier"),
          QString::fromUtf8("An der Kreuzung in der Abbildung fährt Fahrzeug A als erstes"),
          QString::fromUtf8("V križišču na sliki vozilo A odpelje prvo")}},
        {606,
         {QStringLiteral("Nell'incrocio in figura il veicolo C passa per primo"),
          QString::fromUtf8("Dans l'intersection de la figure, le véhicule C passe en premier"),
          QString::fromUtf8("An der Kreuzung in der Abbildung fährt Fahrzeug C als erstes"),
          QString::fromUtf8("V križišču na sliki vozilo C odpelje prvo")}}};
    qsizetype next = 0;
    for (DemoStatement& s : statements) {
        if (next == crossroads.size())
            break;
        if (!s.risposta || s.figura != 0)
            continue;
        s.figura = crossroads[next].first;
        s.testo = crossroads[next].second;
        ++next;
    }
}

// A small master still fills every exam sheet of the modes it serves without a repeat: each
// chapter holds at least as many statements as the most demanding scheme has positions for it.
// The masters of groups of three already hold enough groups.
int smallPerTopic(const DemoMaster& plan, const QList<DemoTopic>& topics) {
    int perTopic = SmallStatementsPerTopic;
    if (plan.style != BlockStyle::Statements)
        return perTopic;
    for (int m = mqAuto; m < kNumModalitaQuiz; ++m) {
        const auto mode = TModalitaQuiz(m);
        if (MasterFilesForModeQuiz(mode).master != plan.fileName)
            continue;
        QMap<int, int> positions;
        for (const QString& chapter : chapterScheme(chapterSchemeFor(mode)).mid(0, GetNumDomXScheda(mode)))
            ++positions[chapter.toInt()];
        for (auto it = positions.cbegin(); it != positions.cend(); ++it) {
            const auto sameChapter = [&](const DemoTopic& topic) { return topic.chapter == it.key(); };
            const int topicsOfChapter = int(std::count_if(topics.cbegin(), topics.cend(), sameChapter));
            if (topicsOfChapter > 0)
                perTopic = qMax(perTopic, (it.value() + topicsOfChapter - 1) / topicsOfChapter);
        }
    }
    return perTopic;
}

bool buildMasters(const QString& root, bool small, QList<DemoStatement>* clipStatements, QString* error) {
    QSet<QString> topicListsWritten;
    for (const DemoMaster& plan : demoMasters()) {
        const QList<DemoTopic> topics = topicsOf(plan);
        const int perTopic = small ? smallPerTopic(plan, topics) : fullSizePerTopic(plan, topics);
        QList<DemoStatement> statements = generateStatements(plan, topics, perTopic, small);
        if (plan.fileName == MasterFilesForModeQuiz(mqAuto).master)
            addCrossroadsStatements(statements);
        if (!small && statements.size() < plan.minRecords) {
            *error = QStringLiteral("%1: %2 domande invece di almeno %3")
                         .arg(plan.fileName)
                         .arg(statements.size())
                         .arg(plan.minRecords);
            return false;
        }
        if (!writeMaster(root + plan.fileName, plan, statements, error))
            return false;
        if (plan.fileName == MasterFilesForModeQuiz(mqAuto).master)
            *clipStatements = statements.mid(0, ClipStatements);
        // Two masters may share a topic list; both then use the same topics.
        if (!topicListsWritten.contains(plan.topicsFile)) {
            if (!writeTopicList(root + plan.topicsFile, plan, topics, error))
                return false;
            topicListsWritten.insert(plan.topicsFile);
        }
    }
    return true;
}

bool buildFigures(const QString& root, bool small, QString* error) {
    QList<PackageImage> signs;
    for (int figure = 1; figure <= figureCount(small); ++figure) {
        const FigureOwner owner = figureOwner(figure, small);
        const QByteArray jpeg = drawFigure(figure, owner.family, owner.theme, small ? SmallFigureSize : FigureSize);
        if (!writeFile(root + QStringLiteral("Signal/%1.JPG").arg(figure), jpeg, error))
            return false;
        signs.append({figure, jpeg});
    }
    // The crossroads figures show the crossing at rest.
    for (const DemoCrossroads& c : demoCrossroads()) {
        const int figure = c.record.Incrocio.toInt();
        if (figure != 604 && figure != 606)
            continue;
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        crossroadsFrame(c, 0)
            .scaled(small ? SmallFigureSize : FigureSize * 2, small ? SmallFigureSize : FigureSize * 2,
                    Qt::KeepAspectRatio, Qt::SmoothTransformation)
            .save(&buffer, "JPG", 85);
        if (!writeFile(root + QStringLiteral("Signal/%1.JPG").arg(figure), jpeg, error))
            return false;
        signs.append({figure, jpeg});
    }
    return writeImagePackage(root + QStringLiteral("Program/Signal.pim"), QStringLiteral("Signal"),
                             QStringLiteral("Segnali stradali"), signs, error);
}

bool buildBooks(const QString& root, bool small, QString* error) {
    for (const DemoBook& book : demoBooks()) {
        QList<PackageImage> pages;
        const QList<Theme>& family = themes(book.family);
        for (int page = 1; page <= family.size(); ++page)
            pages.append(
                {page, drawBookPage(book.title, page, family[page - 1].title[0], small ? SmallPageWidth : PageWidth,
                                    small ? SmallPageHeight : PageHeight)});
        const QString packageName = book.fileName.left(book.fileName.size() - 4);
        if (!writeImagePackage(root + QStringLiteral("Book/") + book.fileName, packageName, book.title, pages, error))
            return false;
    }
    return true;
}

bool buildPhotos(const QString& root, bool small, QString* error) {
    for (int photo = 1; photo <= DemoPhotoCount; ++photo) {
        const QByteArray stored = platform::maskPhoto(demoPhotoJpeg(photo, small));
        if (!writeFile(root + QStringLiteral("Photo/%1.RKP").arg(photo), stored, error))
            return false;
    }
    return true;
}

QString asFolder(const QString& path) {
    const QString clean = QDir(path).absolutePath();
    return clean.endsWith(QLatin1Char('/')) ? clean : clean + QLatin1Char('/');
}

} // namespace

bool buildDemoData(const QString& rootPath, const DemoTreeOptions& options, QString* error) {
    const QString root = asFolder(rootPath);
    for (const char* folder : kFolders) {
        if (!QDir().mkpath(root + QLatin1String(folder))) {
            *error = QStringLiteral("impossibile creare la cartella ") + root + QLatin1String(folder);
            return false;
        }
    }
    QList<DemoStatement> clipStatements;
    if (!buildMasters(root, options.small, &clipStatements, error) || !buildFigures(root, options.small, error) ||
        !buildBooks(root, options.small, error) || !buildPhotos(root, options.small, error) ||
        !buildCrossroads(root, !options.small, error))
        return false;
    // The clips are an extra the tree is complete without; the small tree of the tests skips them.
    QString clipError;
    if (!options.small && !buildExplanationClips(root + QStringLiteral("Video/"), clipStatements, &clipError))
        qWarning("vt-demo: %s", qPrintable(clipError));
    if (!options.small && !buildLessonClips(root + QStringLiteral("Video/"), &clipError))
        qWarning("vt-demo: %s", qPrintable(clipError));
    QString speechError;
    if (!options.small && !buildSpokenQuestions(root + QStringLiteral("Audio/"), clipStatements, &speechError))
        qWarning("vt-demo: %s", qPrintable(speechError));
    return true;
}

bool buildDemoTree(const QString& rootPath, const DemoTreeOptions& options, QString* error) {
    const QString root = asFolder(rootPath);
    // Empty folders prepared by the caller are welcome; a single file means a tree in use.
    if (QDirIterator(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories).hasNext()) {
        *error = QStringLiteral("la cartella ") + root +
                 QStringLiteral(" contiene già dei file: l'albero dimostrativo si crea solo in una cartella nuova "
                                "o vuota");
        return false;
    }
    if (!buildDemoData(root, options, error) ||
        !writeStudentsList(root + QStringLiteral("Allievi/Allievi.rec"), error) ||
        !writeSettings(root + QStringLiteral("Program/"), root, omVtScServer, error) ||
        !QDir().mkpath(root + QStringLiteral("Client/Program")) ||
        !writeSettings(root + QStringLiteral("Client/Program/"), root, omVtScClient, error))
        return false;
    // Every station keeps the road-sign package and the crossroads table and help beside its program.
    for (const char* name : {"Signal.pim", "rk_cross.cds", "Crosshlp.txt"}) {
        if (!FileTransfer::copyFile(root + QStringLiteral("Program/") + QLatin1String(name),
                                    root + QStringLiteral("Client/Program/") + QLatin1String(name))) {
            *error = QStringLiteral("impossibile copiare %1 nella stazione client").arg(QLatin1String(name));
            return false;
        }
    }
    // The students' files carry the names of a school station. Student 0001 has practised for a
    // while, so that the results have something to show; the small tree of the tests leaves every
    // student to start afresh.
    const TOperateModes previousMode = OperateMode;
    OperateMode = omVtScServer;
    const bool written =
        writeStudentArchives(root, error) && writeStudentFiles(error) &&
        (options.small || writeStudentWork(root, 1, demoStudentWork(), platform::clock().now(), error));
    OperateMode = previousMode;
    // The stick writer's files and an empty USB stick (scripts/run names it in VANTORIGO_STICKS).
    return written && writeDemoBackup(root, error) && writeStickFiles(root, error) &&
           (options.small || writeAnsweredStick(root, error));
}

} // namespace demo
