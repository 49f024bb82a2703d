/*
 * Runs the package tool in process, as its command line would, and checks exit code, output and
 * the files left behind. Image packages are built from a folder of pictures, variable packages
 * from a text file, and extracting must give the same content back. Exit code 0 is success, 1 a
 * file that cannot be used and 2 a wrong call. Every test works in its own temporary folder, and
 * output and errors hold only the latest run.
 */
#include "PkgBytes.h"

#include "PkgTool.h"
#include "packages/JfPkgVars.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

class PkgToolTest : public testing::Test {
protected:
    // The text streams live only for the call, so all they were given has reached both strings by
    // the time the caller looks at them.
    int run(const QStringList& arguments) {
        output.clear();
        errors.clear();
        QTextStream out(&output), err(&errors);
        return runPkgTool(arguments, out, err);
    }
    QString path(const QString& name) const { return env.folder.file(name); }
    // Creates missing folders on the way, so a name may contain a subfolder. A failed ASSERT
    // leaves only this function; the calling test goes on.
    void write(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A missing file gives the same empty result as an empty one, so tests that care ask
    // QFile::exists.
    QByteArray read(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    PackageEnvironment env;
    QString output, errors;
};

} // namespace

TEST_F(PkgToolTest, BuildsListsAndExtractsRoadSigns) {
    // The first two pictures have the same size but different colours, so only their bytes can
    // show that they were swapped.
    const QByteArray signs[] = {pkgbytes::jpeg(78, 65, qRgb(200, 0, 0)), pkgbytes::jpeg(78, 65, qRgb(0, 0, 200)),
                                pkgbytes::jpeg(40, 40, qRgb(0, 150, 0))};
    write(QStringLiteral("segni/1.jpg"), signs[0]);
    write(QStringLiteral("segni/12.jpg"), signs[1]);
    // The number in the name becomes the image's id, so this one is 3 despite the letters before
    // it and the upper-case extension; the text file below is left out.
    write(QStringLiteral("segni/Pag3.JPG"), signs[2]);
    write(QStringLiteral("segni/leggimi.txt"), "non una figura");

    ASSERT_EQ(run({"build", path("Signal.pim"), path("segni"), "--description", "Segnali"}), 0) << errors.toStdString();
    EXPECT_EQ(read(QStringLiteral("Signal.pim")).left(34), pkgbytes::header("JfPkgImages", 7));

    ASSERT_EQ(run({"list", path("Signal.pim")}), 0) << errors.toStdString();
    // Items are listed by number, 1, 3, 12, where file names would put 12 before Pag3. The second
    // size filled in is therefore that of signs[2].
    EXPECT_EQ(output, QStringLiteral("Firma: \\x01123456789\\x01JfPkgImages\nVersione: 7\nDescrizione: Segnali\n"
                                     "Elementi: 3\nId\tTipo\tByte\tDimensioni\n"
                                     "1\tTJPEGImage\t%1\t78x65\n3\tTJPEGImage\t%2\t40x40\n12\tTJPEGImage\t%3\t78x65\n")
                          .arg(signs[0].size())
                          .arg(signs[2].size())
                          .arg(signs[1].size()));

    ASSERT_EQ(run({"extract", path("Signal.pim"), path("fuori")}), 0) << errors.toStdString();
    EXPECT_EQ(read(QStringLiteral("fuori/1.jpg")), signs[0]);
    EXPECT_EQ(read(QStringLiteral("fuori/12.jpg")), signs[1]);
    // Extracted files are named after the id, so Pag3.JPG comes back as 3.jpg.
    EXPECT_EQ(read(QStringLiteral("fuori/3.jpg")), signs[2]);
}

TEST_F(PkgToolTest, VariablePackagesFromAndToText) {
    // In the file itself the name holds two backslashes and a backslash with n, the escapes for
    // one backslash and a line break. No line declares the folder Valori; it is made on the way to
    // Peso.
    const QByteArray text = "# configurazione\n"
                            "dir Scuola\n"
                            "string Scuola/Nome = Autoscuola \\\\Roma\\n\n"
                            "bool Scuola/Attiva = True\n"
                            "int Scuola/Codice = 1234\n"
                            "float Valori/Peso = 0.1\n";
    write(QStringLiteral("vrw.txt"), text);
    ASSERT_EQ(run({"build", path("Vrw.pva"), path("vrw.txt")}), 0) << errors.toStdString();
    ASSERT_EQ(run({"extract", path("Vrw.pva"), path("indietro.txt")}), 0) << errors.toStdString();
    // The text comes back normalised: the comment is gone, siblings are in order of name, and
    // Valori has a line of its own.
    EXPECT_EQ(read(QStringLiteral("indietro.txt")), "dir Scuola\n"
                                                    "bool Scuola/Attiva = True\n"
                                                    "int Scuola/Codice = 1234\n"
                                                    "string Scuola/Nome = Autoscuola \\\\Roma\\n\n"
                                                    "dir Valori\n"
                                                    "float Valori/Peso = 0.1\n");

    write(QStringLiteral("rotto.txt"), "int A = dodici\n");
    EXPECT_EQ(run({"build", path("Rotto.pva"), path("rotto.txt")}), 1);
    EXPECT_TRUE(errors.contains(QStringLiteral("riga 1: numero intero non valido"))) << errors.toStdString();
    EXPECT_FALSE(QFile::exists(path("Rotto.pva")));
}

// A path written back in front of " = " must read back as itself: one that could not is refused.
TEST_F(PkgToolTest, PathsThatCannotBeWrittenBackAreRefused) {
    // A folder name ending with a blank comes back trimmed on its own "dir" line.
    const QByteArray refused[] = {"dir Opzioni/Gamma = 1.25\n", "dir A = 1\nstring A = 1/B = 2\n", "string A\tB = x\n",
                                  "dir Scuola\x01\n",           "string A \\B = x\n",           "dir A \\B\n",
                                  "string A/B \\C = x\n"};
    // The first " = " ends the path, so a name containing one would be split in the wrong place.
    // Tabs and control characters are refused as well. A backslash separates folders like a slash,
    // so in "A \B" the folder name ends with a blank.
    for (const QByteArray& text : refused) {
        write(QStringLiteral("vrw.txt"), text);
        EXPECT_EQ(run({"build", path("Vrw.pva"), path("vrw.txt")}), 1) << text.toStdString();
        EXPECT_TRUE(errors.contains(QStringLiteral("percorso non valido"))) << errors.toStdString();
        // Holds only because no build in this test has succeeded yet; the valid text has to come
        // after the loop.
        EXPECT_FALSE(QFile::exists(path("Vrw.pva")));
    }
    // An equals sign without blanks around it and a blank at the start of an inner name are both
    // allowed. The last line splits at its first " = ", giving the path "A=B/ C/D" and the value
    // "E = F".
    write(QStringLiteral("vrw.txt"), "dir A=B/ C\nstring A=B/ C/D = E = F\n");
    ASSERT_EQ(run({"build", path("Vrw.pva"), path("vrw.txt")}), 0) << errors.toStdString();
    ASSERT_EQ(run({"extract", path("Vrw.pva"), path("indietro.txt")}), 0) << errors.toStdString();
    EXPECT_EQ(read(QStringLiteral("indietro.txt")), "dir A=B\ndir A=B/ C\nstring A=B/ C/D = E = F\n");

    // A package made elsewhere may hold such a name: its text says so rather than build another.
    TJfPkgVars vars;
    // The package itself accepts a folder name ending with a blank; only the text form cannot
    // express it.
    ASSERT_TRUE(vars.WriteString(QStringLiteral("Scuola /Nome"), QStringLiteral("Roma")));
    ASSERT_TRUE(vars.WriteInteger(QStringLiteral("Codice"), 7));
    ASSERT_TRUE(vars.SaveToFile(path("Spazio.pva")));
    ASSERT_EQ(run({"extract", path("Spazio.pva"), path("spazio.txt")}), 0) << errors.toStdString();
    // The comment stands for the whole folder: Nome inside it is not written either, and the run
    // still ends with 0.
    EXPECT_EQ(read(QStringLiteral("spazio.txt")), "int Codice = 7\n# nome non rappresentabile: Scuola \n");
}

TEST_F(PkgToolTest, BadFilesAndWrongUseFail) {
    write(QStringLiteral("Nuovo.pim"), pkgbytes::concat({pkgbytes::header("JfPkgImages", 8), pkgbytes::emptyString()}));
    EXPECT_EQ(run({"list", path("Nuovo.pim")}), 1);
    EXPECT_EQ(errors, QStringLiteral("vt-pkg: Nuovo.pim: Versione del file ' Nuovo.pim ' incorretta. (PkgImages).\n"));
    // Twenty bytes are less than the 34-byte header, so the file already fails there.
    write(QStringLiteral("Corto.pva"), pkgbytes::header("JfPkgVars", 4).left(20));
    EXPECT_EQ(run({"list", path("Corto.pva")}), 1);
    EXPECT_EQ(errors, QStringLiteral("vt-pkg: Corto.pva: Invalid property value\n"));

    write(QStringLiteral("doppi/5.jpg"), pkgbytes::jpeg(8, 8));
    write(QStringLiteral("doppi/Pag5.png"), pkgbytes::jpeg(8, 8));
    // 5.jpg and Pag5.png both carry the number 5, and the build ends with 1.
    EXPECT_EQ(run({"build", path("Doppi.pim"), path("doppi")}), 1);
    // An extension that names no package kind is wrong use and gives 2, like the missing file name
    // below, which also prints the usage text.
    EXPECT_EQ(run({"build", path("Libro.xyz"), path("doppi")}), 2);
    EXPECT_EQ(run({"list"}), 2);
    EXPECT_TRUE(errors.startsWith(QStringLiteral("Uso:")));
}
