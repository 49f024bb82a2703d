/*
 * One repeating timer drives the debug filling, and every 10 ms tick runs the caller's passo. The
 * attiva flag says whether the filling is wanted, while the timer says whether it is running. At
 * the end of a sheet proseguiDopo leaves both alone or switches both off.
 */
#include "engine/ExamAutoFill.h"

#include "core/Globals.h"

#include <QTimer>

ExamAutoFill::ExamAutoFill(QObject* parent, std::function<void()> passo, std::function<void(const QString&)> contatore)
    : m_timer(new QTimer(parent)), m_contatore(std::move(contatore)) {
    m_timer->setInterval(10);
    QObject::connect(m_timer, &QTimer::timeout, parent, std::move(passo));
}

void ExamAutoFill::avvia(const SchedaEsameModel* model) {
    if (StatoDebug == 0 || !attiva || !model)
        return;
    m_contatore(QStringLiteral("Autocompilazione schede: ") + QString::number(model->SkdfFromShowAut));
    m_passi = 0;
    m_timer->start();
}

void ExamAutoFill::ferma() {
    attiva = false;
    m_timer->stop();
    m_contatore(QString());
}

void ExamAutoFill::commuta(const SchedaEsameModel* model) {
    attiva = !attiva;
    if (attiva)
        avvia(model);
    else
        ferma();
}

// Leaves attiva set, unlike ferma, so proseguiDopo can still let the filling go on.
void ExamAutoFill::fermaTick() {
    m_timer->stop();
}

bool ExamAutoFill::proseguiDopo(const SchedaEsameModel& model, const TEsitoScheda& esito) {
    if (attiva && model.proseguiAutomatica(esito.numScheda))
        return true;
    ferma();
    return false;
}
