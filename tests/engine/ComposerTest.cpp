#include "SelectionFixture.h"

#include "core/StudentSession.h"
#include "demo/DemoExamBank.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// The modes whose master holds every chapter of their scheme (mqCqcC keeps the A/B scheme on a
// CQC master).
QList<TModalitaQuiz> modesWithMaster() {
    QList<TModalitaQuiz> modes;
    for (int m = 0; m < kNumModalitaQuiz; ++m) {
        const auto mode = static_cast<TModalitaQuiz>(m);
        const demo::DemoMaster* plan = demo::demoMasterFor(mode);
        if (!plan)
            continue;
        bool covered = true;
        for (const QString& chapter : chapterScheme(chapterSchemeFor(mode)))
            covered = covered && plan->chapters.contains(chapter.toInt());
        if (covered)
            modes << mode;
    }
    return modes;
}

QStringList sorted(QStringList list) {
    std::sort(list.begin(), list.end());
    return list;
}

// The chapters a mode's sheet must hold, one per position.
QStringList schemeOf(TModalitaQuiz mode) {
    if (mode != mqCig)
        return chapterScheme(chapterSchemeFor(mode));
    QStringList chapters;
    for (int c = 1; c <= 10; ++c) {
        const QString chapter = QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0'));
        chapters << chapter << chapter << chapter;
    }
    return chapters;
}

QString todaysLog() {
    QFile file(logwriter::logFileFor(QDate::currentDate()));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool isTripletMode(TModalitaQuiz mode) {
    return mode == mqCig || mode == mqCapB;
}

class ComposerTest : public SelectionTest {
protected:
    struct Record {
        int idMaster = 0;
        QString capitolo;
        QString blocco;
        bool done = false;
        QString tagSk;
    };

    static Record recordAt(ClientDataSet& archive, int nRec) {
        const QVariantList v = archive.Lookup("nRec", {nRec}, "IdMaster;Capitolo;Blocco;dtEsame;TagSk").toList();
        if (v.size() != 5)
            return {};
        return {v[0].toInt(), v[1].toString(), v[2].toString(), !v[3].isNull(), v[4].toString()};
    }

    // The sheet holds N distinct questions, each from the chapter of its position, the chapters being
    // the mode's scheme; three-statement groups share chapter and Blocco, and moped groups differ in
    // chapter.
    void expectValidSheet(ClientDataSet& archive, TModalitaQuiz mode) {
        const int n = GetNumDomXScheda(mode);
        const QStringList chapters = chapterArray(chapterSchemeFor(mode));
        ASSERT_EQ(sorted(chapters), sorted(schemeOf(mode))) << enumName(mode).toStdString();
        QSet<int> seen;
        QSet<QString> groupChapters;
        for (int q = 1; q <= n; ++q) {
            const TDomandaEsame& d = sheet()[q];
            const Record r = recordAt(archive, d.nRecAl);
            const std::string where = enumName(mode).toStdString() + " position " + std::to_string(q);
            ASSERT_NE(d.IdMaster, 0) << where;
            EXPECT_EQ(r.idMaster, d.IdMaster) << where;
            EXPECT_EQ(r.blocco, d.Blocco) << where;
            EXPECT_EQ(r.capitolo, chapters[q - 1]) << where;
            EXPECT_FALSE(seen.contains(d.IdMaster)) << where << " repeats " << d.IdMaster;
            seen.insert(d.IdMaster);
            EXPECT_TRUE(d.Svolta.isEmpty()) << where;
            if (isTripletMode(mode) && q % 3 != 1) {
                EXPECT_EQ(d.Blocco, sheet()[q - 1].Blocco) << where;
            }
            if (mode == mqCig && q % 3 == 1) {
                EXPECT_FALSE(groupChapters.contains(r.capitolo)) << where;
                groupChapters.insert(r.capitolo);
            }
        }
    }

    int positionsDone(ClientDataSet& archive, TModalitaQuiz mode) {
        int done = 0;
        for (int q = 1; q <= GetNumDomXScheda(mode); ++q)
            done += recordAt(archive, sheet()[q].nRecAl).done ? 1 : 0;
        return done;
    }
};

TEST_F(ComposerTest, EveryModeGivesItsSchemeWithoutRepeats) {
    for (TModalitaQuiz mode : modesWithMaster()) {
        studentSession().ModoQuiz = mode;
        auto archive = archiveOf(statementsOf(mode, 40));
        for (int sheetNo = 0; sheetNo < 3; ++sheetNo) {
            EXPECT_FALSE(compose(*archive)) << "nothing was answered yet";
            EXPECT_TRUE(composer.SchedaCompleta());
            expectValidSheet(*archive, mode);
            EXPECT_FALSE(archive->Filtered());
        }
    }
    EXPECT_TRUE(boxes.shownDialogs().isEmpty()) << boxes.shownTexts().join(" | ").toStdString();
}

TEST_F(ComposerTest, QuestionsNotYetAnsweredInExamsComeFirst) {
    for (TModalitaQuiz mode : {mqAuto, mqCig, mqOld1M, mqCapB}) {
        studentSession().ModoQuiz = mode;
        auto archive = archiveOf(statementsOf(mode, 40));
        // Whole blocks, so that every group can still be made of statements not yet answered.
        markExamDone(*archive,
                     [](ClientDataSet& r) { return r.FieldByName("Blocco").AsString().right(1).toInt() % 2; });
        for (int sheetNo = 0; sheetNo < 3; ++sheetNo) {
            EXPECT_FALSE(compose(*archive)) << enumName(mode).toStdString();
            expectValidSheet(*archive, mode);
            EXPECT_EQ(positionsDone(*archive, mode), 0) << enumName(mode).toStdString();
        }
    }
}

TEST_F(ComposerTest, ChapterAnsweredThroughStillGivesAFullSheet) {
    struct Case {
        TModalitaQuiz mode;
        QString chapter;
        int positions;
    };
    for (const Case& c : {Case{mqAuto, "05", 2}, Case{mqCig, "03", 3}, Case{mqSuperC, "11", 5}}) {
        studentSession().ModoQuiz = c.mode;
        auto archive = archiveOf(statementsOf(c.mode, 40));
        markExamDone(*archive, [&](ClientDataSet& r) { return r.FieldByName("Capitolo").AsString() == c.chapter; });
        // The report is written only while debugging, the only time it is shown.
        StatoDebug = 0;
        EXPECT_TRUE(compose(*archive)) << enumName(c.mode).toStdString();
        EXPECT_TRUE(composer.reportComposizione().isEmpty());
        StatoDebug = 1;
        EXPECT_TRUE(compose(*archive)) << enumName(c.mode).toStdString();
        StatoDebug = 0;
        EXPECT_TRUE(composer.SchedaCompleta());
        expectValidSheet(*archive, c.mode);
        EXPECT_EQ(positionsDone(*archive, c.mode), c.positions) << enumName(c.mode).toStdString();
        EXPECT_EQ(composer.reportComposizione().count("PESCA ANCHE GIÀ SVOLTE"), c.positions);
        if (c.mode == mqAuto) { // one line for each question drawn among those not yet answered
            static const QRegularExpression standard(
                "Quesito: \\d\\d -> Cap: \\d\\d -> domande disp\\. \\d{3} -> pesca standard tra le non svolte -> "
                " *\\d+ -> Blk: \\S+ -> Rec: \\d+\r\n");
            EXPECT_EQ(composer.reportComposizione().count(standard), GetNumDomXScheda(c.mode) - c.positions);
        }
    }
}

// Every block has one statement left to answer: a group can only be completed with answered ones,
// which a redraw loop without a bound would wait for forever.
TEST_F(ComposerTest, CapBGroupsWithOneNewStatementStillComplete) {
    studentSession().ModoQuiz = mqCapB;
    auto archive = archiveOf(statementsOf(mqCapB, 12));
    markExamDone(*archive, [](ClientDataSet& r) { return r.FieldByName("Domanda").AsString() != "1"; });
    EXPECT_TRUE(compose(*archive));
    expectValidSheet(*archive, mqCapB);
    EXPECT_EQ(positionsDone(*archive, mqCapB), 40) << "two statements of every group were answered before";
}

TEST_F(ComposerTest, StickArchiveDrawsOnlyItsExamQuestionsAndListsThem) {
    OperateMode = omCustomKey;
    studentSession().ModoQuiz = mqAuto;
    auto archive = archiveOf(statementsOf(mqAuto, 40));
    archive->SetFiltered(false);
    for (archive->First(); !archive->Eof(); archive->Next()) {
        const int id = archive->FieldByName("IdMaster").AsInteger();
        archive->FieldByName("TagSk").SetAsString(id % 3 == 0 ? "E" : "N");
        archive->Post();
    }
    EXPECT_TRUE(composer.CkDomSufficientiXSkEsKey(*archive));
    archive->SetFiltered(true);
    composer.setListaEstratte({"not a question"});

    EXPECT_FALSE(compose(*archive));
    expectValidSheet(*archive, mqAuto);
    QStringList onSheet;
    for (int q = 1; q <= 30; ++q) {
        EXPECT_EQ(recordAt(*archive, sheet()[q].nRecAl).tagSk, "E");
        onSheet << QString::number(sheet()[q].IdMaster);
    }
    EXPECT_EQ(composer.listaEstratte(), onSheet) << "the list starts afresh on a stick";

    // Leave fewer exam questions to answer than a sheet needs.
    archive->SetFiltered(true);
    int left = 29;
    markExamDone(*archive, [&](ClientDataSet& r) { return r.FieldByName("TagSk").AsString() == "E" && left-- <= 0; });
    EXPECT_FALSE(composer.CkDomSufficientiXSkEsKey(*archive));
    EXPECT_TRUE(archive->Filtered()) << "the filter is as it was";
    OperateMode = omStandAlone;
    EXPECT_TRUE(composer.CkDomSufficientiXSkEsKey(*archive));
}

// The stick's last sheet: with exactly one sheet's worth of exam questions never answered left, a
// new sheet is still possible; with one fewer it is not.
TEST_F(ComposerTest, TheLastSheetOnAStickNeedsOneSheetOfNeverAnsweredExamQuestions) {
    OperateMode = omCustomKey;
    studentSession().ModoQuiz = mqAuto;
    const int sheetSize = GetNumDomXScheda(mqAuto);
    for (const int left : {sheetSize + 1, sheetSize, sheetSize - 1}) {
        auto archive = archiveOf(statementsOf(mqAuto, 40));
        archive->SetFiltered(false);
        for (archive->First(); !archive->Eof(); archive->Next()) {
            archive->FieldByName("TagSk").SetAsString(archive->FieldByName("IdMaster").AsInteger() % 2 ? "E" : "N");
            archive->Post();
        }
        int kept = 0;
        markExamDone(*archive,
                     [&](ClientDataSet& r) { return r.FieldByName("TagSk").AsString() != "E" || kept++ >= left; });
        EXPECT_EQ(composer.NuovaSchedaPossibile(*archive), left >= sheetSize) << left << " left";
    }
    OperateMode = omStandAlone;
}

// Sheets written one after the other onto a stick share no statement while unused ones are left,
// three-statement groups (CAP-B, moped) as much as single questions.
TEST_F(ComposerTest, SheetsBuiltForAStickInARowShareNoQuestion) {
    for (const TModalitaQuiz mode : {mqAuto, mqCapB, mqCig}) {
        SCOPED_TRACE(enumName(mode).toStdString());
        studentSession().ModoQuiz = mode;
        auto bank = archiveOf(statementsOf(mode, 40));
        composer.setListaEstratte({});
        const int n = GetNumDomXScheda(mode);
        QSet<int> drawn;
        for (int sheetNo = 0; sheetNo < 3; ++sheetNo) {
            compose(*bank, true);
            expectValidSheet(*bank, mode);
            for (int q = 1; q <= n; ++q)
                drawn.insert(sheet()[q].IdMaster);
        }
        EXPECT_EQ(drawn.size(), 3 * n);
        EXPECT_EQ(composer.listaEstratte().size(), 3 * n);
    }
    studentSession().ModoQuiz = mqAuto;
    auto archive = archiveOf(statementsOf(mqAuto, 40));
    composer.setListaEstratte({});
    QSet<int> ids;
    for (int sheetNo = 0; sheetNo < 2; ++sheetNo) {
        compose(*archive, true);
        expectValidSheet(*archive, mqAuto);
        for (int q = 1; q <= 30; ++q)
            ids.insert(sheet()[q].IdMaster);
    }
    EXPECT_EQ(ids.size(), 60);
    EXPECT_EQ(composer.listaEstratte().size(), 60);

    // A list handed to another composer is avoided just the same.
    SheetComposer other{session, draw, scoring};
    other.setListaEstratte(composer.listaEstratte());
    other.FilterCdsAndLoadArrSim(*archive, true);
    for (int q = 1; q <= 30; ++q)
        EXPECT_FALSE(ids.contains(sheet()[q].IdMaster)) << q;

    // Other spellings of every id in the archive match none: from the same seed, the same sheet is
    // drawn with them listed as with an empty list (a match would cost draws and change it).
    QStringList spellings;
    for (archive->First(); !archive->Eof(); archive->Next()) {
        const QString id = archive->FieldByName("IdMaster").AsString();
        spellings << "0" + id << "+" + id << " " + id << id + " " << id + ".0";
    }
    const auto drawnWith = [&](const QStringList& list) {
        SeededRandomSource seeded{7};
        RandomDraw seededDraw{seeded};
        SheetComposer fresh{session, seededDraw, scoring};
        fresh.setListaEstratte(list);
        fresh.FilterCdsAndLoadArrSim(*archive, true);
        QList<int> drawn;
        for (int q = 1; q <= 30; ++q)
            drawn << sheet()[q].IdMaster;
        return drawn;
    };
    EXPECT_EQ(drawnWith(spellings), drawnWith({}));
}

TEST_F(ComposerTest, PositionsBeyondTheSheetKeepTheirContents) {
    studentSession().ModoQuiz = mqSuperC0; // ten questions
    auto archive = archiveOf(statementsOf(mqSuperC0, 20));
    for (int q = 11; q <= 70; ++q)
        sheet()[q] = TDomandaEsame{q * 1000, "V", "old", q, true};
    compose(*archive);
    expectValidSheet(*archive, mqSuperC0);
    for (int q = 11; q <= 70; ++q) {
        EXPECT_EQ(sheet()[q].IdMaster, q * 1000);
        EXPECT_EQ(sheet()[q].Svolta, "V");
    }
}

// A chapter with fewer questions (for the groups: fewer Blocchi of three) than the scheme puts
// on the sheet could only be filled with a repeat: the sheet is refused before anything is drawn,
// naming the chapter; one question more and it composes without a repeat.
TEST_F(ComposerTest, ChapterTooSmallForTheSchemeRefusesTheSheetAndNeverRepeats) {
    const QStringList ab = chapterScheme(ChapterScheme::AB);
    QString busiest = ab.first(); // the A/B chapter with most positions on the sheet
    for (const QString& c : ab)
        if (ab.count(c) > ab.count(busiest))
            busiest = c;
    ASSERT_GE(ab.count(busiest), 2);
    // Keeps `keep` questions (or Blocchi) of `chapter`.
    auto cut = [](QList<demo::DemoStatement> statements, const QString& chapter, int keep, bool byBlocco) {
        QStringList kept;
        statements.removeIf([&](const demo::DemoStatement& s) {
            if (s.capitolo != chapter)
                return false;
            const QString unit = byBlocco ? s.blocco : QString::number(s.id);
            if (!kept.contains(unit) && kept.size() < keep)
                kept << unit;
            return !kept.contains(unit);
        });
        return statements;
    };
    struct Case {
        TModalitaQuiz mode;
        QList<demo::DemoStatement> bank; // one unit short
        QList<demo::DemoStatement> enough;
        QString chapter;
        QString counts;
    };
    QList<demo::DemoStatement> pairsIn03 = demo::examBank(mqCig, 4);
    pairsIn03.removeIf([](const demo::DemoStatement& s) { return s.capitolo == "03" && s.domanda == 3; });
    const Case cases[] = {
        {mqAuto, cut(statementsOf(mqAuto, 20), busiest, ab.count(busiest) - 1, false),
         cut(statementsOf(mqAuto, 20), busiest, ab.count(busiest), false), busiest,
         QStringLiteral("Capitolo %1: %2 domande disponibili, lo schema ne chiede %3")
             .arg(busiest)
             .arg(ab.count(busiest) - 1)
             .arg(ab.count(busiest))},
        {mqCig, pairsIn03, cut(demo::examBank(mqCig, 4), "03", 1, true), "03",
         "Capitolo 03: 0 gruppi di tre domande disponibili, lo schema ne chiede 1"},
        {mqCapB, demo::examBank(mqCapB, 19), demo::examBank(mqCapB, 20), "00",
         "Capitolo 00: 19 gruppi di tre domande disponibili, lo schema ne chiede 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(enumName(c.mode).toStdString());
        studentSession().ModoQuiz = c.mode;
        StatoDebug = 1;
        ModoLogging = 1;
        qsizetype shown = boxes.shownTexts().size();
        auto archive = archiveOf(c.bank);
        EXPECT_FALSE(compose(*archive));
        EXPECT_FALSE(composer.SchedaCompleta());
        for (int q = 1; q <= GetNumDomXScheda(c.mode); ++q)
            EXPECT_EQ(sheet()[q].IdMaster, 0) << q;
        EXPECT_EQ(boxes.shownTexts().mid(shown),
                  QStringList{QStringLiteral("Impossibile avviare la scheda d'esame: il capitolo "
                                             "%1 non ha abbastanza domande per comporla senza "
                                             "ripetizioni.\n%2")
                                  .arg(c.chapter, c.counts)});
        EXPECT_TRUE(todaysLog().contains(
            QStringLiteral("TFormSimVr.FilterCdsAndLoadArrSim > Scheda d'esame non avviata: domande insufficienti - "
                           "ModalitàQuiz: ") +
            enumName(c.mode) + QStringLiteral(" - ") + c.counts));

        StatoDebug = 0;
        shown = boxes.shownTexts().size();
        auto enough = archiveOf(c.enough);
        for (int sheetNo = 0; sheetNo < 5; ++sheetNo) {
            compose(*enough);
            EXPECT_TRUE(composer.SchedaCompleta());
            expectValidSheet(*enough, c.mode);
        }
        EXPECT_EQ(boxes.shownTexts().size(), shown);
    }
}

// 540 CAP-B Blocchi of which 11 are open, and a moped bank with one open Blocco per chapter: the
// open Blocchi come first, the rest of the sheet comes from answered Blocchi at random, and no
// Blocco is ever on a sheet twice.
TEST_F(ComposerTest, GroupSheetsFillFromAnsweredBlocchiWithoutRepeatingOne) {
    struct Case {
        TModalitaQuiz mode;
        int blocks, open;
    };
    for (const Case& c : {Case{mqCapB, 540, 11}, Case{mqCig, 70, 1}}) {
        SCOPED_TRACE(enumName(c.mode).toStdString());
        studentSession().ModoQuiz = c.mode;
        const QList<demo::DemoStatement> bank = demo::examBank(c.mode, c.blocks);
        const QSet<QString> open = demo::openBlocks(bank, c.open);
        auto archive = archiveOf(bank);
        demo::answerAllBut(*archive, open);
        const int groups = GetNumDomXScheda(c.mode) / 3;
        QSet<QString> answeredSeen;
        for (int sheetNo = 0; sheetNo < 10; ++sheetNo) {
            EXPECT_EQ(compose(*archive), groups > int(open.size()));
            expectValidSheet(*archive, c.mode);
            QSet<QString> blocchi;
            for (int q = 1; q <= GetNumDomXScheda(c.mode); q += 3) {
                blocchi.insert(sheet()[q].Blocco);
                if (!open.contains(sheet()[q].Blocco))
                    answeredSeen.insert(sheet()[q].Blocco);
            }
            EXPECT_EQ(blocchi.size(), groups);
            EXPECT_TRUE(open - blocchi == QSet<QString>()) << "every open Blocco is on the sheet";
            EXPECT_EQ(positionsDone(*archive, c.mode), 3 * (groups - int(open.size())));
        }
        if (c.mode == mqCapB) {
            EXPECT_GT(answeredSeen.size(), 9 * 3) << "the answered Blocchi are drawn at random";
        }
    }
}

TEST_F(ComposerTest, ShufflesKeepEverySchemeAndBuildTheMopedOne) {
    for (int s = 0; s < kNumChapterSchemes; ++s) {
        const auto scheme = static_cast<ChapterScheme>(s);
        ShuffleArrCapitoliEsame(scheme, random);
        if (scheme != ChapterScheme::CG) {
            EXPECT_EQ(sorted(chapterArray(scheme)), sorted(chapterScheme(scheme))) << enumName(scheme).toStdString();
            continue;
        }
        const QStringList cg = chapterArray(scheme);
        ASSERT_EQ(cg.size(), 30);
        QSet<QString> groups;
        for (int g = 0; g < 10; ++g) {
            EXPECT_EQ(cg[3 * g], cg[3 * g + 1]);
            EXPECT_EQ(cg[3 * g], cg[3 * g + 2]);
            groups.insert(cg[3 * g]);
        }
        const QStringList moped = schemeOf(mqCig);
        EXPECT_EQ(groups, QSet<QString>(moped.begin(), moped.end()));
    }
}

} // namespace
