/*
 * Builds a student's stick from a fake school and checks what ends up on it. ExtractFileKey
 * gathers program, masters and guide in the image folder next to the student's files and returns
 * the bytes needed; WriteFileKey then compares the image with the stick, copies what differs and
 * puts the student's files after the program and the masters. Both report through callbacks that
 * the fixture or a test sets. Other tests cover sticks that contain links, the rule for copying a
 * file again, the name of the contents setup and the wording of elapsed time.
 */
#include "StickFixture.h"

#include "core/InstallPaths.h"
#include "platform/AppDirs.h"
#include "stick/model/KeyAllievo.h"
#include "stick/model/KeyCheck.h"
#include "stick/model/KeyTypes.h"
#include "stick/model/StickImport.h"
#include "stick/model/StickTransfer.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A school's program folder and masters, an image folder holding a built archive and
// "Allievo.dat", and the stick E: with as much free space as a test gives it.
class StickTransferTest : public StickTest {
protected:
    StickTransferTest() {
        installPaths().PathRdb = folder.path() + "rdb/";
        installPaths().PathMst = folder.path() + "mst/";
        const QString programma = installPaths().PathRdb + "Program/";
        // The program and its modules are those of this station's installation, not the school's.
        for (const QString& cartella : {installato(), programma}) {
            // The school's copy has an older build and 100 bytes less padding than the installed
            // one, so the size expected from ExtractFileKey tells which of the two was taken.
            const QByteArray build = cartella == programma ? "1.0.0.6" : "1.0.0.7";
            scrivi(cartella + "Vantorigo",
                   "ELF...VANTORIGO-FILEVERSION:" + build + '\0' + QByteArray(cartella == programma ? 400 : 500, 'p'));
            // The marker with its colon is 22 bytes, the build 7, the terminating zero and the
            // letter 1 each: 31 bytes per library, the 2 * 31 in the size test. The zero is added
            // as a char because a string literal would be cut at it.
            scrivi(cartella + "libvantorigo-media.so", "VANTORIGO-FILEVERSION:" + build + '\0' + "m");
            scrivi(cartella + "libvantorigo-network.so", "VANTORIGO-FILEVERSION:" + build + '\0' + "n");
        }
        scrivi(programma + "Signal.pim", QByteArray(300, 's'));
        scrivi(programma + "rk_cross.cds", QByteArray(200, 'c'));
        scrivi(installPaths().PathMst + "NQM2016.RKD", QByteArray(1000, 'q'));
        scrivi(installPaths().PathMst + "ARG2013.XML", QByteArray(100, 'a'));
        scrivi(installPaths().PathMst + "Guide/Vantorigo_Key.pdf", QByteArray(700, 'g'));
        scrivi(immagine() + "VTK0002.RKD", QByteArray(400, 'k'));
        scrivi(immagine() + "Allievo.dat", QByteArray(60, 'd'));
        drives.fake.plug(root() + "E");
        trasferimento.MostraStato = [this](const QString& t, bool) { stati << t; };
    }

    static void scrivi(const QString& nome, const QByteArray& dati) {
        QDir().mkpath(QFileInfo(nome).path());
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dati);
    }
    QString immagine() const { return folder.path() + "mst/CustomKey/"; }
    static QString installato() { return platform::executableDir(); }
    QString chiavetta() const { return root() + "E/Vantorigo"; }
    // Lists the whole stick, not just the program folder, as path:size. The iterator's order is
    // not defined, so the list is sorted before two snapshots are compared.
    QStringList contenuto() const {
        QStringList out;
        QDirIterator it(root() + "E", QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo f(it.next());
            out << f.filePath() + ':' + QString::number(f.size());
        }
        out.sort();
        return out;
    }
    // Writes the stick with the given number of free bytes. The messages are cleared first, so
    // stati afterwards holds those of this write and none from the extraction before it.
    bool scrivi(qint64 liberi) {
        drives.fake.free[chiavetta()] = liberi;
        stati.clear();
        return trasferimento.WriteFileKey(immagine(), chiavetta(), "E:", "VTK0002.RKD");
    }

    TStickTransfer trasferimento;
    QStringList stati;
};

TEST_F(StickTransferTest, ASecondWriteCopiesOnlyTheStudentsFiles) {
    qint64 dimensione = 0;
    ASSERT_TRUE(trasferimento.ExtractFileKey(immagine(), "VTK0002.RKD", dimensione));
    // With the fixture's files: 536 + 62 + 300 + 200 + 1000 + 100 + 700 + 400 + 60 = 3358 bytes.
    // The 536 are 6 for the prefix, 30 for the marker with its zero and 500 of padding.
    EXPECT_EQ(dimensione,
              QFileInfo(installato() + "Vantorigo").size() + 2 * 31 + 300 + 200 + 1000 + 100 + 700 + 400 + 60 + 0);
    ASSERT_TRUE(scrivi(1 << 30));
    EXPECT_EQ(contenuto().size(), 10);
    EXPECT_TRUE(QFileInfo(chiavetta() + "/Vantorigo.pdf").isFile());

    ASSERT_TRUE(trasferimento.ExtractFileKey(immagine(), "VTK0002.RKD", dimensione));
    ASSERT_TRUE(scrivi(1 << 30));
    // Copied files are logged as "trasferimento", files found up to date as "verifica". The
    // student's two are copied again even though nothing changed.
    EXPECT_EQ(stati.filter("trasferimento file:").filter("OK"),
              QStringList({"Fase 3 di 3 -  trasferimento file: vtk0002.rkd, OK",
                           "Fase 3 di 3 -  trasferimento file: allievo.dat, OK"}));
    EXPECT_TRUE(stati.contains("Fase 3 di 3 -  verifica file: vantorigo, OK"));
    EXPECT_TRUE(stati.contains("Fase 3 di 3 -  verifica file: nqm2016.rkd, OK"));

    // A master of the same name but a new size reaches the stick.
    scrivi(installPaths().PathMst + "NQM2016.RKD", QByteArray(1200, 'Q'));
    ASSERT_TRUE(trasferimento.ExtractFileKey(immagine(), "VTK0002.RKD", dimensione));
    ASSERT_TRUE(scrivi(1 << 30));
    EXPECT_EQ(QFileInfo(chiavetta() + "/NQM2016.RKD").size(), 1200);

    // A file damaged on the stick is replaced, though nothing changed on the school's side.
    ASSERT_TRUE(QFile::resize(chiavetta() + "/Signal.pim", 10));
    ASSERT_TRUE(trasferimento.ExtractFileKey(immagine(), "VTK0002.RKD", dimensione));
    ASSERT_TRUE(scrivi(1 << 30));
    EXPECT_EQ(QFileInfo(chiavetta() + "/Signal.pim").size(), 300);
    EXPECT_TRUE(stati.contains("Fase 3 di 3 -  trasferimento file: signal.pim, OK"));
}

// A stick folder or a file in it that is a link: writing, checking and importing refuse the stick
// and name the link, and nothing the link points at is read for a verdict, written or removed.
TEST_F(StickTransferTest, AStickFolderOrFileThatIsALinkIsRefused) {
    qint64 dimensione = 0;
    ASSERT_TRUE(trasferimento.ExtractFileKey(immagine(), "VTK0002.RKD", dimensione));
    ASSERT_TRUE(scrivi(1 << 30));
    QTemporaryDir elsewhere; // not a TestFolder: that would move the running program's folder
    // Files named like a stick's, a whole stick's worth: what a link would lead the program to.
    for (const QString& nome : QDir(chiavetta()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(chiavetta() + "/" + nome, elsewhere.filePath(nome)));
    // An archive of another student, which a write removes from a real stick folder; through a
    // folder link it would be deleted here and the snapshot would show it.
    scrivi(elsewhere.filePath("VTK0009.RKD"), "di un altro");
    // Name, content hash, permissions and modification time to the millisecond of each file, so
    // that a rewrite with the same bytes or a change of mode shows too.
    const auto istantanea = [&] {
        QStringList out;
        for (const QFileInfo& f : QDir(elsewhere.path()).entryInfoList(QDir::Files, QDir::Name)) {
            QFile file(f.filePath());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            out << f.fileName() + ':' + QString::number(qHash(file.readAll())) + ':' +
                       QString::number(int(f.permissions())) + ':' + f.lastModified().toString(Qt::ISODateWithMs);
        }
        return out;
    };
    const QStringList prima = istantanea();
    // The real folder waits under this name while a link takes its place; the file cases move it
    // back for their round.
    const QString vera = root() + "E/Vantorigo.vera";
    ASSERT_TRUE(QDir().rename(chiavetta(), vera));
    const struct {
        const char* link;   // under E/
        const char* target; // in the folder elsewhere
        const char* testo;
    } casi[] = {
        {"Vantorigo", "", "la cartella \"Vantorigo\""},
        {"Vantorigo/Allievo.dat", "Allievo.dat", "il file \"Vantorigo/Allievo.dat\""},
        {"Vantorigo/VTK0002.RKD", "VTK0002.RKD", "il file \"Vantorigo/VTK0002.RKD\""},
        {"Vantorigo/Vantorigo", "Vantorigo", "il file \"Vantorigo/Vantorigo\""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.link);
        // Both do nothing after a round that went as expected. They clear what a write that did
        // not refuse would have created, which would block the rename or the link.
        QDir(chiavetta()).removeRecursively();
        QFile::remove(chiavetta());
        if (*c.target) {
            ASSERT_TRUE(QDir().rename(vera, chiavetta()));
            // The real file makes room for a link of the same name; the rest of the folder stays
            // real, so the refusal can come just from that link.
            ASSERT_TRUE(QFile::remove(chiavetta() + "/" + c.target));
        }
        const QString link = root() + "E/" + c.link;
        ASSERT_TRUE(QFile::link(elsewhere.filePath(c.target), link));
        const QString rifiuto = QStringLiteral("Chiavetta rifiutata: ") + c.testo +
                                QString::fromUtf8(" è un collegamento simbolico, sulla chiavetta non è stato letto "
                                                  "né modificato nulla.");

        EXPECT_FALSE(scrivi(1 << 30));
        EXPECT_EQ(stati.last(), rifiuto);
        const TVerdettoKey verdetto = PreReadCustomKey(root() + "E", "E:");
        EXPECT_FALSE(verdetto.ok);
        EXPECT_EQ(verdetto.testo, rifiuto);
        EXPECT_TRUE(verdetto.codice.isEmpty()) << "no student read through the link";
        TKeyReport report;
        EXPECT_FALSE(report.Compila(root() + "E", verdetto));
        EXPECT_TRUE(report.html().contains(rifiuto.toHtmlEscaped()));
        EXPECT_FALSE(report.html().contains("dbase allievo")) << "no probe ran";
        TKeyAllievo allievo;
        // The import writes its status into the TKeyAllievo it was built with. TransferDbKey2All
        // is called although the read was refused: it has to notice the link on its own.
        TStickImport importazione(allievo);
        EXPECT_FALSE(importazione.LeggiArchivioKey(root() + "E", "E:", 3));
        EXPECT_EQ(allievo.LbStatus, rifiuto);
        EXPECT_FALSE(importazione.TransferDbKey2All("0002", "BIANCHI", "GIULIA", "B", 1, chiavetta() + "/", 3));
        EXPECT_EQ(allievo.LbStatus, rifiuto);

        // isSymLink looks at the link itself: it has to be there still, neither removed nor
        // replaced by a real file.
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(istantanea(), prima);
        QFile::remove(link);
        if (*c.target) {
            // Puts a real copy in the link's place and sets the folder aside again, the state in
            // which the next round begins.
            ASSERT_TRUE(QFile::copy(elsewhere.filePath(c.target), chiavetta() + "/" + c.target));
            ASSERT_TRUE(QDir().rename(chiavetta(), vera));
        }
    }
}

TEST_F(StickTransferTest, TooLittleSpaceLeavesTheStickAsItWas) {
    scrivi(chiavetta() + "/VTK0009.RKD", QByteArray(50, 'x')); // another student's old archive
    scrivi(root() + "E/mio.doc", QByteArray(10, 'z'));
    const QStringList prima = contenuto();
    qint64 dimensione = 0;
    ASSERT_TRUE(trasferimento.ExtractFileKey(immagine(), "VTK0002.RKD", dimensione));
    // The old archive goes only once the new one is in: it frees nothing the copy could use.
    const qint64 necessari = dimensione;
    // 3358 bytes are needed: with 3357 nothing may change on the stick, with exactly 3358 the
    // write goes through.
    EXPECT_FALSE(scrivi(necessari - 1));
    EXPECT_EQ(contenuto(), prima);
    EXPECT_TRUE(stati.last().startsWith(QString::fromUtf8("Lo spazio sulla chiavetta è insufficiente")));
    EXPECT_FALSE(scrivi(-1)) << "free space unknown";
    EXPECT_EQ(contenuto(), prima);
    EXPECT_TRUE(scrivi(necessari));
    EXPECT_FALSE(QFileInfo::exists(chiavetta() + "/VTK0009.RKD"));
    EXPECT_TRUE(QFileInfo::exists(root() + "E/mio.doc"));
}

TEST_F(StickTransferTest, ImageProblems) {
    qint64 dimensione = 0;
    EXPECT_FALSE(trasferimento.ExtractFileKey(folder.path() + "nessuna/", "VTK0002.RKD", dimensione));
    EXPECT_EQ(stati.last(), "Attenzione! Cartella temporanea non disponibile.");
    QFile::remove(installPaths().PathMst + "NQM2016.RKD");
    EXPECT_FALSE(trasferimento.ExtractFileKey(immagine(), "VTK0002.RKD", dimensione));
    EXPECT_EQ(stati.last(), "Attenzione! Errore durante la copia dei files temporanei.");
}

TEST_F(StickTransferTest, AChosenSetupGoesLastAndIsReplacedWhenItChanged) {
    const QString setup = "Contenuti Vantorigo USB bp.exe";
    scrivi(installPaths().PathMst + setup, QByteArray(5000, 'b'));
    trasferimento.SetupContenuti = setup;
    QList<bool> attese;
    trasferimento.AttesaSetup = [&](bool inizio) { attese << inizio; };
    qint64 dimensione = 0;
    ASSERT_TRUE(trasferimento.ExtractFileKey(immagine(), "VTK0002.RKD", dimensione));
    EXPECT_FALSE(QFileInfo::exists(immagine() + setup)) << "the image holds no setup";
    // dimensione is the exact limit here as well: one byte less is refused, and that refusal comes
    // before AttesaSetup is called, since the list below holds a single pair.
    EXPECT_FALSE(scrivi(dimensione - 1)) << "the setup counts in the space needed";
    ASSERT_TRUE(scrivi(dimensione));
    EXPECT_EQ(QFileInfo(chiavetta() + "/" + setup).size(), 5000);
    EXPECT_EQ(stati.filter("trasferimento file:").filter("OK").last(),
              "Fase 3 di 3 -  trasferimento file: contenuti vantorigo usb bp.exe, OK");
    EXPECT_EQ(attese, (QList<bool>{true, false}));

    ASSERT_TRUE(scrivi(1 << 30));
    EXPECT_TRUE(stati.contains("Fase 3 di 3 -  verifica file: contenuti vantorigo usb bp.exe, OK"));
    EXPECT_EQ(attese.size(), 2) << "an unchanged setup is not copied again";

    // Another version of the setup replaces the one on the stick.
    scrivi(installPaths().PathMst + setup, QByteArray(6000, 'B'));
    // No ExtractFileKey in between: the image has no setup, so WriteFileKey reads it from the
    // masters folder and meets the 6000 bytes directly.
    ASSERT_TRUE(scrivi(1 << 30));
    EXPECT_EQ(QFileInfo(chiavetta() + "/" + setup).size(), 6000);

    // A setup the school does not have is left out; the writing goes on.
    trasferimento.SetupContenuti = "Contenuti Vantorigo USB au.exe";
    ASSERT_TRUE(trasferimento.ExtractFileKey(immagine(), "VTK0002.RKD", dimensione));
    ASSERT_TRUE(scrivi(1 << 30));
    EXPECT_TRUE(stati.filter("usb au.exe").isEmpty());
}

TEST_F(StickTransferTest, EachPhaseLogsTheFilesItHandled) {
    QList<QPair<QString, QString>> logs;
    trasferimento.MostraLogCopie = [&](const QString& titolo, const QString& testo) { logs.append({titolo, testo}); };
    qint64 dimensione = 0;
    ASSERT_TRUE(trasferimento.ExtractFileKey(immagine(), "VTK0002.RKD", dimensione));
    ASSERT_TRUE(scrivi(1 << 30));
    ASSERT_EQ(logs.size(), 2);
    EXPECT_EQ(logs[0].first, "Copia file in: " + immagine());
    EXPECT_TRUE(logs[0].second.startsWith("... -> " + immagine() + "VTK0002.RKD\r\n... -> " + immagine() +
                                          "Allievo.dat\r\n0) " + installato() + "Vantorigo  ->  " + immagine() +
                                          "Vantorigo\r\n"));
    EXPECT_TRUE(logs[0].second.endsWith("Vantorigo.pdf\r\n\r\rCopy result: True"));
    EXPECT_EQ(logs[1].first, "Copia file su: " + chiavetta());
    // The student's files go last, "Allievo.dat" after the archive it names.
    EXPECT_TRUE(logs[1].second.startsWith("2) " + immagine() + "Vantorigo  ->  " + chiavetta() + "/Vantorigo\r\n"));
    // The numbers are places in the file list, where the student's two hold 0 and 1; the copy
    // starts at 2 and comes back to them at the end.
    EXPECT_TRUE(logs[1].second.endsWith("0) " + immagine() + "VTK0002.RKD  ->  " + chiavetta() + "/VTK0002.RKD\r\n1) " +
                                        immagine() + "Allievo.dat  ->  " + chiavetta() +
                                        "/Allievo.dat\r\n\r\rMove result: True"));

    QFile::remove(installPaths().PathMst + "ARG2013.XML");
    EXPECT_FALSE(trasferimento.ExtractFileKey(immagine(), "VTK0002.RKD", dimensione));
    EXPECT_TRUE(logs.last().second.endsWith("Copy result: False"));
}

TEST_F(StickTransferTest, WhatIsCopiedAgain) {
    const QString da = folder.path() + "da/file";
    const QString a = folder.path() + "a/file";
    const QDateTime ieri = time.clock.now().addDays(-1);
    const QByteArray v7 = QByteArray("VANTORIGO-FILEVERSION:1.0.0.7") + '\0';
    const QByteArray v8 = QByteArray("VANTORIGO-FILEVERSION:1.0.0.8") + '\0';
    // The destination's time, in milliseconds from the source's.
    constexpr int copiato = 0;
    constexpr int altraOra = 60000;
    // How the rows are decided: another size means copy. For a program, equal markers mean keep,
    // even with another time. Otherwise the time decides: a destination from 0 to 1999 ms older
    // than the source counts as its copy, because FAT stores times in steps of two seconds; 2000
    // ms older or 1 ms newer does not.
    const struct {
        const char* caso;
        QByteArray sorgente, destinazione;
        int ora;
        bool program, copia;
    } casi[] = {
        {"the program copied last time", v7 + "x", v7 + "x", copiato, true, false},
        {"the same build installed again", v7 + "x", v7 + "x", altraOra, true, false},
        {"another build of the same size", v8 + "x", v7 + "x", altraOra, true, true},
        {"a program without marker of another time", "abc", "abc", altraOra, true, true},
        {"a program without marker copied last time", "abc", "abc", copiato, true, false},
        {"data of another time", "abc", "abc", altraOra, false, true},
        {"data copied last time", "abc", "abc", copiato, false, false},
        {"data copied last time onto a FAT stick (even seconds)", "abc", "abc", -1999, false, false},
        {"data older by two seconds", "abc", "abc", -2000, false, true},
        {"data written after the copy", "abc", "abc", 1, false, true},
        {"data of another size", "abcd", "abc", copiato, false, true},
        {"nothing there yet", "abc", {}, copiato, false, true},
    };
    for (const auto& c : casi) {
        QFile::remove(a);
        scrivi(da, c.sorgente);
        if (!c.destinazione.isNull())
            scrivi(a, c.destinazione);
        // Writing has stamped the files with the real time, so both are set afterwards. ReadWrite
        // keeps the content, which WriteOnly would empty, and setFileTime needs an open file.
        for (const auto& [nome, ora] : {std::pair{da, ieri}, std::pair{a, ieri.addMSecs(c.ora)}}) {
            QFile f(nome);
            if (f.open(QIODevice::ReadWrite))
                f.setFileTime(ora, QFileDevice::FileModificationTime);
        }
        EXPECT_EQ(FileDaCopiare(da, a, c.program), c.copia) << c.caso;
    }
}

// The audio flag gives the "au" setup for French, but with LiNoAudio the name falls back to "bp".
// Switching conLibroFoto off gives an empty name.
TEST(StickWriterTest, ContentsSetupForTheChoiceAndTheLanguage) {
    const struct {
        uint8_t contenuti;
        TLinguaggioId lingua;
        const char* setup;
    } casi[] = {
        {contenuti_key::Iniziali, liItaliano, "Contenuti Vantorigo USB bp.exe"},
        {contenuti_key::conAudio(contenuti_key::Iniziali, true), liFrancese, "Contenuti Vantorigo USB au.exe"},
        {contenuti_key::conAudio(contenuti_key::Iniziali, true), LiNoAudio, "Contenuti Vantorigo USB bp.exe"},
        {contenuti_key::conLibroFoto(contenuti_key::Iniziali, false), liItaliano, ""},
    };
    for (const auto& c : casi)
        EXPECT_EQ(NomeSetupContenuti(c.contenuti, c.lingua), c.setup) << int(c.contenuti) << ' ' << int(c.lingua);
}

// Below a minute the seconds are padded to two digits. From there on minutes are not turned into
// hours: 125 = 2 * 60 + 5 gives 2:05, and 3900 = 65 * 60 gives 65:00.
TEST(StickWriterTest, ElapsedTime) {
    const std::pair<int, const char*> casi[] = {
        {5, "05 secondi."}, {59, "59 secondi."}, {125, "2:05 minuti."}, {3900, "65:00 minuti."}};
    for (const auto& [secondi, testo] : casi)
        EXPECT_EQ(TempoImpiegato(secondi), testo);
}

} // namespace
