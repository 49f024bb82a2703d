#include "options/OptionsForms.h"

#include "maintenance/model/Backup.h"
#include "maintenance/model/Update.h"
#include "options/BackupLinks.h"
#include "options/FormOpzioni.h"
#include "quiz/FormSimVr.h"
#include "shell/FormsRegistry.h"
#include "shell/LoginLinks.h"

#include <QPushButton>
#include <QStackedWidget>

void registerOptionsForms() {
    formsRegistry().setFactory(LongLivedForm::Opzioni, [] {
        auto* form = new TFormOpzioni;
        linkBackupToWindows(form);
        // The quiz form, created before it, opens the options window from its program menu.
        if (FormSimVr)
            FormSimVr->hooks.mostraOpzioni = [] { FormOpzioni->ShowModal(); };
        return form;
    });

    LoginLinks& links = loginLinks();
    links.prepareServer = [] {
        if (FormOpzioni)
            FormOpzioni->Situazione.InitServer = FormOpzioni->InitSituazioneAll();
    };
    IdleServices& idle = links.idle;
    idle.optionsOnRegisterPage = [] {
        return FormOpzioni && FormOpzioni->isVisible() &&
               FormOpzioni->Pager_Impostazioni->currentIndex() == TFormOpzioni::kRegisterPage &&
               FormOpzioni->isActiveWindow();
    };
    idle.backupRunning = [] { return rkBackup.Status == bsInCorso; };
    idle.downloadRunning = [] { return rkUpdate.StatusDownld == sdInCorso; };
    idle.autoBackup = [] { return rkBackup.AutoBackup(); };
    idle.autoUpgrades = [] { return FormOpzioni && FormOpzioni->AutoUpgrades(); };
    idle.optionsWindowExists = [] { return FormOpzioni != nullptr; };
    idle.clientUpdNotify = [] { return FormOpzioni && FormOpzioni->ClientUpdNotify; };
    idle.testAlignServer = [] { return FormOpzioni && FormOpzioni->TestAlignServer(false); };
    idle.setAlignServerButtonVisible = [](bool visible) {
        if (FormOpzioni)
            FormOpzioni->BtTestAlignServer->setVisible(visible);
    };
}
