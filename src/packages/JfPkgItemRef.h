#pragma once

#include "packages/JfPkgStringsFwd.h"

#include <QList>
#include <QString>

#include <functional>

class TJfPkgImagesImage;

// A screen item's pointer at "item Id of package PkgName": resolved on demand against the active
// package of that name, cached until a package says its items changed. Id −1 means nothing,
// −2 the defaults. Nothing here fails: a missing package or item resolves to nothing.
//
// Each item kind keeps the list of its live references; the packages call the static operations
// below when their items change.
template <class Item> class TJfMemoryRef {
public:
    static constexpr int NoItem = -1;
    static constexpr int UseDefault = -2;

    explicit TJfMemoryRef(const QString& defaultPkgName = {}, int defaultId = NoItem, bool useDefault = false);
    virtual ~TJfMemoryRef();
    TJfMemoryRef(const TJfMemoryRef&) = delete;
    TJfMemoryRef& operator=(const TJfMemoryRef&) = delete;

    QString PkgName() const { return m_pkgName; }
    void SetPkgName(const QString& name); // a change of letter case alone is stored silently
    int Id() const { return m_id; }
    void SetId(int id);
    void PkgId(const QString& pkgName, int id);
    void DefaultPkgId(const QString& defaultPkgName, int defaultId);
    QString DefaultPkgName() const { return m_defaultPkgName; }
    int DefaultId() const { return m_defaultId; }
    bool Default() const { return m_default; }
    bool Defined() const;

    // Called after every change of what the reference shows.
    void SetOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

    // Package notifications.
    static void DropInto(const void* itemList); // references cached into that list resolve afresh
    static void RecheckUnresolved();            // references that found nothing try again
    static void DropItem(const Item* item);     // references cached on that item resolve afresh
    static void Refresh();                      // resolves the unchecked ones, notifying as they change

protected:
    Item* resolve();
    // True when the reference now has something to show.
    virtual bool answers() { return resolve() != nullptr; }
    void assignFrom(const TJfMemoryRef& source, bool resolveDefaults);
    void bindTo(Item* item, const QString& pkgName, int id);
    void notify();

private:
    void dropCache();
    static QList<TJfMemoryRef*>& live();

    bool m_checked = false;
    Item* m_item = nullptr; // while unchecked only compared, never followed
    QString m_pkgName;
    int m_id = NoItem;
    QString m_defaultPkgName;
    int m_defaultId = NoItem;
    bool m_default = false;
    std::function<void()> m_onChange;
};

class TJfMemoryImage : public TJfMemoryRef<TJfPkgImagesImage> {
public:
    using TJfMemoryRef::TJfMemoryRef;
    // Bound to one existing item (for drawing that item).
    explicit TJfMemoryImage(TJfPkgImagesImage* item);

    TJfPkgImagesImage* Info(); // an item without a picture answers nothing
    bool Empty();
    int Width();
    int Height();
    int Frames();
    int FrameWidth();
    void Assign(const TJfMemoryImage& source);

protected:
    bool answers() override { return Info() != nullptr; }
};

class TJfMemoryLabel : public TJfMemoryRef<TJfPkgStringsLabel> {
public:
    using TJfMemoryRef::TJfMemoryRef;
    TJfPkgStringsLabel* Info() { return resolve(); }
    QString Text();
    QString Hint();
    void Assign(const TJfMemoryLabel& source) { assignFrom(source, false); }
};

class TJfMemoryMessage : public TJfMemoryRef<TJfPkgStringsMessage> {
public:
    using TJfMemoryRef::TJfMemoryRef;
    TJfPkgStringsMessage* Info() { return resolve(); }
    QString Text();
    void Assign(const TJfMemoryMessage& source) { assignFrom(source, false); }
};

class TJfMemoryText : public TJfMemoryRef<TJfPkgStringsText> {
public:
    using TJfMemoryRef::TJfMemoryRef;
    TJfPkgStringsText* Info() { return resolve(); }
    QString Text();
    void Assign(const TJfMemoryText& source) { assignFrom(source, false); }
};

extern template class TJfMemoryRef<TJfPkgImagesImage>;
extern template class TJfMemoryRef<TJfPkgStringsLabel>;
extern template class TJfMemoryRef<TJfPkgStringsMessage>;
extern template class TJfMemoryRef<TJfPkgStringsText>;
