#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Scripted answers for the program's message boxes, so that a test can drive a flow that asks
// questions without anybody pressing a button and without sleeping.
//
//     DialogScript script;                 // from now on no box waits for a person
//     script.pushAnswer("Solo clients");    // the next modal box presses this button
//     script.pushClose(true);               // the one after closes with no button, Ctrl held
//     runTheFlow();
//     EXPECT_EQ(script.shownTexts(), QStringList({"...", "..."}));
//     EXPECT_TRUE(script.problems().isEmpty());
//
// While a DialogScript object lives, every modal box takes the oldest queued answer when it
// opens and is answered as soon as the event loop runs; a box that finds the queue empty closes
// as if the person closed it, and that is noted in problems(), as is an answer naming a button
// the box does not have or has disabled. Boxes without buttons (notices) are recorded and take
// no answer. Without a DialogScript object the boxes wait for a person as usual.
// Only one script may live at a time; it belongs to the GUI thread.
//
// A dialog class of its own that wants to be scriptable calls DialogScript::active() when it
// opens, hands it a ShownDialog and applies the answer it gets back.
struct DialogAnswer {
    QString button; // caption of the button to press; empty: close the box without a button
    bool ctrlHeld = false;
    int key = 0; // a key pressed in the box instead (Qt::Key_Return ...), as a person would
};

struct ShownDialog {
    QString caption;
    QString text; // the body as plain text, line breaks as "\n"
    QStringList buttons;
    QStringList disabledButtons;
    bool modal = true;
};

class DialogScript {
public:
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    void pushAnswer(const QString& button, bool ctrlHeld = false);
    void pushClose(bool ctrlHeld = false);
    // The next modal box gets the key: what Return or Escape does there. A key that leaves the
    // box open is noted in problems() and the box closed.
    void pushKey(int key);

    const QList<ShownDialog>& shownDialogs() const { return m_shown; }
    QStringList shownTexts() const;
    qsizetype pendingAnswers() const { return m_answers.size(); }
    QStringList problems() const { return m_problems; }

    // For dialog classes: records the box and returns the answer for a modal one (none when the
    // queue is empty, which is noted as a problem).
    static DialogScript* active();
    std::optional<DialogAnswer> dialogShown(const ShownDialog& dialog);
    void reportProblem(const QString& problem);

private:
    QList<DialogAnswer> m_answers;
    QList<ShownDialog> m_shown;
    QStringList m_problems;
};
