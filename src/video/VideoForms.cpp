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
    if (!FormVideo)
        formsRegistry().ensureOrNull(LongLivedForm::Video);
    return FormVideo;
}

void linkVideoWindow(TFormVideo* video) {
    if (!FormSimVr)
        return;
    FormSimVr->hooks.video = video;
    QObject::connect(video, &QObject::destroyed, [] {
        if (FormSimVr)
            FormSimVr->hooks.video = nullptr;
    });
}

} // namespace

void linkVideoToQuizForm() {
    if (!FormSimVr)
        return;
    TFormSimVr::Hooks& hooks = FormSimVr->hooks;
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
        LongLivedForm::Video,
        [] {
            auto* form = new TFormVideo;
            linkVideoWindow(form);
            return form;
        },
        FormsRegistry::Creation::OnFirstUse);
    forms.setFactory(LongLivedForm::Vfloat, [] { return new TFormVfloat; });
    forms.setFactory(LongLivedForm::PlayPause, [] { return new TFormPlayPause; });
}
