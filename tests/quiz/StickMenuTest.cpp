/*
 * Checks the menu's multimedia notice and its guide button. The notice is compared as whole text
 * for the three installed flags; the guide is judged by the requests that BtGuidaClick leaves in a
 * fake shell, as PDF files appear one after another.
 */
#include "media/MediaFixture.h"

#include "core/InstallPaths.h"
#include "engine/MenuContents.h"
#include "quiz/FormMenu.h"
#include "support/FakeShell.h"
#include "support/ScopedFake.h"
#include "toolbox/TrkTools.h"

namespace {

TEST(StickContentsTest, NoticeNamesTheContentsInstalled) {
    struct Case {
        bool book, photo, audio;
        const char* which;
    };
    // Covers the seven combinations with at least one flag set. The joining word varies: photo
    // with audio alone gives "photo e audio", while lists with book use " + ".
    const Case cases[] = {
        {true, true, true, "book + photo + audio"},
        {true, true, false, "book + photo"},
        {true, false, true, "book + audio"},
        {false, true, true, "photo e audio"},
        {false, true, false, "photo"},
        {false, false, true, "audio"},
        {true, false, false, "book"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(contentsNotice(c.book, c.photo, c.audio, 0),
                  QStringLiteral("I contenuti multimediali %1 sono già installati e disponibili.")
                      .arg(QLatin1String(c.which)));
    EXPECT_EQ(contentsNotice(false, false, false, 0),
              QStringLiteral("Attenzione, non è stato rilevato alcun contenuto multimediale. Per disporre di questi "
                             "elementi è necessario installare un file \"Contenuti Vantorigo USB\" da richiedere "
                             "all'autoscuola."));
}

// The guide of the stick edition: the all-users copy first, else the one beside the program.
TEST_F(MediaTest, GuideOpensTheInstalledCopyElseTheProgramsOwn) {
    ScopedFake<FakeShell, platform::setShell> shell;
    installPaths().PathPrg = folder.programDir();
    const QString installed = QDir(rkTools.GetAllUsersComDocDataPath())
                                  .filePath(QStringLiteral("Vudedeza ULMO/Vantorigo home/Guide/Vantorigo.pdf"));
    // Appended without a separator, so PathPrg must already end in one.
    const QString beside = installPaths().PathPrg + QStringLiteral("Vantorigo.pdf");
    TFormMenu menu;

    // Neither PDF exists yet, so this click must request nothing.
    menu.BtGuidaClick();
    EXPECT_TRUE(shell.fake.requests.isEmpty());
    writeFile(beside, "%PDF");
    menu.BtGuidaClick();
    writeFile(installed, "%PDF");
    menu.BtGuidaClick();
    // Requests accumulate over the clicks: the second found only the program's copy, the third
    // found both and took the installed one.
    EXPECT_EQ(shell.fake.requests,
              QStringList({QStringLiteral("install ") + beside, QStringLiteral("install ") + installed}));
}

} // namespace
