/*
 * Runs the resolution question with a scripted answer and, while it is open, grabs its picture and
 * button texts; both are checked after the call, and the picture is saved as a PNG.
 */
#include "core/MessageService.h"
#include "toolbox/ui/WindowTools.h"
#include "widgets/DialogScript.h"
#include "widgets/MessageDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

// Saves a picture of a question box for a person to look at:
// <build folder>/tests/messages/screenshots/dialog_query_res.png
TEST(MessageBoxScreenshot, ResolutionQuestionBox) {
    QWidget login;
    login.resize(400, 300);
    windowTools.setLoginWindow(&login);
    DialogScript script;

    QPixmap picture;
    QStringList buttons;
    // Armed before DialogQuery, which returns only once answered; the timer fires while the box is
    // open and finds it as a child of login.
    QTimer::singleShot(0, [&] {
        if (auto* box = login.findChild<MessageDialog*>()) {
            picture = box->grab();
            for (const QPushButton* b : box->findChildren<QPushButton*>())
                buttons << b->text();
        }
    });
    script.pushAnswer("Sempre");
    const int result = messages().DialogQuery(
        &login, pmaRes,
        {QString::fromUtf8("Risoluzione dello schermo"),
         QString::fromUtf8("La risoluzione attuale è più bassa di quella consigliata."),
         QString::fromUtf8("Si può modificarla adesso, sempre all'avvio oppure mai più."), "TFormLogin.Risoluzione"});
    // Done before the assertions, since a failed ASSERT leaves the test at once and login is
    // destroyed with it.
    windowTools.setLoginWindow(nullptr);

    // 2 is the code of "Sempre" in this kind of box.
    EXPECT_EQ(result, 2);
    EXPECT_EQ(buttons, QStringList({"Adesso", "Sempre", "Mai"}));
    ASSERT_FALSE(picture.isNull());
    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(picture.save(folder + "/dialog_query_res.png"));
}
