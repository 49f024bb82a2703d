#pragma once

#include "engine/SchedaEsameModel.h"

#include <QString>

#include <functional>

// What an exam window asks of the quiz form and of the windows above the engine; an empty hook
// does nothing.
struct THooksSchedaEsame {
    // The quiz form takes the scored sheet into its error review (panel shown, first error next).
    std::function<void()> correzione;
    // The quiz form's error review panel is showing.
    std::function<bool()> correzioneVisibile;
    std::function<void()> clearInterfaccia;
    // The results window, modal.
    std::function<void()> mostraRisultati;
    // The question audio in a language, and its stop.
    std::function<void(TLinguaggioId lingua)> suonaAudio;
    std::function<void()> fermaAudio;
    // The question audio takes a volume (0..100).
    std::function<void(int volume)> impostaVolume;
    // Surname and first name of the student.
    std::function<QString()> nomeAllievo;
};

// An exam window as the quiz form sees it: it takes the quiz form's exam services and hooks, and
// stops its debug auto-fill when asked.
class TFinestraEsameCollegabile {
public:
    virtual ~TFinestraEsameCollegabile() = default;
    virtual void collega(const TServiziEsame& servizi, THooksSchedaEsame hooks) = 0;
    virtual void fermaRispostaAutomatica() = 0;
};

// The question audio of the page an exam window shows, in a language: the summary moves the master,
// so it is put back on that question first. Nothing without a sheet, a language or the hook.
void suonaDomandaEsame(SchedaEsameModel* model, const THooksSchedaEsame& hooks, TLinguaggioId lingua);
