/*
 * Stores values by hive, key and name, finds them again under other spellings, then removes one,
 * with the registry kept as an ini file in the user's config folder.
 */
#include "platform/Registry.h"

#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

using Hive = platform::Registry::Hive;

TEST(Registry, ValuesPersistInTheUsersConfigFolderIgnoringCase) {
    auto& store = platform::registry();
    const QString key = "\\Software\\Vudedeza ULMO\\Contenuti Vantorigo USB\\";
    EXPECT_FALSE(store.value(Hive::CurrentUser, key, "cntMarker").isValid());
    EXPECT_TRUE(store.setValue(Hive::CurrentUser, key, "cntMarker", "2026-03"));
    // The length is given because the zero bytes would end a plain C string after the first byte.
    EXPECT_TRUE(store.setValue(Hive::CurrentUser, "Software/Policies", "Bytes", QByteArray("\x95\0\0\0", 4)));
    EXPECT_TRUE(store.setValue(Hive::CurrentUser, key, "", "predefinito"));

    // Case, the outer backslashes and the slash's direction do not set keys apart; the hive does.
    EXPECT_EQ(
        store.value(Hive::CurrentUser, "software\\vudedeza ulmo\\contenuti vantorigo usb", "CNTMARKER").toString(),
        "2026-03");
    EXPECT_FALSE(store.value(Hive::LocalMachine, key, "cntMarker").isValid());
    EXPECT_EQ(store.value(Hive::CurrentUser, "Software\\Policies", "bytes").toByteArray(), QByteArray("\x95\0\0\0", 4));
    EXPECT_EQ(store.value(Hive::CurrentUser, key, "").toString(), "predefinito");
    EXPECT_TRUE(QFile::exists(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                              "/Vantorigo/registry.ini"));

    // Removing tells whether there was something to remove: true, then false.
    EXPECT_TRUE(store.removeValue(Hive::CurrentUser, key, "CntMarker"));
    EXPECT_FALSE(store.removeValue(Hive::CurrentUser, key, "CntMarker"));
    EXPECT_FALSE(store.value(Hive::CurrentUser, key, "cntMarker").isValid());
}
