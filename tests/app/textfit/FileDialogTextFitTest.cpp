#include "app/textfit/TextFit.h"

#include "core/ProgramLanguage.h"
#include "support/TestEnvironment.h"
#include "widgets/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

namespace {

// The dialogs a backup asks for its file with, in Italian as the teacher sees them: Qt's own
// dialog, laid out by Qt in the program's fonts.
TEST(FileDialogTextFitTest, TheBackupsSaveAndOpenDialogs) {
    TestFolder folder;
    useItalianFormats();
    ASSERT_TRUE(useQtTexts(0));
    for (bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "open");
        FileDialogRequest request;
        request.save = save;
        request.title = save ? QStringLiteral("Digitare il nome del backup da creare...")
                             : QStringLiteral("Selezionare il backup da ripristinare...");
        request.folder = folder.path();
        request.proposedName = save ? QStringLiteral("Vantorigo_Backup_13-12-2026_1815.vtb") : QString();
        request.defaultSuffix = QStringLiteral("vtb");
        request.filter = QStringLiteral("Backup (*.vtb)");
        bool walked = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll.stop();
            walked = true;
            EXPECT_TRUE(textFits(dialog, save ? "save" : "open"));
            dialog->reject();
        });
        poll.start(10);
        EXPECT_TRUE(chooseFile(nullptr, request).isEmpty());
        EXPECT_TRUE(walked);
    }
    useQtTexts(3);
}

} // namespace
