/*
 * Checks the verdict that PreReadCustomKey gives on a stick's Vantorigo folder. One test takes a
 * single stick through successive states, from no folder to a complete copy and then to damaged
 * ones, so each check builds on the files left by the one before.
 */
#include "StickFixture.h"

#include "admin/KeyCheck.h"
#include "settings/Opzioni.h"

#include <QFile>

namespace {

class KeyCheckTest : public StickTest {
protected:
    KeyCheckTest() { ModoQuiz = mqAuto; }
    QString cartella() const { return root() + "E/Vantorigo/"; }
    // Creates the folder on first use and truncates an existing file, so a second call with the
    // same name replaces its contents.
    void scrivi(const QString& nome, const QByteArray& dati = "x") {
        QDir().mkpath(cartella());
        QFile f(cartella() + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dati);
    }
    void chiavettaScritta() {
        for (const char* nome : {"Vantorigo", "libvantorigo-media.so", "libvantorigo-network.so", "NQM2016.RKD",
                                 "ARG2013.XML", "Signal.pim", "rk_cross.cds", "Vantorigo.pdf"})
            scrivi(QLatin1String(nome));
        ASSERT_TRUE(Opzioni.ScriviDatAllKey(cartella() + "Allievo.dat", "0002", "BIANCHI", "GIULIA", "AB", 1, tsCustom,
                                            300, TTopicSet(), "--------"));
        ASSERT_TRUE(writeArchive(2, {}, 5));
        // QFile::copy does not overwrite, so this helper fails if VTK0002.RKD is already on the
        // stick.
        ASSERT_TRUE(QFile::copy(GetNameArkAllievo(2), cartella() + "VTK0002.RKD"));
    }
};

TEST_F(KeyCheckTest, Verdicts) {
    TVerdettoKey v = PreReadCustomKey(root() + "E", "E:");
    EXPECT_EQ(v.testo, "La chiavetta E: non contiene Vantorigo.");
    EXPECT_FALSE(v.errore);
    EXPECT_FALSE(v.ok);

    chiavettaScritta();
    v = PreReadCustomKey(root() + "E", "E:");
    EXPECT_EQ(v.testo,
              QString::fromUtf8("OK, la chiavetta E: contiene Vantorigo dell'allievo 0002 Bianchi Giulia, è possibile "
                                "leggere o sovrascrivere."));
    EXPECT_TRUE(v.ok);
    // Compared as a number, so padding and leading zeros don't matter: "0002" gives 2.
    EXPECT_EQ(v.codice.trimmed().toInt(), 2);

    // Another licence kind's master: files missing, the archive still reads.
    ModoQuiz = mqCig;
    v = PreReadCustomKey(root() + "E", "E:");
    // The text reports an error, yet ok stays true here, unlike the same text at the end of the
    // test.
    EXPECT_EQ(v.testo, "Errore, la chiavetta E: contiene Vantorigo ma mancano alcuni files indispensabili.");
    EXPECT_TRUE(v.ok);
    ModoQuiz = mqAuto;

    scrivi("VTK0002.RKD", "garbage");
    v = PreReadCustomKey(root() + "E", "E:");
    EXPECT_EQ(v.testo, QString::fromUtf8("Errore, la chiavetta E: contiene Vantorigo ma l'archivio allievo non è "
                                         "accessibile."));
    EXPECT_TRUE(v.errore);

    // The archive is still garbage at this point, so the verdict shows that a missing file is
    // reported ahead of an unreadable archive.
    QFile::remove(cartella() + "Allievo.dat");
    v = PreReadCustomKey(root() + "E", "E:");
    EXPECT_EQ(v.testo, "Errore, la chiavetta E: contiene Vantorigo ma mancano alcuni files indispensabili.");
    EXPECT_FALSE(v.ok);
}

} // namespace
