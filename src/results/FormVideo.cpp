#include "results/FormVideo.h"

TFormVideo* FormVideo = nullptr;

TFormVideo::TFormVideo() : TGlobalForm(FormVideo) {
    setObjectName(QStringLiteral("FormVideo"));
}
