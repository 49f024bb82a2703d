/*
 * Opens the textbook window on pages of the demo book, leafs through it and checks when a book
 * without pages may open. openBook does the work for these tests: it starts a timer, calls
 * ApriLibro and lets the test's code act on the window while that call is still running. A last
 * test, which needs no fixture, pins the results context for each kind of practice.
 */
#include "MediaFixture.h"

#include "core/InstallPaths.h"
#include "engine/EntryContext.h"
#include "packages/JfPkgImages.h"
#include "students/QuizFiles.h"
#include "support/DemoTreeFixture.h"
#include "textbook/FormLibro.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// The car textbook of the small demo tree.
class TextbookTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        demoTree = std::make_unique<DemoTreeFixture>(folder);
        ASSERT_TRUE(demoTree->built()) << demoTree->error().toStdString();
        QString error;
        ASSERT_TRUE(book.LoadFromFile(installPaths().PathLib + MasterFilesForModeQuiz(mqAuto).book, &error))
            << error.toStdString();
        // With three pages or more the second page is neither the first nor the last, so leafing
        // can be seen in both directions.
        ASSERT_GE(book.Images()->Count(), 3);
    }

    // Opens the book and lets `whileOpen` act on the window before it is closed.
    bool openBook(TJfPkgImages* libro, int pagina, const std::function<void(TFormLibro&)>& whileOpen) {
        bool opened = false;
        // Scoped, so that a book that does not open leaves no pending check behind.
        QTimer check;
        check.setSingleShot(true);
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (liveForm<TFormLibro>() && liveForm<TFormLibro>()->isVisible()) {
                opened = true;
                whileOpen(*liveForm<TFormLibro>());
                liveForm<TFormLibro>()->BtExitLib->click();
            }
        });
        check.start(0);
        ApriLibro(libro, pagina);
        EXPECT_EQ(liveForm<TFormLibro>(), nullptr);
        return opened;
    }

    std::unique_ptr<DemoTreeFixture> demoTree;
    TJfPkgImages book;
};

TEST_F(TextbookTest, OpensOnTheQuestionsPageAndLeafsThroughTheBook) {
    const int lastId = book.Images()->GetItems(book.Images()->Count() - 1)->Id();
    const int secondId = book.Images()->GetItems(1)->Id();
    EXPECT_TRUE(openBook(&book, secondId, [&](TFormLibro& form) {
        EXPECT_EQ(form.NumeroPagBook(), secondId);
        EXPECT_EQ(form.NumPagMaxBook(), lastId);
        EXPECT_FALSE(form.paginaMostrata().isNull());
        form.BtPagPre->click();
        EXPECT_EQ(form.NumeroPagBook(), book.Images()->GetItems(0)->Id());
        // Two presses more than there are pages, to show that leafing stops at the last page and
        // does not wrap round or run past it.
        for (int i = 0; i < book.Images()->Count() + 2; ++i)
            form.BtPagPost->click();
        EXPECT_EQ(form.NumeroPagBook(), lastId);
        EXPECT_FALSE(form.BtPagPost->isEnabled());
    }));
    // A page reference the book lacks shows the first page.
    EXPECT_TRUE(openBook(&book, 9999, [&](TFormLibro& form) {
        EXPECT_EQ(form.paginaMostrata().pixel(5, 5), book.Images()->GetItems(0)->Picture().pixel(5, 5));
    }));
    EXPECT_TRUE(boxes.shownDialogs().isEmpty());
}

TEST_F(TextbookTest, BookWithoutPagesOpensOnlyWhenTheTeacherHidesMissingMedia) {
    TJfPkgImages empty;
    EXPECT_FALSE(openBook(&empty, 1, [](TFormLibro&) {}));
    EXPECT_FALSE(openBook(nullptr, 1, [](TFormLibro&) {}));

    // Changes the option halfway: the same empty book that was refused above now opens, without a
    // picture and with both page buttons off. TearDown sets the option back.
    setIgnoraFileMancanti(true);
    EXPECT_TRUE(openBook(&empty, 1, [](TFormLibro& form) {
        EXPECT_FALSE(form.BtPagPost->isEnabled());
        EXPECT_FALSE(form.BtPagPre->isEnabled());
        EXPECT_TRUE(form.paginaMostrata().isNull());
    }));
    EXPECT_TRUE(boxes.shownDialogs().isEmpty());
}

// Normal practice maps to 1, difficult to 2, doubtful and errors both to 0, and the remaining
// kinds listed to 3.
TEST(EntryContextTest, ResultsOpenOnThePracticeTheStudentComesFrom) {
    const QList<QPair<TTipoSequenza, int>> cases = {{tsNormale, 1}, {tsDifficile, 2}, {tsDubbia, 0}, {tsErrore, 0},
                                                    {tsEsame, 3},   {tsCustom, 3},    {tsNulla, 3},  {tsAll, 3}};
    for (const auto& [tipo, expected] : cases)
        EXPECT_EQ(EntryContextFor(tipo), expected) << enumName(tipo).toStdString();
}

} // namespace
