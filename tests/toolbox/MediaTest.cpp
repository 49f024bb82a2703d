/*
 * Checks the media functions of rkTools. Most of the code deals with masking, which swaps the
 * first bytes of a clip for a fixed mask and changes its extension, and with the way back. The
 * clips are files with random bodies, so a changed byte behind the head shows up. The rest covers
 * splitting an edit mark and the program volume, which goes to a FakeMediaVolume.
 */
#include "ToolboxFixture.h"

#include "platform/ClipMask.h"
#include "support/FakeMediaVolume.h"
#include "support/ScopedFake.h"
#include "toolbox/TrkTools.h"
#include "widgets/DialogScript.h"

#include <QRandomGenerator>

using ToolsMedia = ToolboxTest;

namespace {
QByteArray clipBody() {
    QByteArray body(4096, Qt::Uninitialized);
    for (char& c : body)
        c = static_cast<char>(QRandomGenerator::global()->bounded(256));
    return body;
}
} // namespace

TEST_F(ToolsMedia, MaskingRoundTripIsByteIdentical) {
    struct Kind {
        QString playable, stored;
        QByteArray head;
        // Pointers to members let one loop run the different conversion pairs on the same rkTools
        // object.
        bool (TrkToolsMedia::*mask)(const QString&);
        bool (TrkToolsMedia::*unmask)(const QString&);
    };
    // Heads with zero bytes need an explicit length, since a plain literal would end at the first
    // zero. The first two kinds share their functions, so these must tell MPG from AVI by the file
    // they are given.
    const Kind kinds[] = {
        {"Flm3.MPG", "Flm3.RKV", QByteArray("\x00\x00\x01\xBA", 4), &TrkToolsMedia::ConvAviToRkv,
         &TrkToolsMedia::ConvRkvToAvi},
        {"Crs012.AVI", "Crs012.RKA", "RIFF", &TrkToolsMedia::ConvAviToRkv, &TrkToolsMedia::ConvRkvToAvi},
        {"Flm7.MP4", "Flm7.RKS", QByteArray("\x00\x00\x00", 3), &TrkToolsMedia::ConvAvcToRks,
         &TrkToolsMedia::ConvRksToAvc},
    };
    for (const Kind& k : kinds) {
        // The head is followed by three fixed bytes and the body; all of them must pass through
        // both conversions unchanged.
        const QByteArray original = k.head + QByteArray("\x1c\x66\x74", 3) + clipBody();
        const QString playable = makeFile("C/Video/" + k.playable, original);
        const QString stored = tmp.path() + "root/C/Video/" + k.stored;
        EXPECT_TRUE((rkTools.*k.mask)("C:\\Video\\" + k.playable)) << k.playable.toStdString();
        EXPECT_FALSE(QFile::exists(playable));
        const QByteArray masked = readAll(stored);
        // The mask is as long as the head it replaces, so the file keeps its size and the rest
        // stays in place.
        EXPECT_EQ(masked.left(k.head.size()), platform::clipMaskForStored(stored)->mask);
        EXPECT_EQ(masked.mid(k.head.size()), original.mid(k.head.size()));
        EXPECT_TRUE((rkTools.*k.unmask)("C:\\Video\\" + k.stored));
        EXPECT_EQ(readAll(playable), original) << k.playable.toStdString();
        EXPECT_FALSE(QFile::exists(stored));
    }
}

TEST_F(ToolsMedia, MaskingChangesNothingWhenSomethingCouldBeLost) {
    const QByteArray clip = QByteArray("\x00\x00\x01\xBA", 4) + clipBody();
    // The mask is looked up by extension, so a bare ".RKV" will do as a name.
    const QByteArray masked = platform::clipMaskForStored(".RKV")->mask + clip.mid(4);
    const QString lower = makeFile("C/Video/Flm1.rkv", masked);
    const QString stored = makeFile("C/Video/Flm2.RKV", masked);
    const QString present = makeFile("C/Video/Flm2.MPG", "altro filmato");
    // The way back writes the MPEG head, so a RIFF head hidden under an .MPG name could not be
    // recovered.
    const QString foreign = makeFile("C/Video/Flm4.MPG", "RIFF" + clipBody());

    EXPECT_FALSE(rkTools.ConvRkvToAvi(lower)) << "extensions are compared in upper case";
    EXPECT_FALSE(rkTools.ConvRkvToAvi(stored)) << "the target name is taken";
    EXPECT_FALSE(rkTools.ConvAviToRkv(foreign)) << "not an MPEG clip: masking would lose its first bytes";
    EXPECT_FALSE(rkTools.ConvRkvToAvi("C:\\Video\\Manca.RKV"));
    EXPECT_FALSE(rkTools.ConvRksToAvc(stored)) << "another kind's conversion";
    // Each refusal must leave both the source and the file already holding the target name as they
    // were.
    EXPECT_EQ(readAll(lower), masked);
    EXPECT_EQ(readAll(stored), masked);
    EXPECT_EQ(readAll(present), "altro filmato");
    EXPECT_EQ(readAll(foreign).left(4), "RIFF");
    // A refused conversion must not leave a target file behind either.
    EXPECT_FALSE(QFile::exists(tmp.path() + "root/C/Video/Flm4.RKV"));
}

TEST(ToolsMediaText, EstraiDaEdl) {
    struct Case {
        QString mark;
        int mode;
        QString part;
    };
    // Mode 1 takes the part before the slash and mode 0 the part after it. Without a slash the
    // whole text belongs to mode 0 and mode 1 gets nothing; mode 2 yields an empty text.
    for (const Case& c : {Case{"120/480", 1, "120"}, Case{"120/480", 0, "480"}, Case{"120", 0, "120"},
                          Case{"120", 1, ""}, Case{"120/480", 2, ""}, Case{"", 0, ""}, Case{"/9", 1, ""}})
        EXPECT_EQ(TrkToolsMedia::EstraiDaEdl(c.mark, c.mode), c.part) << c.mark.toStdString() << " " << c.mode;
}

TEST_F(ToolsMedia, ProgramVolumes) {
    ScopedFake<FakeMediaVolume, platform::setMediaVolume> volume;
    EXPECT_TRUE(rkTools.TestAudio());
    // Different values left and right would reveal swapped channels, and both variables below
    // start at 1, a value that was never set.
    EXPECT_TRUE(rkTools.SetWaveVolumeWAV(65535, 0));
    quint32 left = 1, right = 1;
    EXPECT_TRUE(rkTools.GetWaveVolumeWAV(left, right));
    EXPECT_EQ(left, 65535u);
    EXPECT_EQ(right, 0u);

    volume.fake.device = false;
    volume.fake.supported = false;
    EXPECT_FALSE(rkTools.TestAudio());
    EXPECT_FALSE(rkTools.GetWaveVolumeWAV(left, right));
    // The failed read above shows no message, but a failed change does. The script must be in
    // place before the call to answer that dialog.
    DialogScript script;
    script.pushAnswer("Ok");
    EXPECT_FALSE(rkTools.SetWaveVolumeWAV(1, 1));
    EXPECT_EQ(script.shownTexts(), QStringList({"È avvenuto un errore durante la modifica del volume."}));
}
