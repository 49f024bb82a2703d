/*
 * Turns mouse clicks and the audio button of a single-statement window into a duplicate check or
 * sound. Both audio handlers end in suona and differ only in the student language they pass. A
 * release on Label_rp runs the check first, then goes to the base filter like any other event, and
 * there clicks on the question text are picked up.
 */
#include "core/StudentSession.h"
#include "simulators/SingleStatementExamWindow.h"

#include "core/Globals.h"
#include "engine/SheetDiagnostics.h"
#include "widgets/MessageDialog.h"

#include <QLabel>
#include <QMouseEvent>

// The clicks, the audio and the debug aids of the single-statement exam windows.

bool SingleStatementExamWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && watched == Label_rp)
        Label_rpClick(static_cast<QMouseEvent*>(event)->modifiers());
    return TrueFalseExamWindow::eventFilter(watched, event);
}

// Debug aid of the windows whose sheets draw from many chapters: positions on one archive record.
void SingleStatementExamWindow::Label_rpClick(Qt::KeyboardModifiers modifiers) {
    if (!m_model || m_inComposizione)
        return;
    const bool ricomponi = (modifiers & Qt::ControlModifier) && (modifiers & Qt::AltModifier);
    const TAvvisoDoppie avviso = m_model->ControlloDoppie(ricomponi);
    if (avviso.caption.isEmpty())
        return;
    // Escaped before the break tags go in, or those tags would be escaped too and show as text.
    QString body = avviso.text.toHtmlEscaped();
    body.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    MessageDialog box(this, avviso.caption,
                      QStringLiteral("<div style=\"white-space:pre\">") + body + QStringLiteral("</div>"),
                      Qt::AlignLeft, {{QStringLiteral("OK"), 1}});
    box.run();
}

void SingleStatementExamWindow::BtAudioClick() {
    suona(studentSession().InfoCustomAllievo.LinguaCommnt);
}

void SingleStatementExamWindow::MemoDomClick() {
    // A click on the text stays silent if either language is LiNoAudio, although only LinguaTxtDom
    // is played.
    if (studentSession().InfoCustomAllievo.LinguaTxtDom != LiNoAudio &&
        studentSession().InfoCustomAllievo.LinguaCommnt != LiNoAudio)
        suona(studentSession().InfoCustomAllievo.LinguaTxtDom);
}

void SingleStatementExamWindow::suona(TLinguaggioId lingua) {
    suonaDomandaEsame(m_model.get(), m_hooks, lingua);
}
