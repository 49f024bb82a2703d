#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// How the options window lets the teacher change an item.
enum class TOptionKind {
    Toggle, // a click moves to the next word
    Menu,   // a pick list of the words
    Folder, // a folder picker
    Custom, // the folder editor of the options window
};

// One option: a parameter name and its current display word. The words are compared exactly
// by every reader, so a word read from the settings file is kept as it is, even when it is none
// of the choices.
struct TOptionItem {
    QString name;
    TOptionKind kind = TOptionKind::Toggle;
    QStringList choices;
    QString word;
    bool enabled = true;
};

// A named group of options, shown by the options window as one parameter tree.
class TOptionGroup {
public:
    using ChangeHandler = std::function<void(const QString& name, const QString& oldWord, const QString& newWord)>;

    explicit TOptionGroup(QList<TOptionItem> items = {});

    // The word of the first item holding the parameter; empty when this group holds none.
    QString GetParameter(const QString& name) const;
    // Replaces the word as it stands, without the change notification; nothing for unknown names.
    void SetParameter(const QString& name, const QString& word);

    bool isEnabled(const QString& name) const;
    void setEnabled(const QString& name, bool enabled);

    // The teacher picked a word: it is in place before the handler hears of the change.
    void changeByUser(const QString& name, const QString& word);
    void setChangeHandler(ChangeHandler handler) { m_onChanged = std::move(handler); }

    const QList<TOptionItem>& items() const { return m_items; }

private:
    TOptionItem* find(const QString& name);
    const TOptionItem* find(const QString& name) const;

    QList<TOptionItem> m_items;
    ChangeHandler m_onChanged;
};

enum class TOptionGroupId { Display, Base, Path, BakUpd };

// The four groups as the options window lays them out, holding their layout words: these are
// what the program sees until the settings file has been read at start.
QList<TOptionItem> optionLayout(TOptionGroupId group);

// What a key of the settings file carries besides plain option words.
enum class TSettingValue {
    Word,                 // the word of `parameter` in `group`
    AutoResumeResolution, // Boolean "1"/"0"
    NomeAutoscuola,       // scrambled texts
    CodiceAutoscuola,
    CodiceInsegnante,
    OperateMode,    // ordinal
    DataLastBackup, // "dd/mm/yy hh:nn:ss"
    DataLastUpdate,
    NumberStartApp, // decimal
};

// One key of the section "Opzioni", in the order the file keeps them.
struct TSettingKey {
    QString key;
    TSettingValue value = TSettingValue::Word;
    TOptionGroupId group = TOptionGroupId::Base;
    QString parameter;
    QString defaultText;
};

const QList<TSettingKey>& settingKeys();
