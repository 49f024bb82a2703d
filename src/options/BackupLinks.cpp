/*
 * Fills the hooks of the global rkBackup with lambdas over the options window, through which
 * backups report progress and show balloons. They hold the bare form pointer, so the form must
 * live as long as the hooks are used.
 */
#include "options/BackupLinks.h"

#include "maintenance/model/Backup.h"
#include "options/FormOpzioni.h"
#include "shell/FormLogin.h"
#include "toolbox/ui/WindowTools.h"
#include "widgets/BgrColor.h"

#include <QProgressBar>

void linkBackupToWindows(TFormOpzioni* form) {
    TBackupHooks& hooks = rkBackup.hooks;
    hooks.messageSender = form;
    hooks.registerPageShown = [form] {
        return form->isVisible() && form->Pager_Impostazioni->currentIndex() == TFormOpzioni::kRegisterPage;
    };
    hooks.showBalloon = [form](const QString& title, const QString& text) {
        windowTools.ShowBalloonTip(form->mapToGlobal(QPoint(140, 318)), form, 1, title, text, colorFromBgr(15463405),
                                   colorFromBgr(5865571), 3000);
    };
    hooks.refreshInfo = [form] { form->AggiornaInfoBakUpd(); };
    hooks.loginWindowVisible = [] { return liveForm<TFormLogin>() && liveForm<TFormLogin>()->isVisible(); };
    // A maximum of 0 becomes 1, since QProgressBar shows a busy indicator for the range 0 to 0.
    hooks.progressRange = [form](int maximum) { form->PBarBackup->setRange(0, qMax(1, maximum)); };
    hooks.progressPosition = [form](int position) { form->PBarBackup->setValue(position); };
}
