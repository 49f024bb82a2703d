#pragma once

#include "packages/JfPkgInfo.h"
#include "packages/JfPkgVarsItem.h"

// A small tree of named, typed values kept in one ".pva" file, addressed by paths whose parts
// are joined by "/" (or "\"). The earlier product's configuration is one.
class TJfPkgVars : public TJfPkgInfo {
    Q_OBJECT
public:
    static constexpr quint16 Version = 4;
    // Deeper trees are refused, on reading and on adding alike.
    static constexpr int MaxDepth = 256;

    explicit TJfPkgVars(QObject* owner = nullptr);
    ~TJfPkgVars() override;

    TJfPkgVarsItem* Root() const { return m_root; }
    int Count() const { return m_count; }
    const JfWindowPlacement& DesignWindow() const { return m_designWindow; }

    TJfPkgVarsItem* Find(const QString& path, QString* error = nullptr) const;
    // The item at the path, made with its missing folders; an existing item takes the type.
    TJfPkgVarsItem* Add(const QString& path, TJfPkgVarsItemType type, QString* error = nullptr);
    bool Delete(const QString& path, QString* error = nullptr);
    void Clear() override;

    // The value at the path converted to the type asked, or the fallback when there is none.
    bool ReadBool(const QString& path, bool fallback, QString* error = nullptr) const;
    qint32 ReadInteger(const QString& path, qint32 fallback, QString* error = nullptr) const;
    double ReadFloat(const QString& path, double fallback, QString* error = nullptr) const;
    QString ReadString(const QString& path, const QString& fallback, QString* error = nullptr) const;
    bool WriteBool(const QString& path, bool value, QString* error = nullptr);
    bool WriteInteger(const QString& path, qint32 value, QString* error = nullptr);
    bool WriteFloat(const QString& path, double value, QString* error = nullptr);
    bool WriteString(const QString& path, const QString& value, QString* error = nullptr);

    QString GetPath() const override;
    bool InitPackage(QString* error = nullptr) override;

protected:
    void readItems(jfpkg::PkgReader& reader, quint16 version, const QString& description) override;
    void writeItems(jfpkg::PkgWriter& writer) const override;

private:
    friend class TJfPkgVarsItem;
    TJfPkgVarsItem* find(const QString& path) const;
    TJfPkgVarsItem* add(const QString& path, TJfPkgVarsItemType type);
    template <class Set> bool write(const QString& path, TJfPkgVarsItemType type, QString* error, Set&& set);

    TJfPkgVarsItem* m_root = nullptr;
    int m_count = 0;
    JfWindowPlacement m_designWindow;
};

// The active variable package of that name; "User" is the package host's, "System" none.
TJfPkgVars* FindPkgVars(const QString& name);
