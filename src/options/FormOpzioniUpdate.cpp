// The update panel of the options window's page 3 and the client update button: the window lends
// its label, bar, balloons and pages to rkUpdate and TClientAlign, which hold the logic.

#include "maintenance/model/Update.h"
#include "options/FormOpzioni.h"
#include "shell/FormLogin.h"
#include "toolbox/ui/WindowTools.h"
#include "widgets/BgrColor.h"
#include "widgets/SmoothPanel.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Full scale of the progress bar. Download sizes are 64-bit while QProgressBar takes int, so
// progress is scaled to thousandths instead of being shown in bytes.
constexpr qint64 kBarSteps = 1000;

} // namespace

// PnUpdate and BtTestAlignServer must already exist, since both are used here without a check. The
// hooks capture this window, so they may be called only while it is alive.
void TFormOpzioni::bindUpdates() {
    BtTestUpgrades = new QPushButton(QStringLiteral("Test aggiornamenti"), PnUpdate);
    BtTestUpgrades->setObjectName(QStringLiteral("BtTestUpgrades"));
    BtTestUpgrades->setToolTip(QStringLiteral("Controlla la presenza e gestisce gli aggiornamenti da internet"));
    PnUpdate->setFixedSize(320, 160);
    // The cast is unchecked, so PnUpdate must already have a QVBoxLayout as its layout.
    static_cast<QVBoxLayout*>(PnUpdate->layout())->addWidget(BtTestUpgrades);
    connect(BtTestUpgrades, &QPushButton::clicked, this, &TFormOpzioni::BtTestUpgradesClick);
    BtTestAlignServer->setToolTip(
        QString::fromUtf8("Se sono presenti e installati aggiornamenti sul server sarà aggiornato anche il client "));
    connect(BtTestAlignServer, &QPushButton::clicked, this, &TFormOpzioni::BtTestAlignServerClick);

    // The hooks give the position in window coordinates; the balloon needs screen coordinates,
    // hence mapToGlobal. Both hook sets below use this one lambda.
    const auto balloon = [this](QPoint where, const QString& title, const QString& text, int msDelay) {
        windowTools.ShowBalloonTip(mapToGlobal(where), this, 1, title, text, colorFromBgr(15463405),
                                   colorFromBgr(5865571), msDelay);
    };
    TUpdateHooks& hooks = rkUpdate.hooks;
    hooks.label = [this](const QString& text) { LbInternet->setText(text); };
    hooks.progress = [this](qint64 received, qint64 total) {
        PBarUpdate->setRange(0, kBarSteps);
        // With 512 of 2048 bytes received the bar stands at 250. A total of zero or less leaves it
        // at 0, which also avoids the division, and qMin stops it at 1000 if more arrives than
        // announced.
        PBarUpdate->setValue(total > 0 ? int(qMin(received, total) * kBarSteps / total) : 0);
    };
    hooks.windowShown = [this] { return isVisible(); };
    hooks.currentPage = [this] { return Pager_Impostazioni->currentIndex(); };
    hooks.showPage = [this](int page) { Pager_Impostazioni->setCurrentIndex(page); };
    hooks.balloon = balloon;
    hooks.operazioniAttive = [this] { return Situazione.OperazioniAttive(opNone); };
    hooks.loginWindowVisible = [] { return liveForm<TFormLogin>() && liveForm<TFormLogin>()->isVisible(); };
    hooks.refreshInfo = [this] { AggiornaInfoBakUpd(); };
    hooks.messageSender = this;

    Allineamento.hooks.windowShown = [this] { return isVisible(); };
    // The caption is read at each call, so a later change of the button's text is picked up.
    Allineamento.hooks.buttonCaption = [this] { return BtTestAlignServer->text(); };
    Allineamento.hooks.balloon = balloon;
    Allineamento.hooks.messageSender = this;
}

bool TFormOpzioni::TestUpgrades() {
    return rkUpdate.TestUpgrades();
}

bool TFormOpzioni::AutoUpgrades() {
    return rkUpdate.AutoUpgrades();
}

bool TFormOpzioni::SaveLastUpdateDateTime() {
    return rkUpdate.SaveLastUpdateDateTime();
}

void TFormOpzioni::BtTestUpgradesClick() {
    // One button both starts and stops: a click while a download is in progress interrupts it, any
    // other click starts the check.
    if (rkUpdate.StatusDownld == sdInCorso)
        rkUpdate.Interrompi();
    else
        TestUpgrades();
}

void TFormOpzioni::LbInternetDblClick() {
    rkUpdate.LbInternetDblClick();
}

bool TFormOpzioni::TestAlignServer(bool Execute) {
    // The button passes true for Execute, while the idle service registered in OptionsForms.cpp
    // passes false.
    return Allineamento.TestAlignServer(Execute, ClientUpdNotify);
}

void TFormOpzioni::BtTestAlignServerClick() {
    TestAlignServer(true);
}
