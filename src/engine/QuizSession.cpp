/*
 * Starts and ends the session: leftover temporary copies are swept and logged, then a retry is
 * scheduled if work already waits. Archive and history are closed before they are freed.
 */
#include "engine/QuizSession.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/StudentSession.h"

QuizSession::QuizSession() : m_retry(std::make_unique<QTimer>()) {
    m_retry->setSingleShot(true);
    // The timer fires once per start, so each further try must be scheduled again.
    QObject::connect(m_retry.get(), &QTimer::timeout, [this] { deliverWaitingWork(); });
    for (const QString& copy : m_sync.store().sweepTemporaries())
        WriteLog(QString(), 4, QStringLiteral("Copia temporanea di risposte in attesa eliminata - File: ") + copy);
    if (m_sync.store().anyWaiting())
        scheduleRetry(FirstRetryMs);
}

QuizSession::~QuizSession() {
    // The topic list is global and would otherwise outlive the session.
    studentSession().ArrArgomenti.clear();
}

bool QuizSession::stickReachable() {
    if (OperateMode != omCustomKey || !hooks.checkDriveConnect)
        return true;
    return hooks.checkDriveConnect();
}

void QuizSession::freeArchivio() {
    if (m_allievo)
        m_allievo->Close();
    m_allievo.reset();
}

void QuizSession::freeStorico() {
    if (m_storico)
        m_storico->Close();
    m_storico.reset();
}
