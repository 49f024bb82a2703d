/*
 * Checks an image package: how its items are numbered, filled from streams and files, decoded,
 * drawn, saved and masked. Most tests put pictures made in memory into items and read them back in
 * two ways: ReadNativeStream gives the bytes as they came, ReadStream a bitmap decoded from them.
 * The stand-alone form carries one item's picture and settings over to another item. Error texts
 * and the "User" pictures come from the host, so the environment has to be up first.
 */
#include "PkgBytes.h"

#include "packages/JfPictureKinds.h"
#include "packages/JfPkgImages.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Members are built in declaration order and destroyed in reverse, so env has to stay above
// images: the package then lives wholly within the environment that supplies its message texts.
class JfPkgImagesTest : public testing::Test {
protected:
    // The object name is what error texts show in front, hence "(Libro)" in the expected messages
    // below.
    JfPkgImagesTest() { images.setObjectName(QStringLiteral("Libro")); }

    // The id must be free and within 0 to 9999: Add returns null for a refused id, and the result
    // is used here unchecked. The item stays owned by the package.
    TJfPkgImagesImage* addJpeg(int id, int width, int height) {
        TJfPkgImagesImage* item = images.Images()->Add(id);
        QBuffer buffer;
        buffer.setData(pkgbytes::jpeg(width, height));
        buffer.open(QIODevice::ReadOnly);
        item->LoadFromStream(buffer, jfpkg::pictureKindByName(QStringLiteral("TJPEGImage")));
        return item;
    }
    // The file is closed, and so flushed, when the local QFile goes out of scope, so the caller
    // can open the returned path at once.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(env.folder.file(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    PackageEnvironment env;
    TJfPkgImages images;
};

} // namespace

TEST_F(JfPkgImagesTest, AddChecksTheIdAndKeepsTheIndex) {
    QString error;
    EXPECT_EQ(images.Images()->Add(10000, &error), nullptr);
    EXPECT_EQ(error, QStringLiteral("(Libro) Numero identificativo ' 10000 ' troppo grande."));
    EXPECT_EQ(images.Images()->Add(-1, &error), nullptr);
    EXPECT_EQ(error, QStringLiteral("(Libro) Numero identificativo ' -1 ' non corretto."));
    // The two refused calls left nothing behind, so the first free id is still 0.
    EXPECT_EQ(images.Images()->UniqueId(), 0);
    for (int id : {0, 1, 3})
        ASSERT_NE(images.Images()->Add(id), nullptr);
    EXPECT_EQ(images.Images()->Add(3, &error), nullptr);
    EXPECT_EQ(error, QString::fromUtf8("(Libro) Numero identificativo ' 3 ' già esistente."));
    // UniqueId gives the lowest gap, not the highest id plus one: with 0, 1 and 3 taken it is 2,
    // and once 2 is filled it is 4.
    EXPECT_EQ(images.Images()->UniqueId(), 2);
    ASSERT_NE(images.Images()->Add(2), nullptr);
    EXPECT_EQ(images.Images()->UniqueId(), 4);

    // 9999 is the highest id accepted. Taking it does not move UniqueId, which stays at 4.
    TJfPkgImagesImage* last = images.Images()->Add(9999);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(images.Images()->FindId(9999), last);
    EXPECT_EQ(images.Images()->UniqueId(), 4);
    EXPECT_EQ(images.Images()->FindId(10000), nullptr);
    EXPECT_EQ(images.Images()->FindId(-3), nullptr);

    // Renumbering moves the item in the index; an Id in use is refused.
    EXPECT_FALSE(last->SetId(1, &error));
    ASSERT_TRUE(last->SetId(50));
    EXPECT_EQ(images.Images()->FindId(9999), nullptr);
    EXPECT_EQ(images.Images()->FindId(50), last);
    // Deleting an item directly also takes it out of its list and index; 0, 1, 2 and 3 remain,
    // hence the count of 4.
    delete last;
    EXPECT_EQ(images.Images()->FindId(50), nullptr);
    EXPECT_EQ(images.Images()->Count(), 4);
}

TEST_F(JfPkgImagesTest, FramesAreStripsOfUpToFourSquares) {
    struct Case {
        int width, height, frames, frameWidth;
    };
    // A strip splits when its width is a whole multiple of its height, up to four times: 312 / 78
    // = 4 frames. 390 / 78 = 5 is too many and 100 / 30 leaves a remainder, so both count as one
    // wide frame. A zero width or height gives one frame as well.
    const Case cases[] = {{312, 78, 4, 78}, {390, 78, 1, 390}, {100, 30, 1, 100}, {78, 78, 1, 78},
                          {156, 78, 2, 78}, {0, 30, 1, 0},     {40, 0, 1, 40}};
    for (const Case& c : cases) {
        EXPECT_EQ(TJfPkgImagesImage::FramesOf(c.width, c.height), c.frames) << c.width << "x" << c.height;
        // The count is used as a divisor, so it must be at least 1 even for 0x30 and 40x0.
        EXPECT_EQ(c.width / TJfPkgImagesImage::FramesOf(c.width, c.height), c.frameWidth);
    }
}

TEST_F(JfPkgImagesTest, JpegItemsDecodeOnceIntoTheirBitmapForm) {
    // The spy is attached before the item is added, so that signals from adding and from loading
    // are both caught; the check sets a lower bound, not an exact number.
    QSignalSpy spy(&images, &TJfPkgInfo::changed);
    TJfPkgImagesImage* item = addJpeg(5, 78, 65);
    EXPECT_GE(spy.count(), 1);
    EXPECT_EQ(item->Width(), 78);
    EXPECT_EQ(item->Height(), 65);
    const QByteArray bitmap = item->ReadStream();
    ASSERT_FALSE(bitmap.isEmpty());
    EXPECT_EQ(QImage::fromData(bitmap, "BMP").size(), QSize(78, 65));
    // Equal addresses prove that nothing was decoded again. The local copy shares the buffer and
    // keeps it alive, so a new bitmap could not land at the same address by chance.
    EXPECT_EQ(item->ReadStream().constData(), bitmap.constData()); // the same cached bitmap

    // Data whose kind no reader answers: kept, but nothing to show.
    TJfPkgImagesImage* unknown = images.Images()->Add(6);
    QBuffer junk;
    junk.setData("not a picture");
    junk.open(QIODevice::ReadOnly);
    unknown->LoadFromStream(junk, jfpkg::pictureKindByName(QStringLiteral("TMetafile")));
    EXPECT_FALSE(unknown->Empty());
    EXPECT_TRUE(unknown->ReadStream().isEmpty());

    // Clearing drops the picture and its kind name but not the id, so the item keeps its place in
    // the package.
    item->Clear();
    EXPECT_TRUE(item->Empty());
    EXPECT_EQ(item->GraphicName(), QString());
    EXPECT_EQ(item->Id(), 5);
}

TEST_F(JfPkgImagesTest, DrawingPaintsTheChosenFrame) {
    QImage strip(60, 20, QImage::Format_RGB32);
    strip.fill(Qt::red);
    // The unnamed painter ends with this statement, so the strip is fully painted before it is
    // saved. Blue covers x from 20 to 39, the second of three 20-pixel squares.
    QPainter(&strip).fillRect(20, 0, 20, 20, Qt::blue);
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    // PNG loses nothing, which lets the drawn pixel be compared with an exact colour at the end.
    strip.save(&out, "PNG");
    TJfPkgImagesImage* item = images.Images()->Add(1);
    QBuffer in;
    in.setData(png);
    in.open(QIODevice::ReadOnly);
    item->LoadFromStream(in, jfpkg::pictureKindByName(QStringLiteral("TPngImage")));
    ASSERT_EQ(item->Frames(), 3);

    QImage canvas(20, 20, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    // Frames count from 0, so 1 selects the blue middle square; red would mean that the first or
    // last frame was drawn.
    item->DrawRect(painter, QRect(0, 0, 20, 20), 1, false, false);
    painter.end();
    EXPECT_EQ(canvas.pixelColor(10, 10), QColor(Qt::blue));
}

TEST_F(JfPkgImagesTest, ItemFilesByExtension) {
    TJfPkgImagesImage* item = images.Images()->Add(1);
    QString error;
    // The name is judged before the disk is touched: neither "pagina" nor "pagina.tif" is written
    // by this test, yet the errors speak of the extension and not of a missing file.
    EXPECT_FALSE(item->LoadFromFile(QStringLiteral(""), &error));
    EXPECT_EQ(error, QStringLiteral("(Libro) Manca la specifica dell'archivio."));
    EXPECT_FALSE(item->LoadFromFile(env.folder.file(QStringLiteral("pagina")), &error));
    EXPECT_EQ(error, QStringLiteral("(Libro) Manca la specifica dell'estensione."));
    EXPECT_FALSE(item->LoadFromFile(env.folder.file(QStringLiteral("pagina.tif")), &error));
    EXPECT_EQ(error, QStringLiteral("(Libro) Estensione '.tif' non sopportata."));

    const QByteArray page = pkgbytes::jpeg(30, 40);
    // The extension is matched whatever its letter case, and the native stream keeps the file's
    // bytes unchanged instead of encoding the picture again.
    ASSERT_TRUE(item->LoadFromFile(writeFile(QStringLiteral("Pag1.JPEG"), page), &error)) << error.toStdString();
    EXPECT_EQ(item->ReadNativeStream(), page);
    EXPECT_EQ(item->Height(), 40);

    // Saved as a picture file it takes its kind's extension; as ".imjf" the stand-alone form.
    ASSERT_TRUE(item->SaveToFile(env.folder.file(QStringLiteral("copia.bmp"))));
    QFile copy(env.folder.file(QStringLiteral("copia.jpg")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), page);
    ASSERT_TRUE(item->SaveToFile(env.folder.file(QStringLiteral("uno.imjf"))));
    QFile standalone(env.folder.file(QStringLiteral("uno.imjf")));
    ASSERT_TRUE(standalone.open(QIODevice::ReadOnly));
    EXPECT_EQ(standalone.read(34), pkgbytes::header("JfPkgImage", 7));
}

TEST_F(JfPkgImagesTest, StandaloneImagesKeepTheItemsId) {
    TJfPkgImagesImage* source = addJpeg(3, 24, 24);
    source->SetProtected(true);
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(source->SaveToStreamIMJF(out));

    TJfPkgImagesImage* target = images.Images()->Add(40);
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    QString error;
    ASSERT_TRUE(target->LoadFromStreamIMJF(in, &error)) << error.toStdString();
    // The stream was saved from item 3, but the loading item keeps its own id 40 and takes over
    // just the picture and the protected mark.
    EXPECT_EQ(target->Id(), 40);
    EXPECT_EQ(target->ReadNativeStream(), source->ReadNativeStream());
    EXPECT_TRUE(target->Protected());

    // A stand-alone image held as an item's picture decodes through the inner one.
    TJfPkgImagesImage* wrapped = images.Images()->Add(41);
    // The load above has read the buffer to the end, so it must be rewound before it is used
    // again.
    in.seek(0);
    wrapped->LoadFromStream(in, &jfpkg::standaloneImageKind());
    EXPECT_EQ(wrapped->Width(), 24);
    EXPECT_EQ(wrapped->Picture().size(), QSize(24, 24));

    QBuffer wrong;
    wrong.setData(pkgbytes::header("JfPkgImage", 8));
    wrong.open(QIODevice::ReadOnly);
    EXPECT_FALSE(target->LoadFromStreamIMJF(wrong, &error));
    EXPECT_EQ(error, QStringLiteral("(TJfPkgImagesImages) Versione del file ' Stream ' incorretta. (PkgImages)."));
    // A refused version leaves the item as it was: the picture loaded before is still there.
    EXPECT_EQ(target->ReadNativeStream(), source->ReadNativeStream());
}

TEST_F(JfPkgImagesTest, TheHostCarriesTheSkinPictures) {
    const TJfPkgImages* user = FindPkgImages(QStringLiteral("User"));
    ASSERT_NE(user, nullptr);
    for (int id : {18, 19, 20, 21, 22,  23,  75,  76,  77,  78,  79,  92,  93,
                   94, 95, 96, 97, 112, 113, 114, 115, 116, 117, 120, 121, 122}) {
        TJfPkgImagesImage* item = user->Images()->FindId(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_FALSE(item->Picture().isNull()) << id;
        EXPECT_EQ(item->Frames(), 1) << id;
    }
    // Loading the host's pictures must not count as a change to the package.
    EXPECT_FALSE(user->Modified());
}

TEST_F(JfPkgImagesTest, MasksShapeAWindow) {
    // A region block of two rectangles, the second one declared but cut off by the block's end.
    QByteArray block = pkgbytes::concat(
        {pkgbytes::le(32, 4), pkgbytes::le(1, 4), pkgbytes::le(2, 4), pkgbytes::le(32, 4), QByteArray(16, '\0')});
    // The rectangle is stored as left, top, right, bottom, while QRegion takes a size: 2, 3, 12, 8
    // becomes 10 wide (12 - 2) and 5 high (8 - 3).
    block += pkgbytes::concat({pkgbytes::le(2, 4), pkgbytes::le(3, 4), pkgbytes::le(12, 4), pkgbytes::le(8, 4)});
    // Only 8 of the second rectangle's 16 bytes follow. The reader must stop at the block's end
    // and not take the missing half from the data behind it.
    block += QByteArray(8, '\0');
    // The block's length, 56 bytes here, is written in front of it and tells the reader where the
    // mask data after it begins.
    const QByteArray fixture = pkgbytes::concat(
        {pkgbytes::header("JfPkgImage", 7), pkgbytes::le(0, 8), pkgbytes::ansi("TJPEGImage"), pkgbytes::boolean(false),
         pkgbytes::i8(1), QByteArray(1, 'x'), pkgbytes::integer(block.size()), block});
    // This item belongs to no package, so loading the stand-alone form must work without an owner.
    TJfPkgImagesImage item;
    QBuffer in;
    in.setData(fixture + QByteArray::fromHex("090809") + QByteArray::fromHex("0201").repeated(8) +
               QByteArray::fromHex("020008"));
    in.open(QIODevice::ReadOnly);
    QString error;
    ASSERT_TRUE(item.LoadFromStreamIMJF(in, &error)) << error.toStdString();
    EXPECT_TRUE(item.ExternalMask());
    EXPECT_TRUE(item.MaskAdjusts());
    EXPECT_EQ(item.ExternalMaskRegion(), QRegion(2, 3, 10, 5));
}
