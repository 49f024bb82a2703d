/*
 * Drives the book viewer as a user would, with clicks, keys, swipes and the pointer, and checks
 * the page number, the picture, the buttons and the lens after each step. Every test opens a
 * viewer on the fixture's in-memory book, whose page colours tell which page is really shown.
 * Errors are looked for in the scripted dialogs and in the day's log file. Events are delivered
 * synchronously, so results can be checked right after them.
 */
#include "textbook/model/BookFixture.h"
#include "results/model/ResultsFixture.h"

#include "core/StudentSession.h"
#include "settings/Opzioni.h"
#include "textbook/FormLente.h"
#include "textbook/FormLibro.h"
#include "widgets/DialogScript.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The viewer over the fixture book (pages 0, 1, 2, 4, 7), shown without fades.
class TextbookViewerTest : public ResultsTestWith<DialogScript> {
public:
    void SetUp() override {
        ResultsTestWith::SetUp();
        // Set before any viewer is built, so that pictures and visibility can be checked without
        // waiting for a fade.
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PImgsFormsFade"), QStringLiteral("Disabilitata"));
        makeFixtureBook(book, folder.path() + QStringLiteral("BKM2013.PIM"));
    }
    void open(int page) {
        // The new viewer is built before the old one is destroyed, so for a moment both use the
        // same book.
        viewer = std::make_unique<TFormLibro>(&book, page);
        viewer->show();
    }
    // No move events are sent in between: a swipe is judged from where the button goes down and
    // where it comes up.
    void swipe(QPoint from, QPoint to) {
        QTest::mousePress(viewer->FiComLibro, Qt::LeftButton, {}, from);
        QTest::mouseRelease(viewer->FiComLibro, Qt::LeftButton, {}, to);
    }
    QString logText() {
        // The log is named by date, and the date comes from the test's clock, not the system's.
        QFile f(logwriter::logFileFor(time.clock.now().date()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    TJfPkgImages book;
    // Declared after `book` so that it is destroyed first, since it holds a pointer to the book.
    std::unique_ptr<TFormLibro> viewer;
};

TEST_F(TextbookViewerTest, TurnsByPageIdWithButtonsKeysAndSwipes) {
    // The start page and the action, then what must hold afterwards: the page, whether the
    // previous and next buttons are enabled, and whether the viewer is still open.
    struct Case {
        const char* name;
        int start;
        std::function<void(TextbookViewerTest&)> action;
        int page;
        bool previous;
        bool next;
        bool visible;
    };
    const auto key = [](Qt::Key k) { return [k](TextbookViewerTest& t) { QTest::keyClick(t.viewer.get(), k); }; };
    const Case cases[] = {
        {"next button", 2, [](TextbookViewerTest& t) { t.viewer->BtPagPost->click(); }, 4, true, true, true},
        {"previous button", 4, [](TextbookViewerTest& t) { t.viewer->BtPagPre->click(); }, 2, true, true, true},
        {"Right", 4, key(Qt::Key_Right), 7, true, false, true},
        {"Right on the last page", 7, key(Qt::Key_Right), 7, true, false, true},
        {"Left", 2, key(Qt::Key_Left), 1, false, true, true},
        {"Left on page 1", 1, key(Qt::Key_Left), 1, false, true, true},
        {"previous button to page 0", 2,
         [](TextbookViewerTest& t) {
             // The click goes from page 2 to page 1, where the button is disabled and a second
             // click would do nothing. Calling the handler directly goes on to page 0.
             t.viewer->BtPagPre->click();
             t.viewer->BtPagPreClick(); // a swipe does not look at the button
         },
         0, false, true, true},
        {"right swipe on the last page", 7,
         [](TextbookViewerTest& t) {
             // A swipe to the right turns forward. On page 7 it wraps round to page 0, while the
             // Right key in the row above stays on 7.
             t.swipe({100, 300}, {300, 310});
         },
         0, false, true, true},
        {"left swipe", 4,
         [](TextbookViewerTest& t) {
             t.swipe({300, 300}, {100, 290});
         },
         2, true, true, true},
        {"short drag", 4,
         [](TextbookViewerTest& t) {
             // 40 pixels are too few for a swipe, while the 200 of the rows above are enough.
             t.swipe({300, 300}, {260, 300});
         },
         4, true, true, true},
        {"down swipe", 2,
         [](TextbookViewerTest& t) {
             // Mostly vertical, 200 down against 10 across, so it closes the viewer and turns no
             // page.
             t.swipe({200, 100}, {210, 300});
         },
         2, true, true, false},
        {"Esc", 2, key(Qt::Key_Escape), 2, true, true, false},
        {"double click", 2,
         [](TextbookViewerTest& t) {
             QTest::mouseDClick(t.viewer->FiComLibro, Qt::LeftButton, {}, {50, 50});
         },
         2, true, true, false},
    };
    for (const Case& c : cases) {
        open(c.start);
        c.action(*this);
        EXPECT_EQ(viewer->NumeroPagBook(), c.page) << c.name;
        EXPECT_EQ(viewer->BtPagPre->isEnabled(), c.previous) << c.name;
        EXPECT_EQ(viewer->BtPagPost->isEnabled(), c.next) << c.name;
        EXPECT_EQ(viewer->isVisible(), c.visible) << c.name;
        // Holds for the closed viewers too: hiding one does not drop its picture.
        EXPECT_FALSE(viewer->paginaMostrata().isNull()) << c.name;
    }
    // Page 3 does not exist: the first page shows.
    open(3);
    // The fixture paints red as id times 30, so page 0 has 0 where a page 3 would have 90. The
    // tolerance of 4 allows for JPEG loss.
    EXPECT_NEAR(viewer->paginaMostrata().pixelColor(10, 10).red(), 0, 4);
    open(4);
    EXPECT_NEAR(viewer->paginaMostrata().pixelColor(10, 10).red(), 120, 4);
    EXPECT_EQ(viewer->paginaMostrata().size(), QSize(460, 653));
    EXPECT_EQ(viewer->FiComLibro->size(), QSize(460, 653));
    // The page is centred across the scroll area and set 3 pixels in from the top.
    EXPECT_EQ(viewer->FiComLibro->pos(), QPoint((viewer->SpImgLibro->width() - 460) / 2 + 3, 3));
    // The highest id, not the number of pages, which is 5.
    EXPECT_EQ(viewer->SSpinnerPag->maximum(), 7);
}

TEST_F(TextbookViewerTest, AQuestionWithoutAPageShowsNothing) {
    // Set before the viewer opens; the caption checked at the end depends on the quiz mode.
    studentSession().ModoQuiz = mqRevM;
    open(-1);
    EXPECT_EQ(viewer->NumeroPagBook(), -1);
    EXPECT_TRUE(viewer->paginaMostrata().isNull());
    EXPECT_FALSE(viewer->BtPagPre->isEnabled());
    // Forward is the only way out of -1, and it leads to page 0.
    EXPECT_TRUE(viewer->BtPagPost->isEnabled());
    viewer->BtPagPost->click();
    EXPECT_EQ(viewer->NumeroPagBook(), 0);
    EXPECT_EQ(viewer->LbNavLibro->text(), QStringLiteral("Libro: Manuale di teoria"));
}

TEST_F(TextbookViewerTest, APageThatIsNoJpegIsReportedAndTheBookGoesOn) {
    // Added to the book in memory only, after page 7, with the two bytes that start a JPEG and no
    // picture behind them.
    addBookPage(book, 9, QByteArray("\xFF\xD8 non una pagina", 18));
    open(7);
    const QImage shown = viewer->paginaMostrata();
    viewer->BtPagPost->click();
    EXPECT_EQ(viewer->NumeroPagBook(), 9);
    // The page number moves on to 9 while the last good picture stays on view.
    EXPECT_EQ(viewer->paginaMostrata(), shown);
    ASSERT_EQ(boxes.shownDialogs().size(), 1);
    EXPECT_TRUE(boxes.shownDialogs().first().text.startsWith(
        QStringLiteral("È avvenuto un errore durante l'apertura di una pagina del libro.")));
    EXPECT_TRUE(logText().contains(
        QStringLiteral("TFormLibro.VediPaginaLib() > Errore di apertura della pagina del libro - NumeroPag: 9 - "
                       "Eccezione: ")));
    viewer->BtPagPre->click();
    EXPECT_EQ(viewer->NumeroPagBook(), 7);
    // Page 7 looks the same as the picture that was kept, so only the further turn to page 4
    // proves that drawing works again.
    viewer->BtPagPre->click();
    EXPECT_EQ(viewer->NumeroPagBook(), 4);
    EXPECT_NE(viewer->paginaMostrata(), shown);
}

TEST_F(TextbookViewerTest, TheLensOpensOverThePageAndClosesOnRightClickOrATurn) {
    open(2);
    QTest::mouseClick(viewer->FiComLibro, Qt::RightButton, {}, {230, 326});
    ASSERT_NE(viewer->lente(), nullptr);
    TFLente* lente = viewer->lente();
    // Lens and page share the same parent, so equal geometry means that the lens covers the page
    // exactly.
    EXPECT_EQ(lente->geometry(), viewer->FiComLibro->geometry());
    EXPECT_EQ(lente->parentWidget(), viewer->SpImgLibro);
    EXPECT_FALSE(lente->isWindow());
    QTest::mouseMove(lente, {230, 326});
    // Called directly as well, so the drawing does not depend on the platform delivering the mouse
    // move.
    lente->FLenteView({230, 326});
    EXPECT_EQ(lente->shown().size(), QSize(460, 653));
    // The lens is gone after this click, so `lente` must not be used any more; the next one is
    // fetched from the viewer again.
    QTest::mouseClick(lente, Qt::RightButton, {}, {230, 326});
    EXPECT_EQ(viewer->lente(), nullptr);

    // A key released on the lens reaches the book: the page turns, and the lens goes first.
    QTest::mouseClick(viewer->FiComLibro, Qt::RightButton, {}, {100, 100});
    ASSERT_NE(viewer->lente(), nullptr);
    QTest::keyClick(viewer->lente(), Qt::Key_Right);
    EXPECT_EQ(viewer->NumeroPagBook(), 4);
    EXPECT_EQ(viewer->lente(), nullptr);
}

// L with the pointer on the page opens the lens and closes it, whatever control has the keyboard;
// Esc puts the lens away before it closes the book.
TEST_F(TextbookViewerTest, TheKeyLTogglesTheLensAndEscClosesTheLensFirst) {
    open(2);
    viewer->activateWindow();
    // QApplication::focusWidget() follows the active window, and the typing below relies on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer.get()));
    const auto pointer = [this](QPoint onPage) { QCursor::setPos(viewer->FiComLibro->mapToGlobal(onPage)); };
    // Each event goes where the keyboard is at that moment, as a person's typing does.
    const auto type = [this](Qt::Key key, int repeats = 0) {
        for (int i = 0; i <= repeats; ++i) {
            // The first press is a fresh one and the others are marked as auto-repeat, as when a
            // key is held down; a single release follows.
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), i > 0);
            QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : viewer.get(), &press);
        }
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : viewer.get(), &release);
    };

    // 20 pixels to the left of the page's edge.
    pointer({-20, 100});
    type(Qt::Key_L);
    EXPECT_EQ(viewer->lente(), nullptr) << "the pointer is off the page";

    pointer({230, 326});
    viewer->SSpinnerPag->setFocus();
    // Four presses, three of them repeats. If every press toggled the lens, the fourth would leave
    // it closed.
    type(Qt::Key_L, 3);
    ASSERT_NE(viewer->lente(), nullptr) << "opened from the spinner, and its release and repeats keep it open";
    // The spinner had the keyboard, yet the key did not alter its page number.
    EXPECT_EQ(viewer->SSpinnerPag->value(), 2);
    type(Qt::Key_L);
    EXPECT_EQ(viewer->lente(), nullptr);

    type(Qt::Key_L);
    ASSERT_NE(viewer->lente(), nullptr);
    // Two separate presses of Esc are needed from here: the first takes the lens away, the second
    // closes the book.
    type(Qt::Key_Escape);
    EXPECT_EQ(viewer->lente(), nullptr);
    EXPECT_TRUE(viewer->isVisible()) << "Esc with the lens open closes only the lens";
    type(Qt::Key_Escape);
    EXPECT_FALSE(viewer->isVisible());
}

} // namespace
