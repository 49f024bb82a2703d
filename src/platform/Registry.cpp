/*
 * Stores values in one INI file, turning hive, key path and value name into a single lower-case
 * QSettings key. Each operation opens its own QSettings on that file, and the two that change it
 * sync before they report, so no store object is kept between calls. Callers reach the store
 * through registry(), which asks a slot that setRegistry() can refill.
 */
#include "platform/Registry.h"

#include "platform/FacilitySlot.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

namespace {

QString hiveName(Registry::Hive hive) {
    switch (hive) {
    case Registry::Hive::ClassesRoot:
        return QStringLiteral("hkey_classes_root");
    case Registry::Hive::CurrentUser:
        return QStringLiteral("hkey_current_user");
    case Registry::Hive::LocalMachine:
        return QStringLiteral("hkey_local_machine");
    case Registry::Hive::Users:
        return QStringLiteral("hkey_users");
    }
    return {};
}

// "\Software\X\" and "software/x" name the same key; QSettings nests groups on "/".
QString settingsKey(Registry::Hive hive, const QString& key, const QString& name) {
    // CurrentUser with "\Software\X\" and the name "Dir/File" gives
    // "hkey_current_user/software/x/dir\file": empty parts vanish, and the slash in the name is
    // turned so that it adds no group.
    QStringList parts{hiveName(hive)};
    const QStringList keyParts = QString(key).replace(QLatin1Char('/'), QLatin1Char('\\')).split(QLatin1Char('\\'));
    for (const QString& part : keyParts)
        if (!part.trimmed().isEmpty())
            parts << part.trimmed().toLower();
    // The unnamed default value of a key has a reserved name no real value can take.
    parts << (name.isEmpty() ? QStringLiteral("@default")
                             : name.toLower().replace(QLatin1Char('/'), QLatin1Char('\\')));
    return parts.join(QLatin1Char('/'));
}

class IniRegistry final : public Registry {
public:
    QVariant value(Hive hive, const QString& key, const QString& name) override {
        QSettings store(fileName(), QSettings::IniFormat);
        return store.value(settingsKey(hive, key, name));
    }

    bool setValue(Hive hive, const QString& key, const QString& name, const QVariant& data) override {
        QSettings store(fileName(), QSettings::IniFormat);
        store.setValue(settingsKey(hive, key, name), data);
        // Writes the file now: without it status() would be read before the change had been tried
        // on disk.
        store.sync();
        return store.status() == QSettings::NoError;
    }

    bool removeValue(Hive hive, const QString& key, const QString& name) override {
        QSettings store(fileName(), QSettings::IniFormat);
        const QString k = settingsKey(hive, key, name);
        // Removing a missing key is no error to QSettings, so absence has to be looked for first
        // to answer false.
        if (!store.contains(k))
            return false;
        store.remove(k);
        store.sync();
        return store.status() == QSettings::NoError;
    }

private:
    static QString fileName() {
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Vantorigo");
        // Runs before reads too; an existing folder is left as it is.
        QDir().mkpath(folder);
        return folder + QStringLiteral("/registry.ini");
    }
};

FacilitySlot<Registry, IniRegistry> g_registrySlot;

} // namespace

Registry& registry() {
    return g_registrySlot.get();
}

void setRegistry(Registry* r) {
    g_registrySlot.install(r);
}

} // namespace platform
