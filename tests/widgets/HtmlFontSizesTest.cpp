/*
 * Checks two rewrites of rich text as plain strings, one turning font sizes into CSS points and
 * one removing sub and sup tags, then loads the first one's output into a QTextDocument to see
 * that Qt takes the numbers as points. The last test covers colour numbers with red in the low
 * byte.
 */
#include "widgets/HtmlFontSizes.h"
#include "widgets/BgrColor.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

// The size may stand in double, single or no quotes, and 0 comes out as 1pt. Other attributes
// stay, and so does a size written in the text outside a font tag.
TEST(HtmlFontSizes, PointSizesBecomeCssAndOtherTagsStay) {
    const struct {
        const char* html;
        const char* expected;
    } cases[] = {
        {"<FONT size=\"11\">Testo</FONT>", "<font style=\"font-size:11pt\">Testo</FONT>"},
        {"<font size=13>a</font><font size='1'><hr></font>",
         "<font style=\"font-size:13pt\">a</font><font style=\"font-size:1pt\"><hr></font>"},
        {"<FONT size=\"0\"><br></FONT>", "<font style=\"font-size:1pt\"><br></FONT>"},
        {"<font color=\"red\" size=\"11\">x</font>", "<font color=\"red\" style=\"font-size:11pt\">x</font>"},
        {"<font color=\"red\">x</font> <b>size=\"3\"</b>", "<font color=\"red\">x</font> <b>size=\"3\"</b>"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(htmlWithPointSizes(QString::fromUtf8(c.html)), QString::fromUtf8(c.expected)) << c.html;
}

TEST(HtmlFontSizes, QtRichTextReadsThemAsPoints) {
    QTextDocument document;
    document.setHtml(htmlWithPointSizes("<FONT size=\"11\">undici</FONT><FONT size=\"13\">tredici</FONT>"));
    QTextCursor cursor(&document);
    // charFormat() describes the character before the cursor, so one step in reads the first
    // letter of "undici".
    cursor.movePosition(QTextCursor::NextCharacter);
    EXPECT_DOUBLE_EQ(cursor.charFormat().fontPointSize(), 11.0);
    cursor.movePosition(QTextCursor::EndOfBlock);
    EXPECT_DOUBLE_EQ(cursor.charFormat().fontPointSize(), 13.0);
}

// Tags go in either case, nested or with attributes; longer names such as summary and supplied
// stay.
TEST(HtmlFontSizes, ShiftTagsAreDroppedAndTheRestKept) {
    const struct {
        const char* html;
        const char* expected;
    } cases[] = {
        {"<FONT size=\"10\"><SUB>Domanda </SUB></FONT><FONT size=\"15\"><SUB><SUP>1 / 285</SUP></SUB></FONT>",
         "<FONT size=\"10\">Domanda </FONT><FONT size=\"15\">1 / 285</FONT>"},
        {"<sub>a</sub> <Sup>b</sUP>", "a b"},
        {"<SUB class=\"x\">c</SUB>", "c"},
        {"<FONT size=\"15\">%1 / %2</FONT> <summary>x</summary> <supplied/>",
         "<FONT size=\"15\">%1 / %2</FONT> <summary>x</summary> <supplied/>"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(htmlWithoutShifts(QString::fromUtf8(c.html)), QString::fromUtf8(c.expected)) << c.html;
}

TEST(BgrColor, WindowsColourValuesSwapRedAndBlue) {
    EXPECT_EQ(colorFromBgr(255), QColor(255, 0, 0));
    // Low byte 0x44 is red, 0x57 green, high byte 0x3C blue.
    EXPECT_EQ(colorFromBgr(0x3C5744), QColor(0x44, 0x57, 0x3C));
    EXPECT_EQ(colorFromBgr(0xFFFFFF), QColor(Qt::white));
}
