#include "app/textfit/TextFit.h"

#include "core/ProgramLanguage.h"
#include "support/ModalDialog.h"
#include "support/TestEnvironment.h"
#include "widgets/FileDialogs.h"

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
        const bool walked =
            lookAtModalDialog([&] { EXPECT_TRUE(chooseFile(nullptr, request).isEmpty()); },
                              [&](QDialog* dialog) { EXPECT_TRUE(textFits(dialog, save ? "save" : "open")); });
        EXPECT_TRUE(walked);
    }
    useQtTexts(3);
}

} // namespace
