#include "StickFixture.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "platform/DriveWatcher.h"
#include "platform/MountTable.h"
#include "platform/PathMap.h"
#include "platform/SafeModeJournal.h"
#include "platform/StickFolders.h"
#include "stick/model/KeyDrives.h"

#include <QFile>
#include <QSignalSpy>

namespace {

// Joins each entry as caption=info, so one comparison checks the number of entries, their order
// and both texts. The entry without a letter comes out with nothing before the equals sign.
QStringList captions(const TKeyDrives& d) {
    QStringList out;
    for (const TVoceDrive& v : d.voci)
        out << v.caption + '=' + v.info;
    return out;
}

TEST_F(StickTest, DriveListLettersAndSelection) {
    TKeyDrives d;
    // The return value counts sticks, not entries: with nothing plugged it is 0, yet the list
    // still holds the "no drive" entry.
    EXPECT_EQ(d.CaricaListaDrives(), 0);
    EXPECT_EQ(captions(d), QStringList({QString::fromUtf8("=Nessuna unità")}));
    EXPECT_TRUE(d.selezionata.isEmpty());

    // A folder "<root>/E" keeps its letter; another stick takes the first free one; a stick whose
    // sizes cannot be read is listed but never selected.
    drives.fake.plug(root() + "E", "SCUOLA");
    // E is taken by the first stick, so this one gets D and the card plugged after it gets F.
    drives.fake.plug(folder.path() + "media/stick one");
    drives.fake.plug(folder.path() + "media/card").freeBytes = -1;
    // The stick that is not ready is counted too. Entries run from the highest letter down, and
    // the selection lands on E: because F: above it is not ready.
    EXPECT_EQ(d.CaricaListaDrives(), 3);
    EXPECT_EQ(captions(d),
              QStringList({QString::fromUtf8("=Nessuna unità"), "F:=Non pronto", "E:=SCUOLA", "D:=USB Key"}));
    EXPECT_EQ(d.selezionata, "E:");
    EXPECT_EQ(platform::PathMap::driveFolder('D'), folder.path() + "media/stick one/");
    // The argument may be in lower case and carry a backslash; it is still matched to the entry
    // E:.
    EXPECT_TRUE(d.DrivePronto("e:\\"));
    EXPECT_FALSE(d.DrivePronto("F:"));
    // The teacher's choice stays through a new listing while its stick is there.
    d.selezionata = "D:";
    d.CaricaListaDrives();
    EXPECT_EQ(d.selezionata, "D:");
    d.selezionata = "E:";

    // A stick plugged in becomes the selection; pulled out, the selection falls back.
    drives.fake.plug(root() + "G");
    // Unlike a plain listing, which kept the chosen D: above, this call moves the selection to a
    // stick that was not there before.
    d.AggiornaLista();
    EXPECT_EQ(d.selezionata, "G:");
    drives.fake.unplug(root() + "G");
    d.AggiornaLista();
    EXPECT_EQ(d.selezionata, "E:");
    drives.fake.unplug(folder.path() + "media/stick one");
    d.AggiornaLista();
    // The letter's mapping has to go with the stick. D: leads back to its default folder under the
    // root instead of the mount folder that was pulled out.
    EXPECT_TRUE(platform::PathMap::driveFolder('D').endsWith("root/D/")) << "the letter is free again";
}

// A refused eject is tried again, up to four requests in all: three refusals still end in success
// on the fourth, while four refusals end in the "blocked" text. The pause between tries is cut to
// 1 ms to keep the test short.
TEST_F(StickTest, EjectAttemptsAndTheirTexts) {
    TKeyDrives d;
    d.intervalloEspulsioneMs = 1;
    drives.fake.plug(root() + "E");
    d.CaricaListaDrives();
    // One row holds how many requests the fake refuses first, the result, the number of requests
    // expected, the text shown, and whether the fake acts on devices or just records.
    const struct {
        int fallimenti;
        bool esito;
        int tentativi;
        QString testo;
        bool agisce = true;
    } casi[] = {
        {0, true, 1, QString::fromUtf8("L'unità E: può essere ora estratta in sicurezza.")},
        {3, true, 4, QString::fromUtf8("L'unità E: può essere ora estratta in sicurezza.")},
        {4, false, 4, QString::fromUtf8("Attenzione! L'unità E: risulta bloccata.")},
        // Safe mode only records the request: the text says what was done.
        {0, true, 1,
         QString::fromUtf8("Modalità sicura: l'unità E: non è stata disconnessa, la richiesta è stata solo "
                           "registrata."),
         false},
    };
    for (const auto& c : casi) {
        // Emptied for each row, so that the count below covers this row's tries alone. The rows
        // share one stick, which the fake keeps plugged even after a successful eject.
        drives.fake.requests.clear();
        drives.fake.ejectFailures = c.fallimenti;
        drives.fake.acts = c.agisce;
        EXPECT_EQ(d.EspelliDrive("E:"), c.esito) << c.fallimenti;
        EXPECT_EQ(drives.fake.requests.count("eject " + root() + "E"), c.tentativi) << c.fallimenti;
        EXPECT_EQ(d.LbSpKeyDrv, c.testo);
    }
    // An empty letter, as when nothing is selected, is turned down with a text of its own.
    EXPECT_FALSE(d.EspelliDrive(""));
    EXPECT_EQ(d.LbSpKeyDrv, QString::fromUtf8("Unità removibile non disponibile"));
    // Pulled out meanwhile: nothing is ejected.
    drives.fake.requests.clear();
    // The list is not read again here, so it still holds E:. The eject must look at the volumes
    // present now, not trust the entry.
    drives.fake.unplug(root() + "E");
    EXPECT_FALSE(d.EspelliDrive("E:"));
    EXPECT_TRUE(drives.fake.requests.isEmpty());
}

TEST_F(StickTest, FormatOnlyAConfirmedStickHoldingNoProgramFolder) {
    TKeyDrives d;
    // Puts the students' folder on F:, which is what makes that stick refuse a format.
    installPaths().PathAll = root() + "F/Schede/";
    QDir().mkpath(installPaths().PathAll);
    drives.fake.plug(root() + "E", "DATI");
    drives.fake.plug(root() + "F"); // holds the students' folder
    // The root folder contains every other path, the students' folder among them.
    drives.fake.plug("/");          // a system disk reported as removable
    d.CaricaListaDrives();
    // Counts how often the confirmation is asked, to show that a refusal comes before the
    // question.
    int domande = 0;
    const auto si = [&] {
        ++domande;
        return true;
    };
    for (const TVoceDrive& voce : d.voci) {
        const QString& unita = voce.caption;
        // Skips the "no drive" entry and the one stick that may be formatted. The loop goes by the
        // entries because the letter given to the root folder is not spelled out here.
        if (unita.isEmpty() || unita == "E:")
            continue;
        EXPECT_FALSE(d.FormattaDrive(unita, si)) << unita.toStdString();
        EXPECT_EQ(d.LbSpKeyDrv, QString::fromUtf8("L'unità ") + unita + QString::fromUtf8(" non è stata formattata"));
    }
    EXPECT_EQ(domande, 0);
    EXPECT_FALSE(d.FormattaDrive("E:", [] { return false; }));
    EXPECT_TRUE(d.FormattaDrive("E:", si));
    EXPECT_EQ(d.LbSpKeyDrv, QString::fromUtf8("L'unità E: è stata formattata"));
    // Requests were not cleared in this test, so a single one proves that neither the refused
    // drives nor the "No" reached the device. The stick's own label, DATI, is passed on.
    EXPECT_EQ(drives.fake.requests.filter("format"), QStringList({"format " + root() + "E DATI"}));
    // When requests are just recorded the call still returns true; the text alone tells the
    // difference.
    drives.fake.acts = false;
    EXPECT_TRUE(d.FormattaDrive("E:", si));
    EXPECT_EQ(d.LbSpKeyDrv, QString::fromUtf8("Modalità sicura: l'unità E: non è stata formattata, la richiesta è "
                                              "stata solo registrata."));
}

TEST_F(StickTest, ClearRemovesOnlyTheProgramAndAsksForAStudentsAnswers) {
    TKeyDrives d;
    const QString e = root() + "E/";
    drives.fake.plug(e);
    d.CaricaListaDrives();
    QDir().mkpath(e + "Vantorigo/Sub");
    QDir().mkpath(e + "Foto");
    // Lies outside the stick and serves later as the target of a link.
    QDir().mkpath(folder.path() + "fuori");
    for (const QString& f :
         {e + "Vantorigo/Sub/a.txt", e + "Vantorigo.exe", e + "mio.doc", folder.path() + "fuori/tenere.txt"}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(writeArchive(2, {}, 3));
    ASSERT_TRUE(QFile::copy(GetNameArkAllievo(2), e + "Vantorigo/VTK0002.RKD"));

    QStringList chiesti;
    // The question receives the student's code as four digits, as in VTK0002.RKD. It has to be
    // asked before the first deletion, since a "No" must leave the whole stick untouched.
    EXPECT_FALSE(d.PulisciChiavetta("E:", [&](const QString& codice) {
        chiesti << codice;
        return false;
    }));
    EXPECT_EQ(chiesti, QStringList({"0002"}));
    EXPECT_TRUE(QFileInfo::exists(e + "Vantorigo.exe")) << "a No leaves the stick as it was";

    EXPECT_TRUE(d.PulisciChiavetta("E:", [](const QString&) { return true; }));
    EXPECT_FALSE(QFileInfo::exists(e + "Vantorigo"));
    EXPECT_FALSE(QFileInfo::exists(e + "Vantorigo.exe"));
    EXPECT_TRUE(QFileInfo::exists(e + "mio.doc"));
    EXPECT_TRUE(QFileInfo::exists(e + "Foto"));

    // A program folder that is a link: the link goes, what it points to stays.
    ASSERT_TRUE(QFile::link(folder.path() + "fuori", e + "Vantorigo"));
    // No question is passed, as the linked folder holds no student archive to ask about.
    EXPECT_TRUE(d.PulisciChiavetta("E:", {}));
    // Asks about the link itself; a plain existence test would follow it to its target.
    EXPECT_FALSE(QFileInfo(e + "Vantorigo").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(folder.path() + "fuori/tenere.txt"));
}

TEST_F(StickTest, WatcherTellsArrivalAndRemoval) {
    platform::DriveWatcher watcher;
    QSignalSpy cambi(&watcher, &platform::DriveWatcher::volumesChanged);
    // What is plugged at the start is the baseline, so the first poll reports nothing. The polls
    // are made by hand and do not wait for the interval.
    watcher.start(60000);
    watcher.poll();
    EXPECT_EQ(cambi.count(), 0);
    drives.fake.plug(root() + "E");
    watcher.poll();
    EXPECT_EQ(cambi.count(), 1);
    drives.fake.volumes[0].freeBytes -= 1000; // a write in progress is no change of the list
    watcher.poll();
    EXPECT_EQ(cambi.count(), 1);
    drives.fake.unplug(root() + "E");
    watcher.poll();
    EXPECT_EQ(cambi.count(), 2);
}

TEST(MountTableTest, EscapesAndUsbRemovableDevices) {
    // Builds a small copy of the system's device tree: a USB disk marked removable and a SATA disk
    // that is not, with one partition each.
    TestFolder folder;
    const QString sys = folder.path() + "sys";
    const QString usb = sys + "/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/host6/block/sdb";
    const QString sata = sys + "/devices/pci0000:00/0000:00:17.0/ata1/host0/block/sda";
    QDir().mkpath(usb + "/sdb1");
    QDir().mkpath(sata + "/sda1");
    QDir().mkpath(sys + "/class/block");
    // Returns nothing because ASSERT_TRUE leaves its function with a bare return.
    const auto scrivi = [](const QString& nome, const QByteArray& testo) {
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo);
    };
    // The removable mark lies in the disk's folder, so the check on sdb1 has to go up from the
    // partition to sdb.
    scrivi(usb + "/removable", "1\n");
    scrivi(usb + "/sdb1/partition", "1\n");
    scrivi(sata + "/removable", "0\n");
    scrivi(sata + "/sda1/partition", "1\n");
    ASSERT_TRUE(QFile::link(usb + "/sdb1", sys + "/class/block/sdb1"));
    ASSERT_TRUE(QFile::link(sata + "/sda1", sys + "/class/block/sda1"));

    const QString stick = folder.path() + "media/MY STICK";
    QDir().mkpath(stick);
    // Mount tables write a space as \040, which must be turned back to find the folder. The line
    // "garbage" lacks the needed fields and is dropped, leaving three entries of four.
    const QByteArray table = "/dev/sda1 / ext4 rw 0 0\n"
                             "proc /proc proc rw 0 0\n"
                             "garbage\n"
                             "/dev/sdb1 " +
                             QString(stick).replace(' ', "\\040").toUtf8() + " vfat rw 0 0\n";
    const auto voci = platform::parseMountTable(table);
    ASSERT_EQ(voci.size(), 3);
    EXPECT_EQ(voci[2].mountFolder, stick);
    EXPECT_TRUE(platform::isRemovableUsbDevice("/dev/sdb1", sys));
    EXPECT_FALSE(platform::isRemovableUsbDevice("/dev/sda1", sys));
    EXPECT_FALSE(platform::isRemovableUsbDevice("proc", sys));
    // A device name with parent steps must not lead out of the block class folder.
    EXPECT_FALSE(platform::isRemovableUsbDevice("/dev/../etc/passwd", sys));
    const auto volumi = platform::removableUsbVolumes(table, sys);
    ASSERT_EQ(volumi.size(), 1);
    EXPECT_EQ(volumi[0].mountFolder, stick);
    EXPECT_EQ(volumi[0].fileSystem, "vfat");
}

TEST(StickFoldersTest, NamedFoldersArePluggedSticksAndNothingIsTouched) {
    TestFolder folder;
    const QByteArray prima = qgetenv("VANTORIGO_STICKS");
    // Three names parted by colons: E does not exist, the second is not an absolute path and F is
    // not made yet, so at first no volume is found.
    qputenv("VANTORIGO_STICKS", (folder.path() + "E:relative:" + folder.path() + "F").toUtf8());
    platform::StickFolders sticks;
    EXPECT_TRUE(sticks.removableVolumes().isEmpty());
    QDir().mkpath(folder.path() + "F");
    // The same object now finds F: folders are looked up at each call, not once when it is built.
    auto volumi = sticks.removableVolumes();
    ASSERT_EQ(volumi.size(), 1);
    EXPECT_TRUE(volumi[0].ready());
    EXPECT_EQ(volumi[0].mountFolder, folder.path() + "F");
    // The journal is shared by the process, so older requests are dropped before counting the
    // format and the eject.
    platform::clearSafeModeRequests();
    EXPECT_TRUE(sticks.format(folder.path() + "F", "X"));
    EXPECT_TRUE(sticks.eject(folder.path() + "F"));
    EXPECT_EQ(platform::safeModeRequests().size(), 2);
    EXPECT_TRUE(QFileInfo(folder.path() + "F").isDir());
    EXPECT_FALSE(sticks.actsOnDevices()) << "its successes are only recorded requests";
    qputenv("VANTORIGO_STICKS", prima);
}

} // namespace

namespace {

TEST_F(StickTest, AnswersOfTheStudentOnTheStick) {
    const QString cartella = root() + "E/Vantorigo/";
    QDir().mkpath(cartella);
    EXPECT_FALSE(TKeyDrives::risposteAllievoSu(root() + "E", 2));
    ASSERT_TRUE(writeArchive(2, {}, 5));
    ASSERT_TRUE(QFile::copy(GetNameArkAllievo(2), cartella + "VTK0002.RKD"));
    EXPECT_FALSE(TKeyDrives::risposteAllievoSu(root() + "E", 2)) << "a stick just written";
    ASSERT_TRUE(writeArchive(3, {{-1, true}}, 5));
    // QFile::copy does not overwrite. The lower-case name that follows shows that the file is
    // found whatever its case.
    ASSERT_TRUE(QFile::remove(cartella + "VTK0002.RKD"));
    ASSERT_TRUE(QFile::copy(GetNameArkAllievo(3), cartella + "vtk0002.rkd"));
    EXPECT_TRUE(TKeyDrives::risposteAllievoSu(root() + "E", 2));
    EXPECT_FALSE(TKeyDrives::risposteAllievoSu(root() + "E", 7));
}

} // namespace
