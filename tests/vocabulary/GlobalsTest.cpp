/*
 * Checks that the program-wide variables hold their start values at load and that
 * ResetGlobalsForTesting brings them back. The reset test first moves the variables off those
 * values through disturbGlobals, so one that the reset skipped shows up as a failed comparison. A
 * last test ties chapterArray to the named ArrCapitoliEsame arrays. The tests share one set of
 * process-wide variables, so those that change them also reset them.
 */
#include "core/Globals.h"

#include "core/InstallPaths.h"
#include "platform/AppDirs.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Sets every variable away from its start value.
void disturbGlobals() {
    // Each value set here must differ from the one ResetRestoresEveryStartValue expects, or a
    // forgotten reset would pass unnoticed. A new global needs a line here and a matching check
    // there.
    ModoQuiz = mqCapB;
    vtScreenMode = smFilm;
    ModoGrCorrente = platform::DisplayMode{1366, 768, 32};
    AutoResumeResolution = true;
    IdLingua = 3;
    installPaths().PathRdb = installPaths().PathMst = installPaths().PathAll = installPaths().PathStu =
        installPaths().PathSgn = installPaths().PathFot = installPaths().PathLib = QStringLiteral("/x/");
    installPaths().PathCrs = installPaths().PathVid = installPaths().PathVrp = installPaths().PathAud =
        installPaths().PathHtm = installPaths().PathBak = installPaths().PathPrg = QStringLiteral("/x/");
    CodiceAllievo = 7;
    ArchivioAllievoAperto = true;
    OperateMode = omCustomKey;
    ArrArgomenti.append(TArgomento{QStringLiteral("Segnali"), QStringLiteral("01"), QStringLiteral("A"), {}, 1, 2, 3});
    ArgomentiSelezionati.include(3);
    TipoSequenza = tsEsame;
    TipoOrdineSq = toMista;
    NumDomandeKey = 4;
    ArgomentiKey.include(1);
    DbInXml = true;
    InfoCustomAllievo.Cogn_Allievo = QStringLiteral("Rossi");
    InfoCustomAllievo.NumSchedeEsa = 12;
    SaveCursor = Qt::WaitCursor;
    // A null date differs from the start value, noon on 1 January 1900, so the reset has to write
    // that date back.
    DataNulla = QDateTime();
    AppOperation = opBackup;
    StatoDebug = 2;
    FormatSettingsIta.shortDateFormat = QStringLiteral("yyyy");
    // The cast needs the schemes to be numbered from 0 to kNumChapterSchemes - 1 without gaps.
    for (int i = 0; i < kNumChapterSchemes; ++i)
        chapterArray(static_cast<ChapterScheme>(i)) = QStringList{QStringLiteral("01")};
}

} // namespace

// Windows created before main() reads any settings rely on these already.
TEST(Globals, StartValuesHoldFromProgramLoad) {
    // No reset is called first, since it would hide a value that was wrong from loading.
    EXPECT_EQ(OperateMode, omStandAlone);
    EXPECT_EQ(ModoQuiz, mqAuto);
    EXPECT_EQ(NumDomandeKey, 1);
    EXPECT_EQ(DataNulla, QDateTime(QDate(1900, 1, 1), QTime(12, 0)));
    EXPECT_EQ(FormatSettingsIta.longMonthNames.value(0), QStringLiteral("Gennaio"));
}

TEST(Globals, ResetRestoresEveryStartValue) {
    TestFolder folder;
    disturbGlobals();
    ResetGlobalsForTesting();

    EXPECT_EQ(OperateMode, omStandAlone);
    EXPECT_EQ(ModoQuiz, mqAuto);
    EXPECT_EQ(DataNulla, QDateTime(QDate(1900, 1, 1), QTime(12, 0)));
    EXPECT_EQ(NumDomandeKey, 1);
    EXPECT_FALSE(DbInXml);
    EXPECT_EQ(AppOperation, opNone);
    EXPECT_EQ(vtScreenMode, smNormal);
    EXPECT_EQ(ModoGrCorrente, platform::DisplayMode{});
    EXPECT_FALSE(AutoResumeResolution);
    EXPECT_EQ(IdLingua, 0);
    EXPECT_EQ(installPaths().PathPrg, folder.programDir());
    // PathPrg is left out because it alone does not come back empty: it returns to the program
    // folder of the TestFolder above.
    for (const QString* path :
         {&installPaths().PathRdb, &installPaths().PathMst, &installPaths().PathAll, &installPaths().PathStu,
          &installPaths().PathSgn, &installPaths().PathFot, &installPaths().PathLib, &installPaths().PathCrs,
          &installPaths().PathVid, &installPaths().PathVrp, &installPaths().PathAud, &installPaths().PathHtm,
          &installPaths().PathBak})
        EXPECT_TRUE(path->isEmpty());
    EXPECT_EQ(CodiceAllievo, 0);
    EXPECT_FALSE(ArchivioAllievoAperto);
    EXPECT_TRUE(ArrArgomenti.isEmpty());
    EXPECT_TRUE(ArgomentiSelezionati.isEmpty());
    EXPECT_TRUE(ArgomentiKey.isEmpty());
    EXPECT_EQ(TipoSequenza, tsNulla);
    EXPECT_EQ(TipoOrdineSq, toNulla);
    EXPECT_TRUE(InfoCustomAllievo.Cogn_Allievo.isEmpty());
    EXPECT_EQ(InfoCustomAllievo.NumSchedeEsa, 0);
    EXPECT_EQ(InfoCustomAllievo.ModalitaQuiz, mqNone);
    // This field returns to midnight on 30 December 1899, a different date from DataNulla.
    EXPECT_EQ(InfoCustomAllievo.LastAppLogin, QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(SaveCursor, Qt::ArrowCursor);
    EXPECT_EQ(StatoDebug, 0);
    EXPECT_EQ(FormatSettingsIta.shortDateFormat, QStringLiteral("dd/mm/yy"));
    for (int i = 0; i < kNumChapterSchemes; ++i)
        EXPECT_TRUE(chapterArray(static_cast<ChapterScheme>(i)).isEmpty());
}

TEST(Globals, ChapterArrayIsTheNamedWorkingArray) {
    ResetGlobalsForTesting();
    // A different entry per scheme exposes a mix-up: if AB and R0 led to the same array, it would
    // hold 01 and 02 and both comparisons would fail.
    chapterArray(ChapterScheme::AB) << QStringLiteral("01");
    chapterArray(ChapterScheme::R0) << QStringLiteral("02");
    chapterArray(ChapterScheme::RP) << QStringLiteral("03");
    EXPECT_EQ(ArrCapitoliEsame_AB, QStringList{QStringLiteral("01")});
    EXPECT_EQ(ArrCapitoliEsame_R0, QStringList{QStringLiteral("02")});
    EXPECT_EQ(ArrCapitoliEsame_RP, QStringList{QStringLiteral("03")});
    EXPECT_TRUE(ArrCapitoliEsame_RM.isEmpty());
    // Leaves the arrays empty for tests that run later in the same process.
    ResetGlobalsForTesting();
}
