#pragma once

#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "support/ScopedOption.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "dataset/ClientDataSet.h"
#include "demo/DemoCatalogue.h"
#include "demo/DemoMasters.h"
#include "demo/DemoStatements.h"
#include "engine/ArchiveLayout.h"
#include "engine/Filtri.h"
#include "engine/QuizSession.h"
#include "engine/RandomDraw.h"
#include "engine/RandomSource.h"
#include "engine/Scoring.h"
#include "engine/SheetComposer.h"
#include "settings/Opzioni.h"
#include "students/QuizFiles.h"
#include "support/TestEnvironment.h"
#include "toolbox/TrkTools.h"
#include "widgets/DialogScript.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <memory>

// Demo statements of a quiz mode's master, `perTopic` per topic.
inline QList<demo::DemoStatement> statementsOf(TModalitaQuiz mode, int perTopic) {
    const demo::DemoMaster& plan = *demo::demoMasterFor(mode);
    return demo::generateStatements(plan, demo::topicsOf(plan), perTopic, true);
}

// A student archive in memory with one record per statement and nothing answered, filtered by the
// quiz form's filter as it is during an exam.
inline std::unique_ptr<ClientDataSet> archiveOf(const QList<demo::DemoStatement>& statements) {
    auto archive = std::make_unique<ClientDataSet>();
    DefineArchivioAllievoFields(*archive);
    EXPECT_TRUE(archive->CreateDataSet());
    archive->SetLogChanges(false);
    for (const demo::DemoStatement& s : statements) {
        archive->Append();
        archive->FieldByName("IdMaster").SetAsInteger(s.id);
        archive->FieldByName("Blocco").SetAsString(s.blocco);
        archive->FieldByName("Domanda").SetAsString(QString::number(s.domanda));
        archive->FieldByName("Risposta").SetAsBoolean(s.risposta);
        archive->FieldByName("Capitolo").SetAsString(s.capitolo);
        archive->FieldByName("Indice").SetAsString(s.indice);
        archive->FieldByName("Difficolta").SetAsString(s.difficolta);
        EXPECT_TRUE(archive->Post()) << archive->ErrorString().toStdString();
    }
    archive->SetOnFilterRecord(OnFilterRecordAllievo);
    archive->SetFiltered(true);
    return archive;
}

inline QDateTime someDay() {
    return QDateTime(QDate(2024, 3, 14), QTime(10, 30));
}

// Marks every record for which `pick` answers true as answered in exam mode.
template <typename Pick> void markExamDone(ClientDataSet& archive, Pick pick) {
    const bool filtered = archive.Filtered();
    archive.SetFiltered(false);
    archive.SetIndexFieldNames(QString()); // an index on dtEsame would move the records while they change
    for (archive.First(); !archive.Eof(); archive.Next()) {
        if (pick(archive)) {
            archive.FieldByName("dtEsame").SetAsDateTime(someDay());
            archive.FieldByName("rsEsame").SetAsBoolean(true);
            archive.Post();
        }
    }
    archive.SetFiltered(filtered);
}

// A fresh program state in a test folder (the students' files go there), every message box answered
// at once and recorded, and the selection objects on one session with a fixed seed.
class SelectionTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGlobalsForTesting();
        installPaths().PathAll = folder.path();
        installPaths().PathMst = folder.path();
        studentSession().TipoSequenza = tsEsame;
    }
    void TearDown() override {
        rkTools.SetExamSheet({});
        ResetGlobalsForTesting();
    }

    // Writes the master and topic list of a mode into PathMst.
    static bool writeModeFiles(TModalitaQuiz mode, int perTopic) {
        const demo::DemoMaster& plan = *demo::demoMasterFor(mode);
        QString error;
        const TMasterFiles files = MasterFilesForModeQuiz(mode);
        const bool ok =
            demo::writeMaster(installPaths().PathMst + files.master, plan, statementsOf(mode, perTopic), &error) &&
            demo::writeTopicList(installPaths().PathMst + files.topics, plan, demo::topicsOf(plan), &error);
        EXPECT_TRUE(ok) << error.toStdString();
        return ok;
    }

    // Stores the archive as student `code`'s file and opens it in the session.
    bool openInSession(ClientDataSet& archive, int code = 1) {
        archive.SetFiltered(false);
        return archive.SaveToFile(GetNameArkAllievo(code)) && session.OpenArchivioAllievo(code, false);
    }

    // Composes one sheet of the current ModoQuiz from `archive`, shuffling its scheme first.
    bool compose(ClientDataSet& archive, bool forBuildKey = false) {
        ShuffleArrCapitoliEsame(chapterSchemeFor(studentSession().ModoQuiz), random);
        return composer.FilterCdsAndLoadArrSim(archive, forBuildKey);
    }

    TArrDomandeEsame& sheet() { return session.ArrDomandeEsame(); }

    TestFolder folder;
    DialogScript boxes;
    QuizSession session;
    SeededRandomSource random{20240314};
    RandomDraw draw{random};
    ExamScoring scoring{session};
    SheetComposer composer{session, draw, scoring};
};
