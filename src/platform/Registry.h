#pragma once

#include <QString>
#include <QVariant>

namespace platform {

// The store the program keeps its machine and user markers in (new-contents markers, the drive
// autorun policy ...), addressed as hive, key path ("Software\Vendor\Product") and value name.
// Key paths and value names are matched ignoring case. Values are texts or byte strings.
// The Linux store is one INI file in the user's config folder ($XDG_CONFIG_HOME/Vantorigo/
// registry.ini); it only ever holds what the program wrote itself.
class Registry {
public:
    enum class Hive { ClassesRoot, CurrentUser, LocalMachine, Users };

    virtual ~Registry() = default;
    // A QString or QByteArray; an invalid QVariant when the value is missing.
    virtual QVariant value(Hive hive, const QString& key, const QString& name) = 0;
    // Creates the key when missing. False when the store cannot be written.
    virtual bool setValue(Hive hive, const QString& key, const QString& name, const QVariant& data) = 0;
    // False when the value is missing or the store cannot be written.
    virtual bool removeValue(Hive hive, const QString& key, const QString& name) = 0;
};

Registry& registry();
void setRegistry(Registry* registry); // nullptr: the real store again

} // namespace platform
