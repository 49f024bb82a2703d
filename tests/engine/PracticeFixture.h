/*
 * Sets up a practice run on generated data, with no window. SetUp writes a master to disk, loads
 * it and opens a new student archive. A test then calls start to filter and begin a sequence, and
 * answer to reply to the current question. What the exercise asks of its window ends up in the
 * lists of view, while stored reads back what a save would keep. Settings travel through
 * process-wide globals, so they are reset both before and after a test.
 */
#pragma once

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "dataset/ClientDataSet.h"
#include "demo/DemoCatalogue.h"
#include "demo/DemoMasters.h"
#include "demo/DemoStatements.h"
#include "engine/Exercise.h"
#include "engine/Filtri.h"
#include "engine/QuizSession.h"
#include "engine/RandomDraw.h"
#include "engine/RandomSource.h"
#include "students/QuizFiles.h"
#include "support/FakeClock.h"
#include "support/FakeInput.h"
#include "support/ScopedFake.h"
#include "support/ScopedOption.h"
#include "support/TestEnvironment.h"
#include "widgets/DialogScript.h"

#include <QStringList>

#include <gtest/gtest.h>

// Writes down what the exercise asks of the window.
class RecordingListener final : public ExerciseListener {
public:
    // The two visibility answers come from plain fields, so a test can change them between steps.
    bool quizFormVisible() const override { return visible; }
    bool reviewPanelVisible() const override { return reviewing; }
    void verificaFineScheda(const TBlockCheck& check) override { blockChecks << check; }
    void impostaPannelloRisposte(bool visible, bool enabled) override { panel = {visible, enabled}; }
    // The parts are joined with a bar for comparison as one string; the fourth argument is not
    // recorded.
    void scriviInfoDomanda(const QString& kind, const QString& title, const QString& text, const QString&) override {
        strips << kind + "|" + title + "|" + text;
    }
    void showQuestion(const TQuestionShown& q) override { questions << q; }
    void showCorrection(const TCorrection& c) override { corrections << c; }
    void playQuestionAudio() override { audio << "domanda"; }
    void playCommentAudio() override { audio << "commento"; }
    void stopAudio() override { audio << "stop"; }

    bool visible = true;
    bool reviewing = false;
    std::pair<bool, bool> panel{false, false};
    QList<TBlockCheck> blockChecks;
    QStringList strips;
    QList<TQuestionShown> questions;
    QList<TCorrection> corrections;
    QStringList audio;
};

// The car-licence master of the demo (30 questions per block) in a test folder, a fresh archive of
// student 1 opened in the session, a fixed clock and every message box recorded.
class PracticeTest : public testing::Test {
protected:
    // The order is fixed: the reset comes first or it would wipe the paths and the mode, the
    // master files must exist before they are loaded, and the archive is built from the loaded
    // master before it can be opened.
    void SetUp() override {
        ResetGlobalsForTesting();
        installPaths().PathAll = folder.path();
        installPaths().PathMst = folder.path();
        studentSession().ModoQuiz = mqAuto;
        const demo::DemoMaster& plan = *demo::demoMasterFor(mqAuto);
        const QList<demo::DemoTopic> topics = demo::topicsOf(plan);
        QString error;
        const TMasterFiles files = MasterFilesForModeQuiz(mqAuto);
        // The second writer runs only if the first succeeds, so error holds the message of the one
        // that failed.
        ASSERT_TRUE(demo::writeMaster(installPaths().PathMst + files.master, plan,
                                      demo::generateStatements(plan, topics, 3, true), &error) &&
                    demo::writeTopicList(installPaths().PathMst + files.topics, plan, topics, &error))
            << error.toStdString();
        ASSERT_TRUE(session.LoadMasterFilesForModeQuiz(mqAuto));
        ASSERT_TRUE(session.MakeDataSet(GetNameArkAllievo(1), &session.CdsMaster(), true));
        ASSERT_TRUE(session.OpenArchivioAllievo(1, false));
    }
    void TearDown() override { ResetGlobalsForTesting(); }

    // Starts a sequence the way the quiz form does; by-topic orders take every topic.
    bool start(TTipoSequenza kind, TTipoOrdineSq order) {
        studentSession().TipoSequenza = kind;
        studentSession().TipoOrdineSq = order;
        TFiltriHooks hooks;
        // Stands in for the topic dialog. Topics are numbered from 1, so the loop includes the
        // array size itself.
        hooks.sceltaArgomenti = [] {
            TTopicSet all;
            for (int n = 1; n <= int(studentSession().ArrArgomenti.size()); ++n)
                all.include(n);
            return all;
        };
        // The sequence starts only if the filters could be prepared; false can mean that either
        // step failed.
        return PredisponiFiltri(session, hooks) && exercise.startSequence();
    }

    ClientDataSet& archive() { return *session.CdsAllievo(); }
    int masterCount() { return session.CdsMaster().RecordCount(); }

    // The archive record of a question as it would be saved, past the view and without moving it.
    QVariant stored(int idMaster, const QString& field) {
        ClientDataSet copy;
        const QString file = folder.file("copia.rkd");
        EXPECT_TRUE(archive().SaveToFile(file) && copy.LoadFromFile(file));
        return copy.Lookup("IdMaster", {idMaster}, field);
    }
    bool rightAnswerOf(int idMaster) { return session.CdsMaster().Lookup("Id", {idMaster}, "Risposta").toBool(); }
    TAnswerOutcome answer(bool right, bool dubbia = false) {
        const int id = exercise.IdDomandaAllievo;
        // Turns "right or wrong" into the true or false that the student gives. For a statement
        // that is false, right = true passes false, and right = false passes true.
        return exercise.RispostaAllaDomandaCorrente(right == rightAnswerOf(id), dubbia);
    }

    // Members are built in this order and destroyed in reverse. The exercise takes session, draw
    // and view, and draw takes random, so those must stay declared above their users.
    TestFolder folder;
    DialogScript boxes;
    ScopedFakeClock clock;
    ScopedFake<FakeInput, platform::setInput> input;
    QuizSession session;
    // A fixed seed makes the draws repeat from run to run.
    SeededRandomSource random{20261212};
    RandomDraw draw{random};
    RecordingListener view;
    TExercise exercise{session, draw, view};
};
