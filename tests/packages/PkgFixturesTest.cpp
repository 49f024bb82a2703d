/*
 * Loads whole package files assembled by hand and saves them again, for image, string and variable
 * packages. Files in the current version must come back byte for byte, and an image package of
 * version 1 must come back in the current version with defaults filled in. Streams in memory serve
 * the round trips; the error test goes through a real file, because the file name is part of some
 * messages. That test also fills the packages first, to show that a failed load changes nothing.
 */
#include "PkgBytes.h"

#include "packages/JfPkgImages.h"
#include "packages/JfPkgStrings.h"
#include "packages/JfPkgVars.h"

#include <QBuffer>
#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

using namespace pkgbytes;

namespace {

// The largest signed 32-bit integer marks a window coordinate that was not set; it needs the
// four-byte tag.
const QByteArray kNotSet = i32(2147483647);

// Builds the end of an image package: four design window values, four more that stay unset, then
// the remaining settings. With an empty list the design window is written as unset too.
QByteArray imagesTrailer(std::initializer_list<qint64> design = {}) {
    QByteArray out;
    if (design.size() == 0)
        out = kNotSet + kNotSet + kNotSet + kNotSet;
    // Each value takes the smallest tag, as the saved file has it: 104 becomes 0268 and 1382, or
    // 0x566, becomes 036605.
    for (qint64 v : design)
        out += integer(v);
    return out + concat({kNotSet, kNotSet, kNotSet, kNotSet, i8(1), i8(0), i8(0), boolean(true), boolean(true)});
}

// One image item as version 7 writes it.
QByteArray imageRecord(int id, int width, int height, const QByteArray& picture) {
    // clang-format off
    return concat({le(id, 2), le(0, 2), le(width, 2), le(height, 2), ansi("TJPEGImage"), boolean(false),
                   integer(picture.size()), picture, i8(0), boolean(false), boolean(true), boolean(true), i8(1),
                   i8(1), i8(1), i8(1), i8(1), i8(1), i8(1), i8(1), i8(0), boolean(false)});
    // clang-format on
}

QByteArray savedBytes(const TJfPkgInfo& package) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(package.SaveToStream(buffer));
    return bytes;
}

bool load(TJfPkgInfo& package, const QByteArray& bytes, QString* error = nullptr) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return package.LoadFromStream(buffer, error);
}

class PkgFixtures : public testing::Test {
protected:
    // Opening with WriteOnly empties an existing file, so a test can call this again with the same
    // name. The file is closed, and its bytes written out, when the function returns.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = env.folder.file(name);
        QFile file(path);
        // A Google Test ASSERT works only in functions returning void, so helpers with a result
        // use EXPECT and carry on after a failure.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    PackageEnvironment env;
};

} // namespace

TEST_F(PkgFixtures, EmptyPackagesOfEachKindRoundTripByteForByte) {
    TJfPkgImages images;
    TJfPkgStrings strings;
    TJfPkgVars vars;
    const QByteArray emptyImages = concat({header("JfPkgImages", 7), emptyString(), i8(0), imagesTrailer()});
    const QByteArray emptyStrings =
        concat({header("JfPkgStrings", 5), emptyString(), i8(0), i8(0), i8(0), windowTrailer()});
    const QByteArray emptyVars = concat({header("JfPkgVars", 4), emptyString(), i8(0), windowTrailer()});

    // Each loads and is written back byte for byte; a fresh package writes the same.
    const std::pair<TJfPkgInfo*, QByteArray> cases[] = {
        {&images, emptyImages}, {&strings, emptyStrings}, {&vars, emptyVars}};
    for (const auto& [package, fixture] : cases) {
        // Saved before anything is loaded, so this compares a fresh package with the fixture; the
        // second comparison, after the load, covers the round trip.
        EXPECT_EQ(savedBytes(*package).toHex(), fixture.toHex());
        QString error;
        EXPECT_TRUE(load(*package, fixture, &error)) << error.toStdString();
        EXPECT_EQ(savedBytes(*package).toHex(), fixture.toHex());
    }
}

TEST_F(PkgFixtures, ImagePackageWithOneJpegRoundTrips) {
    // JPEG loses detail each time it is encoded, so the package has to keep the original bytes.
    // The test compares them directly and once more as part of the saved file.
    const QByteArray picture = jpeg(78, 65);
    const QByteArray fixture = concat({header("JfPkgImages", 7), ansi("Segnali"), i8(1),
                                       imageRecord(12, 78, 65, picture), imagesTrailer({104, 104, 1382, 923})});
    TJfPkgImages images;
    QString error;
    ASSERT_TRUE(load(images, fixture, &error)) << error.toStdString();
    EXPECT_EQ(images.Description(), QStringLiteral("Segnali"));
    ASSERT_EQ(images.Images()->Count(), 1);
    const TJfPkgImagesImage* item = images.Images()->FindId(12);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GraphicName(), QStringLiteral("TJPEGImage"));
    EXPECT_EQ(item->ReadNativeStream(), picture);
    EXPECT_EQ(item->Width(), 78);
    // The third design window value in the trailer is the width.
    EXPECT_EQ(images.DesignWindow().Width, 1382);
    EXPECT_EQ(savedBytes(images).toHex(), fixture.toHex());
}

TEST_F(PkgFixtures, VersionOneImagePackageLoadsWithDefaults) {
    const QByteArray picture = jpeg(40, 30);
    // Version 1: no Boolean, no masks, no mask settings, no protection mark, no trailer.
    const QByteArray fixture = concat({header("JfPkgImages", 1), ansi("Vecchio"), i8(1), le(7, 2), le(0, 2), le(40, 2),
                                       le(30, 2), ansi("TJPEGImage"), integer(picture.size()), picture});
    // Fields that version 1 lacks must take their defaults on loading, among them an unset design
    // window and an external mask for the package.
    TJfPkgImages images;
    QString error;
    ASSERT_TRUE(load(images, fixture, &error)) << error.toStdString();
    const TJfPkgImagesImage* item = images.Images()->FindId(7);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->ExternalMask());
    EXPECT_FALSE(item->Protected());
    EXPECT_EQ(images.DesignWindow().Left, JfWindowPlacement::NotSet);
    EXPECT_TRUE(images.MaskExternal());
    // Written back in the current version, with every default in place.
    EXPECT_EQ(savedBytes(images).toHex(), concat({header("JfPkgImages", 7), ansi("Vecchio"), i8(1),
                                                  imageRecord(7, 40, 30, picture), imagesTrailer()})
                                              .toHex());
}

TEST_F(PkgFixtures, VariablePackageWithNestedPathAndEveryTypeRoundTrips) {
    // clang-format off
    const QByteArray fixture = concat({
        header("JfPkgVars", 4), ansi("Configurazione"),
        i8(2), ansi("Config"), i8(4),                               // folder with children
        i8(1), ansi("Attivo"), i8(0), boolean(true),                //   Boolean
        i8(2), ansi("Dati"), i8(4),                                 //   nested folder
        i8(1), ansi("Nome"), i8(3), utf8(QString::fromUtf8("Città")), //     string
        i8(0),                                                      //   end of Dati
        i8(1), ansi("Numero"), i8(1), i16(1234),                    //   integer
        i8(1), ansi("Valore"), i8(2), extended("00000000000000c0ff3f"), // float 1.5
        i8(1), ansi("Vuota"), i8(4),                                //   folder without children
        i8(0),                                                      // end of Config
        i8(0),                                                      // end of the top level
        windowTrailer(),
    });
    // clang-format on
    TJfPkgVars vars;
    QString error;
    ASSERT_TRUE(load(vars, fixture, &error)) << error.toStdString();
    // Folders count as items too: Config, Attivo, Dati, Nome, Numero, Valore and Vuota make seven.
    EXPECT_EQ(vars.Count(), 7);
    EXPECT_TRUE(vars.ReadBool(QStringLiteral("Config/Attivo"), false));
    EXPECT_EQ(vars.ReadString(QStringLiteral("Config\\Dati\\Nome"), {}), QString::fromUtf8("Città"));
    EXPECT_EQ(vars.ReadInteger(QStringLiteral("Config/Numero"), 0), 1234);
    EXPECT_EQ(vars.ReadFloat(QStringLiteral("Config/Valore"), 0), 1.5);
    EXPECT_EQ(vars.Find(QStringLiteral("Config/Vuota"))->ItemType(), vitDirectory);
    EXPECT_EQ(vars.Find(QStringLiteral("Config/Dati/Nome"))->Path(), QStringLiteral("Config/Dati/Nome"));
    // For the bytes to match, the fixture has to follow the writer's choices: siblings in order of
    // name, 1234 in the two-byte tag, marker 2 only for a folder that has children and 1 for the
    // empty one.
    EXPECT_EQ(savedBytes(vars).toHex(), fixture.toHex());
}

TEST_F(PkgFixtures, BadFilesGiveTheirTextAndKeepThePreviousItems) {
    QWidget form;
    form.setObjectName(QStringLiteral("FormLogin"));
    TJfPkgImages images(&form);
    // The package has a name of its own, yet the expected texts begin with the parent's name,
    // FormLogin.
    images.setObjectName(QStringLiteral("JfPkgSignal"));
    TJfPkgStrings strings(&form);
    TJfPkgVars vars(&form);
    const QByteArray goodImages =
        concat({header("JfPkgImages", 7), emptyString(), i8(1), imageRecord(3, 10, 10, jpeg(10, 10)), imagesTrailer()});
    // Each package gets one item before the bad files arrive, so there is something to lose.
    ASSERT_TRUE(load(images, goodImages));
    ASSERT_TRUE(strings.Messages()->Add(5, QStringLiteral("Ciao")));
    ASSERT_TRUE(vars.WriteInteger(QStringLiteral("A/B"), 9));

    struct Case {
        TJfPkgInfo* package;
        QByteArray bytes;
        const char* expected;
    };
    // The cases cover a version one above the current, a foreign signature, truncated data and a
    // value with the wrong tag. Cutting 30 bytes ends inside the image trailer, which is 48 bytes
    // long: the item before it is complete by then, and must still not replace the old one.
    // Keeping 20 bytes ends inside the 34-byte header.
    const Case cases[] = {
        {&images, concat({header("JfPkgImages", 8), emptyString(), i8(0)}),
         "(FormLogin) Versione del file ' Bad.pim ' incorretta. (PkgImages)."},
        {&images, concat({header("JfPkgImagex", 7), emptyString(), i8(0)}),
         "(FormLogin) File ' Bad.pim ' non corretto. (PkgImages)."},
        {&images, goodImages.left(goodImages.size() - 30), "Invalid property value"},
        {&images, goodImages.left(20), "Invalid property value"},
        {&strings, concat({header("JfPkgStrings", 6), emptyString()}),
         "(FormLogin) Versione del file ' Bad.pim ' incorretta. (PkgStrings)."},
        {&strings, concat({header("JfPkgVars", 4), emptyString()}),
         "(FormLogin) File ' Bad.pim ' non corretto. (PkgStrings)."},
        {&strings, concat({header("JfPkgStrings", 5), emptyString(), i8(1), i8(0), i8(0), i8(4)}),
         "Invalid property value"},
        {&vars, concat({header("JfPkgVars", 5), emptyString()}),
         "(FormLogin) Versione del file ' Bad.pim ' incorretta. (PkgVars)."},
        {&vars, concat({header("JfPkgVars", 4), emptyString(), i8(1), ansi("X"), i8(1), ansi("no")}),
         "Invalid property value"},
    };
    // The empty file only serves to get the path; each case then overwrites it.
    const QString path = writeFile(QStringLiteral("Bad.pim"), {});
    for (const Case& c : cases) {
        writeFile(QStringLiteral("Bad.pim"), c.bytes);
        // Taken from the package in memory just before the load, so the comparison below notices
        // any change the failed load made, settings included.
        const QByteArray before = savedBytes(*c.package);
        QString error;
        EXPECT_FALSE(c.package->LoadFromFile(path, &error));
        EXPECT_EQ(error, QString::fromUtf8(c.expected));
        EXPECT_EQ(savedBytes(*c.package), before) << c.expected;
    }
    EXPECT_EQ(images.Images()->Count(), 1);
    EXPECT_EQ(strings.Messages()->FindId(5)->Text(), QStringLiteral("Ciao"));
    EXPECT_EQ(vars.ReadInteger(QStringLiteral("A/B"), 0), 9);
}
