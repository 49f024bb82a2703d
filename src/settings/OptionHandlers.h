#pragma once

#include "core/Vocabulary.h"
#include "settings/FolderConfig.h"

#include <QString>

#include <functional>
#include <optional>

class TOpzioni;

// What the options window lends the handlers. Every member may stay empty: then nothing is
// shown, a password question counts as cancelled and the file check does not run.
struct TOptionHandlersHooks {
    // The password box; empty when cancelled.
    std::function<std::optional<QString>(const QString& title, const QString& prompt)> askPassword;
    // The folder dialog; the chosen folder with a trailing "/", empty when cancelled.
    std::function<QString(const QString& title, const QString& startFolder)> chooseFolder;
    // Applies the display gamma of the option at once.
    std::function<void()> gammaCorrection;
    // The operating-mode switches follow a preset.
    std::function<void(const TModeSwitches& switches)> setModeSwitches;
    std::function<void()> hideWarning;
    // The file and folder check of a student's files for a quiz mode.
    std::function<bool(int codiceAllievo, TModalitaQuiz mode, bool quietMode)> checkFilesNeedful;
    // Words changed without the window's doing: the window shows them again.
    std::function<void()> wordsChanged;
};

// The reactions to the teacher's edits in the options window: the display gamma at once, the
// restart request, the autostart entry, the password guard of debug mode and file logging, the
// folder presets and the derivation of the folders from the three roots.
//
// The option groups announce a change with the word already in place; a handler that refuses it
// puts the old word back.
class TOptionHandlers {
public:
    explicit TOptionHandlers(TOpzioni& opzioni);

    TOptionHandlersHooks hooks;

    // Words of PImgsFormsFade, PEnableMenuInterno and PForzaAspectRatio4terzi when the display or
    // backup group got the focus, and whether each now differs from them.
    QString p2, p3, p4;
    bool sr2 = false, sr3 = false, sr4 = false;
    // The three roots, each with a trailing delimiter, when the folder group got the focus.
    QString OldPathRootRdb, OldPathRootRdt, OldPathRootRpr;
    // The word of the preset menu, which is no option of its own and is never stored.
    QString PathTipePreset = folderconfig::Seleziona;

    // Binds the handlers to the change notifications of the four groups, and lends the settings
    // pass the autostart entry and the import of the earlier configuration.
    void bind();
    // Each showing of the window starts without a restart request and with the preset menu on
    // "Seleziona...".
    void startShowing();

    void Param_EDisplayEnter();
    void Param_EDisplayParamChanged(const QString& name, const QString& oldWord, const QString& newWord);
    void Param_EBaseParamChanged(const QString& name, const QString& oldWord, const QString& newWord);
    void Param_EPathEnter();
    void Param_EPathParamChanged(const QString& name, const QString& oldWord, const QString& newWord);
    // A link item of the folder group: "SyncPath" or one of the "CheckPath.." items.
    void Param_EPathParamClick(const QString& href);
    // The editor of a derived folder.
    void Param_EPathParamCustomEdit(const QString& name);

    // Looks for an existing installation of the mode and sets the three roots to it; false (and
    // nothing changed) when there is none.
    bool AutoPathConfig(TOperateModes OpMode);

    // The autorun entry of the desktop session as the settings pass compares it.
    static QString autorunValue();

private:
    void guardWithPassword(const QString& name, const QString& oldWord, const QString& title);
    void applyAutorun(const QString& oldWord, const QString& newWord);
    bool applyPreset(const QString& word);
    void setRoots(const TRootFolders& roots);
    void updateRestartRequest();
    void wordsChanged();

    TOpzioni& m_opzioni;
    // A folder change needs a restart whatever the display options do afterwards.
    bool m_foldersChanged = false;
};
