/*
 * Feeds hand-made key events and form states to TAnswerKeys and compares the action lists it
 * returns, order included, with the exact lists expected. keyDown, keyPress and keyUp each report
 * their own part of a press, so one physical key can yield actions at several moments. Answers
 * depend on the time of the last one, which is why keyPress takes the clock as an argument and the
 * tests need no waiting. The static helpers for automatic answers, doubt marks and the return to
 * the menu are called without an object.
 */
#include "engine/AnswerKeys.h"
#include "core/Globals.h"
#include "support/FakeInput.h"
#include "support/ScopedFake.h"
#include "widgets/DialogScript.h"

#include <gtest/gtest.h>

namespace {

using C = TKeyCommand;

// One whole press as the form sees it: down, the character, up.
QList<TKeyAction> press(TAnswerKeys& keys, int key, QChar character, const TKeyState& state, qint64 nowMs) {
    // The joined list keeps the order down, character, up, so an expected list also shows at which
    // stage an action came.
    return keys.keyDown(key, state) + keys.keyPress(character, state, nowMs) + keys.keyUp(key, state);
}

TEST(AnswerKeys, VAnswersOncePerKeyDelayAndThePileIsThrownAway) {
    ScopedFake<FakeInput, platform::setInput> input;
    TAnswerKeys keys;
    const TKeyState waiting;
    // keyDown supplies PressTrue and keyPress supplies AnswerTrue; the release of V adds nothing.
    EXPECT_EQ(press(keys, Qt::Key_V, 'v', waiting, 1000), QList<TKeyAction>({{C::PressTrue}, {C::AnswerTrue}}));
    // 1299 is 299 ms after the accepted answer at 1000, one short of the delay, so only the
    // keyDown part remains.
    EXPECT_EQ(press(keys, Qt::Key_V, 'v', waiting, 1299), QList<TKeyAction>({{C::PressTrue}}))
        << "a repeat within 300 ms only shows the button";
    // At 1300 the full 300 ms have passed since the answer at 1000, and the limit itself counts as
    // passed. The press dropped at 1299 does not hold this one back.
    EXPECT_EQ(keys.keyPress('F', waiting, 1300), QList<TKeyAction>({{C::AnswerFalse}}));

    // After this call V answers at 1301, only 1 ms after F did, so the wait no longer applies. The
    // fake has counted one purge by then.
    keys.KeyDelayTimer();
    EXPECT_EQ(input.fake.purges, 1);
    EXPECT_EQ(keys.keyPress('V', waiting, 1301), QList<TKeyAction>({{C::AnswerTrue}}));
}

TEST(AnswerKeys, DuringACorrectionAnyKeyButCMovesOn) {
    TAnswerKeys keys;
    TKeyState correction;
    correction.bloccoCommento = true;
    correction.answerMarksVisible = true;
    qint64 now = 0;
    // The clock moves 400 ms per key, more than the 300 ms delay, so a missing action cannot be
    // put down to a quick repeat.
    for (const auto& [key, character] : {std::pair{Qt::Key_V, QChar('v')},
                                         {Qt::Key_F, 'f'},
                                         {Qt::Key_X, 'x'},
                                         {Qt::Key_Space, ' '},
                                         {Qt::Key_1, '1'}}) {
        EXPECT_EQ(keys.keyPress(character, correction, now += 400), QList<TKeyAction>({{C::NextQuestion}}))
            << character.toLatin1();
        // The character has already moved to the next question. If the release acted too, one
        // press would do two things, for instance 1 would also choose a menu item.
        EXPECT_TRUE(keys.keyUp(key, correction).isEmpty()) << character.toLatin1();
    }
    // C is the exception: its character does nothing and the release repeats the comment.
    EXPECT_TRUE(keys.keyPress('c', correction, now += 400).isEmpty());
    EXPECT_EQ(keys.keyUp(Qt::Key_C, correction), QList<TKeyAction>({{C::RepeatComment}}));

    // With the marks on screen but the correction left, V and F give no answer.
    correction.bloccoCommento = false;
    EXPECT_TRUE(keys.keyPress('V', correction, now += 400).isEmpty());
}

TEST(AnswerKeys, KeyUpTable) {
    struct Case {
        int key;
        TKeyState state;
        QList<TKeyAction> actions;
    };
    TKeyState plain;
    TKeyState newSheet;
    // The same N that gives DoubtfulFalse in the plain state asks for a new sheet once one is
    // available.
    newSheet.newSheetAvailable = true;
    TKeyState innerMenu;
    innerMenu.innerMenuEnabled = true;
    TKeyState review;
    // The next-error button is visible here but not enabled. Space moves on all the same, while
    // the Right arrow needs the enabled flag set in reviewNext.
    review.reviewPanelVisible = review.nextErrorVisible = true;
    TKeyState reviewNext = review;
    reviewNext.nextErrorEnabled = true;
    reviewNext.previousErrorAvailable = true;
    // Menu items count from zero, so key 3 gives item 2. With the inner menu enabled, 5 gives item
    // 4 and then the order by topic, but 6 gives only the mixed order.
    const Case cases[] = {
        {Qt::Key_A, plain, {{C::PlayQuestion}}},
        {Qt::Key_S, plain, {{C::DoubtfulTrue}}},
        {Qt::Key_N, plain, {{C::DoubtfulFalse}}},
        {Qt::Key_N, newSheet, {{C::NewSheet}}},
        {Qt::Key_O, plain, {}},
        {Qt::Key_R, plain, {}},
        {Qt::Key_3, plain, {{C::MenuItem, 2}}},
        {Qt::Key_5, innerMenu, {{C::MenuItem, 4}, {C::OrderByTopic}}},
        {Qt::Key_6, innerMenu, {{C::OrderMixed}}},
        {Qt::Key_Space, plain, {{C::ClearKey}}},
        {Qt::Key_Space, review, {{C::ClearKey}, {C::NextError}}},
        {Qt::Key_Right, review, {}},
        {Qt::Key_Right, reviewNext, {{C::NextError}}},
        {Qt::Key_Left, reviewNext, {{C::PreviousError}}},
        {Qt::Key_X, plain, {}},
    };
    const TAnswerKeys keys;
    for (const Case& c : cases)
        EXPECT_EQ(keys.keyUp(c.key, c.state), c.actions) << c.key;
}

TEST(AnswerKeys, DebugKeysOnlyInTheDebugState) {
    const TAnswerKeys keys;
    TKeyState state;
    EXPECT_TRUE(keys.keyDown(Qt::Key_G, state).isEmpty());
    EXPECT_TRUE(keys.keyDown(Qt::Key_A, state).isEmpty());
    EXPECT_TRUE(keys.keyUp(Qt::Key_J, state).isEmpty()) << "the swipe skips for everyone, the key only here";
    state.statoDebug = 1;
    EXPECT_EQ(keys.keyUp(Qt::Key_J, state), QList<TKeyAction>({{C::SkipQuestion}}));
    EXPECT_EQ(keys.keyDown(Qt::Key_G, state), QList<TKeyAction>({{C::GiveRightAnswer}}));
    EXPECT_EQ(keys.keyDown(Qt::Key_A, state), QList<TKeyAction>({{C::ToggleAutoAnswer}}));
    // A correction on screen silences G even in the debug state.
    state.bloccoCommento = true;
    EXPECT_TRUE(keys.keyDown(Qt::Key_G, state).isEmpty());

    // The first argument wins over the rest and moves on; the third asks for the right answer.
    // With both false the number decides: 0.1 answers true and 0.3 answers false.
    EXPECT_EQ(TAnswerKeys::autoAnswer(false, 0.1, false).command, C::AnswerTrue);
    EXPECT_EQ(TAnswerKeys::autoAnswer(false, 0.3, false).command, C::AnswerFalse);
    EXPECT_EQ(TAnswerKeys::autoAnswer(false, 0.1, true).command, C::GiveRightAnswer);
    EXPECT_EQ(TAnswerKeys::autoAnswer(true, 0.1, false).command, C::NextQuestion);
}

TEST(AnswerKeys, DoubtMarksAnswerDoubtfulOutsideAnExamReview) {
    // The first argument comes back as the answer and the second member marks it doubtful. For
    // tsEsame there is no value at all.
    EXPECT_EQ(TAnswerKeys::doubtMarkClick(false, tsNormale), (TGivenAnswer{false, true}));
    EXPECT_EQ(TAnswerKeys::doubtMarkClick(true, tsErrore), (TGivenAnswer{true, true}));
    EXPECT_FALSE(TAnswerKeys::doubtMarkClick(false, tsEsame).has_value());
}

TEST(AnswerKeys, EscAsksAndNoKeepsTheQuestion) {
    const TAnswerKeys keys;
    EXPECT_EQ(keys.keyDown(Qt::Key_Escape, {}), QList<TKeyAction>({{C::AskReturnToMenu}}));
    DialogScript boxes;
    // The scripted replies are used up in order: the first question gets "No" and returns false,
    // the second gets "Si" and returns true.
    boxes.pushAnswer("No");
    boxes.pushAnswer("Si");
    EXPECT_FALSE(TAnswerKeys::confermaRitornoMenu());
    EXPECT_TRUE(TAnswerKeys::confermaRitornoMenu());
    ASSERT_EQ(boxes.shownDialogs().size(), 2);
    EXPECT_EQ(boxes.shownDialogs()[0].caption, "Ritorno al menu principale");
    EXPECT_TRUE(boxes.shownDialogs()[0].text.startsWith("Si desidera terminare l'esercitazione corrente?"));
    EXPECT_TRUE(boxes.problems().isEmpty());
}

} // namespace
