#include "platform/NetworkFolder.h"
#include "platform/SystemErrorText.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(NetworkFolder, OnlyTheErrorsOfAServerGoneCountAsUnreachable) {
    for (int code : {EIO, ENOTCONN, ETIMEDOUT, EHOSTDOWN, EHOSTUNREACH, ENETUNREACH, ECONNRESET, ESTALE})
        EXPECT_TRUE(platform::isServerUnreachableError(code)) << code;
    // A full disk, a permission or a missing file is the station's own matter, told as it is.
    for (int code : {0, ENOSPC, EACCES, EPERM, ENOENT, EROFS, EEXIST, EINVAL})
        EXPECT_FALSE(platform::isServerUnreachableError(code)) << code;
}

TEST(NetworkFolder, TheDeepestMountHoldingAPathGivesItsFileSystem) {
    const QList<platform::MountEntry> table = platform::parseMountTable("/dev/sda1 / ext4 rw 0 0\n"
                                                                        "smbnetfs /srv/scuola fuse.smbnetfs rw 0 0\n"
                                                                        "//server/Varisten /mnt/Varisten cifs rw 0 0\n"
                                                                        "/dev/sdb1 /mnt/Varisten/locale ext4 rw 0 0\n"
                                                                        "server:/dati /mnt/Var nfs4 rw 0 0\n");
    struct Case {
        const char* path;
        const char* fileSystem;
        bool network;
    };
    for (const Case& c : {Case{"/mnt/Varisten/Schede/NQA0001.RKD", "cifs", true}, Case{"/mnt/Varisten", "cifs", true},
                          Case{"/mnt/Varisten/locale/Schede", "ext4", false},
                          // A folder whose name only begins as a mount's is not below it.
                          Case{"/mnt/Varistenlocale/Schede", "ext4", false}, Case{"/mnt/Var/Allievi", "nfs4", true},
                          Case{"/srv/scuola/127.0.0.1/Varisten/Schede", "fuse.smbnetfs", true},
                          Case{"/home/scuola/Varisten", "ext4", false}}) {
        const QString type = platform::fileSystemHolding(QString::fromUtf8(c.path), table);
        EXPECT_EQ(type, QString::fromUtf8(c.fileSystem)) << c.path;
        EXPECT_EQ(platform::isNetworkFileSystem(type), c.network) << c.path;
    }
    EXPECT_TRUE(platform::fileSystemHolding("/x", {}).isEmpty());
}

TEST(NetworkFolder, AFolderOfTheLocalDiskIsNeverAServerGone) {
    TestFolder tmp;
    // A broken disk is told as one on a folder of this machine.
    EXPECT_EQ(platform::systemErrorText(EIO, tmp.path() + "NQA0001.RKD"), platform::systemErrorText(EIO));
    EXPECT_FALSE(platform::isOnNetworkShare(tmp.path()));
    EXPECT_FALSE(platform::networkFolderUnreachable(tmp.path() + "NQA0001.RKD"));
    // Missing is not unreachable: the save's own error says what is wrong.
    EXPECT_FALSE(platform::networkFolderUnreachable(tmp.path() + "manca/NQA0001.RKD"));
}
