#pragma once

#include "core/Vocabulary.h"

#include <QChar>
#include <QList>

#include <optional>

// What a key asks the quiz form to do. The window runs the command with its own handlers.
enum class TKeyCommand {
    AskReturnToMenu,  // Esc: confermaRitornoMenu(), then BtMenuClick on "Si"
    ToggleAutoAnswer, // debug: the automatic answerer on or off
    PressTrue,        // shows TbRispostaV pressed; the answer comes with the character
    PressFalse,
    GiveRightAnswer, // debug: presses the right button and answers right
    NextQuestion,    // ProssimaDomanda
    AnswerTrue,      // TbRispostaVClick
    AnswerFalse,
    RepeatComment,     // the comment audio again
    PlayQuestion,      // the spoken question in the audio language
    OpenOptions,       // MenuProgram item 0
    SpeakTextLanguage, // MDomandaClick
    SwitchLanguage,    // MDomandaDblClick
    MenuItem,          // MenuGenerale item `item` (0..4)
    DoubtfulTrue,      // LbDubbVClick
    DoubtfulFalse,     // LbDubbFClick
    NewSheet,          // BtNuovaSchedaEsameClick
    Statistics,
    Book,
    SkipQuestion,  // SaltaDomanda
    OrderByTopic,  // MenuOrdinamento item 0
    OrderMixed,    // MenuOrdinamento item 1
    ClearKey,      // the key goes no further
    NextError,     // BtErrorSimPostClick
    PreviousError, // BtErrorSimPreClick
    ShowDebug,
};

struct TKeyAction {
    TKeyCommand command;
    int item = 0;
    bool operator==(const TKeyAction&) const = default;
};

// What the quiz form shows when a key comes.
struct TKeyState {
    bool bloccoCommento = false;     // a correction waits
    bool answerMarksVisible = false; // SpNoVF
    quint8 statoDebug = 0;
    bool optionsReachable = false;   // school server, or the program menu shown
    bool newSheetAvailable = false;  // BtNuovaSchedaEsame visible and enabled
    bool statisticsVisible = false;  // BtStatistiche
    bool reviewPanelVisible = false; // SpDomEsame
    bool nextErrorVisible = false;   // BtErrorSimPost
    bool nextErrorEnabled = false;
    bool previousErrorAvailable = false; // BtErrorSimPre visible and enabled
    bool innerMenuEnabled = false;       // option PEnableMenuInterno
};

// An answer: what the student says and whether it is marked doubtful.
struct TGivenAnswer {
    bool risposta;
    bool dubbia;
    bool operator==(const TGivenAnswer&) const = default;
};

// The key table of the quiz form. One press arrives as key down, character, key up, in that order;
// each gives the commands to run, in order. A character is taken at most once per KeyDelayMs, so a
// held or repeated key gives one answer or one step at a time; when the delay ends the window
// calls KeyDelayTimer(), which throws away the input that piled up meanwhile.
class TAnswerKeys {
public:
    static constexpr int KeyDelayMs = 300;

    QList<TKeyAction> keyDown(int key, const TKeyState& state) const;
    // nowMs: a monotonic tick (platform::clock().tickCount()). Letters arrive in either case.
    QList<TKeyAction> keyPress(QChar character, const TKeyState& state, qint64 nowMs);
    QList<TKeyAction> keyUp(int key, const TKeyState& state) const;
    void KeyDelayTimer();

    // The "?" beside a button: the same answer marked doubtful; nothing in an exam review.
    static std::optional<TGivenAnswer> doubtMarkClick(bool trueMark, TTipoSequenza sequence);

    // Esc: asks whether to leave the exercise; true on "Si".
    static bool confermaRitornoMenu();

    // The debug answerer's move for a uniform x in [0, 1): about one answer in five true, one false,
    // the rest right; all right with Shift held.
    static TKeyAction autoAnswer(bool bloccoCommento, double x, bool shiftHeld);

private:
    qint64 m_keyDelayStart = -1;
};
