/*
 * Checks the pure layout helpers behind the results window: the permit expiry notice, the notice
 * for a full sheet history, the window sizes and the rewriting of caption HTML. Each helper gets
 * plain values and its returned struct or string is compared, so no window is opened. The expiry
 * cases count their days from the fake clock, which keeps them valid on any real date.
 */
#include "ResultsFixture.h"

#include "core/FormatSettings.h"
#include "results/model/ResultsLayout.h"

namespace {

using LayoutTest = ResultsTest;

TEST_F(LayoutTest, PermitExpiryTurnsOrangeWithinThirtyDaysAndOncePast) {
    InitFormatSettingsIta();
    const QDateTime now = time.clock.now();
    struct Case {
        QDateTime expiry;
        bool shown;
        bool expired;
        int colour;
    };
    // A null date and an invalid one both hide the notice. Day 30 still has the near colour, so
    // that limit is inclusive. A past date shares this colour and differs only by the words
    // "scaduto il ".
    for (const Case& c : {Case{DataNulla, false, false, 0}, Case{QDateTime(), false, false, 0},
                          Case{now.addDays(20), true, false, ColoreScadenzaVicina},
                          Case{now.addDays(30), true, false, ColoreScadenzaVicina},
                          Case{now.addDays(60), true, false, ColoreScadenzaLontana},
                          Case{now.addDays(-1), true, true, ColoreScadenzaVicina}}) {
        SCOPED_TRACE(c.expiry.toString(Qt::ISODate).toStdString());
        const TScadenzaPermesso s = ScadenzaPermesso(c.expiry, now);
        EXPECT_EQ(s.visibile, c.shown);
        if (!c.shown)
            continue;
        EXPECT_TRUE(s.testo.startsWith("Scadenza del foglio rosa: ")) << s.testo.toStdString();
        EXPECT_EQ(s.testo.contains("scaduto il "), c.expired) << s.testo.toStdString();
        EXPECT_TRUE(s.testo.endsWith(QString::number(c.expiry.date().year()))) << s.testo.toStdString();
        EXPECT_EQ(s.colore, c.colour);
    }
}

TEST_F(LayoutTest, FullHistoryNoticeByModeAndKind) {
    struct Case {
        TResultModes mode;
        int kind;
        int G;
        bool shown;
        const char* text;
    };
    const char* reached = "È stato raggiunto il numero massimo di schede";
    // The limit passed in is 610: 609 sheets give no notice, 610 and 611 do. In statistics mode
    // the kind decides as well, so kind 1 stays silent even at 610, and a hidden notice must have
    // an empty text.
    for (const Case& c :
         {Case{rmEsame, 3, 610, true, reached}, Case{rmEsame, 3, 609, false, ""}, Case{rmLegacy, 3, 611, true, reached},
          Case{rmStatistica, 3, 610, true, "Numero massimo di schede"}, Case{rmStatistica, 1, 610, false, ""}}) {
        const TAvvisoSchede a = AvvisoSchede(c.mode, c.kind, c.G, 610);
        EXPECT_EQ(a.visibile, c.shown) << c.mode << " " << c.kind << " " << c.G;
        EXPECT_EQ(a.testo, QString::fromUtf8(c.text));
    }
}

TEST_F(LayoutTest, WindowSizeAndCaptionHtml) {
    EXPECT_EQ(ResizeInterfaccia(smNormal).width, 986);
    EXPECT_EQ(ResizeInterfaccia(smWide).width, 1200);
    EXPECT_EQ(ResizeInterfaccia(smCustom).width, 1000);
    EXPECT_EQ(ResizeInterfaccia(smCustom).PnAxisLeftWidth1, 0);
    // The size attribute becomes a point size in a style, and a colour written without its # gets
    // one. The exam summary built by the recount contains just such a bare 113311.
    EXPECT_EQ(HtmlPannello(QStringLiteral("<FONT size=\"13\" color=\"#384D2B\">a</FONT><FONT size=\"10\" "
                                          "color=\"113311\"></FONT>")),
              "<FONT style=\"font-size:13pt\" color=\"#384D2B\">a</FONT><FONT style=\"font-size:10pt\" "
              "color=\"#113311\"></FONT>");
    // Opening list tags match in either case and come out in upper case with narrow margins, while
    // the closing tags keep their spelling.
    EXPECT_EQ(
        HtmlPannello(QStringLiteral("<UL>a</UL><ul>b</ul>")),
        "<UL style=\"margin-top:2px;margin-bottom:2px\">a</UL><UL style=\"margin-top:2px;margin-bottom:2px\">b</ul>");
}

} // namespace
