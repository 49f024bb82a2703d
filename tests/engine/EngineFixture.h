#pragma once

#include "core/Globals.h"
#include "dataset/ClientDataSet.h"
#include "engine/QuizSession.h"
#include "students/QuizFiles.h"
#include "support/DemoTreeFixture.h"
#include "support/TestEnvironment.h"
#include "widgets/DialogScript.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

// A fresh program state, the small demo tree and a quiz session on it; every message box is
// answered at once and recorded.
class EngineTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGlobalsForTesting();
        demoTree = std::make_unique<DemoTreeFixture>(folder);
        ASSERT_TRUE(demoTree->built()) << demoTree->error().toStdString();
        session.noticeDelays.refusedOnClient = -1;
        session.noticeDelays.beforeRebuild = 1;
        session.hooks.commandLineParameters = [this] { return commandLine; };
        setStudentArchiveService(&session);
    }
    void TearDown() override {
        setStudentArchiveService(nullptr);
        ResetGlobalsForTesting();
    }

    // The student's archive as it is on disk.
    static std::unique_ptr<ClientDataSet> loadFile(const QString& fileName) {
        auto dataSet = std::make_unique<ClientDataSet>();
        EXPECT_TRUE(dataSet->LoadFromFile(fileName)) << dataSet->ErrorString().toStdString();
        return dataSet;
    }

    // Opens student `code` in `mode`, building the archive first.
    bool openStudent(int code, TModalitaQuiz mode) {
        return session.CreaNuovoAllievo(code, mode) && session.ApriArchivioAllievo(code, true, mode);
    }

    TestFolder folder;
    DialogScript boxes;
    std::unique_ptr<DemoTreeFixture> demoTree;
    QuizSession session;
    QStringList commandLine;
};
