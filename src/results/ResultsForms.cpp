#include "results/ResultsForms.h"

#include "results/FormCross.h"
#include "results/FormPlayPause.h"
#include "results/FormRisultati.h"
#include "results/FormVfloat.h"
#include "results/FormVideo.h"
#include "shell/FormsRegistry.h"
#include "shell/LoginLinks.h"

void registerResultsForms() {
    FormsRegistry& forms = formsRegistry();
    forms.setFactory(LongLivedForm::Cross, [] { return new TFormCross; });
    forms.setFactory(LongLivedForm::Video, [] { return new TFormVideo; });
    forms.setFactory(LongLivedForm::Vfloat, [] { return new TFormVfloat; });
    forms.setFactory(LongLivedForm::PlayPause, [] { return new TFormPlayPause; });
    loginLinks().idle.resultsWindowVisible = [] { return FormRisultati && FormRisultati->isVisible(); };
}
