#include "engine/QuizSession.h"

#include "core/Globals.h"

QuizSession::QuizSession() = default;

QuizSession::~QuizSession() {
    ArrArgomenti.clear();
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
