#include "core/RichTextWords.h"
#include "toolbox/ui/WindowTools.h"
#include "widgets/BalloonTip.h"
#include "widgets/DialogScript.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTextEdit>
#include <QWidget>

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Rows of colours, none alike: a piece of veil drawn twice or left out shows as a line.
class Rows : public QWidget {
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int y = 0; y < height(); ++y)
            painter.fillRect(0, y, width(), 1, QColor((y * 5) % 256, (y * 11) % 256, 90));
    }
};

QImage seen(QWidget& window) {
    return window.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// `beneath` with the veil's white laid once over `area`.
QImage whitened(const QImage& beneath, const QRegion& area) {
    QImage expected = beneath.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&expected);
    painter.setClipRegion(area);
    painter.fillRect(expected.rect(), QColor(255, 255, 255, 120));
    return expected;
}

} // namespace

TEST(Effects, GreyOverlaysOncePerVisibleWindow) {
    QWidget login;
    login.setGeometry(10, 20, 300, 200);
    login.show();
    QWidget quiz;
    quiz.show();
    QWidget hidden;
    windowTools._NormalForms();
    windowTools._GrayForms();
    ASSERT_TRUE(windowTools.Overlays().shown());
    EXPECT_EQ(windowTools.Overlays().count(), 2);
    windowTools._GrayForms();
    windowTools._GrayDesktop();
    EXPECT_EQ(windowTools.Overlays().count(), 2) << "a shown set is not added to";
    const auto veils = login.findChildren<QWidget*>("FormOverlay");
    ASSERT_EQ(veils.size(), 1);
    EXPECT_EQ(veils.first()->geometry(), login.rect());
    EXPECT_FALSE(veils.first()->isEnabled());
    login.resize(320, 240);
    EXPECT_EQ(veils.first()->geometry(), login.rect()) << "the veil follows its window";

    windowTools._NormalForms();
    EXPECT_FALSE(windowTools.Overlays().shown());
    EXPECT_TRUE(login.findChildren<QWidget*>("FormOverlay").isEmpty());
    windowTools._NormalForms();

    windowTools._GrayDesktop();
    EXPECT_EQ(windowTools.Overlays().count(), static_cast<int>(QGuiApplication::screens().size()));
    windowTools._NormalForms();
}

// No compositor is needed: what the person sees under a modal window is the window beneath,
// whitened, never a blank sheet.
TEST(Effects, VeilShowsTheWindowBeneathWhitened) {
    const QColor green(40, 110, 60);
    QWidget quiz;
    QPalette colours = quiz.palette();
    colours.setColor(QPalette::Window, green);
    quiz.setPalette(colours);
    quiz.setAutoFillBackground(true);
    quiz.setGeometry(0, 0, 200, 120);
    quiz.show();
    windowTools._NormalForms();
    windowTools._GrayForms();

    const QImage seen = quiz.grab().toImage();
    const auto expected = [&](int channel) { return (255 * 120 + channel * (255 - 120)) / 255; };
    for (const QPoint corner : {QPoint(1, 1), QPoint(198, 118)}) {
        const QColor pixel = seen.pixelColor(corner);
        EXPECT_NEAR(pixel.red(), expected(green.red()), 2);
        EXPECT_NEAR(pixel.green(), expected(green.green()), 2);
        EXPECT_NEAR(pixel.blue(), expected(green.blue()), 2);
        EXPECT_NE(pixel, QColor(Qt::white));
    }
    windowTools._NormalForms();
    EXPECT_EQ(quiz.grab().toImage().pixelColor(1, 1), green);
}

// The veil may be drawn in pieces, but each pixel beneath is whitened once, wherever the painted
// area is cut (here by a round hole, where the modal window hides the one beneath): a piece drawn
// twice or left out shows as a line across the window.
TEST(Effects, VeilWhitensEachPixelBeneathOnce) {
    Rows quiz;
    quiz.setGeometry(0, 0, 301, 203);
    quiz.show();
    const QImage beneath = seen(quiz);
    const QRegion hole(QRect(60, 37, 151, 101), QRegion::Ellipse);
    windowTools._NormalForms();
    windowTools._GrayForms(hole.translated(quiz.mapToGlobal(QPoint(0, 0))));

    EXPECT_EQ(seen(quiz), whitened(beneath, QRegion(quiz.rect()) - hole));
    windowTools._NormalForms();
}

// A window opening over others waits for no more veil than shows within its own frame; the rest
// goes on once its first picture is painted, or a moment later when it never paints. A window
// wholly beside it is not veiled before that (a part over nothing is no veil, not a whole one).
TEST(Effects, VeilsBesideAnOpeningWindowFollowItsFirstPicture) {
    Rows quiz;
    quiz.setGeometry(0, 0, 301, 203);
    quiz.show();
    Rows beside;
    beside.setGeometry(400, 0, 120, 90);
    beside.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&quiz));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&beside));
    const QImage quizBeneath = seen(quiz);
    const QImage besideBeneath = seen(beside);
    const QPoint quizOrigin = quiz.mapToGlobal(QPoint(0, 0));
    const QRegion outline(QRect(70, 47, 131, 81), QRegion::Ellipse);
    const QRegion quizVeiled = QRegion(quiz.rect()) - outline;

    for (const bool paints : {true, false}) {
        SCOPED_TRACE(paints ? "the opening window paints" : "the opening window never shows");
        QWidget menu;
        menu.setGeometry(QRect(quizOrigin + QPoint(60, 37), QSize(151, 101)));
        windowTools._NormalForms();
        windowTools._GrayForms(outline.translated(quizOrigin), &menu);
        EXPECT_EQ(seen(quiz), whitened(quizBeneath, quizVeiled & QRect(60, 37, 151, 101)));
        EXPECT_EQ(seen(beside), besideBeneath);

        if (paints) {
            menu.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return seen(beside) != besideBeneath; }, 5000));
        EXPECT_EQ(seen(quiz), whitened(quizBeneath, quizVeiled)) << "each pixel whitened once";
        EXPECT_EQ(seen(beside), whitened(besideBeneath, beside.rect()));
    }
    windowTools._NormalForms();
}

TEST(Effects, OneBalloonAtATime) {
    QWidget menu;
    menu.show();
    windowTools.ShowBalloonTip(QPoint(40, 50), &menu, 1, "Vantorigo chiavetta USB", "Nuovi contenuti", Qt::white,
                               Qt::darkGreen, -1);
    BalloonTip* first = windowTools.CurrentBalloonTip();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->title(), "Vantorigo chiavetta USB");
    EXPECT_EQ(first->text(), "Nuovi contenuti");
    EXPECT_EQ(first->pos(), QPoint(40, 50));
    EXPECT_LE(first->width(), 500);

    windowTools.ShowBalloonTip(QPoint(0, 0), &menu, 2, "Titolo", "Altro", Qt::white, Qt::black, -1);
    EXPECT_EQ(menu.findChildren<BalloonTip*>().size(), 1);
    windowTools.HideBalloonTip();
    EXPECT_EQ(windowTools.CurrentBalloonTip(), nullptr);

    windowTools.ShowBalloonTip(QPoint(0, 0), &menu, 0, "Titolo", "Breve", Qt::white, Qt::black, 0);
    EXPECT_EQ(windowTools.CurrentBalloonTip(), nullptr) << "a timed balloon is gone when the call returns";

    DialogScript script;
    windowTools.ShowBalloonTip(QPoint(0, 0), nullptr, 1, "Titolo", "Senza controllo", Qt::white, Qt::black, -1);
    ASSERT_EQ(script.shownDialogs().size(), 1);
    EXPECT_TRUE(script.shownDialogs().first().text.startsWith("Senza controllo"));
}

TEST(Effects, RichTextWords) {
    QTextEdit edit;
    edit.setPlainText("Il segnaletica e il SEGNALE indica segnale");
    windowTools.MarkThisWord(&edit, "segnale");
    const QTextCursor mark = edit.textCursor();
    EXPECT_EQ(mark.selectionStart(), 20);
    EXPECT_EQ(mark.selectedText(), "SEGNALE");
    EXPECT_EQ(mark.charFormat().foreground().color(), QColor(0, 128, 0));
    EXPECT_TRUE(mark.charFormat().fontUnderline());

    const QString text = "Il segnale  stradale\r\nfine";
    struct Case {
        int index;
        QString word;
    };
    for (const Case& c : {Case{0, "Il"}, Case{5, "segnale"}, Case{2, "segnale"}, Case{10, ""}, Case{13, "stradale"},
                          Case{23, "fine"}, Case{25, "fine"}, Case{26, ""}, Case{-1, ""}})
        EXPECT_EQ(wordAround(text, c.index), c.word) << c.index;
}
