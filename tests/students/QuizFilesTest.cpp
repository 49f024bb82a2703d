/*
 * Checks two sets of file names: the master, topics and book that belong to a quiz mode, and the
 * archive and history paths of a student. The first is a pure table lookup by mode. The second
 * also depends on the global operating mode and archive folder, so that test sets both and resets
 * the globals around itself.
 */
#include "students/QuizFiles.h"
#include "core/Globals.h"
#include "core/InstallPaths.h"

#include <gtest/gtest.h>

namespace {

// The unnamed namespace keeps this struct apart from the three-field one of the same name in the
// master files test.
struct ModeFiles {
    TModalitaQuiz mode;
    const char* master;
    const char* topics;
    // Empty where the mode has no book, as for mqCig and mqRevP.
    const char* book;
};

class QuizFilesTable : public testing::TestWithParam<ModeFiles> {};

TEST_P(QuizFilesTable, NamesTheFilesOfTheMode) {
    const ModeFiles& expected = GetParam();
    const TMasterFiles files = MasterFilesForModeQuiz(expected.mode);
    EXPECT_EQ(files.master, QLatin1String(expected.master));
    EXPECT_EQ(files.topics, QLatin1String(expected.topics));
    EXPECT_EQ(files.book, QLatin1String(expected.book));
}

// Related modes may share one file and differ in another: mqCig and mqAm have the same topics but
// different masters, and only mqAm has a book. The last two modes have no files at all.
INSTANTIATE_TEST_SUITE_P(EveryFamily, QuizFilesTable,
                         testing::Values(ModeFiles{mqAuto, "NQM2016.RKD", "ARG2013.XML", "BKM2013.PIM"},
                                         ModeFiles{mqCig, "CQM2011.RKD", "ARGCIGC.XML", ""},
                                         ModeFiles{mqAm, "CQM2015.RKD", "ARGCIGC.XML", "BKC2014.PIM"},
                                         ModeFiles{mqSuperC1, "SQM2014.1.RKD", "ARGCDE1.XML", "BKS2016.PIM"},
                                         ModeFiles{mqSuperC0, "SQM2014.2.RKD", "ARGCDE2.XML", "BKS2016.PIM"},
                                         ModeFiles{mqSuperDx, "SQM2014.7.RKD", "ARGCDE7.XML", "BKS2016.PIM"},
                                         ModeFiles{mqOld3M, "QQM2019.3.RKD", "ARG2019.3.XML", "BKQ2015.PIM"},
                                         ModeFiles{mqCqc5B, "QQM2021.5.RKD", "ARGCQC5.XML", "BKQ2015.PIM"},
                                         ModeFiles{mqRevAm, "CRV2016.RKD", "ARGRVAM.XML", "BKC2014.PIM"},
                                         ModeFiles{mqRevAb, "NRV2016.RKD", "ARGRVAB.XML", "BKM2013.PIM"},
                                         ModeFiles{mqRevD, "SRV2016.3.RKD", "ARGRVS3.XML", "BKS2016.PIM"},
                                         ModeFiles{mqRevP, "QRV2016.2.RKD", "ARGRVQ2.XML", ""},
                                         ModeFiles{mqCqcC, "QQM2021.1.RKD", "ARGCQC1.XML", "BKQ2015.PIM"},
                                         ModeFiles{mqCapB, "KQM2020.RKD", "ARGCAPB.XML", "BKK2020.PIM"},
                                         ModeFiles{mqNone, "", "", ""}, ModeFiles{mqAdr, "", "", ""}));

TEST(ArchiveNames, SchoolAndHomeEditionsUseTheirOwnPrefixes) {
    ResetGlobalsForTesting();
    // The folder ends in a slash, and the expected paths have the file name directly after it.
    installPaths().PathAll = QStringLiteral("/dati/Schede/");
    const struct {
        TOperateModes mode;
        const char* archive;
        const char* history;
    } cases[] = {
        {omStandAlone, "/dati/Schede/NQA0012.RKD", "/dati/Schede/STS0012.RKD"},
        {omVtScClient, "/dati/Schede/NQA0012.RKD", "/dati/Schede/STS0012.RKD"},
        {omVtHome, "/dati/Schede/VTK0012.RKD", "/dati/Schede/STK0012.RKD"},
        {omCustomKey, "/dati/Schede/VTK0012.RKD", "/dati/Schede/STK0012.RKD"},
    };
    // Student 12 is padded to four digits, giving "0012". The checks are non-fatal, so a mismatch
    // still lets the loop finish and the reset below run.
    for (const auto& c : cases) {
        OperateMode = c.mode;
        EXPECT_EQ(GetNameArkAllievo(12), QLatin1String(c.archive)) << enumName(c.mode).toStdString();
        EXPECT_EQ(GetNameArkStorico(12), QLatin1String(c.history)) << enumName(c.mode).toStdString();
    }
    ResetGlobalsForTesting();
}

} // namespace
