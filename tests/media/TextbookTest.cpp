#include "MediaFixture.h"

#include "engine/EntryContext.h"
#include "packages/JfPkgImages.h"
#include "results/FormLibro.h"
#include "students/QuizFiles.h"
#include "support/DemoTreeFixture.h"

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
        ASSERT_TRUE(book.LoadFromFile(PathLib + MasterFilesForModeQuiz(mqAuto).book, &error)) << error.toStdString();
        ASSERT_GE(book.Images()->Count(), 3);
    }

    // Opens the book and lets `whileOpen` act on the window before it is closed.
    bool openBook(TJfPkgImages* libro, int pagina, const std::function<void(TFormLibro&)>& whileOpen) {
        bool opened = false;
        // Scoped, so that a book that does not open leaves no pending check behind.
        QTimer check;
        check.setSingleShot(true);
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (FormLibro && FormLibro->isVisible()) {
                opened = true;
                whileOpen(*FormLibro);
                FormLibro->BtUscita->click();
            }
        });
        check.start(0);
        ApriLibro(libro, pagina);
        EXPECT_EQ(FormLibro, nullptr);
        return opened;
    }

    std::unique_ptr<DemoTreeFixture> demoTree;
    TJfPkgImages book;
};

TEST_F(TextbookTest, OpensOnTheQuestionsPageAndLeafsThroughTheBook) {
    const int count = book.Images()->Count();
    const int secondId = book.Images()->GetItems(1)->Id();
    EXPECT_TRUE(openBook(&book, secondId, [&](TFormLibro& form) {
        EXPECT_EQ(form.pager().position(), 1);
        EXPECT_FALSE(form.pager().picture().isNull());
        EXPECT_TRUE(form.BtIndietro->isEnabled());
        form.BtIndietro->click();
        EXPECT_EQ(form.pager().position(), 0);
        EXPECT_FALSE(form.BtIndietro->isEnabled());
        for (int i = 0; i < count + 2; ++i)
            form.BtAvanti->click();
        EXPECT_EQ(form.pager().position(), count - 1);
        EXPECT_FALSE(form.BtAvanti->isEnabled());
        EXPECT_EQ(form.pager().caption(), QStringLiteral("Pagina %1 di %1").arg(count));
    }));
    // A page reference the book lacks starts on the first page.
    EXPECT_TRUE(openBook(&book, 9999, [](TFormLibro& form) { EXPECT_EQ(form.pager().position(), 0); }));
    EXPECT_TRUE(boxes.shownDialogs().isEmpty());
}

TEST_F(TextbookTest, BookWithoutPagesOpensOnlyWhenTheTeacherHidesMissingMedia) {
    TJfPkgImages empty;
    EXPECT_FALSE(openBook(&empty, 1, [](TFormLibro&) {}));
    EXPECT_FALSE(openBook(nullptr, 1, [](TFormLibro&) {}));

    setIgnoraFileMancanti(true);
    EXPECT_TRUE(openBook(&empty, 1, [](TFormLibro& form) {
        EXPECT_EQ(form.pager().position(), -1);
        EXPECT_FALSE(form.BtAvanti->isEnabled());
        EXPECT_FALSE(form.BtIndietro->isEnabled());
        EXPECT_TRUE(form.pager().picture().isNull());
    }));
    EXPECT_TRUE(boxes.shownDialogs().isEmpty());
}

TEST(EntryContextTest, ResultsOpenOnThePracticeTheStudentComesFrom) {
    const QList<QPair<TTipoSequenza, int>> cases = {{tsNormale, 1}, {tsDifficile, 2}, {tsDubbia, 0}, {tsErrore, 0},
                                                    {tsEsame, 3},   {tsCustom, 3},    {tsNulla, 3},  {tsAll, 3}};
    for (const auto& [tipo, expected] : cases)
        EXPECT_EQ(EntryContextFor(tipo), expected) << enumName(tipo).toStdString();
}

} // namespace
