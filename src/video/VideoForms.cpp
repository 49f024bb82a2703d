#include "video/VideoForms.h"

#include "quiz/FormSimVr.h"
#include "shell/FormsRegistry.h"
#include "video/FormPlayPause.h"
#include "video/FormVfloat.h"
#include "video/FormVideo.h"
#include "widgets/ModalShow.h"

namespace {

// The video window is made the first time a lesson or a question's clip asks for it; null when it
// cannot be made (said in the log).
TFormVideo* finestraVideo() {
    if (!liveForm<TFormVideo>())
        formsRegistry().ensureOrNull(ProgramForm::Video);
    return liveForm<TFormVideo>();
}

void linkVideoWindow(TFormVideo* video) {
    if (!liveForm<TFormSimVr>())
        return;
    liveForm<TFormSimVr>()->hooks.video = video;
    QObject::connect(video, &QObject::destroyed, [] {
        if (liveForm<TFormSimVr>())
            liveForm<TFormSimVr>()->hooks.video = nullptr;
    });
}

} // namespace

void linkVideoToQuizForm() {
    if (!liveForm<TFormSimVr>())
        return;
    TFormSimVr::Hooks& hooks = liveForm<TFormSimVr>()->hooks;
    hooks.preparaVideo = [] { finestraVideo(); };
    hooks.mostraVideo = [] {
        if (TFormVideo* video = finestraVideo())
            showModal(video);
    };
}

void registerVideoForms() {
    FormsRegistry& forms = formsRegistry();
    // Most sessions watch no lesson and no clip.
    forms.setFactory(
        ProgramForm::Video,
        [] {
            auto* form = new TFormVideo;
            linkVideoWindow(form);
            return form;
        },
        FormsRegistry::Creation::OnFirstUse);
    forms.setFactory(ProgramForm::Vfloat, [] { return new TFormVfloat; });
    forms.setFactory(ProgramForm::PlayPause, [] { return new TFormPlayPause; });
}
