#pragma once

#include "platform/Registry.h"

#include <QHash>
#include <QStringList>

// An in-memory store. Keys are "<hive>|<key>|<name>" in lower case, the key without the
// surrounding backslashes. Set `failWrites` to make every change fail.
class FakeRegistry final : public platform::Registry {
public:
    static QString path(Hive hive, QString key, const QString& name) {
        while (key.startsWith(QLatin1Char('\\')))
            key.remove(0, 1);
        while (key.endsWith(QLatin1Char('\\')))
            key.chop(1);
        return QStringLiteral("%1|%2|%3").arg(static_cast<int>(hive)).arg(key.toLower(), name.toLower());
    }

    QVariant value(Hive hive, const QString& key, const QString& name) override {
        return values.value(path(hive, key, name));
    }
    bool setValue(Hive hive, const QString& key, const QString& name, const QVariant& data) override {
        if (failWrites)
            return false;
        values.insert(path(hive, key, name), data);
        return true;
    }
    bool removeValue(Hive hive, const QString& key, const QString& name) override {
        return !failWrites && values.remove(path(hive, key, name)) > 0;
    }

    QHash<QString, QVariant> values;
    bool failWrites = false;
};
