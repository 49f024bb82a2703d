/*
 * Loads the program's options from an XML file named after the program, keeps them in memory and
 * writes them back. RW_Opzioni is the entry for both directions: it moves each key between the
 * file and the option groups or fields, then derives folders and numeric modes from the option
 * words. In client mode a second pass exchanges the school texts with the server's file, and it
 * needs the operate mode and server folder that the first pass settled. Both passes are driven by
 * the same key table. Window, drive check and warnings are reached through optional hooks, so the
 * object also works when no window is attached.
 */
#include "settings/Opzioni.h"

#include "core/DisplayState.h"
#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "platform/AppDirs.h"
#include "platform/Cp1252.h"
#include "platform/PathMap.h"
#include "settings/XmlIni.h"
#include "toolbox/TrkTools.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

// Constructed during static initialisation, and its constructor calls optionLayout. Whatever
// optionLayout uses must therefore not depend on a global of another source file being constructed
// already, because C++ leaves that order open.
TOpzioni Opzioni;

namespace {
// The resolution question of the toolbox keeps its answer among the display options.
const bool sceltaRisoluzioneRegistrata = [] {
    // Registration happens before main, but the stored function touches Opzioni only when it is
    // called. The answer goes into the group first and the write follows, since RW_Opzioni takes
    // the words from the groups; all other current options are written along with it.
    salvataggioSceltaRisoluzione() = [](bool changeRes) {
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PAutoChangeResolution"),
                                            changeRes ? QStringLiteral("Abilitato") : QStringLiteral("Disabilitato"));
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PNotificaChangeRes"), QStringLiteral("Ignora"));
        Opzioni.RW_Opzioni(ofmWrite, QStringLiteral("UrkUtils/GestisciDisplay"));
    };
    return true;
}();
} // namespace

namespace {

// Used for the local file and the server's file alike, so changing it would cut the program off
// from settings already stored in both.
const QString Section = QStringLiteral("Opzioni");
// Teacher code of a new installation, until the school sets its own.
const QString FactoryTeacherCode = QStringLiteral("VT");
// In this Delphi-style format mm is the month and nn the minutes. readDate formats the empty date
// with the same pattern to recognise it, so writer and reader must keep sharing this constant.
const QString WrittenDateFormat = QStringLiteral("dd/mm/yy hh:nn:ss");

// The scramble may give any byte. XML cannot hold those below 0x20, so they are kept as the
// private-use characters U+E000 + byte; a teacher's text never reaches that range, because it
// passes through the single-byte code page first.
constexpr char16_t ControlShift = 0xE000;

// The steps are: encode to single bytes, scramble, decode to text, then shift the control
// characters. A scrambled byte 0x0A, for example, is stored as U+E00A. unscrambleOption must
// mirror any change made here, or stored texts no longer read back.
QString scrambleOption(const QString& plain) {
    QString text = platform::cp1252::decode(rkTools.Crypto(platform::cp1252::encode(plain), true));
    for (QChar& c : text)
        if (c.unicode() < 0x20)
            c = QChar(char16_t(ControlShift + c.unicode()));
    return text;
}

// The shift has to be undone before encoding, because the code page has no place for U+E000 and
// above: U+E00A becomes 0x0A again and only then goes through Crypto. Characters outside the 32
// shifted ones pass unchanged.
QString unscrambleOption(const QString& stored) {
    QString text = stored;
    for (QChar& c : text)
        if (c.unicode() >= ControlShift && c.unicode() < ControlShift + 0x20)
            c = QChar(char16_t(c.unicode() - ControlShift));
    return platform::cp1252::decode(rkTools.Crypto(platform::cp1252::encode(text), false));
}

// The default is handed out already scrambled because readScrambled unscrambles whatever
// ReadString returns, stored text or default. A plain code here would come out garbled.
QString scrambledDefault(TSettingValue value) {
    return value == TSettingValue::CodiceInsegnante ? scrambleOption(FactoryTeacherCode) : QString();
}

// Selects the keys that clientSharedSettings exchanges with the server. A value added here also
// needs its own branch in schoolText and schoolField, whose last branch would otherwise treat it
// as the teacher code.
bool isSchoolValue(TSettingValue value) {
    return value == TSettingValue::NomeAutoscuola || value == TSettingValue::CodiceAutoscuola ||
           value == TSettingValue::CodiceInsegnante;
}

// Takes the default from scrambledDefault; the defaultText of the key table is not used for these
// keys.
QString readScrambled(const TXmlIni& ini, const TSettingKey& key) {
    return unscrambleOption(ini.ReadString(Section, key.key, scrambledDefault(key.value)));
}

// Call it only with a value that isSchoolValue accepts, since anything that is not the school name
// or school code yields the teacher code.
QString schoolText(const TSchoolTexts& texts, TSettingValue value) {
    return value == TSettingValue::NomeAutoscuola     ? texts.nomeAutoscuola
           : value == TSettingValue::CodiceAutoscuola ? texts.codiceAutoscuola
                                                      : texts.codiceInsegnante;
}

// A stored number that does not read takes its default alone, so that one hand-edited key never
// costs the keys after it; the text found is kept in the log.
int readNumber(const TXmlIni& ini, const QString& key, int fallback) {
    try {
        return ini.ReadInteger(Section, key, fallback);
    } catch (const TXmlIniError& e) {
        WriteLog({}, 2,
                 QStringLiteral("TFormOpzioni.RW_Opzioni > Chiave %1 non leggibile, vale il predefinito %2 - Valore "
                                "messo da parte: \"%3\" - Eccezione: %4")
                     .arg(key)
                     .arg(fallback)
                     .arg(ini.ReadString(Section, key, {}), e.message()));
        return fallback;
    }
}

// The file keeps a two-digit year, so the text written for the empty date would come back as
// 1 January 2000: that text, like a missing, empty or unreadable one, reads as the empty date.
QDateTime readDate(const TXmlIni& ini, const QString& key) {
    const QString text = ini.ReadString(Section, key, {}).trimmed();
    QDateTime value;
    if (text == FormatDateTime(WrittenDateFormat, DataNulla, FormatSettingsIta) ||
        !TryStrToDateTime(text, value, FormatSettingsIta))
        return DataNulla;
    return value;
}

} // namespace

TOpzioni::TOpzioni()
    : Param_EDisplay(optionLayout(TOptionGroupId::Display)), Param_EBase(optionLayout(TOptionGroupId::Base)),
      Param_EPath(optionLayout(TOptionGroupId::Path)), Param_EBakUpd(optionLayout(TOptionGroupId::BakUpd)) {}

// Returns a reference, so readKeys assigns through it and writeKeys reads through it. As in
// schoolText, any value other than the first two lands on CodiceInsegnante.
QString& TOpzioni::schoolField(TSettingValue value) {
    return value == TSettingValue::NomeAutoscuola     ? NomeAutoscuola
           : value == TSettingValue::CodiceAutoscuola ? CodiceAutoscuola
                                                      : CodiceInsegnante;
}

// BakUpd leaves the switch and is served by the final return, which gives every path a result. An
// id added without its own case would silently share Param_EBakUpd.
TOptionGroup& TOpzioni::group(TOptionGroupId id) {
    switch (id) {
    case TOptionGroupId::Display:
        return Param_EDisplay;
    case TOptionGroupId::Base:
        return Param_EBase;
    case TOptionGroupId::Path:
        return Param_EPath;
    case TOptionGroupId::BakUpd:
        break;
    }
    return Param_EBakUpd;
}

// Reads one word straight from the file and leaves the groups in memory untouched. An unreadable
// file simply yields the default: it is neither moved aside nor reported, which is left to
// openLocalSettings. A parameter that no Word key carries gives an empty string.
QString TOpzioni::storedWord(const QString& parameter) {
    for (const TSettingKey& k : settingKeys()) {
        if (k.value != TSettingValue::Word || k.parameter != parameter)
            continue;
        const QString fileName = settingsFileName();
        if (!QFileInfo(fileName).isFile())
            return k.defaultText;
        try {
            const TXmlIni ini(fileName);
            return ini.ReadString(Section, k.key, k.defaultText);
        } catch (const std::exception&) {
            return k.defaultText;
        }
    }
    return {};
}

// Only the extension of the program path is replaced, so a program Demo.exe keeps its settings in
// Demo.xml in the same folder. clientSharedSettings reuses the bare file name to find the server's
// file.
QString TOpzioni::settingsFileName() {
    return ChangeFileExt(platform::programInFolder(), QStringLiteral(".xml"));
}

// The suffix is added to the full name, so Demo.xml becomes Demo.xml.bad and cannot be taken for a
// settings file.
QString TOpzioni::damagedCopyName(const QString& fileName) {
    return fileName + QStringLiteral(".bad");
}

// Without the hook the window counts as not shown, and applyDerivedValues then leaves the school
// fields alone.
bool TOpzioni::windowShown() const {
    return hooks.windowShown && hooks.windowShown();
}

// Without edit boxes the current fields stand in for them, so a caller can write the result either
// way. The braces fill the struct by position: name, school code, teacher code.
TSchoolTexts TOpzioni::shownSchoolTexts() const {
    return hooks.editBoxes ? hooks.editBoxes() : TSchoolTexts{NomeAutoscuola, CodiceAutoscuola, CodiceInsegnante};
}

void TOpzioni::hideWindow() {
    if (hooks.hideWindow)
        hooks.hideWindow();
}

// The hook takes precedence. Otherwise quit is queued, so it runs from the event loop after the
// caller has returned, and a request made before the loop starts still takes effect once it runs.
// With neither hook nor application nothing happens.
void TOpzioni::requestTerminate() {
    if (hooks.terminate)
        hooks.terminate();
    else if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

// Qt lists the program itself first, and mid(1) drops it. A list from the hook is returned as it
// is, so it should hold only the real arguments.
QStringList TOpzioni::arguments() const {
    if (hooks.arguments)
        return hooks.arguments();
    return QCoreApplication::arguments().mid(1);
}

// A settings file nobody can parse would otherwise stop every start; it is moved aside, reported
// once, and the program goes on with the defaults. When it cannot be moved, the store is left
// without a file, so that no later write replaces the damaged one.
std::unique_ptr<TXmlIni> TOpzioni::openLocalSettings(const QString& fileName) {
    try {
        return std::make_unique<TXmlIni>(fileName);
    } catch (const TXmlIniError& e) {
        const QString copy = damagedCopyName(fileName);
        // QFile::rename refuses to overwrite an existing file, so a copy left by an earlier damage
        // has to go first. Only the latest damaged file is kept.
        QFile::remove(copy);
        const bool setAside = QFile::rename(fileName, copy);
        WriteLog({}, 2,
                 QStringLiteral("TFormOpzioni.RW_Opzioni > Configurazione locale danneggiata - NomeFileXml: %1 - "
                                "Copia: %2 - Eccezione: %3")
                     .arg(fileName, setAside ? copy : QStringLiteral("non riuscita"), e.message()));
        // The flag limits the message box to one per object, while the log entry above is written
        // each time.
        if (!m_damageReported) {
            m_damageReported = true;
            const QString line =
                setAside ? QStringLiteral("Il file di configurazione era danneggiato ed è stato conservato come "
                                          "\"%1\": il programma prosegue con le impostazioni predefinite.")
                               .arg(QFileInfo(copy).fileName())
                         : QStringLiteral("Il file di configurazione è danneggiato e non può essere spostato: il "
                                          "programma prosegue con le impostazioni predefinite, senza salvarle.");
            messages().vTShowMessage(nullptr, {line, QStringLiteral("TFormOpzioni.RW_Opzioni - ") + e.message()});
        }
        // This second opening is outside the try block, so a failure here reaches the handler in
        // RW_Opzioni.
        return std::make_unique<TXmlIni>(setAside ? fileName : QString());
    }
}

// Words go in through SetParameter, so loading does not trigger the change handlers meant for the
// teacher's own picks. Numbers and dates that cannot be read fall back one by one, and the loop
// goes on with the next key.
void TOpzioni::readKeys(const TXmlIni& ini) {
    for (const TSettingKey& k : settingKeys()) {
        switch (k.value) {
        case TSettingValue::Word:
            group(k.group).SetParameter(k.parameter, ini.ReadString(Section, k.key, k.defaultText));
            break;
        case TSettingValue::AutoResumeResolution:
            // Any number other than 0 switches it on, and so does an unreadable one, because the
            // fallback is 1.
            displayState().AutoResumeResolution = readNumber(ini, k.key, 1) != 0;
            break;
        case TSettingValue::NomeAutoscuola:
        case TSettingValue::CodiceAutoscuola:
        case TSettingValue::CodiceInsegnante:
            schoolField(k.value) = readScrambled(ini, k);
            break;
        case TSettingValue::OperateMode: {
            // A hand-edited number names no mode: the start treats it as a mode never set up.
            const int mode = readNumber(ini, k.key, omStandAlone);
            // The range check keeps the cast within the modes. Text that is no number has already
            // become omStandAlone through readNumber, whereas a number outside the range becomes
            // omUdefined.
            OperateMode = mode >= omUdefined && mode <= omNoMessage ? static_cast<TOperateModes>(mode) : omUdefined;
            break;
        }
        case TSettingValue::DataLastBackup:
            DataLastBackup = readDate(ini, k.key);
            break;
        case TSettingValue::DataLastUpdate:
            DataLastUpdate = readDate(ini, k.key);
            break;
        case TSettingValue::NumberStartApp:
            NumberStartApp = readNumber(ini, k.key, 1);
            break;
        }
    }
    // Runs after the loop because it overrides the word just read. It only switches the option on:
    // when the registered command differs from startCommand, the word from the file stays.
    if (hooks.autorunValue && hooks.autorunValue() == platform::startCommand())
        Param_EBase.SetParameter(QStringLiteral("PStartAutorun"), QStringLiteral("Abilitata"));
}

// Must handle the same kinds of key as readKeys, each in the form that readKeys expects. Save
// comes once, after the loop, so an exception on the way leaves it uncalled.
void TOpzioni::writeKeys(TXmlIni& ini) {
    for (const TSettingKey& k : settingKeys()) {
        switch (k.value) {
        case TSettingValue::Word:
            ini.WriteString(Section, k.key, group(k.group).GetParameter(k.parameter));
            break;
        case TSettingValue::AutoResumeResolution:
            ini.WriteBoolean(Section, k.key, displayState().AutoResumeResolution);
            break;
        case TSettingValue::NomeAutoscuola:
        case TSettingValue::CodiceAutoscuola:
        case TSettingValue::CodiceInsegnante:
            ini.WriteString(Section, k.key, scrambleOption(schoolField(k.value)));
            break;
        case TSettingValue::OperateMode:
            ini.WriteInteger(Section, k.key, OperateMode);
            break;
        case TSettingValue::DataLastBackup:
            ini.WriteString(Section, k.key, FormatDateTime(WrittenDateFormat, DataLastBackup, FormatSettingsIta));
            break;
        case TSettingValue::DataLastUpdate:
            ini.WriteString(Section, k.key, FormatDateTime(WrittenDateFormat, DataLastUpdate, FormatSettingsIta));
            break;
        case TSettingValue::NumberStartApp:
            ini.WriteInteger(Section, k.key, NumberStartApp);
            break;
        }
    }
    ini.Save();
}

// Turns the option words into the values other code works with. RW_Opzioni calls it after reading
// and after writing, so a changed option takes effect without a restart. Words are compared
// exactly, and an unknown one falls into the last branch of its choice.
void TOpzioni::applyDerivedValues(TOptionFlMode mode) {
    // Window fading needs a compositing desktop, which every supported desktop has.
    AlphaBlendVideo = Param_EBase.GetParameter(QStringLiteral("PVideoAlphaBlend")) == QLatin1String("Abilitata");
    Param_EBase.setEnabled(QStringLiteral("PVideoAlphaBlend"), true);

    // In the other modes the option is both greyed out and forced to its off word, so a word read
    // from the file cannot keep it active there.
    const bool popupAllowed = OperateMode == omStandAlone || OperateMode == omVtScServer;
    Param_EBase.setEnabled(QStringLiteral("PLoginSrvPopup"), popupAllowed);
    if (!popupAllowed)
        Param_EBase.SetParameter(QStringLiteral("PLoginSrvPopup"), QStringLiteral("Disabilitato"));

    struct FolderValue {
        QString* global;
        const char* parameter;
        QString* copy;
    };
    // Each row ties a global folder to its parameter and to the copy taken on reading. The first
    // row pairs PathRdb with tmp_PathVrz, the one copy whose name does not follow its global.
    const FolderValue folders[] = {
        {&installPaths().PathRdb, "PathRdbFolder", &tmp_PathVrz},
        {&installPaths().PathMst, "PathMstFolder", &tmp_PathMst},
        {&installPaths().PathAll, "PathAllFolder", &tmp_PathAll},
        {&installPaths().PathStu, "PathStuFolder", &tmp_PathStu},
        {&installPaths().PathVrp, "PathVrpFolder", &tmp_PathVrp},
        {&installPaths().PathSgn, "PathSgnFolder", &tmp_PathSgn},
        {&installPaths().PathFot, "PathFotFolder", &tmp_PathFot},
        {&installPaths().PathLib, "PathLibFolder", &tmp_PathLib},
        {&installPaths().PathCrs, "PathCrsFolder", &tmp_PathCrs},
        {&installPaths().PathVid, "PathVidFolder", &tmp_PathVid},
        {&installPaths().PathAud, "PathAudFolder", &tmp_PathAud},
        {&installPaths().PathHtm, "PathHtmFolder", &tmp_PathHtm},
        {&installPaths().PathBak, "PathBakFolder", &tmp_PathBak},
    };
    for (const FolderValue& f : folders)
        *f.global = platform::PathMap::folder(Param_EPath.GetParameter(QLatin1String(f.parameter)));

    if (mode == ofmWrite && windowShown()) {
        const TSchoolTexts texts = shownSchoolTexts();
        NomeAutoscuola = texts.nomeAutoscuola;
        CodiceAutoscuola = texts.codiceAutoscuola;
        CodiceInsegnante = texts.codiceInsegnante;
    } else if (mode == ofmRead) {
        // The copies are taken only on reading. After a write the globals hold the newly chosen
        // folders while the copies still show those of the last read, so the two can differ.
        for (const FolderValue& f : folders)
            *f.copy = *f.global;
    }

    const QString debug = Param_EBase.GetParameter(QStringLiteral("PModoDebug"));
    // An unknown debug word gives 0. The two choices below fall back to a middle or high value
    // instead: 1 for logging and 2 for beeps.
    StatoDebug = debug == QLatin1String("Abilitata") ? 1 : debug == QLatin1String("Avanzata") ? 2 : 0;
    const QString logging = Param_EBase.GetParameter(QStringLiteral("PAppFileLogging"));
    ModoLogging = logging == QLatin1String("Completo") ? 2 : logging == QLatin1String("Disattivato") ? 0 : 1;
    const QString beep = Param_EBase.GetParameter(QStringLiteral("PAppBeepSounds"));
    ModoBeep = beep == QLatin1String("Speaker") ? 1 : beep == QLatin1String("Disattivati") ? 0 : 2;
}

// Writes a single key, so option changes still pending in memory are not saved with it. It catches
// nothing: a file that cannot be opened or saved raises its exception in the caller.
void TOpzioni::writeOneDate(const QString& key, const QDateTime& When) {
    TXmlIni ini(settingsFileName());
    ini.setBackup(false);
    ini.WriteString(Section, key, FormatDateTime(WrittenDateFormat, When, FormatSettingsIta));
    ini.Save();
}

void TOpzioni::WriteDataLastBackup(const QDateTime& When) {
    writeOneDate(QStringLiteral("DataLastBackup"), When);
    // Assigned after the write, so the date in memory stays as it was when writeOneDate throws.
    // WriteDataLastUpdate keeps the same order.
    DataLastBackup = When;
}

void TOpzioni::WriteDataLastUpdate(const QDateTime& When) {
    writeOneDate(QStringLiteral("DataLastUpdate"), When);
    DataLastUpdate = When;
}

void TOpzioni::RW_Opzioni(TOptionFlMode FileMode, const QString& Sender) {
    WriteLog({}, 5,
             QStringLiteral("TFormOpzioni.RW_Opzioni > Begin read/Write configurazione... - FileMode: ") +
                 enumName(FileMode));
    // Applies to writing only. An abort leaves before the file is opened, and skips the derived
    // values and the shared pass as well.
    if (OperateMode == omCustomKey && FileMode == ofmWrite && hooks.checkDriveConnect &&
        hooks.checkDriveConnect() == mrAbort)
        return;

    const QString fileName = settingsFileName();
    try {
        {
            // The inner block destroys the store before the derived values are computed, so the
            // file object does not outlive the transfer.
            const std::unique_ptr<TXmlIni> ini = openLocalSettings(fileName);
            ini->setBackup(false);
            if (FileMode == ofmRead)
                readKeys(*ini);
            else
                writeKeys(*ini);
        }
        applyDerivedValues(FileMode);
        WriteLog({}, 5,
                 QStringLiteral("TFormOpzioni.RW_Opzioni > End read/Write configurazione - OperateMode: ") +
                     enumName(OperateMode));
    } catch (const TXmlIniError& e) {
        // Keys read before the failure keep their new values, while applyDerivedValues is skipped
        // if the transfer itself failed. The method still continues with the client pass below.
        WriteLog({}, 2,
                 QStringLiteral("TFormOpzioni.RW_Opzioni > Errore di accesso alla configurazione delle opzioni "
                                "locali  - NomeFileXml: %1 - Eccezione: %2")
                     .arg(fileName, e.message()));
        messages().vTShowMessage(nullptr,
                                 {QStringLiteral("Problemi di accesso alla configurazione delle opzioni locali."),
                                  QStringLiteral("TFormOpzioni.RW_Opzioni - ") + e.message()});
    }

    // Has to follow the local pass: on reading, OperateMode comes from the local file and PathVrp
    // from applyDerivedValues.
    if (OperateMode == omVtScClient)
        clientSharedSettings(FileMode);

    // Comes last so that it covers the teacher code from whichever source set it, local file,
    // window or server. Only the value in memory changes here, as the writing is already done.
    if (Param_EBase.GetParameter(QStringLiteral("PLoginUppercase")) == QLatin1String("Abilitato"))
        CodiceInsegnante = CodiceInsegnante.toUpper();
}

// A school's stations share the school name, school code and teacher code through the settings
// file in the server's program folder.
void TOpzioni::clientSharedSettings(TOptionFlMode mode) {
    // Leaving here keeps the school texts of the local pass in place, so the station can go on
    // without its server. The log entry is written even when no warning hook is set.
    if (!QFileInfo(installPaths().PathVrp).isDir()) {
        if (hooks.showWarning)
            hooks.showWarning(QStringLiteral("Attenzione! Server non accessibile oppure percorsi non corretti."),
                              QStringLiteral("Opzioni globali: path ") + installPaths().PathVrp +
                                  QStringLiteral(" non accessibile"));
        WriteLog({}, 2,
                 QStringLiteral("TFormOpzioni.RW_Opzioni > Errore di accesso alla configurazione delle opzioni "
                                "globali del client - PathVrp: ") +
                     installPaths().PathVrp +
                     QStringLiteral(" - Errore: Server non accessibile oppure percorsi non corretti."));
        return;
    }
    // The server's file is looked up under this station's own settings file name, so sharing works
    // only while both programs carry the same base name.
    const QString fileName =
        platform::PathMap::resolveFile(installPaths().PathVrp, QFileInfo(settingsFileName()).fileName());
    try {
        {
            TXmlIni ini(fileName);
            ini.setBackup(false);
            // On reading, the server's three values replace the local ones. A key absent from the
            // server's file gives its default, not the local text.
            if (mode == ofmRead) {
                for (const TSettingKey& k : settingKeys())
                    if (isSchoolValue(k.value))
                        schoolField(k.value) = readScrambled(ini, k);
            } else if (Param_EBase.GetParameter(QStringLiteral("PRewriteOptionSvr")) == QLatin1String("Abilitata")) {
                // A client changes the server's file only when PRewriteOptionSvr allows it, and
                // then writes just the three school keys, taken from the edit boxes where the
                // window supplies them.
                const TSchoolTexts texts = shownSchoolTexts();
                for (const TSettingKey& k : settingKeys())
                    if (isSchoolValue(k.value))
                        ini.WriteString(Section, k.key, scrambleOption(schoolText(texts, k.value)));
                ini.Save();
            }
        }
        WriteLog({}, 5,
                 QStringLiteral("TFormOpzioni.RW_Opzioni > Read/Write opzioni globali solo per i client Vantorigo - "
                                "FileMode: ") +
                     enumName(mode));
    } catch (const TXmlIniError& e) {
        WriteLog({}, 2,
                 QStringLiteral("TFormOpzioni.RW_Opzioni > Errore di accesso alla configurazione delle opzioni "
                                "globali del client - NomeFileXml: %1 - FileMode: %2 - Eccezione: %3")
                     .arg(fileName, enumName(mode), e.message()));
        messages().vTShowMessage(
            nullptr, {QStringLiteral("Problemi di accesso alla configurazione delle opzioni globali del client."),
                      QStringLiteral("TFormOpzioni.RW_Opzioni - ") + e.message()});
    }
}
