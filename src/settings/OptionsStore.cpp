/*
 * Keeps the option words in memory and defines in one table which options exist. optionLayout()
 * turns the rows of a group into the items for a TOptionGroup, and settingKeys() turns the same
 * rows, with some plain values between them, into the ordered keys of the settings. A new option
 * in an existing group therefore needs one row, and both views follow. Words are plain texts
 * reached by parameter name; changeByUser() tells the change handler, while SetParameter() stays
 * silent.
 */
#include "settings/OptionsStore.h"

// Takes the items in the order given, and no method here adds, removes or reorders them later.
TOptionGroup::TOptionGroup(QList<TOptionItem> items) : m_items(std::move(items)) {}

// Compares names exactly, including case, and returns the first match, so a second item of the
// same name would never be reached. The pointer leads into m_items and must not be kept once that
// list is replaced or copied.
TOptionItem* TOptionGroup::find(const QString& name) {
    for (TOptionItem& item : m_items)
        if (item.name == name)
            return &item;
    return nullptr;
}

// Borrows the search of the other overload. The cast is there only to call it; nothing is written,
// and the result is const again.
const TOptionItem* TOptionGroup::find(const QString& name) const {
    return const_cast<TOptionGroup*>(this)->find(name);
}

// An unknown name gives an empty text, just like an item whose word is empty, so a misspelled name
// shows up only as an empty word.
QString TOptionGroup::GetParameter(const QString& name) const {
    const TOptionItem* item = find(name);
    return item ? item->word : QString();
}

// Stores the word without telling the change handler, without asking whether the item is enabled
// and without comparing it with the choices. Handlers rely on this silence when they put an old
// word back; otherwise a refused edit would be announced once more. An unknown name is ignored.
void TOptionGroup::SetParameter(const QString& name, const QString& word) {
    if (TOptionItem* item = find(name))
        item->word = word;
}

// An unknown name counts as disabled.
bool TOptionGroup::isEnabled(const QString& name) const {
    const TOptionItem* item = find(name);
    return item && item->enabled;
}

// Disabling blocks changeByUser() only; SetParameter() still reaches the item.
void TOptionGroup::setEnabled(const QString& name, bool enabled) {
    if (TOptionItem* item = find(name))
        item->enabled = enabled;
}

// The path for edits by hand. The word is not checked against the choices, so the caller has to
// pass a valid one.
void TOptionGroup::changeByUser(const QString& name, const QString& word) {
    TOptionItem* item = find(name);
    // Choosing the word already in place is no change, so handlers are not run for it and can
    // expect two different words.
    if (!item || !item->enabled || item->word == word)
        return;
    // Copied before the word is overwritten, because a handler needs the old word to undo the
    // edit.
    const QString old = item->word;
    item->word = word;
    // Comes last, so that a handler reading the group already sees the new word, and a word it
    // puts back is not overwritten here.
    if (m_onChanged)
        m_onChanged(name, old, word);
}

namespace {

// Words shared by many toggles.
const QString Abilitata = QStringLiteral("Abilitata");
const QString Disabilitata = QStringLiteral("Disabilitata");
// The two pairs differ only in the last letter but are separate words. Readers compare the whole
// text, as IgnoraFileMancanti does with "Abilitata", so an option must keep the pair its readers
// expect.
const QString Abilitato = QStringLiteral("Abilitato");
const QString Disabilitato = QStringLiteral("Disabilitato");

// Numeric menu words carry a blank on each side.
QStringList padded(std::initializer_list<int> numbers) {
    QStringList words;
    // For example, 15 becomes " 15 ". The default words of the menus built here carry the same
    // blanks, so that each equals one of its choices.
    for (int n : numbers)
        words << QStringLiteral(" %1 ").arg(n);
    return words;
}

// One row of the table, serving both the options window and the settings. The key is the name used
// in the settings, while the parameter is the name by which the code finds the item in its group.
struct OptionDef {
    TOptionGroupId group;
    QString key; // empty: the parameter's own name
    QString parameter;
    TOptionKind kind;
    // Empty for the folder rows, which take a path instead of a word from a list.
    QStringList choices;
    // The word settingKeys() hands out as the default of the key.
    QString defaultWord;
    // The word a new item starts with in optionLayout(), where it differs from the default of the
    // key. PAppFileLogging, for instance, starts as "Completo" in the layout but has "Disattivato"
    // as its settings default.
    QString layoutWord; // empty: the default
};

// Every option in the order of the settings file, which is also the order of each group.
const QList<OptionDef>& optionDefs() {
    using G = TOptionGroupId;
    using K = TOptionKind;
    // The rows copy these lists, so the static table does not depend on the locals after it has
    // been built on the first call.
    const QStringList onOffA = {Abilitata, Disabilitata};
    const QStringList onOffO = {Abilitato, Disabilitato};
    // clang-format off
    static const QList<OptionDef> defs = {
        {G::Display, "Abilita_Menu_Interno", "PEnableMenuInterno", K::Toggle, onOffA, Disabilitata, Abilitata},
        {G::Display, "CrossFade_Images_and_forms", "PImgsFormsFade", K::Toggle, onOffA, Abilitata, {}},
        {G::Display, "Abilita_descrizioni_Hints", "PHintsEnabled", K::Toggle,
            {"Abilitate", "Disabilitate"}, "Abilitate", {}},
        {G::Display, "Performances_Grafiche", "PGraphPerform", K::Toggle, {"Normali", "Minime"}, "Normali", {}},
        {G::Display, "Auto_Change_Resolution", "PAutoChangeResolution", K::Toggle, onOffO, Abilitato, {}},
        {G::Display, "Notifica_ChangeRes", "PNotificaChangeRes", K::Toggle,
            {"Mostra messaggio", "Ignora"}, "Mostra messaggio", {}},
        {G::Display, "Forza_AspectRatio4_3", "PForzaAspectRatio4terzi", K::Toggle,
            {"Rapporto in uso", "4:3 forzato"}, "Rapporto in uso", {}},
        {G::Display, "Correzione_Gamma", "PGammaCorrection", K::Menu,
            {" -6 ", " -3 ", Disabilitata, " 3 ", " 6 ", " 9 ", " 12 ", " 15 "}, "6", " 6 "},

        {G::Base, "Ignora_errori_se_il_file_non_esiste", "PIgnoraFileExistFile", K::Toggle, onOffA, Disabilitata, {}},
        {G::Base, "Char_UpperCase_in_Login", "PLoginUppercase", K::Toggle, onOffO, Abilitato, {}},
        {G::Base, "ModoDebug", "PModoDebug", K::Toggle, onOffA, Disabilitata, {}},
        {G::Base, "Application_File_Logging", "PAppFileLogging", K::Menu,
            {"Disattivato", "Completo", "Solo errori"}, "Disattivato", "Completo"},
        {G::Base, "Application_Beep_options", "PAppBeepSounds", K::Menu,
            {"Disattivati", "Speaker", "Scheda audio"}, "Disattivati", "Speaker"},
        {G::Base, "Overwrite_Opzioni_Server_da_Client", "PRewriteOptionSvr", K::Toggle, onOffA, Disabilitata, {}},
        {G::Base, "Autorun_ad_avvio_di_Windows", "PStartAutorun", K::Toggle, onOffA, Disabilitata, {}},
        {G::Base, "Popup_Menu_su_Login", "PLoginSrvPopup", K::Toggle, onOffO, Disabilitato, {}},
        {G::Base, "Compressione_upx_exe_chiavetta", "PKeyCompressExe", K::Menu,
            {"Compresso", "Non compresso"}, "Compresso", {}},
        {G::Base, "Visualizza_testo-foto_aiuto", "PVisualizzaAiuto", K::Toggle, onOffO, Abilitato, {}},
        {G::Base, "Ordinamento_argomento_misto", "POrdineArgomento", K::Toggle, {"Mista", "Sequenziale"}, "Mista", {}},
        {G::Base, "Auto_Play_audio_base", "PAutoAudioPlayBase", K::Toggle, onOffA, Disabilitata, {}},
        {G::Base, "Verifica_stop_fine_scheda", "PStopVerificaSk", K::Menu,
            {Abilitata, "Temporizzata", "Finestra", Disabilitata}, "Temporizzata", {}},
        {G::Base, "Visualizza_commento_su_dubbie", "PCommentoSuDubbie", K::Toggle, onOffA, Abilitata, {}},
        {G::Base, "Auto_avanzamento_alla_risposta_Simulazione", "PAutoAvanzaAllaRisposta", K::Toggle,
            onOffO, Abilitato, {}},
        {G::Base, "Naviga_domande_con_click_sulle_unita", "PNavigaRispostaPerUnita", K::Toggle,
            onOffA, Disabilitata, {}},
        {G::Base, "Impedisci_uscita_in_simulazione", "PDisableExitSimEs", K::Toggle, onOffO, Abilitato, {}},
        {G::Base, "Auto_Play_audio_in_simulazione", "PAutoAudioPlaySimEs", K::Toggle, onOffA, Disabilitata, {}},
        {G::Base, "Vincolo_Accesso_simulazione_al_Tipo_domande", "PPostBaseTypSimEs", K::Menu,
            {"Normali", "Difficili"}, "Normali", {}},
        // Its last word has no trailing blank: settings files hold it that way.
        {G::Base, "Vincolo_Accesso_simulazione_al_Numero_domande", "PPostBaseDomSimEs", K::Menu,
            padded({0, 120, 400, 800, 1600, 2400, 3200, 4000, 4800, 5600}) << " 6375", " 0 ", {}},
        {G::Base, "Stile_interfaccia_simulazione", "PNewStyleVerSimEs", K::Toggle,
            {"Versione 2016", "Versione 2023"}, "Versione 2023", {}},
        {G::Base, "FontSize_Domanda_simulazione_esame", "PSizeTxtNewSimEs", K::Menu,
            {"14", "16", "18", "20", "22"}, "14", {}},
        {G::Base, "Tipo_VideoPlayer_incroci", "PVideoEngineCross", K::Toggle, {"DShow", "VFW"}, "DShow", {}},
        {G::Base, "Limita_ai_soli_incroci_quiz", "PLimiteSoloCrossQuiz", K::Toggle, onOffA, Abilitata, Disabilitata},
        {G::Base, "Auto_Avanzamento_Cross_Dopo_Giusta", "PAutoAvanzamentoCross", K::Toggle, onOffO, Abilitato, {}},
        {G::Base, "Disabilita_DomandeVere_Cross", "PDisableDomVere", K::Toggle, onOffO, Abilitato, {}},
        {G::Base, "Abilita_Video_FullScreen", "PVideoFullScreen", K::Toggle,
            {"Finestra", "Full Screen"}, "Finestra", {}},
        {G::Base, "AlphaBlend_Video_Dshow", "PVideoAlphaBlend", K::Toggle, onOffA, Abilitata, {}},
        {G::Base, "Modo_Apertura_Form_Risultati", "PResultOpenMode", K::Menu,
            {"Esame", "Generale", "Contestuale"}, "Esame", {}},
        {G::Base, "Form_Risultati_Esame_Old_Style", "PResultEsameStyle", K::Toggle, {"Schede", "Tempo"}, "Schede", {}},
        {G::Base, "Numero_di_domande_per_pagina_del_grafico", "PResultDomXpagGrph", K::Menu,
            padded({10, 15, 20, 25, 30}), " 15 ", {}},
        {G::Base, "Barre_giudizio_Svolte-DaSvolgere_separate", "PBarGiudizioMaxRelAss", K::Toggle,
            {"Singola", "Doppia"}, "Doppia", "Singola"},

        {G::Path, {}, "PathRdbFolder", K::Folder, {}, "C:\\Varisten\\", {}},
        {G::Path, {}, "PathRdtFolder", K::Folder, {}, "C:\\Varisten\\", {}},
        {G::Path, {}, "PathRprFolder", K::Folder, {}, "C:\\Varisten\\", {}},
        {G::Path, {}, "PathMstFolder", K::Custom, {}, "C:\\Varisten\\", {}},
        {G::Path, {}, "PathAllFolder", K::Custom, {}, "C:\\Varisten\\Schede\\", {}},
        {G::Path, {}, "PathStuFolder", K::Custom, {}, "C:\\Varisten\\Allievi\\", {}},
        {G::Path, {}, "PathVrpFolder", K::Custom, {}, "C:\\Varisten\\Program\\", {}},
        {G::Path, {}, "PathSgnFolder", K::Custom, {}, "C:\\Varisten\\Signal\\", {}},
        {G::Path, {}, "PathFotFolder", K::Custom, {}, "C:\\Varisten\\Photo\\", {}},
        {G::Path, {}, "PathLibFolder", K::Custom, {}, "C:\\Varisten\\Book\\", {}},
        {G::Path, {}, "PathCrsFolder", K::Custom, {}, "C:\\Varisten\\Cross\\", {}},
        {G::Path, {}, "PathVidFolder", K::Custom, {}, "C:\\Varisten\\Video\\", {}},
        {G::Path, {}, "PathAudFolder", K::Custom, {}, "C:\\Varisten\\Audio\\", {}},
        {G::Path, {}, "PathHtmFolder", K::Custom, {}, "C:\\Varisten\\Html\\", {}},
        {G::Path, {}, "PathBakFolder", K::Custom, {}, "C:\\Varisten\\Backup\\", {}},

        {G::BakUpd, "Abilitazione_AutoBackup", "PEnableAutoBackup", K::Toggle, onOffO, Abilitato, {}},
        {G::BakUpd, "Numero_Ore_Tra_AutoBackup", "POreTraAutoBak", K::Menu,
            padded({0, 2, 4, 8, 12, 16, 24, 36, 48, 72}), " 8 ", {}},
        {G::BakUpd, "Numero_Backup_per_ciclo", "PNumeroBackup", K::Menu,
            padded({1, 2, 3, 4, 5, 6, 7, 8, 9}), " 6 ", {}},
        {G::BakUpd, "Conferma_pre_Backup", "PConfermaBackup", K::Toggle, onOffO, Disabilitato, Abilitato},
        {G::BakUpd, "Abilitazione_AutoUpdates", "PEnableAutoUpdate", K::Toggle, onOffO, Abilitato, {}},
        {G::BakUpd, "Conferma_pre-post_download", "PConfermaUpdate", K::Toggle,
            {"Prima del download e del setup", "Per il setup a download effettuato"},
            "Prima del download e del setup", {}},
        {G::BakUpd, "Numero_Ore_Tra_AutoUpdates", "POreTraAutoUpd", K::Menu,
            padded({0, 24, 48, 96, 144, 360, 720}), " 0 ", {}},
    };
    // clang-format on
    return defs;
}

} // namespace

// Builds a new list on each call, so groups made from it do not share later edits. Items start
// enabled and follow the table order within their group.
QList<TOptionItem> optionLayout(TOptionGroupId group) {
    QList<TOptionItem> items;
    for (const OptionDef& def : optionDefs())
        if (def.group == group)
            items.append({def.parameter, def.kind, def.choices,
                          def.layoutWord.isEmpty() ? def.defaultWord : def.layoutWord, true});
    return items;
}

// The list is built once, on the first call, and the reference stays valid while the program runs.
// Its order is set by the append calls below, so moving one of them moves its keys.
const QList<TSettingKey>& settingKeys() {
    static const QList<TSettingKey> keys = [] {
        using G = TOptionGroupId;
        using V = TSettingValue;
        QList<TSettingKey> out;
        // Adds the rows of one group in table order. The folder rows have no key of their own and
        // appear under their parameter name, such as "PathRdbFolder".
        auto appendGroup = [&out](G group) {
            for (const OptionDef& def : optionDefs())
                if (def.group == group)
                    out.append(
                        {def.key.isEmpty() ? def.parameter : def.key, V::Word, group, def.parameter, def.defaultWord});
        };
        appendGroup(G::Display);
        // No option item stands behind this value: the parameter is empty, and the V kind alone
        // tells what the key refers to. It sits between the display and base options.
        out.append({"Auto_Resume_Resolution", V::AutoResumeResolution, {}, {}, QStringLiteral("1")});
        appendGroup(G::Base);
        appendGroup(G::Path);
        // These values also live outside the option groups. Where no default is given, the default
        // is an empty text.
        out.append({"Nome_autoscuola", V::NomeAutoscuola, {}, {}, {}});
        out.append({"Codice_autoscuola", V::CodiceAutoscuola, {}, {}, {}});
        out.append({"Codice_insegnante", V::CodiceInsegnante, {}, {}, {}});
        // Defaults are kept as text here, numbers included, like the words of the options.
        out.append({"OperateMode", V::OperateMode, {}, {}, QStringLiteral("1")});
        out.append({"DataLastBackup", V::DataLastBackup, {}, {}, {}});
        out.append({"DataLastUpdate", V::DataLastUpdate, {}, {}, {}});
        out.append({"NumberStartApp", V::NumberStartApp, {}, {}, QStringLiteral("1")});
        // The backup and update options come after the plain values, although their rows follow
        // the folder rows directly in the table.
        appendGroup(G::BakUpd);
        return out;
    }();
    return keys;
}
