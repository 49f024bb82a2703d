/*
 * Drives the program's message boxes without a user. A DialogScript is loaded with answers first,
 * then a call to messages() runs its box and the script answers it, keeping a record of what was
 * shown and of what went wrong. The tests compare result codes, texts, owners and lifetimes of the
 * boxes. The globals and the windows known to windowTools are shared by all tests, so the fixture
 * sets them before each one and clears them after it.
 */
#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "support/FakeSoundCue.h"
#include "toolbox/ui/WindowTools.h"
#include "widgets/DialogScript.h"
#include "widgets/MessageDialog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The login window owns the boxes; 400 pixels wide on the 800 x 800 offscreen screen.
class MessageBoxes : public testing::Test {
protected:
    // The reset comes first, so that ModoBeep keeps the value given here.
    void SetUp() override {
        ResetGlobalsForTesting();
        ModoBeep = 1;
        login.resize(400, 300);
        windowTools.setLoginWindow(&login);
    }
    // login is a member and still alive here; windowTools has to let go of it before the fixture
    // is destroyed.
    void TearDown() override {
        windowTools.setLoginWindow(nullptr);
        windowTools.setOptionsWindow(nullptr);
        ResetGlobalsForTesting();
    }

    QWidget login;
    DialogScript script;
};

// results[i] is the code expected when buttons[i] is pressed, so the two lists run in step and
// have the same length.
struct KindCase {
    TTypeMsg kind;
    QStringList buttons;
    QList<int> results;
};

} // namespace

// Each button gets a box of its own, and one more box per kind is closed unanswered. With
// pmaPower, "Solo clients" must give 6 and closing must give 2, the code of "Annulla". Closing
// gives 2 even for pmaOk and pmaCont, which have no button with that code.
TEST_F(MessageBoxes, EveryQueryKindGivesItsButtonsResultsAndCancelOnClose) {
    const KindCase cases[] = {
        {pmaOk, {"Ok"}, {1}},
        {pmaPower, {"Annulla", "Solo clients", "Tutti"}, {2, 6, 1}},
        {pmaCont, {"Continua"}, {1}},
        {pmaRes, {"Adesso", "Sempre", "Mai"}, {1, 2, 5}},
        {pmaOkNo, {"Ok", "No"}, {1, 2}},
        {pmaCenter, {"Si", "No"}, {1, 2}},
        {pmaLeft, {"Si", "No"}, {1, 2}},
        {pmaRight, {"Si", "No"}, {1, 2}},
    };
    const QStringList lines = {"Titolo", "Corpo del messaggio", "TTest.Metodo - guasto"};
    for (const KindCase& c : cases) {
        SCOPED_TRACE(enumName(c.kind).toStdString());
        for (int i = 0; i < c.buttons.size(); ++i) {
            script.pushAnswer(c.buttons[i]);
            EXPECT_EQ(messages().DialogQuery(&login, c.kind, lines), c.results[i]) << c.buttons[i].toStdString();
            EXPECT_EQ(script.shownDialogs().last().buttons, c.buttons);
            EXPECT_TRUE(script.shownDialogs().last().disabledButtons.isEmpty());
        }
        script.pushClose();
        EXPECT_EQ(messages().DialogQuery(&login, c.kind, lines), 2);
    }
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
    // No answer left over means that each one pushed met a box.
    EXPECT_EQ(script.pendingAnswers(), 0);
}

// A question whose "Si" cannot be undone names its "No": Return presses that, wherever the focus is.
TEST_F(MessageBoxes, ReturnPressesTheButtonTheQueryNames) {
    const QStringList lines = {"Titolo", "Corpo del messaggio", "TTest.Metodo"};
    const struct {
        TTypeMsg kind;
        // Holds a result code, not a button's position: for pmaLeft it is the code of "No", the
        // second button. The query must return the same code it was given.
        int predefinito;
    } cases[] = {{pmaLeft, MessageService::mrCancel},
                 {pmaCenter, MessageService::mrOk},
                 {pmaPower, MessageService::mrYes},
                 {pmaOkNo, MessageService::mrCancel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(enumName(c.kind).toStdString());
        // A key is sent instead of a button's name, so the box itself has to decide which button
        // Return presses.
        script.pushKey(Qt::Key_Return);
        EXPECT_EQ(messages().DialogQuery(&login, c.kind, lines, c.predefinito), c.predefinito);
    }
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
}

// "Mai" is disabled when the login window is as wide as the screen, and also when there is no
// login window; the other buttons keep working.
TEST_F(MessageBoxes, NeverButtonNeedsALoginWindowNarrowerThanATallScreen) {
    login.resize(800, 300); // as wide as the offscreen screen
    script.pushAnswer("Mai");
    // "Mai" would have given 5; the refused press ends with 2, the code of a closed box.
    EXPECT_EQ(messages().DialogQuery(&login, pmaRes, {"Risoluzione", "Cambiare?", "tecnica"}), 2);
    EXPECT_EQ(script.shownDialogs().last().disabledButtons, QStringList({"Mai"}));
    EXPECT_EQ(script.problems().size(), 1); // pressing a disabled button is refused

    windowTools.setLoginWindow(nullptr);
    script.pushAnswer("Adesso");
    EXPECT_EQ(messages().DialogQuery(nullptr, pmaRes, {"Risoluzione", "Cambiare?", "tecnica"}), 1);
    EXPECT_EQ(script.shownDialogs().last().disabledButtons, QStringList({"Mai"}));
}

TEST_F(MessageBoxes, ContinueButtonSpeaksTheStudentsLanguage) {
    // Language 2 puts the button in German. The answer names the button by its text, so it finds
    // one only if the box has followed the language.
    studentSession().IdLingua = 2;
    script.pushAnswer("Fortsetzen");
    EXPECT_EQ(messages().DialogQuery(nullptr, pmaCont, {"Verifica", "Testo", "tecnica"}), 1);
    EXPECT_TRUE(script.problems().isEmpty());
}

// The first line is the caption, the last the technical line, and those between are the body,
// joined by line breaks. Four lines therefore give a body of two.
TEST_F(MessageBoxes, QueryShowsCaptionAndBodyButNotTheTechnicalLine) {
    script.pushAnswer("Ok");
    messages().DialogQuery(&login, pmaOk, {"Attenzione", "Prima riga", "Seconda riga", "TForm.Metodo - errore"});
    const ShownDialog& shown = script.shownDialogs().last();
    EXPECT_EQ(shown.caption, "Attenzione");
    EXPECT_EQ(shown.text, "Prima riga\nSeconda riga");

    // Only a caption and a technical line: the caption is repeated as the body.
    script.pushAnswer("Ok");
    messages().DialogQuery(&login, pmaOk, {QString::fromUtf8("Impossibile continuare: è già aperto"), "tecnica"});
    EXPECT_EQ(script.shownDialogs().last().caption, QString::fromUtf8("Impossibile continuare: è già aperto"));
    EXPECT_EQ(script.shownDialogs().last().text, QString::fromUtf8("Impossibile continuare: è già aperto"));
}

// A box is found on the screen by its caption, its window's title, as the program's windows are
// by theirs; a box without a caption keeps the program's name.
TEST_F(MessageBoxes, ABoxsWindowIsTitledByItsCaption) {
    // These boxes are built but not run, so the script needs no answers.
    MessageDialog query(&login, QStringLiteral("Sicronizzazione client/server"), QStringLiteral("Procedere?"),
                        Qt::AlignCenter, {{QStringLiteral("Si"), 1}});
    EXPECT_EQ(query.windowTitle(), QStringLiteral("Sicronizzazione client/server"));
    MessageDialog notice(&login, QString(), QStringLiteral("Fatto."), Qt::AlignCenter, {{QStringLiteral("Ok"), 1}});
    EXPECT_NE(notice.windowTitle(), QStringLiteral("Sicronizzazione client/server"));
}

// Here no line serves as a caption: all but the last form the text. Answering with Ctrl held
// brings up a second box that ends with the technical line.
TEST_F(MessageBoxes, ShowMessageHidesTheTechnicalLineUnlessCtrlIsHeld) {
    script.pushAnswer("Ok");
    messages().vTShowMessage(nullptr, {"File non trovato.", "Controllare il percorso.", "TRec.Apri - guasto"});
    EXPECT_EQ(script.shownTexts(), QStringList({"File non trovato.\nControllare il percorso."}));

    // The second argument holds Ctrl during the answer. The box that follows needs an answer too,
    // hence two pushes for one call.
    script.pushAnswer("Ok", true);
    script.pushAnswer("Ok");
    messages().vTShowMessage(nullptr, {"File non trovato.", "TRec.Apri - guasto"});
    // One box from the first call and two from the second.
    ASSERT_EQ(script.shownTexts().size(), 3);
    const QString second = script.shownTexts().last();
    EXPECT_TRUE(second.startsWith("File non trovato.")) << second.toStdString();
    EXPECT_TRUE(second.endsWith("TRec.Apri - guasto")) << second.toStdString();
    EXPECT_TRUE(script.problems().isEmpty());
}

// A single line counts as the message and not as the technical line, so it is shown with or
// without Ctrl, and no sound is played.
TEST_F(MessageBoxes, ShowMessageWithASingleLineShowsIt) {
    script.pushAnswer("Ok", true);
    script.pushAnswer("Ok");
    messages().vTShowMessage(nullptr, {"Operazione completata."});
    EXPECT_EQ(script.shownTexts().first(), "Operazione completata.");
    EXPECT_TRUE(script.shownTexts().last().startsWith("Operazione completata."));
    EXPECT_TRUE(testSoundCue().played.isEmpty());
}

TEST_F(MessageBoxes, ShowMessageBelongsToTheOptionsWindowOnlyWhenItAsks) {
    QWidget options;
    windowTools.setOptionsWindow(&options);
    bool ownedByOptions = false;
    bool ownedByLogin = false;
    // vTShowMessage returns only after the answer, so the look at the owners has to be armed
    // before the call. The zero timer then fires from the event loop that runs while the box is
    // open.
    auto lookForTheBox = [&] {
        QTimer::singleShot(0, [&] {
            ownedByOptions = options.findChild<MessageDialog*>() != nullptr;
            ownedByLogin = login.findChild<MessageDialog*>() != nullptr;
        });
    };

    lookForTheBox();
    script.pushAnswer("Ok");
    messages().vTShowMessage(&options, {"Opzioni salvate.", "tecnica"});
    EXPECT_TRUE(ownedByOptions);
    EXPECT_FALSE(ownedByLogin);

    // A sender other than the options window, even one that is no widget, gets a box owned by the
    // login window.
    QObject someoneElse;
    lookForTheBox();
    script.pushAnswer("Ok");
    messages().vTShowMessage(&someoneElse, {"Opzioni salvate.", "tecnica"});
    EXPECT_FALSE(ownedByOptions);
    EXPECT_TRUE(ownedByLogin);
    EXPECT_TRUE(login.findChildren<MessageDialog*>().isEmpty()); // freed once answered
}

// With no lines there is no box and so no answer to push. The query returns 0, which is no
// button's code, and each of the two calls plays one sound.
TEST_F(MessageBoxes, NoLinesIsAFailureThatOnlySounds) {
    EXPECT_EQ(messages().DialogQuery(&login, pmaOk, {}), 0);
    messages().vTShowMessage(&login, {});
    EXPECT_EQ(testSoundCue().played.size(), 2);
    EXPECT_TRUE(script.shownDialogs().isEmpty());
}

// With no answer waiting, the script closes the box and records a problem, so a forgotten answer
// shows up as a failure and does not leave the test hanging.
TEST_F(MessageBoxes, UnansweredBoxClosesAndIsNoted) {
    EXPECT_EQ(messages().DialogQuery(&login, pmaOkNo, {"Domanda", "Procedere?", "tecnica"}), 2);
    EXPECT_EQ(script.problems().size(), 1);
}

TEST_F(MessageBoxes, CtrlHeldOnAQueryShowsTheTechnicalLineForFourSeconds) {
    bool noticeOpenMeanwhile = false;
    QTimer probe;
    // Timers run only while DialogQuery is waiting, so a hit here shows that the notice was
    // visible before the call returned. The |= keeps a hit after the notice has gone.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const auto boxes = login.findChildren<MessageDialog*>();
        for (const MessageDialog* box : boxes)
            noticeOpenMeanwhile |= box->isVisible() && box->plainText() == "TForm.Metodo - errore";
    });
    probe.start(200);

    script.pushAnswer("Si", true);
    EXPECT_EQ(messages().DialogQuery(&login, pmaCenter, {"Domanda", "Procedere?", "TForm.Metodo - errore"}), 1);
    ASSERT_EQ(script.shownDialogs().size(), 2);
    EXPECT_FALSE(script.shownDialogs().last().modal);
    EXPECT_EQ(script.shownDialogs().last().text, "TForm.Metodo - errore");
    EXPECT_TRUE(noticeOpenMeanwhile);
    // Boxes released with deleteLater() go only when this event is delivered, and no event loop is
    // running here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(login.findChildren<MessageDialog*>().isEmpty());
}

// A delay of -4000 holds the caller for four seconds and the box is then gone; 1500 holds it and
// leaves the box open; 0 leaves it open at once. The box given true stays on top, the one given
// false does not.
TEST_F(MessageBoxes, NoticeDelaysCloseOrKeepTheBox) {
    QElapsedTimer elapsed;
    elapsed.start();
    // A QPointer turns null when its object is deleted, which lets the test follow a box's
    // lifetime without touching freed memory.
    QPointer<QDialog> closed =
        qobject_cast<QDialog*>(messages().MessaggioAvviso(pmaCenter, "Salvataggio in corso...", -4000, false).data());
    EXPECT_GE(elapsed.elapsed(), 4000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());

    elapsed.restart();
    QPointer<QDialog> kept =
        qobject_cast<QDialog*>(messages().MessaggioAvviso(pmaCenter, "Attendere...", 1500, true).data());
    EXPECT_GE(elapsed.elapsed(), 1500);
    ASSERT_FALSE(kept.isNull());
    EXPECT_TRUE(kept->isVisible());
    EXPECT_TRUE(kept->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The call names no owner; the box takes the login window set in windowTools.
    EXPECT_EQ(kept->parentWidget(), &login);

    QPointer<QDialog> immediate =
        qobject_cast<QDialog*>(messages().MessaggioAvviso(pmaCenter, "Pronto", 0, false).data());
    ASSERT_FALSE(immediate.isNull());
    EXPECT_TRUE(immediate->isVisible());
    EXPECT_FALSE(immediate->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // Closing by hand must also delete the boxes, once the deferred deletion is delivered.
    kept->close();
    immediate->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kept.isNull());
    EXPECT_TRUE(immediate.isNull());
    // Notices are recorded like other boxes but use up no answers.
    EXPECT_EQ(script.shownTexts(), QStringList({"Salvataggio in corso...", "Attendere...", "Pronto"}));
}
