#pragma once

#include "core/StudentSession.h"
#include "support/ScopedOption.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "dataset/ClientDataSet.h"
#include "engine/Filtri.h"
#include "engine/QuizSession.h"
#include "engine/RandomDraw.h"
#include "engine/RandomSource.h"
#include "engine/SchedaEsameModel.h"
#include "engine/Scoring.h"
#include "engine/SheetComposer.h"
#include "settings/Opzioni.h"
#include "support/DemoTreeFixture.h"
#include "support/FakeClock.h"
#include "support/FakeSoundCue.h"
#include "support/TestEnvironment.h"
#include "widgets/DialogScript.h"

#include <gtest/gtest.h>

#include <memory>

// Sets a base option for the length of a test.
class ScopedBaseOption : public ScopedOption {
public:
    ScopedBaseOption(const QString& name, const QString& word) : ScopedOption(Opzioni.Param_EBase, name, word) {}
};

// The small demo tree, a student logged in with an archive prepared for an exam, and the quiz
// form's exam services on a fixed seed; every message box answered at once and recorded.
class ExamSheetTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGlobalsForTesting();
        demoTree = std::make_unique<DemoTreeFixture>(folder);
        ASSERT_TRUE(demoTree->built()) << demoTree->error().toStdString();
        setStudentArchiveService(&session);
        ModoBeep = 1;
    }
    void TearDown() override {
        setStudentArchiveService(nullptr);
        ResetGlobalsForTesting();
    }

    // Logs student 7 in `mode` on a fresh archive, ready for an exam sequence.
    void openStudent(TModalitaQuiz mode) {
        studentSession().ModoQuiz = mode;
        studentSession().CodiceAllievo = 7;
        ASSERT_TRUE(session.CreaNuovoAllievo(studentSession().CodiceAllievo, mode));
        ASSERT_TRUE(session.ApriArchivioAllievo(studentSession().CodiceAllievo, true, mode));
        studentSession().TipoSequenza = tsEsame;
        ClientDataSet& archive = *session.CdsAllievo();
        archive.SetOnFilterRecord(OnFilterRecordAllievo);
        archive.SetFiltered(true);
    }

    // The right answer of sheet position q, from the archive.
    bool rightAnswer(int q) {
        ClientDataSet& archive = *session.CdsAllievo();
        EXPECT_TRUE(archive.Locate(QStringLiteral("IdMaster"), session.ArrDomandeEsame()[q].IdMaster));
        return archive.FieldByName(QStringLiteral("Risposta")).AsBoolean();
    }

    // Answers question q right (or wrong), leaving the guard time behind first.
    void answer(int q, bool right = true) {
        model.VisualizzaDomandaEsame(q);
        clock.clock.advanceMs(250);
        const bool vero = rightAnswer(q) == right;
        ASSERT_EQ(model.BtVeroFalsoClick(vero ? QStringLiteral("V") : QStringLiteral("F")), TEsitoRisposta::Registrata);
    }

    TestFolder folder;
    std::unique_ptr<DialogScript> boxes = std::make_unique<DialogScript>();
    ScopedFakeClock clock;
    std::unique_ptr<DemoTreeFixture> demoTree;
    QuizSession session;
    SeededRandomSource random{20261212};
    RandomDraw draw{random};
    ExamScoring scoring{session};
    SheetComposer composer{session, draw, scoring};
    TServiziEsame servizi{session, scoring, composer, random};
    SchedaEsameModel model{servizi};
};
