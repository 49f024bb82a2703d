/*
 * Checks the media module, a library loaded on demand, both when it cannot be used and when it
 * loads. The fixture swaps the test doubles for the real facilities, so a sound, a tone or a
 * volume request goes through the module. With a bad module each request has to fail quietly, with
 * one logged reason shared by all of them. With the built module the back end has to hand out
 * working players.
 */
#include "platform/AudioPlayer.h"
#include "platform/MediaBackend.h"
#include "platform/MediaModule.h"
#include "platform/MediaVolume.h"
#include "platform/PlatformLog.h"
#include "platform/SoundCue.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The real facilities in place of the test doubles the test main installs, and every platform log
// line recorded; all put back afterwards.
class MediaModuleTest : public testing::Test {
protected:
    void SetUp() override {
        platform::setLogSink([this](int level, const QString& text) { log << QString::number(level) + " " + text; });
        // A null pointer takes the double away and lets the real facility answer.
        platform::setMediaVolume(nullptr);
        platform::setSoundCue(nullptr);
    }
    void TearDown() override {
        platform::setSoundCue(cueDouble);
        platform::setMediaVolume(volumeDouble);
        // The sink captures this fixture, so it has to go before the fixture is destroyed.
        platform::setLogSink({});
        // The folder is put back too, or the next test would look for the module in a temporary
        // folder.
        platform::setMediaModuleFolderForTesting(QString());
    }

    // Field initialisers run before SetUp, so these two still see the doubles and can keep them
    // for TearDown.
    platform::MediaVolume* const volumeDouble = &platform::mediaVolume();
    platform::SoundCue* const cueDouble = &platform::soundCue();
    QStringList log;
    TestFolder folder;
};

TEST_F(MediaModuleTest, WithoutAUsableModuleEveryMediaRequestFailsSoundly) {
    struct Case {
        const char* name;
        QByteArray contents; // of the module file; empty: no file at all
        QString expected;    // in the reason
    };
    const QString module = folder.file("libvantorigo-media.so");
    // In the second case the escape stands in a literal of its own, because the E of ELF is a hex
    // digit and would be read as part of it.
    for (const Case& c : {Case{"missing", {}, "libvantorigo-media.so non trovato in " + folder.path()},
                          Case{"broken", "\x7f" "ELF non un modulo", module + " - "}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(module);
        if (!c.contents.isEmpty()) {
            QFile file(module);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
        }
        log.clear();
        // The second round expects a different reason, so setting the folder must also make the
        // module forget its earlier failure.
        platform::setMediaModuleFolderForTesting(folder.path());

        QString error;
        EXPECT_FALSE(platform::audioPlayer().play(folder.file("domanda.ogg"), error));
        EXPECT_TRUE(error.startsWith("Modulo multimediale non disponibile: ")) << error.toStdString();
        EXPECT_TRUE(error.contains(c.expected)) << error.toStdString();
        EXPECT_FALSE(platform::audioPlayer().isPlaying());
        // These two calls report no error to the caller; they must simply return.
        platform::soundCue().tone(440, 25);
        platform::soundCue().systemSound(platform::SoundCue::SystemSound::Stop);
        EXPECT_EQ(platform::mediaBackend(), nullptr);
        // One line however often the module is asked for.
        EXPECT_EQ(log, QStringList({"2 " + error}));
    }
}

TEST_F(MediaModuleTest, TheBuiltModuleLoadsAndMakesWorkingObjects) {
    platform::MediaBackend* backend = platform::mediaBackend();
    ASSERT_NE(backend, nullptr) << platform::mediaModuleError().toStdString();
    EXPECT_TRUE(platform::mediaModuleError().isEmpty());
    // Asking again returns the same object and does not load a second one.
    EXPECT_EQ(platform::mediaBackend(), backend);
    EXPECT_TRUE(log.isEmpty());

    const std::unique_ptr<platform::VideoPlayback> video = backend->newVideoPlayback();
    ASSERT_NE(video, nullptr);
    video->setVolume(0.25f);
    EXPECT_FLOAT_EQ(video->volume(), 0.25f);
    EXPECT_FALSE(video->isPlaying());
    const std::unique_ptr<platform::AudioPlayer> audio = backend->newAudioPlayer();
    ASSERT_NE(audio, nullptr);
    // A volume above the range is brought down to 100, not refused.
    audio->setVolume(140);
    EXPECT_EQ(audio->volume(), 100);
    EXPECT_NE(backend->newSoundCue(), nullptr);
}

} // namespace
