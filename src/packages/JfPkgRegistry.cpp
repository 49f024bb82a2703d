/*
 * Keeps the packages of one kind in an order that decides which of several namesakes answers a
 * lookup; reserved names bypass that order and yield the host's package, or nothing when it is
 * null.
 */
#include "packages/JfPkgRegistry.h"

#include "packages/JfPkgInfo.h"

void JfPkgRegistry::moveToFront(TJfPkgInfo* package) {
    if (m_packages.removeOne(package))
        m_packages.prepend(package);
}

void JfPkgRegistry::moveToEnd(TJfPkgInfo* package) {
    if (m_packages.removeOne(package))
        m_packages.append(package);
}

TJfPkgInfo* JfPkgRegistry::firstNamed(const QString& name) const {
    for (TJfPkgInfo* package : m_packages)
        if (!package->IsDestroying() && package->Iss(name))
            return package;
    return nullptr;
}

TJfPkgInfo* JfPkgRegistry::find(const QString& name) {
    if (name.trimmed().isEmpty())
        return nullptr;
    TJfPkgInfo* package = firstNamed(name);
    // Namesakes keep their relative order: from A, B1, B2 a search for B gives B1, A, B2, so the
    // active package stays the same.
    if (package)
        moveToFront(package);
    return package;
}

TJfPkgInfo* JfPkgRegistry::findByName(const QString& name, TJfPkgInfo* system, TJfPkgInfo* user) {
    if (isReservedPkgName(name, "System"))
        return system;
    if (isReservedPkgName(name, "User"))
        return user;
    return find(name);
}

bool isReservedPkgName(const QString& name, const char* which) {
    auto is = [&](const char* reserved) { return name.compare(QLatin1String(reserved), Qt::CaseInsensitive) == 0; };
    return which ? is(which) : is("System") || is("User");
}
