/*
 * Answers autostart queries from a map that installs and removals change, while a separate list
 * keeps the requests in order.
 */
#pragma once

#include "platform/Autostart.h"

#include <QHash>
#include <QStringList>

// Keeps the entries in memory and records "install <name> <command>" / "remove <name>".
class FakeAutostart final : public platform::Autostart {
public:
    QString command(const QString& name) override { return entries.value(name); }
    bool install(const QString& name, const QString& cmd) override {
        requests << QStringLiteral("install %1 %2").arg(name, cmd);
        entries.insert(name, cmd);
        return true;
    }
    bool remove(const QString& name) override {
        requests << QStringLiteral("remove ") + name;
        // The request is recorded even for an unknown name; the answer is then false.
        return entries.remove(name) > 0;
    }

    QHash<QString, QString> entries;
    QStringList requests;
};
