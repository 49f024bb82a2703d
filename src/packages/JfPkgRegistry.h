#pragma once

#include <QList>
#include <QString>

class TJfPkgInfo;

// The live packages of one kind, in creation order. Several may carry one name: the one nearest
// the front is the active one for it.
class JfPkgRegistry {
public:
    void join(TJfPkgInfo* package) { m_packages.append(package); }
    void leave(TJfPkgInfo* package) { m_packages.removeOne(package); }
    void moveToFront(TJfPkgInfo* package);
    void moveToEnd(TJfPkgInfo* package);

    // The first package of that name (ignoring case) that is not being destroyed.
    TJfPkgInfo* firstNamed(const QString& name) const;
    // firstNamed, moved to the front; nothing for a blank name.
    TJfPkgInfo* find(const QString& name);
    // The reserved names answer the host's packages given; any other name as find().
    TJfPkgInfo* findByName(const QString& name, TJfPkgInfo* system, TJfPkgInfo* user);

private:
    QList<TJfPkgInfo*> m_packages;
};

// The names answered by the package host, never by a registry.
bool isReservedPkgName(const QString& name, const char* which = nullptr);
