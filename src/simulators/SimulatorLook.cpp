#include "simulators/SimulatorLook.h"

#include "packages/JfPkgImages.h"
#include "packages/JfPkgImagesImage.h"
#include "shell/FormLogin.h"
#include "simulators/SimulatorArtwork.h"

#include <QLabel>
#include <QPushButton>

namespace simlook {

QLabel* etichetta(QWidget* parent, const QString& name, const QString& style) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(style);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QPushButton* bottone(QWidget* parent, const QString& name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus); // the window's own keys drive the sheet
    return button;
}

QPushButton* bottoneFigura(QWidget* parent, const QString& name, const QString& picture, QSize size) {
    QPushButton* button = bottone(parent, name);
    button->setFixedSize(size);
    button->setIcon(SimulatorPicture(picture, size - QSize(6, 6)));
    button->setIconSize(size - QSize(6, 6));
    button->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;}"
                                         "QPushButton:pressed{padding-top:2px;}"));
    return button;
}

TLayoutSchermo layoutPer(TvtScreenMode mode) {
    switch (mode) {
    case smWide:
        return {QStringLiteral("Back_Simulazione_wd"), 184, {43, 267, 517, 355}, 602, 628, 837, 33, 78, 17};
    case smFilm:
        return {QStringLiteral("Back_Simulazione_sn"), 224, {43, 267, 550, 355}, 637, 679, 897, 33, 78, 17};
    default:
        return {QStringLiteral("Back_Simulazione_qt"), 54, {39, 266, 302, 310}, 380, 598, 598, 34, 76, 16};
    }
}

QImage figuraSegnale(const QString& figura) {
    bool numero = false;
    const int id = figura.trimmed().toInt(&numero);
    if (!numero || id == 0 || !FormLogin || !FormLogin->JfPkgSignal)
        return {};
    TJfPkgImagesImage* image = FormLogin->JfPkgSignal->Images()->FindId(id);
    return image ? image->Picture() : QImage();
}

} // namespace simlook
