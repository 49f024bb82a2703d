/*
 * Ties the options window to the rest of the program without the callers having to know its class.
 * The registered factory creates the window and links it to the backup and to the quiz form, while
 * the login and idle links get small functions that look the window up at each call. Since the
 * window may not exist yet, or no longer, they test for it first and then do nothing or answer
 * false.
 */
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
    formsRegistry().setFactory(ProgramForm::Opzioni, [] {
        auto* form = new TFormOpzioni;
        linkBackupToWindows(form);
        // The quiz form, created before it, opens the options window from its program menu.
        if (liveForm<TFormSimVr>())
            liveForm<TFormSimVr>()->hooks.mostraOpzioni = [] { liveForm<TFormOpzioni>()->ShowModal(); };
        return form;
    });

    LoginLinks& links = loginLinks();
    links.prepareServer = [] {
        if (liveForm<TFormOpzioni>())
            liveForm<TFormOpzioni>()->Situazione.InitServer = liveForm<TFormOpzioni>()->InitSituazioneAll();
    };
    IdleServices& idle = links.idle;
    idle.optionsOnRegisterPage = [] {
        // True only when the register page is in front of the user: window visible, page selected
        // and window active.
        return liveForm<TFormOpzioni>() && liveForm<TFormOpzioni>()->isVisible() &&
               liveForm<TFormOpzioni>()->Pager_Impostazioni->currentIndex() == TFormOpzioni::kRegisterPage &&
               liveForm<TFormOpzioni>()->isActiveWindow();
    };
    // The backup and download states come from the global objects, so these answers do not depend
    // on the window.
    idle.backupRunning = [] { return rkBackup.Status == bsInCorso; };
    idle.downloadRunning = [] { return rkUpdate.StatusDownld == sdInCorso; };
    idle.autoBackup = [] { return rkBackup.AutoBackup(); };
    idle.autoUpgrades = [] { return liveForm<TFormOpzioni>() && liveForm<TFormOpzioni>()->AutoUpgrades(); };
    idle.optionsWindowExists = [] { return liveForm<TFormOpzioni>() != nullptr; };
    idle.clientUpdNotify = [] { return liveForm<TFormOpzioni>() && liveForm<TFormOpzioni>()->ClientUpdNotify; };
    // With false the alignment test is called without the Execute request that the button makes.
    idle.testAlignServer = [] { return liveForm<TFormOpzioni>() && liveForm<TFormOpzioni>()->TestAlignServer(false); };
    idle.setAlignServerButtonVisible = [](bool visible) {
        if (liveForm<TFormOpzioni>())
            liveForm<TFormOpzioni>()->BtTestAlignServer->setVisible(visible);
    };
}
