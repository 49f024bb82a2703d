/*
 * Shows a notice with a single button and turns its outcome into a number for the caller. The call
 * blocks in a local event loop, which ends on the dialog's finished signal or on the timer,
 * whichever comes first.
 */
#include "shell/PowerOffQuestion.h"

#include "core/Log.h"
#include "widgets/MessageDialog.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <exception>

namespace {
constexpr int kAnswerRimanda = 3;
constexpr int kTimedOut = 2;
} // namespace

int AskPowerOffQuestion(QWidget* owner, int showMs) {
    try {
        const QString lines = QStringLiteral("Il server ha richiesto lo spegnimento del computer.<br>"
                                             "Premere \"Rimanda\" se non si desidera uscire adesso.");
        const QString body = QStringLiteral("<FONT size=\"1\"><hr><br></FONT><FONT size=\"11\"><P align=\"right\">") +
                             lines + QStringLiteral("</P></FONT>");
        // The owner may destroy the dialog while the loop runs; the QPointer then becomes null and
        // the delete below does nothing.
        QPointer<MessageDialog> box = new MessageDialog(owner, QStringLiteral("Uscita da Vantorigo"), body,
                                                        Qt::AlignRight, {{QStringLiteral("Rimanda"), kAnswerRimanda}});
        int result = kTimedOut;
        QEventLoop wait;
        QTimer::singleShot(showMs, &wait, &QEventLoop::quit);
        // With the loop as context, the connection ends before the locals captured by reference
        // are gone.
        QObject::connect(box, &QDialog::finished, &wait, [&result, &wait](int answer) {
            result = answer == kAnswerRimanda ? kAnswerRimanda : kTimedOut;
            wait.quit();
        });
        box->centreOver(nullptr);
        box->showNotice(false);
        wait.exec();
        delete box.data();
        return result;
    } catch (const std::exception&) {
        PlayBeep(1);
        return 0;
    }
}
