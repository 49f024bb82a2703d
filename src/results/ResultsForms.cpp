#include "results/ResultsForms.h"

#include "quiz/FormMenu.h"
#include "quiz/FormSimVr.h"
#include "results/FormCross.h"
#include "results/FormLibro.h"
#include "results/FormPlayPause.h"
#include "results/FormRisultati.h"
#include "results/FormVfloat.h"
#include "results/FormVideo.h"
#include "shell/FormLogin.h"
#include "shell/FormsRegistry.h"
#include "shell/LoginLinks.h"
#include "shell/PlaceholderPage.h"
#include "widgets/ModalShow.h"

namespace {

// The quiz form and the main menu open the results window on the logged-in student's files.
void linkResultsWindow() {
    if (FormSimVr)
        FormSimVr->hooks.mostraRisultati = [](int entryContext) {
            QuizSession& session = FormSimVr->Session();
            MostraRisultati(session.CdsAllievo(), session.CdsStoricoSchede(), entryContext);
        };
    if (FormMenu)
        FormMenu->hooks.mostraRisultati = [] {
            if (FormSimVr)
                MostraRisultati(FormSimVr->Session().CdsAllievo(), FormSimVr->Session().CdsStoricoSchede(), 3);
        };
}

// The video window is made the first time a lesson or a question's clip asks for it; null when it
// cannot be made (said in the log).
TFormVideo* finestraVideo() {
    if (!FormVideo)
        formsRegistry().ensureOrNull(LongLivedForm::Video);
    return FormVideo;
}

// The quiz form plays its clips through the video window and opens the textbook; its menu opens
// the video lessons and the crossroads trainer.
void linkMediaWindows() {
    if (!FormSimVr)
        return;
    TFormSimVr::Hooks& hooks = FormSimVr->hooks;
    hooks.preparaVideo = [] { finestraVideo(); };
    hooks.mostraVideo = [] {
        if (TFormVideo* video = finestraVideo())
            showModal(video);
    };
    hooks.mostraIncroci = [] {
        if (FormCross)
            showModal(FormCross);
    };
    hooks.mostraLibro = [](int pagina) { ApriLibro(FormLogin ? FormLogin->JfPkgLibro : nullptr, pagina); };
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

// The quiz form plays a crossroads figure's right animation, with its marks from the trainer's
// table; while the table is not open the hook stays unset and the quiz form says so.
void linkCrossroadsTable(TFormCross* form) {
    if (!FormSimVr)
        return;
    if (!form->TableCross.isOpen()) {
        FormSimVr->hooks.tabellaIncroci = nullptr;
        return;
    }
    FormSimVr->hooks.tabellaIncroci = [](const QString& incrocio, int& inizio, int& fine) {
        return FormCross && FormCross->TableCross.marks(incrocio, inizio, fine);
    };
    QObject::connect(form, &QObject::destroyed, [] {
        if (FormSimVr)
            FormSimVr->hooks.tabellaIncroci = nullptr;
    });
}

} // namespace

void registerResultsForms() {
    FormsRegistry& forms = formsRegistry();
    forms.setFactory(LongLivedForm::Cross, [] {
        // The quiz form and the main menu are made before the first of these windows.
        linkResultsWindow();
        linkMediaWindows();
        auto* form = new TFormCross;
        linkCrossroadsTable(form);
        return form;
    });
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
    loginLinks().idle.resultsWindowVisible = [] { return FormRisultati && FormRisultati->isVisible(); };
}
