#include "platform/RegularFile.h"
#include "platform/SaveFile.h"
#include "platform/SystemErrorText.h"

#include "support/SmallFileSystem.h"
#include "support/TestEnvironment.h"

#include <QDataStream>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

TEST(SystemErrorText, WhatASchoolMeetsReadsInItalianAndNoKnownCodeIsUnknown) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {ENOSPC, "spazio su disco esaurito"},
        {EACCES, "permesso negato"},
        {EPERM, "permesso negato"},
        {EROFS, "disco in sola lettura"},
        {ETIMEDOUT, "tempo di attesa della rete scaduto"},
        {0, "motivo non indicato dal sistema"},
        {4095, "errore di sistema n. 4095"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::systemErrorText(c.code).toStdString(), c.text) << c.code;
    // A code the table leaves to the system keeps the system's words.
    EXPECT_FALSE(platform::systemErrorText(EINVAL).isEmpty());
    EXPECT_FALSE(platform::systemErrorText(EINVAL).contains("Unknown")) << qPrintable(platform::systemErrorText(EINVAL));
}

// A real full disk: the save fails with the Italian reason, the old file stays whole and no
// temporary is left, whether the bytes go through write() or straight into the device by a
// caller that does not look at each write.
TEST(SystemErrorText, AFullDiskFailsTheSaveWithItsReasonAndKeepsTheOldFile) {
    SmallFileSystem disk(64);
    if (!disk.mounted())
        GTEST_SKIP() << qPrintable(disk.skipReason());
    const QString name = disk.path() + QStringLiteral("elenco.rec");
    ASSERT_TRUE(platform::saveFile(name, "vecchio"));
    disk.fill();
    const QByteArray large(256 * 1024, 'n');

    QString error;
    EXPECT_FALSE(platform::saveFile(name, large, &error));
    EXPECT_EQ(error.toStdString(),
              QStringLiteral("impossibile scrivere \"%1\": spazio su disco esaurito").arg(name).toStdString());

    platform::SaveFile streamed(name);
    ASSERT_TRUE(streamed.open());
    QDataStream out(&streamed.device());
    out.writeRawData(large.constData(), int(large.size())); // cut short by the disk; nobody looks
    EXPECT_FALSE(streamed.commit());
    EXPECT_TRUE(streamed.errorString().endsWith("spazio su disco esaurito")) << qPrintable(streamed.errorString());

    EXPECT_EQ(platform::readRegularFile(name, 100), QByteArray("vecchio"));
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files, QDir::Name), QStringList({"elenco.rec", "riempitivo"}));
}

TEST(SystemErrorText, AReaderRefusedByTheSystemSaysWhyInItalian) {
    TestFolder tmp;
    ASSERT_TRUE(platform::saveFile(tmp.file("Allievi"), "un file, non una cartella"));
    QString error;
    EXPECT_FALSE(platform::readRegularFile(tmp.file("Allievi/Allievi.rec"), 100, &error));
    EXPECT_EQ(error.toStdString(),
              QStringLiteral("impossibile aprire il file \"%1\": una parte del percorso non è una cartella")
                  .arg(tmp.file("Allievi/Allievi.rec"))
                  .toStdString());
}
