/*
 * Runs the page import on real files and checks its three results: the package on disk, the book
 * in memory and the report lines. The fixture puts a five-page book in place first, so a test can
 * tell a replaced book from an untouched one. The first tests call bookimport directly; the last
 * goes through the viewer's buttons with scripted dialog answers.
 */
#include "textbook/model/BookFixture.h"
#include "results/model/ResultsFixture.h"

#include "core/InstallPaths.h"
#include "settings/Opzioni.h"
#include "textbook/FormLibro.h"
#include "textbook/model/BookImport.h"
#include "widgets/DialogScript.h"

#include <QDir>
#include <QPushButton>

#include <memory>

namespace {

// The AB manual's pages in a source folder below VANTORIGO_BOOK_SOURCE, imported into a
// temporary PathLib that already holds the fixture book.
class BookImportTest : public ResultsTestWith<DialogScript> {
protected:
    void SetUp() override {
        ResultsTestWith::SetUp();
        // Must be set before sourceFolder() is asked below, which gives an empty path without it.
        qputenv("VANTORIGO_BOOK_SOURCE", (folder.path() + QStringLiteral("sorgenti")).toUtf8());
        // The closing slash is needed, because target() appends the file name directly.
        installPaths().PathLib = folder.path() + QStringLiteral("Lib/");
        QDir().mkpath(installPaths().PathLib);
        // An assertion that fails inside this helper leaves only the helper; SetUp() itself goes
        // on.
        makeFixtureBook(book, target());
        source = bookimport::sourceFolder(ab());
        QDir().mkpath(source);
    }
    void TearDown() override {
        qunsetenv("VANTORIGO_BOOK_SOURCE");
        ResultsTestWith::TearDown();
    }
    static const bookimport::Manual& ab() { return bookimport::manuals()[0]; }
    static QString target() { return installPaths().PathLib + QStringLiteral("BKM2013.PIM"); }
    // The red channel carries the id, so pages differ in content, and ids must stay within 0 to
    // 255.
    void writePage(int id) {
        QImage page(460, 653, QImage::Format_RGB32);
        page.fill(QColor(id, 0, 0));
        ASSERT_TRUE(page.save(source + QStringLiteral("Pag%1.jpg").arg(id), "JPG"));
    }
    static QByteArray bytes(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TJfPkgImages book;
    QString source;
};

TEST_F(BookImportTest, ImportsThePagesThatExistAndReports) {
    // The closing slash matters here too: page names are appended to the folder as they are.
    EXPECT_TRUE(source.endsWith(QStringLiteral("sorgenti/Book Vantorigo AB - 10.2018/")));
    for (int id : {0, 1, 5})
        writePage(id);
    QDir().mkpath(source + QStringLiteral("Pag3.jpg")); // a folder by a page's name is no page
    const bookimport::Outcome outcome = bookimport::importa(ab(), source, installPaths().PathLib, book);
    EXPECT_TRUE(outcome.salvato) << outcome.errore.toStdString();
    EXPECT_EQ(outcome.importate, 3);
    TJfPkgImages readBack;
    // Read into a fresh object, so the file is checked apart from the book in memory.
    ASSERT_TRUE(readBack.LoadFromFile(target()));
    ASSERT_EQ(readBack.Images()->Count(), 3);
    // Pages 0, 1 and 5 take indexes 0, 1 and 2: a gap in the ids leaves no empty item.
    EXPECT_EQ(readBack.Images()->GetItems(2)->Id(), 5);
    // The JPEG bytes are stored as they were in the source file, without being encoded again.
    EXPECT_EQ(readBack.Images()->GetItems(2)->ReadNativeStream(), bytes(source + QStringLiteral("Pag5.jpg")));
    // Down from the fixture's five: the import replaces the pages and does not merge them, so 2, 4
    // and 7 are gone.
    EXPECT_EQ(book.Images()->Count(), 3);
    // Hidden files are listed as well, so a temporary or backup file left beside the package would
    // show.
    EXPECT_EQ(QDir(installPaths().PathLib).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("BKM2013.PIM")});
    EXPECT_EQ(bookimport::reportLines(ab(), outcome, installPaths().PathLib),
              (QStringList{QStringLiteral("Ok, fine importazione AB"), QStringLiteral("Pagine previste: 219"),
                           QStringLiteral("Pagine importate: 3"), QStringLiteral("Pagine in BKM2013.PIM: 3"), QString(),
                           QStringLiteral("File: ") + target()}));
}

// The source folder exists but is empty. Both the file and the book in memory must keep the
// fixture's five pages.
TEST_F(BookImportTest, WithoutPagesNothingIsSavedAndTheBookStays) {
    const QByteArray before = bytes(target());
    const bookimport::Outcome outcome = bookimport::importa(ab(), source, installPaths().PathLib, book);
    EXPECT_FALSE(outcome.salvato);
    EXPECT_EQ(bytes(target()), before);
    EXPECT_EQ(book.Images()->Count(), 5);
    EXPECT_EQ(bookimport::reportLines(ab(), outcome, installPaths().PathLib),
              (QStringList{QStringLiteral("Attenzione errore durante l'importazione delle pagine libro AB"),
                           QStringLiteral("Nessuna pagina importata: BKM2013.PIM non modificato.")}));
    // Without a source root there is no folder to read.
    qunsetenv("VANTORIGO_BOOK_SOURCE");
    EXPECT_TRUE(bookimport::sourceFolder(ab()).isEmpty());
    EXPECT_FALSE(bookimport::importa(ab(), QString(), installPaths().PathLib, book).salvato);
    EXPECT_EQ(bytes(target()), before);
}

TEST_F(BookImportTest, APageThatDoesNotDecodeIsSkippedAndNamed) {
    const QByteArray before = bytes(target());
    const auto writeNonPicture = [this](int id) {
        QFile page(source + QStringLiteral("Pag%1.jpg").arg(id));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        // FF D8 is how a JPEG starts, so a look at the first two bytes would accept this file;
        // only decoding finds it out.
        page.write("\xFF\xD8 not a picture after all");
    };
    writeNonPicture(1);
    // With no other page the book is left alone, and the report still says why.
    bookimport::Outcome outcome = bookimport::importa(ab(), source, installPaths().PathLib, book);
    EXPECT_FALSE(outcome.salvato);
    EXPECT_EQ(bytes(target()), before);
    EXPECT_EQ(book.Images()->Count(), 5);
    EXPECT_EQ(bookimport::reportLines(ab(), outcome, installPaths().PathLib).last(),
              QStringLiteral("Pagine saltate, non leggibili come immagini JPEG: Pag1.jpg"));

    for (int id : {0, 2})
        writePage(id);
    // Pag1.jpg is still there from the first import, so the folder now holds two good pages, 0 and
    // 2, and two unreadable ones, 1 and 7.
    writeNonPicture(7);
    outcome = bookimport::importa(ab(), source, installPaths().PathLib, book);
    ASSERT_TRUE(outcome.salvato) << outcome.errore.toStdString();
    EXPECT_EQ(outcome.importate, 2);
    EXPECT_EQ(outcome.nelPacchetto, 2);
    const QStringList report = bookimport::reportLines(ab(), outcome, installPaths().PathLib);
    EXPECT_EQ(report.mid(2, 2),
              (QStringList{QStringLiteral("Pagine importate: 2"), QStringLiteral("Pagine in BKM2013.PIM: 2")}));
    EXPECT_EQ(report.last(), QStringLiteral("Pagine saltate, non leggibili come immagini JPEG: Pag1.jpg, Pag7.jpg"));
    // Every page the book holds can be shown.
    ASSERT_EQ(book.Images()->Count(), 2);
    for (int i = 0; i < book.Images()->Count(); ++i)
        EXPECT_FALSE(book.Images()->GetItems(i)->Picture().isNull()) << i;
}

TEST_F(BookImportTest, TheButtonsShowInDebugStateTwoAndNoLeavesTheBookAlone) {
    writePage(0);
    // Stays disabled for the whole test, so it is StatoDebug alone that makes the buttons appear
    // further down.
    Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PEnableMenuInterno"), QStringLiteral("Disabilitata"));
    const QByteArray before = bytes(target());
    auto viewer = std::make_unique<TFormLibro>(&book, 0);
    viewer->show();
    EXPECT_FALSE(viewer->BtImportPages[0]->isVisible());
    viewer.reset();
    StatoDebug = 2;
    // Built anew after the change of StatoDebug; whether an open viewer would follow it is not
    // tested.
    viewer = std::make_unique<TFormLibro>(&book, 0);
    viewer->show();
    for (QPushButton* button : viewer->BtImportPages)
        EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(viewer->BtImportPages[4]->text(), QStringLiteral("CAP"));
    // Answers are queued before the click, because click() returns only when the handler and its
    // dialogs are done.
    boxes.pushAnswer(QStringLiteral("No"));
    viewer->BtImportPages[0]->click();
    ASSERT_EQ(boxes.shownDialogs().size(), 1);
    EXPECT_TRUE(boxes.shownDialogs().first().text.startsWith(QStringLiteral("Importazione pagine del libro AB: \"")));
    EXPECT_TRUE(boxes.shownDialogs().first().text.contains(QStringLiteral("L'operazione sovrascriverà il file ") +
                                                           target() + QLatin1Char('.')));
    EXPECT_EQ(bytes(target()), before);
    EXPECT_EQ(book.Images()->Count(), 5);
    // Yes imports the one page and reports it.
    boxes.pushAnswer(QStringLiteral("Sì"));
    boxes.pushAnswer(QStringLiteral("Ok"));
    // The viewer works on the test's own book through the pointer it was given, so the import
    // shows in `book` right away.
    viewer->BtImportPages[0]->click();
    EXPECT_EQ(book.Images()->Count(), 1);
    // The list keeps growing: one question answered No, then a second question and the report.
    ASSERT_EQ(boxes.shownDialogs().size(), 3);
    EXPECT_TRUE(boxes.shownDialogs().last().text.contains(QStringLiteral("Pagine importate: 1")));
    EXPECT_TRUE(boxes.problems().isEmpty());
}

} // namespace
