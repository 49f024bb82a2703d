#pragma once

#include "core/Vocabulary.h"

#include <functional>

// The stick window works in its student's licence kind, with that student's name and sequence:
// on every way out (an error thrown included) the logged-in state comes back, and the quiz form's
// master of the mode it had is loaded again when the window changed the mode.
class TKeyGlobalsGuard {
public:
    // Loads master, topics and book of a mode; none is loaded when empty.
    explicit TKeyGlobalsGuard(std::function<bool(TModalitaQuiz)> caricaMaster = {});
    ~TKeyGlobalsGuard();
    TKeyGlobalsGuard(const TKeyGlobalsGuard&) = delete;
    TKeyGlobalsGuard& operator=(const TKeyGlobalsGuard&) = delete;

private:
    std::function<bool(TModalitaQuiz)> m_caricaMaster;
    TModalitaQuiz m_modo;
    TInfoCustomAllievo m_info;
    TTipoSequenza m_tipoSequenza;
    TTipoOrdineSq m_tipoOrdine;
    TTopicSet m_argomenti;
};
