#pragma once

#include "packages/PkgCodec.h"

#include <QString>

#include <cstdint>

class TJfPkgVars;

enum TJfPkgVarsItemType : std::uint8_t {
    vitBoolean = 0,
    vitInteger = 1,
    vitFloat = 2,
    vitString = 3,
    vitDirectory = 4,
};

// One named value of a variable package, or a folder of them. Siblings form a chain kept in
// ascending order of their names (ignoring case, as the user's language sorts them).
//
// The value readers convert whatever type is stored: a string that is not the number asked for
// gives the fallback and an error text.
class TJfPkgVarsItem {
public:
    // Counted by the package; linking it into the tree is the caller's task.
    TJfPkgVarsItem(TJfPkgVars* owner, const QString& ident, TJfPkgVarsItemType type, TJfPkgVarsItem* parent);
    ~TJfPkgVarsItem(); // leaves its chain and takes its children along
    TJfPkgVarsItem(const TJfPkgVarsItem&) = delete;
    TJfPkgVarsItem& operator=(const TJfPkgVarsItem&) = delete;

    TJfPkgVars* Owner() const { return m_owner; }
    QString Ident() const { return m_ident; }
    bool SetIdent(const QString& ident, QString* error = nullptr);
    TJfPkgVarsItem* Parent() const { return m_parent; }
    TJfPkgVarsItem* Next() const { return m_next; }
    TJfPkgVarsItem* NextNiv() const { return m_nextNiv; }
    QString Path() const;

    TJfPkgVarsItemType ItemType() const { return m_type; }
    void SetItemType(TJfPkgVarsItemType type); // the value is lost; a folder loses its children

    bool VBoolean() const;
    qint32 VInteger(QString* error = nullptr) const;
    double VFloat(QString* error = nullptr) const;
    QString VString() const;
    void SetVBoolean(bool value);
    void SetVInteger(qint32 value);
    void SetVFloat(double value);
    void SetVString(const QString& value);
    void Clear(); // the value of the current type back to False, 0, 0.0 or empty

    // The stored float as its ten bytes, so that a file is written back exactly as read.
    jfpkg::Extended ExtendedValue() const { return m_float; }
    void SetExtendedValue(const jfpkg::Extended& value);

    // Ascending order of names: ignoring case, by the collation of the user's language.
    static int compareNames(const QString& a, const QString& b);

private:
    friend class TJfPkgVars;
    TJfPkgVarsItem** chainHead();
    void unlink();
    void linkAfterLastNotGreater();
    void destroyChildren();
    void clearValue();
    template <class T> T number(QString* error) const;

    TJfPkgVars* m_owner;
    QString m_ident;
    TJfPkgVarsItem* m_parent;
    TJfPkgVarsItem* m_next = nullptr;
    TJfPkgVarsItem* m_nextNiv = nullptr;
    TJfPkgVarsItemType m_type;
    bool m_boolean = false;
    qint32 m_integer = 0;
    jfpkg::Extended m_float{};
    QString m_string;
};
