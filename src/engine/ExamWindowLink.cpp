/*
 * Sound starts after posizionaMaster succeeds; on failure the question stays silent.
 */
#include "engine/ExamWindowLink.h"

void suonaDomandaEsame(SchedaEsameModel* model, const THooksSchedaEsame& hooks, TLinguaggioId lingua) {
    if (!model || lingua == LiNoAudio || !hooks.suonaAudio)
        return;
    if (model->posizionaMaster())
        hooks.suonaAudio(lingua);
}
