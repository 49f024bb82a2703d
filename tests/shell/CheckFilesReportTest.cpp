/*
 * Checks where the report box of the stick check stands and what part of its text is in view. Each
 * round fills a new box over the same window, finishes it and measures it, with the verdict as the
 * last line of the text.
 */
#include "shell/CheckFilesReport.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

QString reportOf(int rows) {
    QString html = QString(52, QLatin1Char('_')) + QStringLiteral("<br><br>");
    for (int row = 1; row <= rows; ++row)
        html += QStringLiteral("<img src=\"idx:1\"> riga %1 [/media/chiavetta/Vantorigo/file%1]\r\n").arg(row);
    return html + QStringLiteral("<br><hr><br>&nbsp;&nbsp;Chiavetta OK, esecuzione di Vantorigo consentita.");
}

} // namespace

// The stick window's place on a 1366 x 768 screen.
TEST(CheckFilesReport, StandsCentredOverItsWindowWithItsVerdictInView) {
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(83, 27, 1200, 714);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Reports of 3 and 20 rows have to fit without scrolling; 200 rows cannot, so the box must end
    // scrolled to the bottom.
    for (const int rows : {3, 20, 200}) {
        auto* report = new CheckFilesReport(&window, QStringLiteral("    Verifica chiavetta..."));
        report->setReport(reportOf(rows));
        report->finish();
        const QRect box = report->frameGeometry();
        // One pixel of play, because the centre of a rectangle is rounded to whole pixels.
        EXPECT_LE(std::abs(box.center().x() - window.geometry().center().x()), 1) << rows << " rows";
        EXPECT_EQ(box.top(), window.y() + 50) << rows << " rows";
        const QScrollBar* scroll = report->findChild<QTextBrowser*>()->verticalScrollBar();
        if (rows <= 20) {
            EXPECT_EQ(scroll->maximum(), 0) << rows << " rows: the whole report is seen";
        } else {
            EXPECT_LE(box.bottom(), window.geometry().bottom()) << "the box keeps within its window";
            EXPECT_EQ(scroll->value(), scroll->maximum()) << "the verdict is seen";
        }
        // The wait gives the event loop a turn to handle the click before the next box is made.
        report->BtOk->click();
        QTest::qWait(0);
    }
}
