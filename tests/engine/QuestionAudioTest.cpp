/*
 * Covers question audio in two stages: first the pure mapping from mode, question, request and
 * language to candidate paths, then playback through TQuestionAudio with a fake player. The
 * fixture gives the first master record known audio fields, so the tests can place files under the
 * names it leads to. BassAvviato stands for a working audio engine, and clearing it must stop
 * playback and volume changes. Failures are told apart by their traces: a return value, a message
 * box or a log line.
 */
#include "PracticeFixture.h"

#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/StudentSession.h"
#include "engine/QuestionAudio.h"
#include "support/FakeAudioPlayer.h"

#include <QDir>
#include <QFile>

namespace {

TEST(AudioPaths, EveryModeLanguageAndRequest) {
    ResetGlobalsForTesting();
    installPaths().PathAud = "/a/";
    // The fields are the audio name, the comment name, the block and the question number. The
    // number is trimmed and padded to two digits: " 7" with B12 gives B12_07, and "17" gives
    // B12_17.
    const TAudioQuestion q{"0101", "", "B12", " 7"};
    const TAudioQuestion withComment{"0101", "C0012345", "B12", "7"};
    const TAudioQuestion shortComment{"0101", "1234", "B12", "17"};
    struct Case {
        TModalitaQuiz mode;
        TAudioQuestion question;
        QString request;
        TLinguaggioId lang;
        QStringList files;
    };
    // The folder of a revision question cannot be guessed from the name of its mode: mqRevC with
    // 0501 leads to Audio AM, and mqRevAm with 0101 to the folders without a prefix.
    const auto revision = [](const char* audio1) { return TAudioQuestion{audio1, "", "R1", "3"}; };
    // An empty request means the question, "Commento" its comment, and other text names a file. A
    // named file has two candidates in order of preference, first with the language folder and
    // prefix, then bare. Comments do not depend on the language, except that LiNoAudio silences
    // them too. An empty list means nothing to play, as for mqSuperC when the comment name is
    // empty.
    const Case cases[] = {
        {mqAuto, q, "", liItaliano, {"/a/Italiano/it_IT_0101.ogg"}},
        {mqAuto, q, "", liFrancese, {"/a/Francese/fr_FR_0101.ogg"}},
        {mqAuto, q, "", liTedesco, {"/a/Tedesco/de_DE_0101.ogg"}},
        {mqAuto, q, "", liSloveno, {"/a/Sloveno/ru_RU_0101.ogg"}},
        {mqAuto, q, "", LiNoAudio, {}},
        {mqAm, q, "", liItaliano, {"/a/Audio AM/Italiano/it_IT_0101.ogg"}},
        {mqSuperC, q, "", liTedesco, {"/a/Audio CDE/Tedesco/de_DE_0101.ogg"}},
        {mqCqc2P, q, "", liItaliano, {"/a/Audio CQC/Italiano/it_IT_0101.ogg"}},
        {mqOld1M, q, "", liItaliano, {"/a/Audio CQC/Italiano/it_IT_0101.ogg"}},
        {mqRevAb, revision("0601"), "", liItaliano, {"/a/Audio CDE/Italiano/it_IT_0601.ogg"}},
        {mqRevC, revision("0501"), "", liItaliano, {"/a/Audio AM/Italiano/it_IT_0501.ogg"}},
        {mqRevD, revision("0301"), "", liItaliano, {"/a/Audio CQC/Italiano/it_IT_0301.ogg"}},
        {mqRevAm, revision("0101"), "", liItaliano, {"/a/Italiano/it_IT_0101.ogg"}},
        {mqAuto, q, "Commento", liFrancese, {"/a/Commenti/B12_07.ogg"}},
        {mqAuto, shortComment, "Commento", liItaliano, {"/a/Commenti/B12_17.ogg"}},
        {mqAm, q, "Commento", liItaliano, {"/a/Commenti AM/B12_07.ogg"}},
        {mqSuperC, q, "Commento", liItaliano, {}},
        {mqSuperC, withComment, "Commento", liItaliano, {"/a/Audio CDE/Commenti/C0012345.ogg"}},
        {mqAuto, q, "Commento", LiNoAudio, {}},
        {mqAm, q, "Test.ogg", liItaliano, {"/a/Audio AM/Italiano/it_IT_Test.ogg", "/a/Audio AM/Test.ogg"}},
        {mqAuto, q, "Test.ogg", liSloveno, {"/a/Sloveno/ru_RU_Test.ogg", "/a/Test.ogg"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(audioCandidates(c.mode, c.question, c.request, c.lang), c.files)
            << enumName(c.mode).toStdString() << " " << c.request.toStdString() << " "
            << enumName(c.lang).toStdString();
    // This test has no fixture to clean up, so it must drop the "/a/" path itself.
    ResetGlobalsForTesting();
}

class QuestionAudioTest : public PracticeTest {
protected:
    // The base SetUp goes first because it resets the globals and loads the master edited here.
    // The values make the first record lead to it_IT_0001.ogg and, with 3 padded, to B01_03.ogg.
    void SetUp() override {
        PracticeTest::SetUp();
        installPaths().PathAud = folder.path() + "Audio/";
        BassAvviato = true;
        ModoLogging = 2;
        ClientDataSet& master = session.CdsMaster();
        master.First();
        ASSERT_TRUE(master.Edit());
        master.FieldByName("Audio1").SetAsString("0001");
        master.FieldByName("Blocco").SetAsString("B01");
        master.FieldByName("Domanda").SetAsString("3");
        ASSERT_TRUE(master.Post());
    }
    void TearDown() override {
        BassAvviato = false;
        PracticeTest::TearDown();
    }

    // Creates an empty file along with its folders, which is enough because the fake player
    // decodes nothing. The full path is returned for use as the expected value.
    QString place(const QString& relative) {
        const QString file = installPaths().PathAud + relative;
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return file;
    }
    // The file name follows the fake clock's date. A log not yet written reads as empty text, so
    // before and after can still be compared.
    QString logText() {
        QFile f(logwriter::logFileFor(clock.clock.now().date()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    ScopedFake<FakeAudioPlayer, platform::setAudioPlayer> player;
    TQuestionAudio audio{session};
};

TEST_F(QuestionAudioTest, PlaysWhatExistsAndIsSilentOtherwise) {
    const QString question = place("italiano/IT_IT_0001.ogg"); // stored names are matched ignoring case
    const QString comment = place("Commenti/B01_03.ogg");
    EXPECT_TRUE(audio.AudioDomanda(mpPlay, "", liItaliano));
    EXPECT_TRUE(audio.AudioDomanda(mpPlay, "Commento", liTedesco));
    // The player receives the name with the case it has on disk, not the one built from the
    // language.
    EXPECT_EQ(player.fake.played, QStringList({question, comment}));

    const QString before = logText();
    EXPECT_FALSE(audio.AudioDomanda(mpPlay, "", liFrancese));
    EXPECT_FALSE(audio.AudioDomanda(mpPlay, "", LiNoAudio));
    EXPECT_EQ(logText(), before) << "a missing file leaves no log line";
    EXPECT_TRUE(boxes.shownTexts().isEmpty());

    // There is no Italiano/it_IT_Test.ogg, so the search moves on to the bare name in the audio
    // folder.
    const QString named = place("Test.ogg");
    EXPECT_TRUE(audio.AudioDomanda(mpPlay, "Test.ogg", liItaliano));
    EXPECT_EQ(player.fake.played.last(), named);

    // Stopping needs neither a file nor a language, while a pause with nothing playing reports
    // false.
    EXPECT_TRUE(audio.AudioDomanda(mpStop, "", LiNoAudio));
    EXPECT_FALSE(audio.isPlaying());
    EXPECT_FALSE(audio.AudioDomanda(mpPause, "", liItaliano));
}

TEST_F(QuestionAudioTest, NothingPlaysWithoutEngineOrInThreeStatementKinds) {
    place("Italiano/it_IT_0001.ogg");
    // The question file exists, so the mode alone must be what prevents playback.
    for (const TModalitaQuiz mode : {mqCig, mqCapB}) {
        studentSession().ModoQuiz = mode;
        EXPECT_FALSE(audio.AudioDomanda(mpPlay, "", liItaliano));
    }
    // Back to a mode that can play, so that the next refusals come only from the missing engine.
    studentSession().ModoQuiz = mqAuto;
    BassAvviato = false;
    EXPECT_FALSE(audio.AudioDomanda(mpPlay, "", liItaliano));
    EXPECT_FALSE(audio.AudioDomanda(mpStop, "", LiNoAudio));
    EXPECT_TRUE(player.fake.played.isEmpty());
    // Without the engine even a stop must not reach the player.
    EXPECT_EQ(player.fake.stops, 0);
    EXPECT_TRUE(logText().contains("Audio non riprodotto, dispositivi audio non rilevati - NomeFileAud: " +
                                   installPaths().PathAud + "Italiano/it_IT_0001.ogg"))
        << "without a sound card the log tells which question was not heard";
}

TEST_F(QuestionAudioTest, UnplayableFileIsReported) {
    // The file is found but the player rejects it. Unlike a missing file, which is silent, this
    // gives both a message box and a log line.
    player.fake.unplayable << place("Italiano/it_IT_0001.ogg");
    EXPECT_FALSE(audio.AudioDomanda(mpPlay, "", liItaliano));
    EXPECT_EQ(boxes.shownTexts().value(0), "Errore di riproduzione audio");
    EXPECT_TRUE(logText().contains("Impossibile accedere allo stream audio"));
}

TEST_F(QuestionAudioTest, SetQuizVolumeClampsAndReads) {
    // Setting returns 0 and clamps, so 150 becomes 100; -1 only reads, returning 40 and leaving
    // the level alone. With no engine both calls return 0 and 70 is not applied, so a 0 alone does
    // not tell a successful set from an absent engine.
    EXPECT_EQ(audio.SetQuizVolume(150), 0);
    EXPECT_EQ(player.fake.level, 100);
    EXPECT_EQ(audio.SetQuizVolume(40), 0);
    EXPECT_EQ(audio.SetQuizVolume(-1), 40);
    EXPECT_EQ(player.fake.level, 40);
    BassAvviato = false;
    EXPECT_EQ(audio.SetQuizVolume(-1), 0);
    EXPECT_EQ(audio.SetQuizVolume(70), 0);
    EXPECT_EQ(player.fake.level, 40);
}

TEST_F(QuestionAudioTest, CommentFileCheckListsTheMissingOnes) {
    // The comment folder does not exist yet, which gives -1 rather than a count of missing files.
    // Placing a file below creates the folder too.
    EXPECT_EQ(audio.TestFilesAudioQuiz(), -1);
    EXPECT_TRUE(boxes.shownTexts().value(0).startsWith("Errore: la cartella \"" + installPaths().PathAud +
                                                       "Commenti/\" non esite."));

    place("Commenti/B01_03.ogg");
    ClientDataSet& master = session.CdsMaster();
    // The check has to go through the whole master, so it starts from the last record to show that
    // the position is restored. Only the first record has a comment file, hence one missing for
    // each other record.
    master.Last();
    const int current = master.FieldByName("Id").AsInteger();
    const int missing = masterCount() - 1;
    EXPECT_EQ(audio.TestFilesAudioQuiz(), missing);
    EXPECT_EQ(master.FieldByName("Id").AsInteger(), current) << "the master stays where it was";
    EXPECT_TRUE(boxes.shownTexts().value(1).contains(QString("File trovati: 1\nFile non trovati: %1").arg(missing)));

    QFile report(installPaths().PathAud + "Commenti/_LogTestFilesAudioQuiz.txt");
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(report.readAll()).split("\r\n");
    // Equal counts also mean that no line break follows the last entry, since splitting would then
    // give one more, empty, line.
    EXPECT_EQ(lines.size(), missing);
    EXPECT_TRUE(lines.value(0).endsWith(".ogg > NON ESISTE!"));
    EXPECT_FALSE(lines.join(' ').contains("B01_03"));
}

} // namespace
