#include "core/StudentSession.h"
#include "simulators/FormCigSim.h"

#include "core/Globals.h"

// The audio of the AM and moped window.

// In the moped kind the question audio is requested all the same; the quiz form plays none there.
void TFormCigSim::BtAudioClick() {
    suonaDomandaEsame(m_model.get(), m_hooks, studentSession().InfoCustomAllievo.LinguaCommnt);
}

// A click on the text plays nothing in the moped kind.
void TFormCigSim::MemoDomClick() {
    if (studentSession().ModoQuiz != mqCig && studentSession().InfoCustomAllievo.LinguaTxtDom != LiNoAudio &&
        studentSession().InfoCustomAllievo.LinguaCommnt != LiNoAudio)
        suonaDomandaEsame(m_model.get(), m_hooks, studentSession().InfoCustomAllievo.LinguaTxtDom);
}
