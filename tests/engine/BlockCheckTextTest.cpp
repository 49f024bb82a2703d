/*
 * Checks the Italian texts shown when a block of questions is finished, as a dialog or as a popup,
 * and the positions through which something slides into place. The time spent is the gap between
 * the start stored in the check and the moment passed in, so fixed dates give exact texts.
 */
#include "engine/BlockCheckText.h"
#include "core/Globals.h"
#include "core/StudentSession.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

const QDateTime kStart(QDate(2026, 3, 15), QTime(10, 0));

// Every check starts at kStart, so the seconds added to it in a test are the time spent.
TBlockCheck check(TMsgVerifyEndSk type, int errors, int total, int block) {
    return {type, errors, total, block, kStart};
}

TEST(BlockCheckText, DialogLines) {
    // The language is kept in the shared session, so it is set before the texts are compared.
    studentSession().IdLingua = 0;
    struct Case {
        TBlockCheck check;
        int seconds;
        const char* first;
        const char* second;
    };
    // 754 seconds are 12 minutes and 34 seconds. 3665 seconds print as 01:05, the minutes and
    // seconds beyond the full hour. The rows also cover the sentence for no errors and the
    // singular and plural of "scheda".
    const Case cases[] = {
        {check(mesDialogMsg, 3, 3, 1), 754,
         "Errori commessi sulla scheda attuale: 3<BR>Tempo impiegato: 12:34 minuti.<BR>",
         "Totale errori commessi: 3 su 1 scheda."},
        {check(mesDialogMsg, 0, 5, 2), 3600 + 65,
         "Scheda attuale svolta senza errori.<BR>Tempo impiegato: 01:05 minuti.<BR>",
         "Totale errori commessi: 5 su 2 schede."},
    };
    for (const Case& c : cases) {
        const TBlockCheckDialog dialog = blockCheckDialog(c.check, kStart.addSecs(c.seconds));
        EXPECT_EQ(dialog.caption, "Verifica scheda svolta");
        EXPECT_EQ(dialog.first, QString::fromUtf8(c.first));
        EXPECT_EQ(dialog.second, QString::fromUtf8(c.second));
    }
}

TEST(BlockCheckText, PopupByKind) {
    studentSession().IdLingua = 0;
    const TBlockCheckPopup modal = blockCheckPopup(check(mesModalPopup, 0, 0, 1), kStart.addSecs(61));
    EXPECT_EQ(modal.caption, "Verifica per schede");
    EXPECT_EQ(modal.hint, "Cliccare qui per proseguire con l'esercitazione");
    EXPECT_EQ(modal.errorsColor, QColor(125, 133, 112));
    EXPECT_EQ(modal.errors, "<FONT size=\"15\"><SUP>Hai commesso&nbsp;</SUP></FONT><B><FONT size=\"26\">0&nbsp;errori"
                            "</FONT></B>");
    EXPECT_EQ(modal.details, "&nbsp;&nbsp;<BR><BR>&nbsp;&nbsp;<SUB>Tempo impiegato: 01:01 minuti.</SUB><BR><SUB>"
                             "&nbsp;&nbsp;<FONT color=\"#56432E\">Totale errori commessi: <B>0</B>&nbsp; su <B>1&nbsp;"
                             "</B> scheda.</FONT></SUB>");

    // The moment equals the start, so no time has passed. This kind has its own hint and colours.
    const TBlockCheckPopup timed = blockCheckPopup(check(mesTimePopup, 2, 4, 2), kStart);
    EXPECT_EQ(timed.hint, "Rispondi pure alla domanda corrente");
    EXPECT_EQ(timed.errorsColor, QColor(149, 164, 113));
    EXPECT_TRUE(timed.details.contains("<FONT color=\"#405E4D\">Totale errori commessi: <B>4</B>&nbsp; su <B>2&nbsp;"
                                       "</B> schede."));
}

TEST(BlockCheckText, SlideMovesShrinkByOneAndLandOnTheTarget) {
    const QList<int> edges = slideInSteps(600, 100);
    // The first three edges are read by index below.
    ASSERT_GE(edges.size(), 3);
    EXPECT_EQ(edges[0], 600);
    EXPECT_EQ(edges[0] - edges[1], 43);
    EXPECT_EQ(edges[1] - edges[2], 42);
    EXPECT_EQ(edges.last(), 100);
    // Read backwards the edges rise, so the slide never turns back or runs past the target.
    EXPECT_TRUE(std::is_sorted(edges.rbegin(), edges.rend()));

    // Moves that start at 43 and shrink by one add up to at most 946, far less than this distance,
    // yet the last edge must still be the target.
    const QList<int> far = slideInSteps(100000, 0); // wider than the shrinking moves can cover
    EXPECT_EQ(far.last(), 0);
}

} // namespace
