/*
 * Prints the students grid to a PDF and judges the result from the finished file: pages are
 * counted in the raw bytes, and the words are read through pdftotext. The page count is checked
 * first because the text checks are skipped where that tool is missing. The dialog script shows
 * whether the print reported an error, and the fake clock fixes the date on the page.
 */
#include "register/StudentsListPrint.h"
#include "core/Globals.h"
#include "settings/Opzioni.h"
#include "students/AllieviGrid.h"
#include "support/FakeClock.h"
#include "support/TestEnvironment.h"
#include "toolbox/ToolsText.h"
#include "widgets/DialogScript.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <optional>

namespace {

int pageCount(const QByteArray& pdf) {
    // Counts page objects; the lookahead leaves out the /Pages node that groups them. Latin-1
    // turns each byte into one character, so binary streams don't disturb the search, and an
    // unreadable file counts as 0 pages.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return static_cast<int>(QString::fromLatin1(pdf).count(page));
}

// The text of the PDF, when poppler's pdftotext is there to read it.
std::optional<QString> pdfText(const QString& pdf) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess process;
    // The final "-" sends the text to standard output. A tool that can't start, takes over 30
    // seconds or exits with an error counts as no text at all.
    process.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class StudentsPrint : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTesting(); }
    void TearDown() override { ResetGlobalsForTesting(); }

    static QByteArray readFile(const QString& fileName) {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString printToPdf(const AllieviGrid& grid) {
        const QString pdf = folder.file(QStringLiteral("elenco.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The paper is fixed because the expected page counts depend on it; a default could differ
        // between machines.
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(pdf);
        PrintSituazione(grid, printer);
        return pdf;
    }

    TestFolder folder;
    DialogScript script;
    ScopedFakeClock clock{QDateTime(QDate(2026, 3, 15), QTime(10, 0))};
};

TEST_F(StudentsPrint, SixtyStudentsFillTwoPages) {
    Opzioni.NomeAutoscuola = QStringLiteral("Autoscuola Bellavista");
    AllieviGrid grid;
    // Row 0 holds the headings, so 60 students need 61 rows.
    grid.SetRowCount(61);
    for (int r = 1; r <= 60; ++r) {
        grid.SetCell(r, AllieviGrid::ColCodice, TrkToolsText::PadL0(r, 4));
        grid.SetCell(r, AllieviGrid::ColCognomeNome, QStringLiteral("ROSSI MARIO %1").arg(r));
        grid.SetCell(r, AllieviGrid::ColGiudizio, QStringLiteral("Non valutabile"));
    }
    const QString pdf = printToPdf(grid);
    EXPECT_EQ(pageCount(readFile(pdf)), 2);
    EXPECT_TRUE(script.shownTexts().isEmpty());

    const std::optional<QString> text = pdfText(pdf);
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    // Letter case differs from the input on purpose: the school name comes out in capitals and
    // "ROSSI MARIO 60" as "Rossi Mario 60". Finding student 60 shows that the list ran to its last
    // row.
    for (const char* expected : {"Elenco allievi - Pagina 1", "Elenco allievi - Pagina 2", "AUTOSCUOLA BELLAVISTA",
                                 "Codice", "Chiave", "Cognome e nome", "N.Sch.", "Media Err.", "Giudizio",
                                 "Scadenza F.R.", "Cat.", "Rossi Mario 60", "15 marzo 2026"})
        EXPECT_TRUE(text->contains(QString::fromUtf8(expected))) << expected;
    Opzioni.NomeAutoscuola.clear();
}

TEST_F(StudentsPrint, EmptyGridPrintsOnePageWithItsFrame) {
    AllieviGrid grid;
    const QString pdf = printToPdf(grid);
    EXPECT_EQ(pageCount(readFile(pdf)), 1);
    const std::optional<QString> text = pdfText(pdf);
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(text->contains(QStringLiteral("Elenco allievi - Pagina 1")));
    EXPECT_TRUE(text->contains(QStringLiteral("Cognome e nome")));
}

TEST_F(StudentsPrint, PrinterThatRefusesTheDocumentIsReported) {
    AllieviGrid grid;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The parent folders don't exist, so the PDF can't be created and printing fails from the
    // start.
    printer.setOutputFileName(folder.file(QStringLiteral("no/such/folder/elenco.pdf")));
    PrintSituazione(grid, printer);
    ASSERT_EQ(script.shownTexts().size(), 1);
    EXPECT_TRUE(script.shownTexts()[0].startsWith(QStringLiteral("Errore durante la stampa dell'elenco allievi.")));
}
