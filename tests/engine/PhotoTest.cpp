/*
 * Checks that photo masking is reversible, that the demo tree stores its photos masked, and that
 * DecodificaFoto turns such a file into a picture or refuses it. The sound cue fake shows which
 * failures are signalled to the user.
 */
#include "dataset/ClientDataSet.h"
#include "demo/DemoPhotos.h"
#include "engine/PhotoFile.h"
#include "platform/PhotoMask.h"
#include "support/DemoTreeFixture.h"
#include "support/FakeSoundCue.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty. That would pass the JPEG prefix check below, but
// not the comparison of the unmasked bytes.
QByteArray readAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

TEST(PhotoMask, MaskedPhotoIsNoPlainPictureAndUnmasksExactly) {
    QByteArray bytes;
    // The cast wraps at 256, so value v comes up at v, v + 256 and v + 512. At most one of these
    // is a multiple of 7 and replaced by 0xFF, so every byte value is masked at least once.
    for (int i = 0; i < 1000; ++i)
        bytes.append(char(i % 7 == 0 ? 0xFF : i));
    const QByteArray masked = platform::maskPhoto(bytes);
    EXPECT_EQ(masked.size(), bytes.size());
    EXPECT_NE(masked.left(16), bytes.left(16));
    EXPECT_EQ(platform::unmaskPhoto(masked), bytes);
    EXPECT_EQ(platform::maskPhoto(bytes), masked) << "the key stream restarts for every photo";
    EXPECT_TRUE(platform::unmaskPhoto({}).isEmpty());
}

TEST(PhotoMask, DemoPhotoDecodesToTheOriginalJpeg) {
    TestFolder folder;
    DemoTreeFixture tree(folder);
    ASSERT_TRUE(tree.built()) << tree.error().toStdString();
    ClientDataSet master;
    ASSERT_TRUE(master.LoadFromFile(tree.masterFile(mqAuto)));
    ASSERT_TRUE(master.Locate("Id", 1));
    const QString photo = master.FieldByName("Foto2").AsString();
    ASSERT_FALSE(photo.isEmpty());
    EXPECT_EQ(master.FieldByName("Foto1").AsString(), photo);

    // The field holds the bare photo number: folder and extension are added here, and the same
    // number regenerates the expected JPEG.
    const QString file = tree.root() + "Photo/" + photo + ".RKP";
    const QByteArray stored = readAll(file);
    EXPECT_FALSE(stored.startsWith("\xFF\xD8")) << "stored masked, not as a JPEG";
    EXPECT_EQ(platform::unmaskPhoto(stored), demo::demoPhotoJpeg(photo.toInt(), true));

    QImage decoded;
    ASSERT_TRUE(DecodificaFoto(file, decoded));
    EXPECT_EQ(decoded.size(), QSize(40, 30));
    EXPECT_TRUE(testSoundCue().played.isEmpty());
}

TEST(PhotoMask, BadPhotoFilesAreRefused) {
    TestFolder folder;
    QImage photo(QSize(3, 3), QImage::Format_RGB32);
    EXPECT_FALSE(DecodificaFoto(folder.file("manca.RKP"), photo));
    EXPECT_TRUE(testSoundCue().played.isEmpty()) << "a missing photo is the caller's to report";

    const QString garbage = folder.file("rotta.RKP");
    // The length is explicit because the text starts with a zero byte; without it the array would
    // end there and the file would be empty.
    ASSERT_TRUE(writeAll(garbage, QByteArray("\x00\x01 non una foto", 15)));
    EXPECT_FALSE(DecodificaFoto(garbage, photo));
    const QString huge = folder.file("enorme.RKP");
    {
        QFile f(huge);
        // One byte over the limit, made by resizing. The block closes the file before it is
        // decoded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(MaxPhotoFileBytes + 1));
    }
    EXPECT_FALSE(DecodificaFoto(huge, photo));
    EXPECT_EQ(testSoundCue().played.size(), 2) << "one error cue per unreadable photo";
    EXPECT_EQ(photo.size(), QSize(3, 3)) << "the previous picture stays";
}

} // namespace
