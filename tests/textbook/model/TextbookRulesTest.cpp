#include "BookFixture.h"
#include "support/TestEnvironment.h"
#include "textbook/model/BookNavigation.h"
#include "textbook/model/LensMap.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// A book package with pages 0, 1, 2, 4 and 7, written by the package writer and read back.
class BookNavigationTest : public testing::Test {
protected:
    void SetUp() override { makeFixtureBook(book, folder.path() + QStringLiteral("BKM2013.PIM")); }

    TestFolder folder;
    TJfPkgImages book;
};

TEST_F(BookNavigationTest, TurnsToTheNextPageThatExistsAndLandsOnZeroOutsideTheBook) {
    struct Case {
        int from;
        bool up;
        int to;
        bool exists;
    };
    const Case cases[] = {
        {2, true, 4, true}, {4, true, 7, true},  {4, false, 2, true}, {1, false, 0, true},
        {7, true, 0, true}, {0, false, 0, true}, {-1, true, 0, true}, {3, true, 4, true},
    };
    for (const Case& c : cases) {
        BookNavigation navigation(&book);
        EXPECT_EQ(navigation.NumPagMaxBook, 7);
        navigation.NumeroPagBook = c.from;
        // Looking ahead finds the same page and moves nowhere.
        EXPECT_EQ(navigation.nextPage(c.up), c.to) << c.from;
        EXPECT_EQ(navigation.NumeroPagBook, c.from);
        EXPECT_EQ(navigation.TrovaProssimaPagina(c.up), c.exists) << c.from;
        EXPECT_EQ(navigation.NumeroPagBook, c.to) << c.from << (c.up ? " up" : " down");
    }
}

TEST_F(BookNavigationTest, ButtonsAndPicturesFollowThePage) {
    BookNavigation navigation(&book);
    const std::tuple<int, bool, bool> buttons[] = {{-1, false, true}, {0, false, true}, {1, false, true},
                                                   {2, true, true},   {4, true, true},  {7, true, false}};
    for (const auto& [page, back, forward] : buttons) {
        navigation.NumeroPagBook = page;
        EXPECT_EQ(navigation.canGoBack(), back) << page;
        EXPECT_EQ(navigation.canGoForward(), forward) << page;
    }
    // A missing page shows the first; page -1 shows nothing.
    EXPECT_EQ(navigation.itemFor(4)->Id(), 4);
    EXPECT_EQ(navigation.itemFor(3)->Id(), 0);
    EXPECT_EQ(navigation.itemFor(-1), nullptr);
    EXPECT_FALSE(navigation.itemFor(7)->Picture().isNull());
    EXPECT_EQ(BookNavigation(nullptr).itemFor(0), nullptr);
}

TEST_F(BookNavigationTest, DecodesThePagesEitherTurnShowsAndNoOther) {
    BookNavigation navigation(&book);
    navigation.NumeroPagBook = 2;
    navigation.decodeNeighbours();
    for (const auto& [page, decoded] : {std::pair{1, true}, {4, true}, {0, false}, {2, false}, {7, false}})
        EXPECT_EQ(navigation.itemFor(page)->Decoded(), decoded) << page;
    // On the last page a turn up lands on page 0.
    navigation.NumeroPagBook = 7;
    navigation.decodeNeighbours();
    EXPECT_TRUE(navigation.itemFor(0)->Decoded());
}

TEST(BookCaptionTest, NamesTheManualOfTheQuizMode) {
    const std::pair<TModalitaQuiz, const char*> cases[] = {
        {mqAm, "Libro: Manuale per la patente AM"},
        {mqCapB, "Libro: Manuale CAP-B"},
        {mqRevM, "Libro: Manuale di teoria"},
        {mqAuto, "Libro: Manuale per la patente A e B"},
        {mqSuperD, "Libro: Manuale per le patenti C1-C, D1-D ed E"},
        {mqCqc3M, "Libro: Manuale CQC"},
        {mqCig, "Libro: Manuale di teoria"},
    };
    for (const auto& [mode, caption] : cases)
        EXPECT_EQ(captionLibro(mode, 0), QString::fromUtf8(caption)) << int(mode);
}

// --- Lens ----------------------------------------------------------------------------------------------

// A 460 x 653 page whose red channel tells the column (x / 2) and green the row (y / 3).
QImage stripedPage() {
    QImage page(460, 653, QImage::Format_RGB32);
    for (int y = 0; y < page.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(page.scanLine(y));
        for (int x = 0; x < page.width(); ++x)
            line[x] = qRgb(x / 2, y / 3, 90);
    }
    return page;
}

TEST(LensTest, MagnifiesTheCircleAroundThePointerAndLeavesTheRest) {
    const QImage page = stripedPage();
    const lens::Map map = lens::mappaLente(lens::kModo);
    QImage work;
    const QPoint centre(230, 326);
    lens::renderLente(page, work, map, centre);
    ASSERT_EQ(work.size(), page.size());
    // 138 px right of the pointer shows the page 100 px right of it (72/52 larger).
    const int shownColumn = qRed(work.pixel(centre.x() + 138, centre.y())) * 2;
    EXPECT_NEAR(shownColumn, centre.x() + 100, 2);
    const int shownRow = qGreen(work.pixel(centre.x(), centre.y() - 138)) * 3;
    EXPECT_NEAR(shownRow, centre.y() - 100, 4);
    EXPECT_EQ(work.pixel(centre), page.pixel(centre));
    // Beyond 175 px the page is as it was.
    for (const QPoint off : {QPoint(176, 0), QPoint(0, -180), QPoint(130, 130), QPoint(-229, 0)})
        EXPECT_EQ(work.pixel(centre + off), page.pixel(centre + off)) << off.x() << "," << off.y();
    // Inside, the page changed.
    EXPECT_NE(work.pixel(centre + QPoint(120, 0)), page.pixel(centre + QPoint(120, 0)));
}

TEST(LensTest, SamplesOutsideThePageAreBlackAndEveryModeStaysInItsCircle) {
    const QImage page = stripedPage();
    QImage work;
    // The reducing lens 50 px from the left edge looks beyond it: black mixes in at the edge.
    lens::renderLente(page, work, lens::mappaLente(4), QPoint(50, 326));
    EXPECT_EQ(qBlue(work.pixel(0, 326)), 0);
    EXPECT_GT(qBlue(work.pixel(49, 326)), 0);
    EXPECT_EQ(work.pixel(300, 326), page.pixel(300, 326));
    for (int mode = 1; mode <= 7; ++mode) {
        const lens::Map map = lens::mappaLente(mode);
        lens::renderLente(page, work, map, QPoint(230, 326));
        EXPECT_EQ(work.pixel(230 + 176, 326), page.pixel(230 + 176, 326)) << mode;
        EXPECT_EQ(work.pixel(230, 326 + 180), page.pixel(230, 326 + 180)) << mode;
    }
    // Without strength modes 2 and 4 leave the whole lens without effect.
    for (int mode : {2, 4}) {
        lens::renderLente(page, work, lens::mappaLente(mode, lens::kDimensione, 0), QPoint(230, 326));
        EXPECT_EQ(work, page) << mode;
    }
}

} // namespace
