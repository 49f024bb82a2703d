/*
 * Puts a fake stick through the check and the report, whole or spoilt in one place, and compares
 * texts, flags and row marks. PreReadCustomKey gives a verdict first; TKeyReport::Compila takes
 * that verdict, tries the stick row by row and builds HTML, and withReport joins both results for
 * the status line. The two can disagree, as when the student's archive reads but a module is from
 * another build. The last test fills the stick with the real writer from the built program, then
 * damages a module.
 */
#include "StickFixture.h"

#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "platform/AppDirs.h"
#include "stick/model/KeyCheck.h"
#include "stick/model/StickTransfer.h"
#include "support/FakeStick.h"

#include <QFile>
#include <QRegularExpression>

#include <functional>

#include <sys/stat.h>

namespace {

class KeyCheckTest : public StickTest {
protected:
    // The check takes the licence kind from the session, not from the stick, so the mode must be
    // set before verifica() runs.
    KeyCheckTest() { studentSession().ModoQuiz = mqAuto; }
    FakeStick stick{root() + "E"};

    TVerdettoKey verifica() { return PreReadCustomKey(stick.mount(), "E:"); }
    // The report's marks, row by row.
    static QStringList segni(const QString& html) {
        // Each row carries one IMG, so the digits joined in order read as the row marks: 1 for a
        // row that passed, 0 for one that failed, and 3 where the guide is absent or too small.
        QStringList out;
        for (const QRegularExpressionMatch& m : QRegularExpression("idx:(\\d)").globalMatch(html))
            out << m.captured(1);
        return out;
    }
};

const QString kMancano = "Errore, la chiavetta E: contiene Vantorigo ma mancano alcuni files indispensabili.";
const QString kDatiErrati = "Errore, la chiavetta E: contiene Vantorigo ma i dati allievo non sono corretti.";

TEST_F(KeyCheckTest, VerdictsAndReportEndings) {
    struct Caso {
        const char* nome;
        std::function<void(FakeStick&)> prepara;
        QString testo;
        // errore and ok are not opposites: a blank stick has neither and a stick without its guide
        // has both, since ok says that the student's archive could be read.
        bool errore;
        bool ok;
        QString codice;
        bool rapportoOk;
        QString segniRapporto; // one mark per row
    };
    const auto completa = [](FakeStick& s) { ASSERT_TRUE(s.writeComplete()); };
    const QString okBianchi =
        QString::fromUtf8("OK, la chiavetta E: contiene Vantorigo dell'allievo 0002 Bianchi Giulia, è possibile "
                          "leggere o sovrascrivere.");
    const QList<Caso> casi = {
        {"blank stick", [](FakeStick& s) { QDir().mkpath(s.mount()); }, "La chiavetta E: non contiene Vantorigo.",
         false, false, "", false, "000000000300"},
        {"written stick", completa, okBianchi, false, true, "2", true, "111111111111"},
        {"no Allievo.dat",
         [&](FakeStick& s) {
             // Without Allievo.dat no student is known, so the archive cannot be named and its
             // row, the last, fails too, although the file is there.
             completa(s);
             s.remove("Allievo.dat");
         },
         kMancano, true, false, "", false, "111111111100"},
        {"student file is a pipe",
         [&](FakeStick& s) {
             // A pipe has a name in the folder like a file, but opening it for reading normally
             // blocks until somebody writes to it. The check has to see that it is no regular
             // file, or this case would hang instead of failing.
             completa(s);
             s.remove("Allievo.dat");
             ASSERT_EQ(::mkfifo(QFile::encodeName(s.path("Allievo.dat")).constData(), 0600), 0);
         },
         kMancano, true, false, "", false, "111111111100"},
        {"guide one byte short",
         [&](FakeStick& s) {
             // The verdict is content with the guide being there, the report also wants its size:
             // 512000 bytes pass the first and fail the second.
             completa(s);
             s.writeSized("Vantorigo.pdf", 512000);
         },
         okBianchi, false, true, "2", false, "111111111311"},
        {"no guide",
         [&](FakeStick& s) {
             completa(s);
             s.remove("Vantorigo.pdf");
         },
         kMancano, true, true, "2", false, "111111111311"},
        {"sequence line 0",
         [&](FakeStick& s) {
             // The third line, the sequence, is refused at 0. In the name, the hex escape stops at
             // the G because that is no hex digit; a first name starting with A to F would be
             // swallowed by it and needs a split literal.
             completa(s);
             s.writeFile("Allievo.dat", "2\r\nBIANCHI\xa7GIULIA\r\n0\r\n");
         },
         kDatiErrati, true, false, "", false, "111111111110"},
        {"code not a number",
         [&](FakeStick& s) {
             completa(s);
             s.writeFile("Allievo.dat", "abc\r\nBIANCHI\xa7GIULIA\r\n2  {2: tsCustom}\r\n");
         },
         kDatiErrati, true, false, "", false, "111111111110"},
        {"code above 9999",
         [&](FakeStick& s) {
             // Archive names carry the code in four digits, as in VTK0002.RKD, so 10000 is the
             // first one too large.
             completa(s);
             s.writeStudent("10000", "BIANCHI", "GIULIA");
         },
         kDatiErrati, true, false, "", false, "111111111110"},
        {"unreadable archive",
         [&](FakeStick& s) {
             completa(s);
             s.writeFile("VTK0002.RKD", "garbage");
         },
         QString::fromUtf8("Errore, la chiavetta E: contiene Vantorigo ma l'archivio allievo non è accessibile."), true,
         false, "2", false, "111111111110"},
        {"empty archive",
         [&](FakeStick& s) {
             completa(s);
             s.writeArchive("VTK0002.RKD", 0);
         },
         QString::fromUtf8("Errore, la chiavetta E: contiene Vantorigo ma l'archivio allievo non è accessibile."), true,
         false, "2", false, "111111111110"},
        {"master of 499 records",
         [&](FakeStick& s) {
             // Too few records leave the verdict at OK; it is the report that counts them and
             // fails the third row.
             completa(s);
             s.writeTable("NQM2016.RKD", 499);
         },
         okBianchi, false, true, "2", false, "110111111111"},
        {"empty crossroads table",
         [&](FakeStick& s) {
             completa(s);
             s.writeTable("rk_cross.cds", 0);
         },
         okBianchi, false, true, "2", false, "111111110111"},
        // The program and its modules are judged by what they are, not by their size.
        {"program of zeros",
         [&](FakeStick& s) {
             // The size is the usual one but the contents are not; the rows of both modules fall
             // together with the program's, giving three zeros.
             completa(s);
             s.writeSized("Vantorigo", FakeStick::kProgramSize);
         },
         okBianchi, false, true, "2", false, "111100011111"},
        {"module of zeros",
         [&](FakeStick& s) {
             completa(s);
             s.writeSized("libvantorigo-network.so", FakeStick::kProgramSize);
         },
         okBianchi, false, true, "2", false, "111110111111"},
        {"module of another build",
         [&](FakeStick& s) {
             completa(s);
             s.writeProgram("libvantorigo-media.so", "0.9.0.0");
         },
         okBianchi, false, true, "2", false, "111111011111"},
        {"module of this build as small as a Release one",
         [&](FakeStick& s) {
             completa(s);
             s.writeProgram("libvantorigo-media.so", {}, 105'840);
         },
         okBianchi, false, true, "2", true, "111111111111"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Leftovers of the case before, such as the pipe or a spoilt table, would change this
        // case's marks.
        QDir(root() + "E").removeRecursively();
        c.prepara(stick);
        const TVerdettoKey v = verifica();
        EXPECT_EQ(v.testo, c.testo);
        EXPECT_EQ(v.errore, c.errore);
        EXPECT_EQ(v.ok, c.ok);
        EXPECT_EQ(v.codice, c.codice);
        EXPECT_EQ(v.cognome.isEmpty(), c.codice.isEmpty());

        TKeyReport rapporto;
        EXPECT_EQ(rapporto.Compila(stick.mount(), v), c.rapportoOk);
        EXPECT_EQ(segni(rapporto.html()).join(""), c.segniRapporto);
        EXPECT_TRUE(rapporto.html().contains(c.rapportoOk ? "Chiavetta OK, esecuzione di Vantorigo consentita."
                                                          : "Chiavetta non valida, esecuzione non consentita."));
        // The status line after the report: a stick the report refuses is never called OK there.
        const TVerdettoKey dopo = withReport(v, c.rapportoOk);
        EXPECT_EQ(dopo.ok, c.rapportoOk);
        // The report's refusal replaces an OK text and no other. With the guide too small, ok
        // turns false, errore true and the text changes; with Allievo.dat absent the text already
        // says what is wrong and stays.
        const bool rifiutataDalRapporto = c.testo == okBianchi && !c.rapportoOk;
        EXPECT_EQ(dopo.testo, rifiutataDalRapporto
                                  ? QString::fromUtf8("Chiavetta non valida, esecuzione non consentita. "
                                                      "Verificare l'unità removibile e riscrivere la "
                                                      "chiavetta.")
                                  : c.testo);
        EXPECT_EQ(dopo.errore, c.errore || rifiutataDalRapporto);
    }
}

TEST_F(KeyCheckTest, AnotherLicenceKindsStickMissesItsMasterYetItsArchiveReads) {
    ASSERT_TRUE(stick.writeComplete(mqAuto));
    // The stick is written for mqAuto and then read as mqCig: rows three and four fail, the master
    // among them, while the student's archive still reads.
    studentSession().ModoQuiz = mqCig;
    const TVerdettoKey v = verifica();
    EXPECT_EQ(v.testo, kMancano);
    EXPECT_TRUE(v.errore);
    EXPECT_TRUE(v.ok);
    TKeyReport rapporto;
    EXPECT_FALSE(rapporto.Compila(stick.mount(), v));
    EXPECT_EQ(segni(rapporto.html()).join(""), "110011111111");
}

TEST_F(KeyCheckTest, ReportRowsArriveOneByOneAsHtml) {
    ASSERT_TRUE(stick.writeComplete());
    // A leading slash puts the file in the stick's root, a plain name in the program's folder. The
    // nine bytes of the second setup are too few, and this alone makes Compila return false.
    ASSERT_TRUE(stick.writeSized("/Contenuti Vantorigo USB au.exe", 600000));
    ASSERT_TRUE(stick.writeFile("Contenuti Vantorigo USB bp.exe", "too small"));
    QStringList passi;
    TKeyReport rapporto;
    rapporto.riga = [&](const QString& html) { passi << html; };
    EXPECT_FALSE(rapporto.Compila(stick.mount(), verifica()));

    // Each row is added to what was there; the setups follow the file rows that all passed.
    ASSERT_EQ(passi.size(), 15);
    for (int i = 1; i < passi.size(); ++i)
        EXPECT_TRUE(passi[i].startsWith(passi[i - 1])) << i;
    const QString cartella = stick.folder();
    EXPECT_EQ(passi[0], QString(52, '_') +
                            "<br><br>&nbsp;&nbsp;<IMG src=\"idx:1\" align=\"middle\">   "
                            "<FONT face=\"Lucida Sans Typewriter\">Cartella vT [" +
                            cartella + "]\r\n");
    EXPECT_TRUE(passi[1].endsWith("accesso r/w [" + cartella + "TestDir]\r\n"));
    // Steps 0 to 11 are the twelve file rows, 12 and 13 the two setups, and 14 adds the closing
    // text.
    EXPECT_TRUE(passi[11].endsWith("dbase allievo [" + cartella + "VTK0002.RKD]\r\n"));
    EXPECT_TRUE(passi[12].contains("<IMG src=\"idx:0\" align=\"middle\">   base libro+foto in folder<br>"));
    EXPECT_TRUE(passi[13].contains("<IMG src=\"idx:1\" align=\"middle\">   base libro+foto+audio in root<br>"));
    EXPECT_TRUE(passi[13].contains("[" + stick.mount() + "Contenuti Vantorigo USB au.exe]&nbsp;"));
    EXPECT_TRUE(
        passi[14].endsWith(QString::fromUtf8("Verificare l'unità removibile e riscrivere la chiavetta.</FONT>")));
    // The probe folder is gone again.
    EXPECT_EQ(QDir(cartella).entryList({"TestDir*"}, QDir::AllEntries), QStringList());

    // A row that fails hides the setups.
    stick.remove("Signal.pim");
    // The same report object is used again, so Compila has to begin with empty HTML; otherwise the
    // setup rows of the first run would still be found.
    EXPECT_FALSE(rapporto.Compila(stick.mount(), verifica()));
    EXPECT_FALSE(rapporto.html().contains("base libro"));
}

TEST_F(KeyCheckTest, ContentsAlreadyOnTheStick) {
    ASSERT_TRUE(stick.writeComplete());
    EXPECT_EQ(RilevaContenutiChiavetta(stick.folder(), mqAuto), TContenutiPresenti::Nessuno);
    // An audio setup counts only where the licence kind has Italian audio.
    ASSERT_TRUE(stick.writeSized("Contenuti Vantorigo USB au.exe", 10));
    // Ten bytes are enough to be recognised here, whereas the report also judges a setup by its
    // size.
    EXPECT_EQ(RilevaContenutiChiavetta(stick.folder(), mqAuto), TContenutiPresenti::LibroFotoAudio);
    EXPECT_EQ(RilevaContenutiChiavetta(stick.folder(), mqSuperC), TContenutiPresenti::Nessuno);
    EXPECT_EQ(RilevaContenutiChiavetta(stick.folder(), mqCig), TContenutiPresenti::Nessuno);
    // The photos-and-book setup in the root comes first.
    ASSERT_TRUE(stick.writeSized("/Contenuti Vantorigo USB bp.exe", 10));
    // The audio setup is still in the folder, so both are present and the order of the search
    // decides.
    EXPECT_EQ(RilevaContenutiChiavetta(stick.folder(), mqAuto), TContenutiPresenti::LibroFoto);
}

// The folder of the build whose program and modules a stick gets: the one these tests belong to,
// or the one VT_PROGRAM_BUILD names (scripts/stick-check points it at a Release build).
QString cartellaBuild() {
    const QString altra = qEnvironmentVariable("VT_PROGRAM_BUILD");
    return QDir::cleanPath(altra.isEmpty() ? QStringLiteral(VT_BUILD_TREE) : altra) + '/';
}

// This build's marker with its last digit changed: the same length, another build.
QByteArray altraVersione(QByteArray marker) {
    // The marker comes by value, so the caller's stays as it was. It must not be empty and must
    // end in a digit: 4 becomes 5, while 9 goes down to 8 because the character after 9 is no
    // digit.
    char& ultima = marker[marker.size() - 1];
    ultima = ultima == '9' ? '8' : char(ultima + 1);
    return marker;
}

// The stick writer's own output, from school files shaped as a real installation's and the
// program and modules as the build made them.
TEST_F(KeyCheckTest, AStickWrittenFromTheBuiltProgramPassesTheCheck) {
    installPaths().PathRdb = folder.path() + "rdb/";
    installPaths().PathMst = folder.path() + "mst/";
    FakeStick scuola(folder.path() + "scuola");
    ASSERT_TRUE(scuola.writeComplete());
    const auto sposta = [&](const QString& nome, const QString& dove) {
        QDir().mkpath(QFileInfo(dove).path());
        ASSERT_TRUE(QFile::rename(scuola.path(nome), dove)) << nome.toStdString();
    };
    const QString build = cartellaBuild();
    for (const char* nome : {"app/Vantorigo", "media/libvantorigo-media.so", "network/libvantorigo-network.so"}) {
        const QString reale = build + "src/" + nome;
        // Checked before linking: a symbolic link to a missing file is created without complaint,
        // and the trouble would show only later, in the writer.
        ASSERT_TRUE(QFileInfo(reale).isFile()) << reale.toStdString();
        ASSERT_TRUE(QFile::link(reale, platform::executableDir() + QFileInfo(reale).fileName()));
    }
    for (const char* nome : {"Signal.pim", "rk_cross.cds"})
        sposta(nome, installPaths().PathRdb + "Program/" + nome);
    sposta("NQM2016.RKD", installPaths().PathMst + "NQM2016.RKD");
    sposta("ARG2013.XML", installPaths().PathMst + "ARG2013.XML");
    sposta("Vantorigo.pdf", installPaths().PathMst + "Guide/Vantorigo_Key.pdf");
    const QString immagine = installPaths().PathMst + "CustomKey/";
    // Just the student's two files are put in the image beforehand; ExtractFileKey has to add the
    // rest before WriteFileKey copies the image to the stick.
    sposta("VTK0002.RKD", immagine + "VTK0002.RKD");
    sposta("Allievo.dat", immagine + "Allievo.dat");

    drives.fake.plug(root() + "E");
    drives.fake.free[stick.mount() + "Vantorigo"] = qint64(1) << 40;
    TStickTransfer scrittore;
    qint64 dimensione = 0;
    ASSERT_TRUE(scrittore.ExtractFileKey(immagine, "VTK0002.RKD", dimensione));
    ASSERT_TRUE(scrittore.WriteFileKey(immagine, stick.mount() + "Vantorigo", "E:", "VTK0002.RKD"));

    const TVerdettoKey v = verifica();
    EXPECT_TRUE(v.ok) << v.testo.toStdString();
    EXPECT_FALSE(v.errore);
    TKeyReport rapporto;
    EXPECT_TRUE(rapporto.Compila(stick.mount(), v)) << rapporto.html().toStdString();

    // The same stick once a module was spoilt: cut short, overwritten, or one of another build.
    const QString media = stick.path("libvantorigo-media.so");
    const QString copia = folder.path() + "media.so";
    ASSERT_TRUE(QFile::copy(media, copia));
    const auto leggi = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray originale = leggi(copia);
    const QByteArray marcatore(vt_build_marker);
    // If the marker were absent, replace() below would change nothing and the third case would put
    // an undamaged module on the stick.
    ASSERT_TRUE(originale.contains(marcatore));
    const struct {
        const char* nome;
        QByteArray byte;
    } guasti[] = {
        {"cut short", originale.left(originale.size() * 3 / 4)},
        {"garbage", QByteArray(originale.size(), 'x')},
        {"another build's", QByteArray(originale).replace(marcatore, altraVersione(marcatore))},
    };
    for (const auto& g : guasti) {
        SCOPED_TRACE(g.nome);
        ASSERT_TRUE(stick.writeFile("libvantorigo-media.so", g.byte));
        EXPECT_FALSE(rapporto.Compila(stick.mount(), verifica()));
        // Each damaged module is made from originale, so the damages do not add up; the media row,
        // the seventh, is the one that fails while the program and the network module keep their
        // marks.
        EXPECT_EQ(segni(rapporto.html()).join(""), "111111011111");
    }
}

} // namespace
