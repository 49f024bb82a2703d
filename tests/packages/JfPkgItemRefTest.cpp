/*
 * Checks references that name an item by package and id instead of holding it. A reference looks
 * its target up through the registry, so it may be set before the package exists and must follow
 * when packages are loaded, renamed, activated or destroyed. Its callback reports such changes,
 * and without a target it gives empty values. The tests point a reference somewhere, change the
 * packages around it, then compare the callback count and what the reference shows.
 */
#include "PkgBytes.h"

#include "packages/JfPictureKinds.h"
#include "packages/JfPkgImages.h"
#include "packages/JfPkgItemRef.h"
#include "packages/JfPkgStrings.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The item must not be null. Its width serves as a fingerprint in the tests below: it tells which
// package a reference has reached.
void giveJpeg(TJfPkgImagesImage* item, int width, int height) {
    QBuffer buffer;
    buffer.setData(pkgbytes::jpeg(width, height));
    buffer.open(QIODevice::ReadOnly);
    item->LoadFromStream(buffer, jfpkg::pictureKindByName(QStringLiteral("TJPEGImage")));
}

// Handing out a unique_ptr lets a test destroy the package at a chosen moment. Calling this twice
// gives two packages named "Signal", of which the first is the active one.
std::unique_ptr<TJfPkgImages> signPackage(int id, int width) {
    auto package = std::make_unique<TJfPkgImages>();
    package->SetPkgName(QStringLiteral("Signal"));
    giveJpeg(package->Images()->Add(id), width, 20);
    return package;
}

class JfPkgItemRefTest : public testing::Test {
protected:
    // Counts only what happens after this call, so tests attach it once the reference is in its
    // starting state. The callback captures the fixture, which outlives references declared in a
    // test body.
    template <class Ref> void count(Ref& reference) {
        reference.SetOnChange([this] { ++notified; });
    }
    PackageEnvironment env;
    int notified = 0;
};

} // namespace

TEST_F(JfPkgItemRefTest, DefaultsUntilPointedElsewhere) {
    auto signs = signPackage(12, 60);
    TJfMemoryImage flag(QStringLiteral("User"), 117, true);
    EXPECT_EQ(flag.Info(), env.host.UserImages()->Images()->FindId(117));
    EXPECT_EQ(flag.Width(), 24);
    // Pointing the reference elsewhere replaces the defaults given in the constructor: the width
    // goes from 24 to 60.
    flag.PkgId(QStringLiteral("Signal"), 12);
    EXPECT_EQ(flag.Info(), signs->Images()->FindId(12));
    EXPECT_EQ(flag.Width(), 60);

    TJfMemoryImage none(QStringLiteral("User"), 117, false); // Id −1: nothing, even with defaults
    // Info() still gives an item here although the reference shows nothing, so a non-null Info()
    // is no proof of a picture; Empty() is.
    EXPECT_NE(none.Info(), nullptr);
    EXPECT_EQ(none.Width(), 0);
    EXPECT_TRUE(none.Empty());
}

TEST_F(JfPkgItemRefTest, MissingPackagesAndItemsResolveToNothing) {
    TJfMemoryImage missingPackage, missingItem;
    missingPackage.PkgId(QStringLiteral("Nessuno"), 1);
    missingItem.PkgId(QStringLiteral("User"), 9000);
    // A missing package and a missing item behave alike: null Info(), and empty values instead of
    // a failure.
    for (TJfMemoryImage* reference : {&missingPackage, &missingItem}) {
        EXPECT_EQ(reference->Info(), nullptr);
        EXPECT_TRUE(reference->Empty());
        EXPECT_EQ(reference->Height(), 0);
    }
    TJfMemoryMessage message;
    message.PkgId(QStringLiteral("System"), 67);
    EXPECT_EQ(message.Text(), QStringLiteral("Nome del package incorretto"));
    // A message id without a text gives an empty string, not the "Message Unknown" wording used
    // for errors.
    message.SetId(68);
    EXPECT_EQ(message.Text(), QString());
}

TEST_F(JfPkgItemRefTest, LetterCaseOfTheNameAlone) {
    TJfMemoryImage reference;
    count(reference);
    reference.PkgId(QStringLiteral("User"), 120);
    EXPECT_EQ(notified, 1);
    // A change of letter case alone is no change for SetPkgName, so the callback stays silent.
    reference.SetPkgName(QStringLiteral("USER"));
    EXPECT_EQ(notified, 1);
    // PkgId does notify here, although the id is the same and the name differs only in case.
    reference.PkgId(QStringLiteral("user"), 120);
    EXPECT_EQ(notified, 2);
    EXPECT_NE(reference.Info(), nullptr);
}

TEST_F(JfPkgItemRefTest, APackageLoadedAfterTheReferenceIsFound) {
    TJfMemoryImage reference;
    reference.PkgId(QStringLiteral("Signal"), 3);
    // Attached after PkgId, so the call that sets the target is not counted.
    count(reference);
    EXPECT_TRUE(reference.Empty());

    TJfPkgImages signs;
    signs.SetPkgName(QStringLiteral("Signal"));
    EXPECT_EQ(notified, 0); // nothing to show yet
    TJfPkgImagesImage* item = signs.Images()->Add(3);
    EXPECT_TRUE(reference.Empty()); // the item has no picture yet
    giveJpeg(item, 30, 20);
    EXPECT_GE(notified, 1);
    EXPECT_EQ(reference.Info(), item);

    // A whole package read later is found as well.
    TJfMemoryImage later;
    later.PkgId(QStringLiteral("Libro"), 0);
    EXPECT_TRUE(later.Empty());
    TJfPkgImages book;
    book.SetPkgName(QStringLiteral("Libro"));
    giveJpeg(book.Images()->Add(0), 10, 10);
    // The reference was already asked once and found nothing; that result must not stick, or the
    // package named afterwards would stay unseen.
    EXPECT_FALSE(later.Empty());
}

TEST_F(JfPkgItemRefTest, RenamingAndActivatingMoveTheReferences) {
    auto first = signPackage(1, 40);
    auto second = signPackage(1, 50);
    TJfMemoryImage reference, unresolved;
    reference.PkgId(QStringLiteral("Signal"), 1);
    unresolved.PkgId(QStringLiteral("Strade"), 1);
    EXPECT_EQ(reference.Width(), 40);
    EXPECT_TRUE(unresolved.Empty());
    count(reference);
    int unresolvedNotified = 0;
    unresolved.SetOnChange([&] { ++unresolvedNotified; });

    // Activating the second "Signal" moves the reference from the first (width 40) to the second
    // (width 50) with one notification.
    second->SetActive(true);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(reference.Width(), 50);

    // One rename affects two references: the one to "Signal" falls back to the first package, and
    // the one waiting for "Strade" finds its target. Each is told once.
    second->SetPkgName(QStringLiteral("Strade"));
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(reference.Width(), 40); // back to the other "Signal"
    EXPECT_EQ(unresolvedNotified, 1);
    EXPECT_EQ(unresolved.Width(), 50);
}

TEST_F(JfPkgItemRefTest, APackageDestroyedUnderTheReference) {
    auto signs = signPackage(4, 40);
    TJfMemoryImage reference;
    reference.PkgId(QStringLiteral("Signal"), 4);
    ASSERT_FALSE(reference.Empty());
    count(reference);
    // The reference must let go of the item together with the package; it would otherwise hold a
    // dangling pointer.
    signs.reset();
    EXPECT_GE(notified, 1);
    EXPECT_TRUE(reference.Empty());
    EXPECT_EQ(reference.Info(), nullptr);

    // An item destroyed while its package reads a stream never stays behind in a reference.
    auto again = signPackage(4, 40);
    // A new package of the same name is picked up without setting the reference again.
    ASSERT_FALSE(reference.Empty());
    // Changes made between these calls are not announced, so the reference cannot rely on the
    // change signal to learn that its item is gone.
    again->BeginLoading();
    again->Images()->Clear();
    again->EndLoading();
    EXPECT_TRUE(reference.Empty());
}

TEST_F(JfPkgItemRefTest, StringReferencesFollowTheirItems) {
    TJfPkgStrings strings;
    strings.SetPkgName(QStringLiteral("Testi"));
    TJfMemoryLabel label;
    TJfMemoryText text;
    label.PkgId(QStringLiteral("Testi"), 2);
    text.PkgId(QStringLiteral("testi"), 0);
    count(label);
    // The reference was waiting for id 2. Adding the item with its text and hint counts as one
    // change, and the new text below as a second.
    TJfPkgStringsLabel* item = strings.Labels()->Add(2, QStringLiteral("Esci"), QStringLiteral("Chiude"));
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(label.Text(), QStringLiteral("Esci"));
    EXPECT_EQ(label.Hint(), QStringLiteral("Chiude"));
    item->SetText(QStringLiteral("Uscita"));
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(label.Text(), QStringLiteral("Uscita"));
    strings.Texts()->Add(0, QStringLiteral("Aiuto"));
    EXPECT_EQ(text.Text(), QStringLiteral("Aiuto"));

    TJfMemoryLabel copy(QStringLiteral("Testi"), 2, true);
    copy.Assign(label);
    EXPECT_EQ(copy.Text(), QStringLiteral("Uscita"));
    strings.Clear();
    EXPECT_EQ(label.Text(), QString());
}

// The package is named and its item has a picture, so the missing host alone keeps the reference
// from resolving.
TEST(JfPkgItemRefWithoutHost, NothingResolvesWithoutTheHost) {
    TestFolder folder;
    TJfPkgImages signs;
    signs.SetPkgName(QStringLiteral("Signal"));
    giveJpeg(signs.Images()->Add(1), 10, 10);
    TJfMemoryImage reference;
    reference.PkgId(QStringLiteral("Signal"), 1);
    EXPECT_FALSE(reference.Defined());
    EXPECT_EQ(reference.Info(), nullptr);
}
