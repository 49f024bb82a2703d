/*
 * Runs the exam dispatcher with a student archive stripped of its questions, so that no sheet can
 * be composed, and checks that nothing of the attempt remains. For each pairing of mode and layout
 * the test opens a student, empties the archive, builds and connects the expected window, and only
 * then calls AvviaSimulazioneEsame(). The hooks write to one shared list, `calls`, which shows
 * their order. Counter and history are noted just before the run and compared after it.
 */
#include "engine/ExamSheetFixture.h"

#include "core/DisplayState.h"
#include "engine/ExamDispatcher.h"
#include "quiz/EngineForms.h"
#include "quiz/FormSchedaEsame.h"
#include "shell/FormBlend.h"
#include "simulators/FNewSim.h"
#include "simulators/FSimCde.h"
#include "simulators/FSimCqc.h"
#include "simulators/FSimRev.h"
#include "simulators/FormCigSim.h"
#include "simulators/FormSimCap.h"
#include "students/QuizFiles.h"
#include "widgets/ModalShow.h"

#include <QFile>
#include <QTimer>
#include <QWidget>

namespace {

// A file that cannot be opened yields "absent" rather than empty bytes, so a history file that the
// run newly creates is noticed even if it is empty.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("absent");
}

// The caller owns the window. The switch has no default, so compilers that warn about unhandled
// enumerators point out a window kind added later.
std::unique_ptr<QWidget> programWindow(TFinestraEsame finestra) {
    switch (finestra) {
    case TFinestraEsame::FormSchedaEsame:
        return std::make_unique<TFormSchedaEsame>();
    case TFinestraEsame::FNewSim:
        return std::make_unique<TFNewSim>();
    case TFinestraEsame::FormCigSim:
        return std::make_unique<TFormCigSim>();
    case TFinestraEsame::FSimCde:
        return std::make_unique<TFSimCde>();
    case TFinestraEsame::FSimCqc:
        return std::make_unique<TFSimCqc>();
    case TFinestraEsame::FormSimCap:
        return std::make_unique<TFormSimCap>();
    case TFinestraEsame::FSimRev:
        return std::make_unique<TFSimRev>();
    }
    return nullptr;
}

// An exam chosen from the menu, run by the dispatcher on the program's window of the mode.
class RefusedSheetTest : public ExamSheetTest {
protected:
    void SetUp() override {
        ExamSheetTest::SetUp();
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PEnableMenuInterno"), QStringLiteral("Disabilitata"));
        hooks.finestra = finestraEsameDiProgramma;
        hooks.mostraModale = [this](QWidget* window) {
            // A window left open would keep the dispatcher in its modal loop: the guard ends it.
            QTimer guard;
            guard.setSingleShot(true);
            // The extra entry makes the comparison of `calls` fail, so a window closed by the
            // guard cannot pass for one that was never left open.
            QObject::connect(&guard, &QTimer::timeout, window, [this, window] {
                calls << QStringLiteral("left open");
                window->close();
            });
            // The guard is local: when showModal() returns within the 5 seconds, the timer is
            // destroyed and never fires.
            guard.start(5000);
            showModal(window);
        };
        hooks.gotoMenuGenerale = [this] { calls << QStringLiteral("menu"); };
    }
    // The cover behind the forms is shared state, so it is removed here too, for a test that a
    // fatal check ended early.
    void TearDown() override {
        ShowBackForm(false);
        ExamSheetTest::TearDown();
    }

    // The student's archive keeps its own records (1..7) and no question: no chapter can be met.
    void emptyTheArchive() {
        ClientDataSet& archive = *session.CdsAllievo();
        archive.SetFiltered(false);
        // The loop has no step of its own because Delete() leaves the cursor on the following
        // record. With records 7, 8 and 9, deleting 8 lands on 9, and a Next() there would skip
        // it.
        for (archive.First(); !archive.Eof();) {
            if (archive.FieldByName(QStringLiteral("nRec")).AsInteger() > 7)
                ASSERT_TRUE(archive.Delete());
            else
                archive.Next();
        }
        archive.SetFiltered(true);
    }

    // The filter is lifted because it could hide record 1, then put back as it was found. Locate()
    // moves the cursor, which is not restored.
    QString sheetCounter() {
        ClientDataSet& archive = *session.CdsAllievo();
        const bool filtered = archive.Filtered();
        archive.SetFiltered(false);
        const QString data = archive.Locate(QStringLiteral("nRec"), 1)
                                 ? archive.FieldByName(QStringLiteral("Data")).AsString()
                                 : QStringLiteral("no record 1");
        archive.SetFiltered(filtered);
        return data;
    }
    // -1 means there is no history dataset, so one that appears during the run differs from an
    // empty one, which gives 0.
    int historyRecords() { return session.CdsStoricoSchede() ? session.CdsStoricoSchede()->RecordCount() : -1; }

    TDispatcherHooks hooks;
    QStringList calls;
};

// Every window kind, in the layout that sends the mode to it: the sheet the composer refuses is
// told, never shown, timed or stored, and the menu comes back.
TEST_F(RefusedSheetTest, SheetThatCannotBeFilledLeavesNoWindowAndStoresNothing) {
    struct Case {
        TModalitaQuiz mode;
        bool newLayout;
        TFinestraEsame finestra;
    };
    // Nine cases reach all seven window kinds. The layout matters as much as the mode: mqAuto goes
    // to FormSchedaEsame with the new one and to FNewSim with the old.
    const Case cases[] = {
        {mqAuto, true, TFinestraEsame::FormSchedaEsame}, {mqCqc1M, true, TFinestraEsame::FormSchedaEsame},
        {mqAuto, false, TFinestraEsame::FNewSim},        {mqSuperC, false, TFinestraEsame::FSimCde},
        {mqCqc1M, false, TFinestraEsame::FSimCqc},       {mqRevAb, false, TFinestraEsame::FSimRev},
        {mqCig, false, TFinestraEsame::FormCigSim},      {mqAm, false, TFinestraEsame::FormCigSim},
        {mqCapB, false, TFinestraEsame::FormSimCap},
    };
    for (const Case& c : cases) {
        const QString name = NomeFinestraEsame(c.finestra);
        SCOPED_TRACE(name.toStdString() + " " + enumName(c.mode).toStdString());
        openStudent(c.mode);
        emptyTheArchive();
        Opzioni.Param_EBase.SetParameter(QStringLiteral("PNewStyleVerSimEs"), c.newLayout
                                                                                  ? QStringLiteral("Versione 2023")
                                                                                  : QStringLiteral("Versione 2016"));
        // Checks that the option just set really leads to this window; otherwise the test would
        // watch one window while the dispatcher used another.
        ASSERT_EQ(FinestraEsamePerModo(c.mode, UsaSchedaNuovoStile()), c.finestra);
        const std::unique_ptr<QWidget> window = programWindow(c.finestra);
        THooksSchedaEsame windowHooks;
        windowHooks.clearInterfaccia = [this] { calls << QStringLiteral("clear"); };
        // A cast to a reference throws std::bad_cast if the window lacks this interface, so a
        // wrong type ends the test at once.
        dynamic_cast<TFinestraEsameCollegabile&>(*window).collega(servizi, windowHooks);
        const QString counter = sheetCounter();
        const int history = historyRecords();
        const QByteArray historyFile = fileBytes(GetNameArkStorico(studentSession().CodiceAllievo));
        // Reset first so that the old script is destroyed before the new one is built; plain
        // assignment would have both alive for a moment. The new one counts only this case's
        // boxes.
        boxes.reset();
        boxes = std::make_unique<DialogScript>();
        calls.clear();

        EXPECT_TRUE(AvviaSimulazioneEsame(scoring, random, hooks));

        EXPECT_FALSE(window->isVisible());
        ASSERT_EQ(boxes->shownDialogs().size(), 1);
        EXPECT_TRUE(
            boxes->shownDialogs().front().text.contains(QStringLiteral("Impossibile avviare la scheda d'esame")));
        EXPECT_EQ(sheetCounter(), counter);
        EXPECT_EQ(historyRecords(), history);
        // Comparing bytes also catches a rewrite that leaves the number of records unchanged.
        EXPECT_EQ(fileBytes(GetNameArkStorico(studentSession().CodiceAllievo)), historyFile);
        EXPECT_EQ(calls, QStringList({"clear", "menu"}));
        EXPECT_TRUE(displayState().BackFormAttivo) << "the forms behind covered before the menu, as after any exam";
        // Uncovers the forms again, so that the flag checked in the next case can come only from
        // that case's own run.
        ShowBackForm(false);
    }
}

} // namespace
