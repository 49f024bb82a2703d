#pragma once

#include "core/Vocabulary.h"
#include "platform/Durability.h"
#include "settings/OptionsStore.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class TXmlIni;

// The three school values as the options window's edit boxes hold them.
struct TSchoolTexts {
    QString nomeAutoscuola;
    QString codiceAutoscuola;
    QString codiceInsegnante;
};

// What the options window and the rest of the program lend to the options. Every member may stay
// empty: without a window nothing is shown or hidden and the fields stand for the edit boxes.
struct TOpzioniHooks {
    std::function<bool()> windowShown;
    std::function<TSchoolTexts()> editBoxes;
    std::function<void()> hideWindow;
    std::function<void(const QString& text, const QString& hint)> showWarning;
    // The stick check before the settings are written on a stick; TOpzioni::mrAbort means the
    // student has given the stick up.
    std::function<int()> checkDriveConnect;
    // The import of the earlier product's configuration ("-importVr").
    std::function<void()> importEarlierConfig;
    // The command registered to start the program with the desktop session; empty when none.
    std::function<QString()> autorunValue;
    // The command line after the program's name; the real one when empty.
    std::function<QStringList()> arguments;
    // Ends the program once the current handler returns; a queued quit when empty.
    std::function<void()> terminate;
};

// The program's options: the four option groups, the values kept beside them, the settings file
// beside the executable, the command line and the stick and home student files. The options
// window shows and edits this one object (the global Opzioni); everything here works without it.
class TOpzioni {
public:
    static constexpr int mrAbort = 3;

    TOpzioni();

    TOptionGroup Param_EDisplay;
    TOptionGroup Param_EBase;
    TOptionGroup Param_EPath;
    TOptionGroup Param_EBakUpd;
    TOptionGroup& group(TOptionGroupId id);

    QString NomeAutoscuola;
    QString CodiceAutoscuola;
    QString CodiceInsegnante;
    bool AlphaBlendVideo = false;
    QDateTime DataLastBackup;
    QDateTime DataLastUpdate;
    int NumberStartApp = 0;
    bool RestartRequest = false;
    // The folder values after the last read pass, for the options window.
    QString tmp_PathVrz, tmp_PathMst, tmp_PathAll, tmp_PathStu, tmp_PathVrp, tmp_PathSgn, tmp_PathFot, tmp_PathLib,
        tmp_PathCrs, tmp_PathVid, tmp_PathAud, tmp_PathHtm, tmp_PathBak;

    TOpzioniHooks hooks;

    // Settings file <-> options, then the program-wide values derived from them. Failures are
    // logged and shown here; a damaged settings file is set aside and the defaults are used; a
    // key whose number does not read takes its default alone (logged), the others are read.
    void RW_Opzioni(TOptionFlMode FileMode, const QString& Sender);
    // DataLastBackup := When, written into the settings file as that key alone: every other key
    // stays as the file has it, whatever the options window holds unconfirmed. Throws TXmlIniError.
    void WriteDataLastBackup(const QDateTime& When);
    // The same for DataLastUpdate.
    void WriteDataLastUpdate(const QDateTime& When);

    // The command line: a launcher's student, the import switch, the stick start and the check of
    // the program folder. True when a student was named.
    bool LeggiParam(QString& CodiceAllievo, QString& CAllievo, QString& NAllievo, QString& PAllievo,
                    TLinguaggioId LAllievo);

    // "Allievo.dat" of a student's USB stick.
    bool ScriviDatAllKey(const QString& NomeFile, const QString& CodAllievo, const QString& Cognome,
                         const QString& Nome, const QString& CatPatente, int Lingua, int TipoSeq, int NumDomande,
                         TTopicSet Argomenti, const QString& UltimaRiga,
                         platform::Durability durability = platform::Durability::Synced);
    // False when the file is missing: on the stick itself (omCustomKey) the program then ends;
    // at a school station a message says why, and the stick window gives up that stick.
    bool LeggiDatAllKey(const QString& NomeFile, QString& CodAllievo, QString& Cognome, QString& Nome,
                        QString& CatPatente, int& Lingua, TTopicSet& Argomenti, int& NumDomande, QString& Riga3,
                        QString& Riga10, QString& Riga11);
    // The reading of LeggiDatAllKey on the file's bytes: the defaults, then what the lines give up
    // to the first that does not read (logged, Riga3 "0").
    void readStickStudent(const QByteArray& contents, QString& CodAllievo, QString& Cognome, QString& Nome,
                          QString& CatPatente, int& Lingua, TTopicSet& Argomenti, int& NumDomande, QString& Riga3,
                          QString& Riga10, QString& Riga11);
    // "Home.dat" of a home installation.
    bool ScriviDatAllHome(const QString& NomeFile, const QString& CodAllievo);
    bool LeggiDatAllHome(const QString& NomeFile, QString& CodiceAllievo, QString& CAllievo, QString& NAllievo);
    // The reading of LeggiDatAllHome on the file's bytes, without the settings it then copies the
    // school into: false (logged) when a line does not read; the school's name and code when the
    // file has them.
    bool readHomeStudent(const QByteArray& contents, QString& CodiceAllievo, QString& CAllievo, QString& NAllievo,
                         std::optional<QString>& schoolName, std::optional<QString>& schoolCode);

    // The settings file: the program's name in its program folder with the extension ".xml".
    static QString settingsFileName();
    // A damaged settings file is kept under this name.
    static QString damagedCopyName(const QString& fileName);
    // The word the settings file holds for a plain option, read without changing anything (the
    // login window places itself with it before the start reads the file); the option's default
    // when the file or the key is missing or the file cannot be read.
    static QString storedWord(const QString& parameter);

private:
    std::unique_ptr<TXmlIni> openLocalSettings(const QString& fileName);
    void readKeys(const TXmlIni& ini);
    void writeOneDate(const QString& key, const QDateTime& When);
    void writeKeys(TXmlIni& ini);
    QString& schoolField(TSettingValue value);
    void applyDerivedValues(TOptionFlMode mode);
    void clientSharedSettings(TOptionFlMode mode);
    TSchoolTexts shownSchoolTexts() const;
    bool windowShown() const;
    void hideWindow();
    void requestTerminate();
    QStringList arguments() const;

    bool m_damageReported = false;
};

extern TOpzioni Opzioni;
