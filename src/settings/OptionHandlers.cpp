/*
 * Connects the option groups to the effects of an edit. After bind(), an edit made through a
 * group's changeByUser arrives here, and the handler acts on it, takes it back or notes that a
 * restart is due. Handlers write words with SetParameter, which announces nothing, so they do not
 * call themselves again. startShowing() has to run before the edits of a showing, because the
 * restart flags compare against the words it captures. Presets set the roots and end in SyncPath,
 * which carries them into the other folders.
 */
#include "settings/OptionHandlers.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/LogText.h"
#include "core/StudentSession.h"
#include "core/WaitCursor.h"
#include "platform/PathMap.h"
#include "settings/ConfigVr.h"
#include "settings/LoginAccess.h"
#include "settings/Opzioni.h"
#include "toolbox/TrkTools.h"

#include <QCoreApplication>

namespace {

// Reading, adding and removing the autostart entry must use this same key and name, or the option
// would no longer match the entry it controls. The key is used under HKEY_CURRENT_USER, so the
// entry belongs to one user.
const QString RunKey = QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString AutorunName = QStringLiteral("Vantorigo");

bool isRoot(const QString& name) {
    return name == QLatin1String("PathRdbFolder") || name == QLatin1String("PathRdtFolder") ||
           name == QLatin1String("PathRprFolder");
}

// Ties a link of the folder group to the quiz mode whose files it checks; `kind` appears only in
// the log line.
struct FileCheck {
    const char* item;
    const char* kind;
    TModalitaQuiz mode;
};

constexpr FileCheck FileChecks[] = {
    {"CheckPathAB", "AB", mqAuto},        {"CheckPathAM", "AM", mqAm},          {"CheckPathSS", "CDE", mqSuperC},
    {"CheckPathCQ", "CQC 2019", mqOld1M}, {"CheckPathQQ", "CQC 2021", mqCqc1M}, {"CheckPathKB", "CAP", mqCapB},
};

} // namespace

TOptionHandlers::TOptionHandlers(TOpzioni& opzioni) : m_opzioni(opzioni) {}

// The handlers capture `this`, so this object has to live as long as the groups can announce
// changes. The display handler also serves the backup group, whose names match none of its
// branches and only cause the restart request to be worked out again.
void TOptionHandlers::bind() {
    auto display = [this](const QString& name, const QString& oldWord, const QString& newWord) {
        Param_EDisplayParamChanged(name, oldWord, newWord);
    };
    m_opzioni.Param_EDisplay.setChangeHandler(display);
    m_opzioni.Param_EBakUpd.setChangeHandler(display);
    m_opzioni.Param_EBase.setChangeHandler([this](const QString& name, const QString& oldWord, const QString& newWord) {
        Param_EBaseParamChanged(name, oldWord, newWord);
    });
    m_opzioni.Param_EPath.setChangeHandler([this](const QString& name, const QString& oldWord, const QString& newWord) {
        Param_EPathParamChanged(name, oldWord, newWord);
    });
    m_opzioni.hooks.autorunValue = &TOptionHandlers::autorunValue;
    m_opzioni.hooks.importEarlierConfig = [this] { CaricaConfigVr(m_opzioni, true); };
}

// The flags must be cleared before Param_EDisplayEnter, which keeps the old comparison words while
// a flag is set. The folder roots captured last are the ones "precedenti" brings back.
void TOptionHandlers::startShowing() {
    m_opzioni.RestartRequest = false;
    m_foldersChanged = false;
    sr2 = sr3 = sr4 = false;
    PathTipePreset = folderconfig::Seleziona;
    Param_EDisplayEnter();
    Param_EPathEnter();
}

// A change still waiting for its restart keeps the word it is compared with: leaving the group
// and coming back must not make the window forget the restart it needs.
void TOptionHandlers::Param_EDisplayEnter() {
    if (sr2 || sr3 || sr4)
        return;
    p2 = m_opzioni.Param_EDisplay.GetParameter(QStringLiteral("PImgsFormsFade"));
    p3 = m_opzioni.Param_EDisplay.GetParameter(QStringLiteral("PEnableMenuInterno"));
    p4 = m_opzioni.Param_EDisplay.GetParameter(QStringLiteral("PForzaAspectRatio4terzi"));
}

void TOptionHandlers::Param_EDisplayParamChanged(const QString& name, const QString& oldWord, const QString& newWord) {
    Q_UNUSED(oldWord)
    if (name == QLatin1String("PGammaCorrection")) {
        if (hooks.gammaCorrection)
            hooks.gammaCorrection();
    } else if (name == QLatin1String("PImgsFormsFade")) {
        // The comparison is with the word at entry, not with the previous one, so undoing an edit
        // also withdraws its request: "Abilitata" to "Disabilitata" sets sr2, and going back to
        // "Abilitata" clears it.
        sr2 = newWord != p2;
    } else if (name == QLatin1String("PEnableMenuInterno")) {
        sr3 = newWord != p3;
    } else if (name == QLatin1String("PForzaAspectRatio4terzi")) {
        sr4 = newWord != p4;
    }
    updateRestartRequest();
}

// The password is asked for any change of the two guarded options, switching them off included,
// because the new word is not looked at.
void TOptionHandlers::Param_EBaseParamChanged(const QString& name, const QString& oldWord, const QString& newWord) {
    if (name == QLatin1String("PStartAutorun"))
        applyAutorun(oldWord, newWord);
    else if (name == QLatin1String("PModoDebug"))
        guardWithPassword(name, oldWord, QStringLiteral("Autenticazione ULMO"));
    else if (name == QLatin1String("PAppFileLogging"))
        guardWithPassword(name, oldWord, QStringLiteral("AUtenticazione ULMO"));
}

void TOptionHandlers::guardWithPassword(const QString& name, const QString& oldWord, const QString& title) {
    // Without a password box the answer is empty, which is treated like a cancelled question: the
    // old word returns.
    const std::optional<QString> typed =
        hooks.askPassword ? hooks.askPassword(title, QStringLiteral("Password: ")) : std::nullopt;
    if (typed && *typed == QLatin1String(MasterKey))
        return;
    // The new word is already in the group at this point, so refusing means writing the old one
    // back and having the window show it.
    m_opzioni.Param_EBase.SetParameter(name, oldWord);
    wordsChanged();
}

QString TOptionHandlers::autorunValue() {
    return rkTools.AccessToRegistry(ramRead, HKEY_CURRENT_USER, RunKey, AutorunName, {});
}

// For adding and removing, the text returned by AccessToRegistry is taken as an error message, and
// an empty text as success. If it fails, the option goes back to its old word so that it does not
// claim an autostart state that was not reached.
void TOptionHandlers::applyAutorun(const QString& oldWord, const QString& newWord) {
    QString error;
    if (newWord == QLatin1String("Abilitata"))
        error = rkTools.AccessToRegistry(ramAdd, HKEY_CURRENT_USER, RunKey, AutorunName, {});
    // Without an entry there is nothing to remove: the option may still be switched off.
    else if (!autorunValue().isEmpty())
        error = rkTools.AccessToRegistry(ramRemove, HKEY_CURRENT_USER, RunKey, AutorunName, {});

    // Also reached when the option is switched off and no entry existed: no call was made, so the
    // error is still empty.
    if (error.isEmpty()) {
        WriteLog({}, 5,
                 QStringLiteral("TFormOpzioni.Param_EBaseParamChanged() > Impostatazione di autorun = ") + newWord);
        return;
    }
    m_opzioni.Param_EBase.SetParameter(QStringLiteral("PStartAutorun"), oldWord);
    WriteLog({}, 2,
             QStringLiteral("TFormOpzioni.Param_EBaseParamChanged() > Impossibile impostare l'applicazione in autorun "
                            "- Errore: ") +
                 error);
    wordsChanged();
}

void TOptionHandlers::Param_EPathEnter() {
    using folderconfig::withDelimiter;
    const TOptionGroup& paths = m_opzioni.Param_EPath;
    OldPathRootRdb = withDelimiter(paths.GetParameter(QStringLiteral("PathRdbFolder")));
    OldPathRootRdt = withDelimiter(paths.GetParameter(QStringLiteral("PathRdtFolder")));
    OldPathRootRpr = withDelimiter(paths.GetParameter(QStringLiteral("PathRprFolder")));
}

// Typing a root only marks the menu as "personalizzati"; the derived folders follow when SyncPath
// is run. A preset sets the roots and derives the folders at once. If "AUTO SETUP..." finds
// nothing, the method leaves early and no restart is requested.
void TOptionHandlers::Param_EPathParamChanged(const QString& name, const QString& oldWord, const QString& newWord) {
    if (OperateMode == omCustomKey)
        return;
    if (name == folderconfig::PresetItem) {
        if (!applyPreset(newWord))
            return;
    } else if (isRoot(name) && newWord != oldWord) {
        PathTipePreset = folderconfig::Personalizzati;
    }
    m_foldersChanged = true;
    updateRestartRequest();
    wordsChanged();
}

bool TOptionHandlers::applyPreset(const QString& word) {
    if (word == folderconfig::AutoSetup) {
        if (!AutoPathConfig(OperateMode))
            return false;
    } else if (word == folderconfig::Precedenti) {
        // Only the roots return to their state at the last Param_EPathEnter; a mode or switch
        // position set by a preset in between stays as it is.
        setRoots({OldPathRootRdb, OldPathRootRdt, OldPathRootRpr});
    } else {
        const TFolderPreset preset = folderconfig::fixedPreset(word);
        setRoots(preset.roots);
        // The mode is set before SyncPath below, which looks at OperateMode to decide whether it
        // may derive folders.
        if (preset.mode)
            OperateMode = *preset.mode;
        if (hooks.setModeSwitches)
            hooks.setModeSwitches(preset.switches);
    }
    SyncPath(m_opzioni);
    return true;
}

// Sets only the three root words. The derived folders still belong to the old roots until SyncPath
// runs.
void TOptionHandlers::setRoots(const TRootFolders& roots) {
    m_opzioni.Param_EPath.SetParameter(QStringLiteral("PathRdbFolder"), roots.rdb);
    m_opzioni.Param_EPath.SetParameter(QStringLiteral("PathRdtFolder"), roots.rdt);
    m_opzioni.Param_EPath.SetParameter(QStringLiteral("PathRprFolder"), roots.rpr);
}

void TOptionHandlers::Param_EPathParamClick(const QString& href) {
    if (href == QLatin1String("SyncPath")) {
        SyncPath(m_opzioni);
        wordsChanged();
        return;
    }
    // At most one check runs per click, and a link that matches no entry does nothing.
    for (const FileCheck& check : FileChecks) {
        if (href != QLatin1String(check.item))
            continue;
        WriteLog({}, 5,
                 QStringLiteral("TFormOpzioni.Param_EPathParamClick() > %1: Check files allievo %2")
                     .arg(href, QLatin1String(check.kind)));
        // A student code of 0 or less is replaced by 1, so the check can also run when no student
        // is set.
        if (hooks.checkFilesNeedful)
            hooks.checkFilesNeedful(studentSession().CodiceAllievo > 0 ? studentSession().CodiceAllievo : 1, check.mode,
                                    false);
        return;
    }
}

void TOptionHandlers::Param_EPathParamCustomEdit(const QString& name) {
    const QString word = m_opzioni.Param_EPath.GetParameter(name);
    const QString title = QStringLiteral("Select directory...");
    const QString chosen = hooks.chooseFolder ? hooks.chooseFolder(title, word) : QString();
    // Both sides go through the path map, so choosing the same folder in another spelling counts
    // as no change and the word stays as it was typed.
    if (chosen.isEmpty() || platform::PathMap::folder(chosen) == platform::PathMap::folder(word))
        return;
    m_opzioni.Param_EPath.SetParameter(name, chosen);
    wordsChanged();
}

// Sets only the roots; a caller has to run SyncPath after a true result, as applyPreset does. On
// omCustomKey no search is made, but the end is still logged with a false result.
bool TOptionHandlers::AutoPathConfig(TOperateModes OpMode) {
    WriteLog({}, 5, QStringLiteral("TFormOpzioni.AutoPathConfig() > Begin auto paths..."));
    bool result = false;
    if (OpMode != omCustomKey) {
        if (hooks.hideWarning)
            hooks.hideWarning();
        const WaitCursor hourglass;
        // Lets pending window events be handled before the folder tests, which can hold up the
        // window.
        QCoreApplication::processEvents();
        for (const QString& candidate : folderconfig::autoPathCandidates(OpMode)) {
            if (!folderconfig::folderExists(candidate))
                continue;
            const QString contents = QStringLiteral("C:\\Varisten\\");
            setRoots({candidate, folderconfig::folderExists(contents) ? contents : candidate, candidate});
            result = true;
            QCoreApplication::processEvents();
            break;
        }
    }
    const TOptionGroup& paths = m_opzioni.Param_EPath;
    WriteLog({}, 5,
             QStringLiteral("TFormOpzioni.AutoPathConfig() > End auto paths = %1 - OpMode: %2 - PathRdbFolder: %3 - "
                            "PathRdtFolder: %4 - PathRprFolder: %5")
                 .arg(logtext::trueFalse(result), enumName(OpMode), paths.GetParameter(QStringLiteral("PathRdbFolder")),
                      paths.GetParameter(QStringLiteral("PathRdtFolder")),
                      paths.GetParameter(QStringLiteral("PathRprFolder"))));
    return result;
}

// Works the request out from the flags alone, so a value written to RestartRequest elsewhere is
// replaced at the next change. m_foldersChanged is cleared only by startShowing.
void TOptionHandlers::updateRestartRequest() {
    m_opzioni.RestartRequest = sr2 || sr3 || sr4 || m_foldersChanged;
}

void TOptionHandlers::wordsChanged() {
    if (hooks.wordsChanged)
        hooks.wordsChanged();
}
