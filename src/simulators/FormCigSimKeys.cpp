#include "simulators/FormCigSim.h"

#include "core/Globals.h"

// The audio of the AM and moped window.

// In the moped kind the question audio is requested all the same; the quiz form plays none there.
void TFormCigSim::BtAudioClick() {
    suonaDomandaEsame(m_model.get(), m_hooks, InfoCustomAllievo.LinguaCommnt);
}

// A click on the text plays nothing in the moped kind.
void TFormCigSim::MemoDomClick() {
    if (ModoQuiz != mqCig && InfoCustomAllievo.LinguaTxtDom != LiNoAudio && InfoCustomAllievo.LinguaCommnt != LiNoAudio)
        suonaDomandaEsame(m_model.get(), m_hooks, InfoCustomAllievo.LinguaTxtDom);
}
