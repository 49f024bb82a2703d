/*
 * Checks the program's global state: the values it has at load, the language it sets up for dates
 * and Qt's own texts, and the return of each value to its start after a reset. The reset test
 * first moves the state away from those values with disturbGlobals, so a variable that
 * ResetGlobalsForTesting skips shows up as a failure. The state is shared by the whole process,
 * which is why tests that change it reset it, before their checks or at their end.
 */
#include "core/Globals.h"
#include "core/DisplayState.h"
#include "core/InstallPaths.h"
#include "core/ProgramLanguage.h"
#include "core/StudentSession.h"
#include "platform/AppDirs.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Returns addresses, so one caller can overwrite the folders and another can tell PathPrg from the
// rest. A folder added to InstallPaths has to be listed here too, or the reset test won't look at
// it.
QList<QString*> everyFolder(InstallPaths& p) {
    return {&p.PathRdb, &p.PathPrg, &p.PathMst, &p.PathAll, &p.PathStu, &p.PathSgn, &p.PathFot,
            &p.PathLib, &p.PathCrs, &p.PathVid, &p.PathVrp, &p.PathAud, &p.PathHtm, &p.PathBak};
}

// Sets every variable away from its start value.
void disturbGlobals() {
    StudentSession& session = studentSession();
    session.ModoQuiz = mqCapB;
    session.IdLingua = 3;
    session.CodiceAllievo = 7;
    session.ArchivioAllievoAperto = true;
    // Filled by position, as is DisplayState below, so a change in the order of the fields changes
    // what these values mean.
    session.ArrArgomenti.append(
        TArgomento{QStringLiteral("Segnali"), QStringLiteral("01"), QStringLiteral("A"), {}, 1, 2, 3});
    session.ArgomentiSelezionati.include(3);
    session.TipoSequenza = tsEsame;
    session.TipoOrdineSq = toMista;
    session.NumDomandeKey = 4;
    session.ArgomentiKey.include(1);
    session.InfoCustomAllievo.Cogn_Allievo = QStringLiteral("Rossi");
    session.InfoCustomAllievo.NumSchedeEsa = 12;
    displayState() = DisplayState{smFilm, platform::DisplayMode{1366, 768, 32}, true, true};
    for (QString* folder : everyFolder(installPaths()))
        *folder = QStringLiteral("/x/");
    OperateMode = omCustomKey;
    DbInXml = true;
    AppOperation = opBackup;
    StatoDebug = 2;
    FormatSettingsIta.shortDateFormat = QStringLiteral("yyyy");
    // The cast needs the schemes to be numbered from 0 without gaps up to kNumChapterSchemes.
    for (int i = 0; i < kNumChapterSchemes; ++i)
        chapterArray(static_cast<ChapterScheme>(i)) = QStringList{QStringLiteral("01")};
}

} // namespace

// Windows created before main() reads any settings rely on these already.
TEST(Globals, StartValuesHoldFromProgramLoad) {
    // No reset comes first, on purpose: calling it would hide a variable that gets its value only
    // there and not at load.
    EXPECT_EQ(OperateMode, omStandAlone);
    EXPECT_EQ(studentSession().ModoQuiz, mqAuto);
    EXPECT_EQ(studentSession().NumDomandeKey, 1);
    EXPECT_EQ(DataNulla, QDateTime(QDate(1900, 1, 1), QTime(12, 0)));
    // value() gives an empty string when the list is empty, so names that are not set yet fail the
    // comparison instead of reading out of range.
    EXPECT_EQ(FormatSettingsIta.longMonthNames.value(0), QStringLiteral("Gennaio"));
}

// A desktop in English or in the C locale still gets Italian dates ("13-dic-26", not "13-Dec-26")
// and Qt's own dialogs in the language of the interface the student reads.
TEST(Globals, TheProgramSpeaksItalianWhateverTheDesktopsLanguage) {
    // Set before the reset, so the Italian month name below can only come from the reset replacing
    // the default locale.
    QLocale::setDefault(QLocale::c());
    ResetGlobalsForTesting();
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 13), QStringLiteral("dd-MMM-yy")), QStringLiteral("13-dic-26"));

    // A function, because the translation has to be looked up anew after each change of language;
    // a stored string would keep the first one.
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    // English comes straight after German, so "Cancel" also shows that the German texts are gone.
    // The unknown number 7 falls back to Italian, and the final 0 leaves Italian in force for
    // later tests.
    const struct {
        int idLingua;
        const char* cancel;
    } cases[] = {{0, "Annulla"}, {1, "Annuler"}, {2, "Abbrechen"}, {3, "Cancel"}, {7, "Annulla"}, {0, "Annulla"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(useQtTexts(c.idLingua)) << "Qt's translations are installed (qt6-translations-l10n)";
        EXPECT_EQ(cancel(), QString::fromUtf8(c.cancel)) << c.idLingua;
    }
}

TEST(Globals, ResetRestoresEveryStartValue) {
    // Has to exist before the reset, which takes PathPrg from the program folder in force at that
    // moment.
    TestFolder folder;
    disturbGlobals();
    ResetGlobalsForTesting();

    EXPECT_EQ(OperateMode, omStandAlone);
    EXPECT_FALSE(DbInXml);
    EXPECT_EQ(AppOperation, opNone);
    EXPECT_EQ(StatoDebug, 0);
    EXPECT_EQ(FormatSettingsIta.shortDateFormat, QStringLiteral("dd/mm/yy"));

    const StudentSession& session = studentSession();
    EXPECT_EQ(session.ModoQuiz, mqAuto);
    EXPECT_EQ(session.NumDomandeKey, 1);
    EXPECT_EQ(session.IdLingua, 0);
    EXPECT_EQ(session.CodiceAllievo, 0);
    EXPECT_FALSE(session.ArchivioAllievoAperto);
    EXPECT_TRUE(session.ArrArgomenti.isEmpty());
    EXPECT_TRUE(session.ArgomentiSelezionati.isEmpty());
    EXPECT_TRUE(session.ArgomentiKey.isEmpty());
    EXPECT_EQ(session.TipoSequenza, tsNulla);
    EXPECT_EQ(session.TipoOrdineSq, toNulla);
    EXPECT_TRUE(session.InfoCustomAllievo.Cogn_Allievo.isEmpty());
    EXPECT_EQ(session.InfoCustomAllievo.NumSchedeEsa, 0);
    EXPECT_EQ(session.InfoCustomAllievo.ModalitaQuiz, mqNone);
    // An empty login date is not DataNulla: it is midnight of 30 December 1899, while DataNulla is
    // noon of 1 January 1900.
    EXPECT_EQ(session.InfoCustomAllievo.LastAppLogin, QDateTime(QDate(1899, 12, 30), QTime(0, 0)));

    EXPECT_EQ(displayState().vtScreenMode, smNormal);
    EXPECT_EQ(displayState().ModoGrCorrente, platform::DisplayMode{});
    EXPECT_FALSE(displayState().AutoResumeResolution);
    EXPECT_FALSE(displayState().BackFormAttivo);

    EXPECT_EQ(installPaths().PathPrg, folder.programDir());
    for (QString* path : everyFolder(installPaths())) {
        // Compares addresses, not texts: PathPrg is the one folder that is filled after a reset.
        if (path != &installPaths().PathPrg) {
            EXPECT_TRUE(path->isEmpty());
        }
    }
    for (int i = 0; i < kNumChapterSchemes; ++i)
        EXPECT_TRUE(chapterArray(static_cast<ChapterScheme>(i)).isEmpty());
}

TEST(Globals, EachChapterSchemeHasItsOwnWorkingList) {
    ResetGlobalsForTesting();
    for (int i = 0; i < kNumChapterSchemes; ++i)
        chapterArray(static_cast<ChapterScheme>(i)) << QString::number(i);
    // Checked in a second loop, after all the lists are filled. If schemes 0 and 1 shared a list,
    // it would hold "0" and "1" by now and both comparisons would fail.
    for (int i = 0; i < kNumChapterSchemes; ++i)
        EXPECT_EQ(chapterArray(static_cast<ChapterScheme>(i)), QStringList{QString::number(i)}) << i;
    ResetGlobalsForTesting();
}
