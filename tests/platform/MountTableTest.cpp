/*
 * Checks that a folder's free bytes come from the file system that holds it, however the path is
 * written and even when its last folders do not exist.
 */
#include "platform/MountTable.h"

#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(FolderFreeBytes, AnyFormOfAFolderAndAFolderNotMadeYetFindTheirOwnDisk) {
    TestFolder tmp;
    QDir().mkpath(tmp.path() + "Stick/Vantorigo");
    for (const QString& folder : {tmp.path() + "Stick/Vantorigo", tmp.path() + "Stick/Vantorigo/",
                                  tmp.path() + "Stick/./Vantorigo//", tmp.path() + "Stick/Vantorigo/Nuova/Sotto/"})
        EXPECT_GT(platform::folderFreeBytes(folder), 0) << folder.toStdString();
    // The process table's file system never has room: its figure, not the working folder's.
    for (const char* folder : {"/proc/self", "/proc/self/", "/proc/./self", "/proc/nessuna/cartella/"})
        EXPECT_EQ(platform::folderFreeBytes(QString::fromUtf8(folder)), 0) << folder;
    // An empty path names no folder and gives -1, apart from the 0 of a file system without room.
    EXPECT_EQ(platform::folderFreeBytes({}), -1);
}
