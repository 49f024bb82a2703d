/*
 * Stands in for the user when boxes are shown: answers are queued beforehand, and dialogShown
 * records each box and hands out the next answer in order. Unanswered boxes are noted as problems.
 */
#include "widgets/DialogScript.h"

#include <QtGlobal>

namespace {
DialogScript* g_active = nullptr;
}

DialogScript::DialogScript() {
    Q_ASSERT_X(!g_active, "DialogScript", "only one script may live at a time");
    g_active = this;
}

DialogScript::~DialogScript() {
    // A script that is not the registered one leaves the pointer alone.
    if (g_active == this)
        g_active = nullptr;
}

void DialogScript::pushAnswer(const QString& button, bool ctrlHeld) {
    m_answers.append(DialogAnswer{button, ctrlHeld});
}

void DialogScript::pushClose(bool ctrlHeld) {
    // An empty button name stands for closing the box.
    m_answers.append(DialogAnswer{QString(), ctrlHeld});
}

void DialogScript::pushKey(int key) {
    m_answers.append(DialogAnswer{QString(), false, key});
}

QStringList DialogScript::shownTexts() const {
    QStringList texts;
    for (const ShownDialog& dialog : m_shown)
        texts << dialog.text;
    return texts;
}

DialogScript* DialogScript::active() {
    return g_active;
}

std::optional<DialogAnswer> DialogScript::dialogShown(const ShownDialog& dialog) {
    m_shown.append(dialog);
    // A box that is not modal is recorded but uses up no answer.
    if (!dialog.modal)
        return std::nullopt;
    if (m_answers.isEmpty()) {
        reportProblem(QStringLiteral("no answer queued for the box \"%1\"").arg(dialog.text));
        return std::nullopt;
    }
    return m_answers.takeFirst();
}

void DialogScript::reportProblem(const QString& problem) {
    m_problems.append(problem);
}
