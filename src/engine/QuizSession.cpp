#include "engine/QuizSession.h"

#include "core/Globals.h"
#include "core/StudentSession.h"

QuizSession::QuizSession() = default;

QuizSession::~QuizSession() {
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
    m_storicoDaSalvare = false;
}
