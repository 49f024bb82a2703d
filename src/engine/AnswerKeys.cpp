/*
 * Translates the quiz form's key events into lists of commands without running them; the answer
 * depends on the key and on the state passed in. Key down, character and key up have separate
 * rules, and key up joins the results of two tables. The only thing remembered between calls is
 * when the last character was accepted, which keyPress() sets and KeyDelayTimer() clears. While a
 * correction waits, most characters mean the next question.
 */
#include "engine/AnswerKeys.h"

#include "core/Globals.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"
#include "toolbox/TrkTools.h"

namespace {

using C = TKeyCommand;

QList<TKeyAction> firstTable(int key, const TKeyState& state) {
    switch (key) {
    case Qt::Key_A:
        return {{C::PlayQuestion}};
    case Qt::Key_O:
        return state.optionsReachable ? QList<TKeyAction>{{C::OpenOptions}} : QList<TKeyAction>{};
    case Qt::Key_D:
        return {{C::SpeakTextLanguage}};
    case Qt::Key_C:
        return {{C::SwitchLanguage}};
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
    case Qt::Key_4:
    case Qt::Key_5:
        // Items count from zero: Key_3 gives item 2.
        return {{C::MenuItem, key - Qt::Key_1}};
    case Qt::Key_S:
        return {{C::DoubtfulTrue}};
    case Qt::Key_N:
        // N has two meanings: a new sheet when one can be had, otherwise a doubtful "false".
        return {{state.newSheetAvailable ? C::NewSheet : C::DoubtfulFalse}};
    case Qt::Key_R:
        return state.statisticsVisible ? QList<TKeyAction>{{C::Statistics}} : QList<TKeyAction>{};
    case Qt::Key_L:
        return {{C::Book}};
    case Qt::Key_J: // the key is a developer's; the swipe on the question skips for everyone
        return state.statoDebug != 0 ? QList<TKeyAction>{{C::SkipQuestion}} : QList<TKeyAction>{};
    default:
        return {};
    }
}

QList<TKeyAction> secondTable(int key, const TKeyState& state) {
    // The inner menu takes over this table: while it is enabled, Space, the arrows and X give
    // nothing here.
    if (state.innerMenuEnabled) {
        if (key == Qt::Key_5)
            return {{C::OrderByTopic}};
        if (key == Qt::Key_6)
            return {{C::OrderMixed}};
        return {};
    }
    switch (key) {
    case Qt::Key_Space: {
        QList<TKeyAction> actions{{C::ClearKey}};
        if (state.reviewPanelVisible && state.nextErrorVisible)
            actions.append({C::NextError});
        return actions;
    }
    case Qt::Key_Right:
        if (state.reviewPanelVisible && state.nextErrorVisible && state.nextErrorEnabled)
            return {{C::NextError}};
        return {};
    case Qt::Key_Left:
        if (state.reviewPanelVisible && state.previousErrorAvailable)
            return {{C::PreviousError}};
        return {};
    case Qt::Key_X:
        // Needs exactly 2, while the other debug keys work with any value but 0.
        return state.statoDebug == 2 ? QList<TKeyAction>{{C::ShowDebug}} : QList<TKeyAction>{};
    default:
        return {};
    }
}

} // namespace

QList<TKeyAction> TAnswerKeys::keyDown(int key, const TKeyState& state) const {
    switch (key) {
    case Qt::Key_Escape:
        return {{C::AskReturnToMenu}};
    case Qt::Key_A:
        return state.statoDebug != 0 ? QList<TKeyAction>{{C::ToggleAutoAnswer}} : QList<TKeyAction>{};
    case Qt::Key_V:
        return {{C::PressTrue}};
    case Qt::Key_F:
        return {{C::PressFalse}};
    case Qt::Key_G:
        if (state.statoDebug != 0 && !state.bloccoCommento)
            return {{C::GiveRightAnswer}};
        return {};
    default:
        return {};
    }
}

QList<TKeyAction> TAnswerKeys::keyPress(QChar character, const TKeyState& state, qint64 nowMs) {
    // After a character accepted at 1000, one at 1299 is dropped and one at 1300 passes. A dropped
    // character does not restart the delay, so holding a key cannot block input for good.
    if (m_keyDelayStart >= 0 && nowMs - m_keyDelayStart < KeyDelayMs)
        return {};
    // Set before the character is looked at, so one that gives no command starts the delay too.
    m_keyDelayStart = nowMs;
    const QChar upper = character.toUpper();
    // C is left out because its key up repeats the comment; moving on here would take the
    // correction away first. A null character is no reason to move on either.
    if (!upper.isNull() && state.bloccoCommento && upper != QLatin1Char('C'))
        return {{C::NextQuestion}};
    if (!state.answerMarksVisible) {
        if (upper == QLatin1Char('V'))
            return {{C::AnswerTrue}};
        if (upper == QLatin1Char('F'))
            return {{C::AnswerFalse}};
    }
    return {};
}

QList<TKeyAction> TAnswerKeys::keyUp(int key, const TKeyState& state) const {
    if (state.bloccoCommento)
        return key == Qt::Key_C ? QList<TKeyAction>{{C::RepeatComment}} : QList<TKeyAction>{};
    // Both tables are asked and their commands run in this order. With the inner menu enabled, 5
    // gives MenuItem with item 4 and then OrderByTopic.
    return firstTable(key, state) + secondTable(key, state);
}

void TAnswerKeys::KeyDelayTimer() {
    m_keyDelayStart = -1;
    rkTools.SvuotaCodaMousekey();
}

std::optional<TGivenAnswer> TAnswerKeys::doubtMarkClick(bool trueMark, TTipoSequenza sequence) {
    if (sequence == tsEsame)
        return std::nullopt;
    return TGivenAnswer{trueMark, true};
}

bool TAnswerKeys::confermaRitornoMenu() {
    // Any result but mrOk, such as closing the dialog, counts as staying in the exercise.
    return messages().DialogQuery(nullptr, pmaLeft,
                                  {QStringLiteral("Ritorno al menu principale"),
                                   tableText(Txt::TerminareEsercitazione, studentSession().IdLingua),
                                   QStringLiteral("TFormSimVr.FormKeyDown()")}) == MessageService::mrOk;
}

TKeyAction TAnswerKeys::autoAnswer(bool bloccoCommento, double x, bool shiftHeld) {
    if (bloccoCommento)
        return {C::NextQuestion};
    // The limits are cumulative: 0.15 answers true, 0.3 false and 0.7 right. Shift switches off
    // both tests, leaving only the right answer.
    if (x < 0.2 && !shiftHeld)
        return {C::AnswerTrue};
    if (x < 0.4 && !shiftHeld)
        return {C::AnswerFalse};
    return {C::GiveRightAnswer};
}
