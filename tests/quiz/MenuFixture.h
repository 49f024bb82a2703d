#pragma once

#include "core/Globals.h"
#include "core/StudentSession.h"
#include "dataset/ClientDataSet.h"
#include "quiz/FormArgomenti.h"
#include "quiz/FormMenu.h"
#include "quiz/FormSimVr.h"
#include "settings/Opzioni.h"
#include "shell/ProgramEnd.h"
#include "support/DemoTreeFixture.h"
#include "support/TestEnvironment.h"
#include "widgets/DialogScript.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A fresh program state on the small demo tree, with the quiz form and the topic chooser built
// and student 1 logged in on the car licence; message boxes are answered at once.
class MenuTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGlobalsForTesting();
        ResetProgramEndForTesting();
        Opzioni = TOpzioni();
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PImgsFormsFade"), QStringLiteral("Disabilitata"));
        demoTree = std::make_unique<DemoTreeFixture>(folder);
        ASSERT_TRUE(demoTree->built()) << demoTree->error().toStdString();
        simVr = std::make_unique<TFormSimVr>();
        argomenti = std::make_unique<TFormArgomenti>();
        menu = std::make_unique<TFormMenu>();
        simVr->Session().noticeDelays.refusedOnClient = -1;
        simVr->Session().noticeDelays.beforeRebuild = 1;
        studentSession().ModoQuiz = mqAuto;
        OperateMode = omStandAlone;
        studentSession().CodiceAllievo = 1;
        ASSERT_TRUE(session().CreaNuovoAllievo(1, mqAuto));
        studentSession().ArchivioAllievoAperto = session().ApriArchivioAllievo(1, true, mqAuto);
        ASSERT_TRUE(studentSession().ArchivioAllievoAperto);
    }
    void TearDown() override {
        menu.reset();
        argomenti.reset();
        simVr.reset();
        Opzioni = TOpzioni();
        ResetGlobalsForTesting();
        ResetProgramEndForTesting();
    }

    QuizSession& session() { return simVr->Session(); }
    ClientDataSet& archive() { return *session().CdsAllievo(); }

    // Marks the archive's records of a topic (all of them when `limit` is negative) as answered
    // now in a sequence kind ("Normali", "Difficili" ...).
    int answerTopic(const QString& indice, const QString& kind, int limit = -1, bool result = true) {
        int marked = 0;
        for (archive().First(); !archive().Eof() && marked != limit; archive().Next()) {
            if (!indice.isEmpty() && archive().FieldByName(QStringLiteral("Indice")).AsString() != indice)
                continue;
            archive().Edit();
            archive().FieldByName(QStringLiteral("dt") + kind).SetAsDateTime(QDateTime::currentDateTime());
            archive().FieldByName(QStringLiteral("rs") + kind).SetAsBoolean(result);
            archive().Post();
            ++marked;
        }
        return marked;
    }

    // Runs `whileShown` once `window`, shown modally by `show`, is up.
    static void whileModal(QWidget* window, const std::function<void()>& whileShown,
                           const std::function<void()>& show) {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (window->isVisible()) {
                poll.stop();
                whileShown();
            }
        });
        poll.start(0);
        show();
    }

    // Shows the main menu, presses `keys` one by one and returns its answer.
    TMenuSelected chooseWithKeys(const QList<int>& keys, TTipoSequenza& kind, TTipoOrdineSq& order) {
        TMenuSelected choice = msNone;
        whileModal(
            menu.get(),
            [this, keys] {
                for (int key : keys)
                    releaseKey(menu.get(), key);
            },
            [&] { choice = SelezioneMenuGenerale(kind, order); });
        return choice;
    }

    // Shows the main menu, runs `whileShown` once it is up (which must end it) and returns its answer.
    TMenuSelected whileMenuShown(const std::function<void()>& whileShown) {
        TMenuSelected choice = msNone;
        TTipoSequenza kind = tsNulla;
        TTipoOrdineSq order = toNulla;
        whileModal(menu.get(), whileShown, [&] { choice = SelezioneMenuGenerale(kind, order); });
        return choice;
    }

    static void releaseKey(QWidget* window, int key, const QString& text = {}) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window, &release);
    }

    TestFolder folder;
    DialogScript boxes;
    std::unique_ptr<DemoTreeFixture> demoTree;
    std::unique_ptr<TFormSimVr> simVr;
    std::unique_ptr<TFormArgomenti> argomenti;
    std::unique_ptr<TFormMenu> menu;
};
