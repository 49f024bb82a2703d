#pragma once

#include "packages/JfPkgInfo.h"
#include "packages/JfPkgItemList.h"
#include "packages/JfPkgStringsFwd.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class TJfPkgStrings;

// A label (caption and hint), a message or a text of a string package.
template <class Tag> class TJfPkgStringsItemT {
public:
    using List = TJfPkgStringsListT<Tag>;

    // Not put into the list: Add and the package reader do that.
    explicit TJfPkgStringsItemT(List* owner = nullptr) : m_owner(owner) {}
    ~TJfPkgStringsItemT(); // leaves its list and tells the references
    TJfPkgStringsItemT(const TJfPkgStringsItemT&) = delete;
    TJfPkgStringsItemT& operator=(const TJfPkgStringsItemT&) = delete;

    List* Owner() const { return m_owner; }
    int Id() const { return m_id; }
    bool SetId(int id, QString* error = nullptr);
    QString Text() const { return m_text; }
    void SetText(const QString& text);
    QString Hint() const requires Tag::labels { return m_hint; }
    void SetHint(const QString& hint) requires Tag::labels;
    bool Protected() const { return m_protected; }
    void SetProtected(bool on) { m_protected = on; }
    // Text (and hint); the Id and the protection mark stay.
    void Assign(const TJfPkgStringsItemT& source);

private:
    friend List;
    friend class TJfPkgStrings;
    bool listed() const;
    bool loading() const;
    void changed();

    List* m_owner;
    int m_id = -1;
    QString m_text;
    QString m_hint;
    bool m_protected = false;
};

// The items of one kind in file order; labels also keep an index by Id.
template <class Tag> class TJfPkgStringsListT {
public:
    using Item = TJfPkgStringsItemT<Tag>;

    explicit TJfPkgStringsListT(TJfPkgStrings* owner) : m_owner(owner) {}
    ~TJfPkgStringsListT();
    TJfPkgStringsListT(const TJfPkgStringsListT&) = delete;
    TJfPkgStringsListT& operator=(const TJfPkgStringsListT&) = delete;

    TJfPkgStrings* Owner() const { return m_owner; }
    int Count() const { return int(m_items.size()); }
    Item* GetItems(int index) const { return m_items.value(index); }
    Item* FindId(int id) const; // the first in list order with that Id
    // The first label whose text equals `text` ignoring case.
    Item* FindLabel(const QString& text) const requires Tag::labels;
    int UniqueId() const; // the smallest Id not in use
    bool CheckId(int id, QString* error = nullptr) const;
    bool CheckText(const QString&) const { return true; }
    Item* Add(int id, const QString& text, QString* error = nullptr) requires(!Tag::labels);
    Item* Add(int id, const QString& text, const QString& hint, QString* error = nullptr) requires Tag::labels;
    void Clear();

private:
    friend Item;
    friend class TJfPkgStrings;
    void checkId(int id) const;
    Item* add(int id, const QString& text, const QString& hint, QString* error);
    void adopt(std::vector<std::unique_ptr<Item>>& items);

    TJfPkgStrings* m_owner;
    QList<Item*> m_items;
    JfIdIndex<Item> m_index; // labels only
};

// Numbered labels, messages and texts kept in one ".pst" file. The package host's "System"
// package holds the messages that every package error is worded from.
class TJfPkgStrings : public TJfPkgInfo {
    Q_OBJECT
public:
    static constexpr quint16 Version = 5;

    explicit TJfPkgStrings(QObject* owner = nullptr);
    ~TJfPkgStrings() override;

    TJfPkgStringsLabels* Labels() const { return m_labels.get(); }
    TJfPkgStringsMessages* Messages() const { return m_messages.get(); }
    TJfPkgStringsTexts* Texts() const { return m_texts.get(); }
    void Clear() override;
    const JfWindowPlacement& DesignWindow() const { return m_designWindow; }

protected:
    void readItems(jfpkg::PkgReader& reader, quint16 version, const QString& description) override;
    void writeItems(jfpkg::PkgWriter& writer) const override;
    void dropReferencesInto(const TJfPkgInfo* package) override;
    void refreshReferences() override;

private:
    std::unique_ptr<TJfPkgStringsLabels> m_labels;
    std::unique_ptr<TJfPkgStringsMessages> m_messages;
    std::unique_ptr<TJfPkgStringsTexts> m_texts;
    JfWindowPlacement m_designWindow;
};

// The active string package of that name; "System" and "User" are the package host's.
TJfPkgStrings* FindPkgStrings(const QString& name);

extern template class TJfPkgStringsItemT<JfLabelTag>;
extern template class TJfPkgStringsItemT<JfMessageTag>;
extern template class TJfPkgStringsItemT<JfTextTag>;
extern template class TJfPkgStringsListT<JfLabelTag>;
extern template class TJfPkgStringsListT<JfMessageTag>;
extern template class TJfPkgStringsListT<JfTextTag>;
