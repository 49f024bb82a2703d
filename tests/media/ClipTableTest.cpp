/*
 * Checks how a clip type and a question's fields become a plan, and how that plan is played. The
 * tests write small files with a clip's first bytes and a text body, let planClip look for them,
 * and compare paths relative to the test folder. The playback tests pass the plan to playClip with
 * a lambda in place of the player. Files must be written before the plan is made, because the plan
 * already records which one exists, and box answers are queued before the call that shows the box.
 */
#include "MediaFixture.h"

#include "core/InstallPaths.h"
#include "engine/ClipPlayback.h"
#include "engine/ClipTable.h"
#include "engine/RandomSource.h"
#include "platform/ClipMask.h"

namespace {

// A clip of the kind its extension names, masked or playable, with a recognisable body.
QByteArray clipBytes(const QString& fileName) {
    // The file name in the body makes the content of two clips differ, so a mix-up shows in the
    // bytes and in the checksums.
    const QByteArray body = QByteArrayLiteral("....clip body of ") + fileName.toUtf8();
    // A stored clip starts with the mask where a playable one starts with the standard bytes; what
    // follows is the same in both forms.
    if (const platform::ClipMask* stored = platform::clipMaskForStored(fileName))
        return stored->mask + body;
    if (const platform::ClipMask* playable = platform::clipMaskForPlayable(fileName))
        return playable->standard + body;
    return body;
}

// The two expected paths differ when only the masked form is on disk: with 12_3_00.RKS alone,
// played names 12_3_00.MP4, which is not there, and existing names the .RKS file.
struct ClipCase {
    const char* name;
    TVideoType type;
    TClipFields fields;
    QStringList stored; // files in the folders, relative to the test folder
    QString played;     // expected, relative
    QString existing;   // expected, relative; empty: missing
};

class ClipTableTest : public MediaTest {
protected:
    QString clipsFolder() const { return folder.path() + QStringLiteral("clips/"); }
    // Cuts by length without comparing the start, so the path must lie under clipsFolder(). An
    // empty path stays empty and stands for a missing clip.
    QString relative(const QString& path) const { return path.isEmpty() ? QString() : path.mid(clipsFolder().size()); }
};

TEST_F(ClipTableTest, ChoosesTheClipFileByKindAndStoredForm) {
    TClipFields noVideo;
    // Block 12 and question 3 give the explanation's name, 12_3_00.
    noVideo.Blocco = QStringLiteral("12");
    noVideo.Domanda = QStringLiteral("3");
    noVideo.Figura = QStringLiteral("659");
    TClipFields numbered = noVideo;
    // The three places serve comment, help and review in this order, hence Flm7, Flm8 and Flm9.
    // Block and question remain set, so the numbered comment row shows that a video number goes
    // before an explanation that is also on disk.
    numbered.Video = {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")};

    // A playable file wins over its masked form, and MP4 over MPG, yet with nothing on disk a
    // review names the MPG. When only the letter case differs, played keeps the program's spelling
    // and existing the one on disk. Figure 659 takes Crs657 although Crs659 is there too.
    const QList<ClipCase> cases = {
        {"explanation masked",
         vtCommento,
         noVideo,
         {"Video/Explain/12_3_00.RKS"},
         "Video/Explain/12_3_00.MP4",
         "Video/Explain/12_3_00.RKS"},
        {"explanation playable wins",
         vtCommento,
         noVideo,
         {"Video/Explain/12_3_00.RKS", "Video/Explain/12_3_00.MP4"},
         "Video/Explain/12_3_00.MP4",
         "Video/Explain/12_3_00.MP4"},
        {"explanation missing", vtCommento, noVideo, {"Video/Flm.MP4"}, "Video/Explain/12_3_00.MP4", ""},
        {"comment numbered",
         vtCommento,
         numbered,
         {"Video/Explain/12_3_00.RKS", "Video/Flm7.RKS"},
         "Video/Flm7.MP4",
         "Video/Flm7.RKS"},
        {"help mpg masked only", vtAiuto, numbered, {"Video/Flm8.RKV"}, "Video/Flm8.MPG", "Video/Flm8.RKV"},
        {"review mp4 before mpg",
         vtRipasso,
         numbered,
         {"Video/Flm9.RKV", "Video/Flm9.MP4"},
         "Video/Flm9.MP4",
         "Video/Flm9.MP4"},
        {"review missing", vtRipasso, numbered, {}, "Video/Flm9.MPG", ""},
        {"name case ignored", vtAiuto, numbered, {"Video/flm8.mpg"}, "Video/Flm8.MPG", "Video/flm8.mpg"},
        {"crossroads of figure 659",
         vtCross,
         noVideo,
         {"Cross/Crs657.RKA", "Cross/Crs659.RKA"},
         "Cross/Crs657.AVI",
         "Cross/Crs657.RKA"},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are emptied for each row; a file left by the row before could otherwise be
        // found and hide a wrong choice.
        QDir(installPaths().PathVid).removeRecursively();
        QDir(installPaths().PathCrs).removeRecursively();
        for (const QString& name : c.stored)
            writeFile(clipsFolder() + name, clipBytes(name));
        const TClipPlan plan = planClip(c.type, c.fields);
        EXPECT_EQ(relative(plan.file.played), c.played);
        EXPECT_EQ(relative(plan.file.existing), c.existing);
    }
}

TEST_F(ClipTableTest, TitlesNumbersAndMarks) {
    TClipFields fields;
    fields.Video = {QStringLiteral("4"), QString(), QString()};
    // The marks are written as start/end, so 25/310 gives 25 and 310. The second entry has no
    // usable number on either side, and both marks of the help clip become 0.
    fields.Edl = {QStringLiteral("25/310"), QStringLiteral("x/"), QString()};
    fields.Figura = QStringLiteral("620");

    const TClipPlan comment = planClip(vtCommento, fields);
    EXPECT_EQ(comment.title, QStringLiteral("Video di commento all'errore"));
    EXPECT_EQ(comment.number, QStringLiteral("4"));
    EXPECT_EQ(comment.start, 25);
    EXPECT_EQ(comment.end, 310);

    const TClipPlan help = planClip(vtAiuto, fields);
    EXPECT_EQ(help.title, QStringLiteral("Video di aiuto"));
    EXPECT_EQ(help.start, 0);
    EXPECT_EQ(help.end, 0);

    const TClipPlan cross = planClip(vtCross, fields);
    EXPECT_EQ(cross.title, QStringLiteral("Precedenza animata [Click sull'animazione]"));
    // For a crossroads the number comes from Figura, as Video has no place for it.
    EXPECT_EQ(cross.number, QStringLiteral("620"));
}

TEST_F(ClipTableTest, DebugStateDrawsOnlyExistingTestClips) {
    // The fixed seed repeats the same draws in every run, so a failure can be reproduced.
    SeededRandomSource random(7);
    const QStringList allowed = {"1", "2", "10", "13", "14", "15", "16", "17", "18", "19"};
    for (int i = 0; i < 200; ++i) {
        // Empty fields let the random source choose clip and marks. The end lies 100 to 199 after
        // the start, so a start of 200 ends between 300 and 399.
        const TClipPlan plan = planClip(vtRipasso, TClipFields(), &random);
        ASSERT_TRUE(allowed.contains(plan.number)) << plan.number.toStdString();
        EXPECT_GE(plan.start, 1);
        EXPECT_LE(plan.start, 200);
        EXPECT_GE(plan.end, plan.start + 100);
        EXPECT_LE(plan.end, plan.start + 199);
    }
    // The random source is still passed here: a question with its own review clip must keep it,
    // and the draw is only for an empty number.
    TClipFields withClip;
    withClip.Video[2] = QStringLiteral("5");
    EXPECT_EQ(planClip(vtRipasso, withClip, &random).number, QStringLiteral("5"));
}

class ClipPlaybackTest : public ClipTableTest {
protected:
    // Without a video number the comment falls back to the explanation 12_3_00. The disk is
    // searched at each call, so the same plan finds nothing in one test and the .RKS file in the
    // other.
    TClipPlan explanationPlan() {
        TClipFields fields;
        fields.Blocco = QStringLiteral("12");
        fields.Domanda = QStringLiteral("3");
        return planClip(vtCommento, fields);
    }
};

TEST_F(ClipPlaybackTest, MissingClipIsReportedUnlessTheTeacherHidesMissingMedia) {
    boxes.pushAnswer(QStringLiteral("Ok"));
    int played = 0;
    // This player would count the call and report success, so a count of 0 at the end shows that
    // it is not reached for a missing clip.
    const TClipPlayer player = [&](auto, const TClipPlan&, QString&) { return ++played > 0; };

    EXPECT_FALSE(playClip(vtCommento, explanationPlan(), player));
    ASSERT_EQ(boxes.shownDialogs().size(), 1);
    EXPECT_TRUE(boxes.shownDialogs().first().text.contains(
        QStringLiteral("È avvenuto un errore durante la riproduzione del video.")));

    // Hiding missing media removes only the box: the call still returns false, and the number of
    // boxes stays at 1.
    setIgnoraFileMancanti(true);
    EXPECT_FALSE(playClip(vtCommento, explanationPlan(), player));
    EXPECT_EQ(boxes.shownDialogs().size(), 1);
    EXPECT_EQ(played, 0);
    EXPECT_TRUE(boxes.problems().isEmpty());
}

TEST_F(ClipPlaybackTest, PlayingOrFailingLeavesEveryStoredClipByteIdentical) {
    // Masked MP4, MPG and AVI clips and one already playable MP4, so both ways of reading a clip
    // are covered.
    const QStringList stored = {"Video/Explain/12_3_00.RKS", "Video/Flm8.RKV", "Video/Flm9.MP4", "Cross/Crs657.RKA"};
    for (const QString& name : stored)
        writeFile(clipsFolder() + name, clipBytes(name));
    const auto before = checksums(clipsFolder());
    // Two empty results would compare equal at the end, so the files must really have been
    // counted.
    ASSERT_EQ(before.size(), stored.size());

    // What a player reads is the playable clip.
    QByteArray served;
    QUrl url;
    // The lambda owns the reader, which is gone once it returns; the address and the bytes are
    // therefore copied out for the checks below.
    const TClipPlayer reading = [&](std::unique_ptr<platform::MaskedClipReader> clip, const TClipPlan&, QString&) {
        url = clip->playableUrl();
        served = clip->readAll();
        return true;
    };
    ASSERT_TRUE(playClip(vtCommento, explanationPlan(), reading));
    const platform::ClipMask& kind = *platform::clipMaskForStored(QStringLiteral(".RKS"));
    // The expected bytes are the stored ones with the mask at the start exchanged for the standard
    // bytes, while the body stays untouched.
    EXPECT_EQ(served,
              clipBytes(QStringLiteral("Video/Explain/12_3_00.RKS")).replace(0, kind.mask.size(), kind.standard));
    EXPECT_TRUE(url.toLocalFile().endsWith(QStringLiteral("12_3_00.MP4")));

    const TClipPlayer failing = [](auto, const TClipPlan&, QString& error) {
        error = QStringLiteral("formato non riconosciuto");
        return false;
    };
    // Help 8, review 9 and figure 659 lead to Flm8.RKV, Flm9.MP4 and Crs657.RKA, all on disk. The
    // three boxes therefore come from the failing player and not from a missing file.
    TClipFields fields;
    fields.Video = {QString(), QStringLiteral("8"), QStringLiteral("9")};
    fields.Figura = QStringLiteral("659");
    boxes.pushAnswer(QStringLiteral("Ok"));
    boxes.pushAnswer(QStringLiteral("Ok"));
    boxes.pushAnswer(QStringLiteral("Ok"));
    EXPECT_FALSE(playClip(vtAiuto, planClip(vtAiuto, fields), failing));
    EXPECT_FALSE(playClip(vtRipasso, planClip(vtRipasso, fields), failing));
    EXPECT_FALSE(playClip(vtCross, planClip(vtCross, fields), failing));
    EXPECT_EQ(boxes.shownDialogs().size(), 3);
    EXPECT_TRUE(boxes.problems().isEmpty());

    // Compared last, after one successful and three failed playbacks, so a change left by any of
    // them would show.
    EXPECT_EQ(checksums(clipsFolder()), before);
}

} // namespace
