#include "MenuFixture.h"

#include "core/StudentSession.h"
#include "packages/JfPkgImages.h"
#include "packages/JfPkgInfo.h"

#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QTextBrowser>

namespace {

// Saves pictures of the main menu and of the quiz form with its first question on the demo tree
// for a person to look at: <build folder>/tests/menu/screenshots/{menu,quiz}.png
class MenuScreenshot : public MenuTest {};

TEST_F(MenuScreenshot, MenuAndFirstQuestion) {
    TJfPkgImages signs;
    QString error;
    signs.SetInitMode(rimFILE);
    ASSERT_TRUE(signs.SetPkgName(QStringLiteral("Signal"), &error)) << error.toStdString();
    ASSERT_TRUE(signs.LoadFromFile(demoTree->root() + QStringLiteral("Program/Signal.pim"), &error))
        << error.toStdString();
    studentSession().InfoCustomAllievo.Cogn_Allievo = QStringLiteral("Rossi");
    studentSession().InfoCustomAllievo.Nome_Allievo = QStringLiteral("Anna");
    answerTopic(QString(), QStringLiteral("Normali"), 4);
    answerTopic(QString(), QStringLiteral("Errori"), 2, false);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/");
    ASSERT_TRUE(QDir().mkpath(folder));

    whileModal(
        menu.get(),
        [&] {
            // Once the activation has laid the panels out.
            QTimer::singleShot(100, [&] {
                EXPECT_TRUE(menu->grab().save(folder + QStringLiteral("menu.png")));
                for (int key : {Qt::Key_1, Qt::Key_6, Qt::Key_Return})
                    releaseKey(menu.get(), key);
            });
        },
        [this] { simVr->GotoMenuGenerale(); });
    ASSERT_TRUE(simVr->isVisible());
    EXPECT_FALSE(simVr->FiDomFigura->pixmap().isNull() && simVr->MemoDom->toPlainText().isEmpty());
    EXPECT_TRUE(simVr->grab().save(folder + QStringLiteral("quiz.png")));
    simVr->hide();
}

} // namespace
