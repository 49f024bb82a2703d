/*
 * Follows a stick from the school that writes it to the program started from it at home. The first
 * test builds the archive, extracts it and writes it to a faked drive, then resets the globals and
 * logs in using the stick's own folder and start arguments. The second has the demo code write an
 * answered stick and reads its header file back. Paths, settings and login hooks are globals
 * shared by both halves, so the order of resetting and setting them matters.
 */
#include "stick/model/StickFixture.h"

#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "demo/DemoAnsweredStick.h"
#include "demo/DemoInstallation.h"
#include "demo/DemoTree.h"
#include "engine/QuizSession.h"
#include "engine/RandomSource.h"
#include "engine/SheetComposer.h"
#include "platform/AppDirs.h"
#include "quiz/SessionLinks.h"
#include "settings/Opzioni.h"
#include "shell/LoginShell.h"
#include "stick/model/StickArchive.h"
#include "stick/model/StickTransfer.h"
#include "widgets/DialogScript.h"

#include <QFile>

namespace {

// The small demo school, and the program files of the station's installation.
class StickEditionTest : public StickTestWith<DialogScript> {
protected:
    StickEditionTest() {
        demo::DemoTreeOptions options;
        options.small = true;
        QString errore;
        EXPECT_TRUE(demo::buildDemoTree(scuola(), options, &errore)) << errore.toStdString();
        for (const char* nome : {"Vantorigo", "libvantorigo-media.so", "libvantorigo-network.so"}) {
            QFile f(platform::executableDir() + nome);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            // The program files hold a marker with a version, a zero byte and 1000 filler bytes,
            // 1030 in all: enough to be found and copied, not to be run.
            f.write(QByteArray("VANTORIGO-") + "FILEVERSION:1.0.0.3" + '\0' + QByteArray(1000, 'p'));
        }
        OperateMode = omVtScServer;
        studentSession().ModoQuiz = mqAuto;
        installPaths().PathRdb = installPaths().PathMst = scuola();
        installPaths().PathAll = scuola() + "Schede/";
        installPaths().PathStu = scuola() + "Allievi/";
    }
    // These globals outlive the test. Without this the next one would start with this one's login
    // hooks, settings and executable path.
    ~StickEditionTest() override {
        unlinkSessionFromLogin();
        loginServices() = LoginServices{};
        Opzioni = TOpzioni();
        platform::setExecutablePathForTesting({});
    }

    QString scuola() const { return folder.path() + "demo/"; }
    QString chiavetta() const { return root() + "E/Vantorigo"; }
};

TEST_F(StickEditionTest, TheProgramOnAWrittenStickLogsItsStudentIn) {
    // At school: student 0002's stick E: with 40 normal questions and one exam sheet.
    QuizSession scuolaSessione;
    ASSERT_TRUE(scuolaSessione.LoadMasterFilesForModeQuiz(mqAuto));
    ClientDataSet archivio;
    ASSERT_TRUE(archivio.LoadFromFile(GetNameArkAllievo(2)));
    SeededRandomSource caso(42);
    // The shuffle and the archive builder draw from the same seeded source, so moving this call
    // can change which questions are picked.
    ShuffleArrCapitoliEsame(chapterSchemeFor(mqAuto), caso);
    TStickArchive fase1(scuolaSessione, caso);
    TArrDomkeySeq arr{};
    // 40 and 30 make the 70 passed to MakeKeyArchive, which is also the record count expected
    // after the login at home.
    arr[ksNormali].NumeroDomande = 40;
    arr[ksEsame].NumeroDomande = 30;
    QString nome;
    const QString immagine = installPaths().PathMst + "CustomKey/";
    ASSERT_TRUE(fase1.MakeKeyArchive(immagine, archivio, {2, "BIANCHI", "GIULIA", "B", 0}, arr, 70, nome));
    TStickTransfer fasi23;
    fasi23.modo = mqAuto;
    qint64 dimensione = 0;
    ASSERT_TRUE(fasi23.ExtractFileKey(immagine, "VTK0002.RKD", dimensione));
    // The drive and its free space must exist before the write step. The cast comes before the
    // shift so that it is done in 64 bits; the result is 1 GiB.
    drives.fake.plug(root() + "E");
    drives.fake.free[chiavetta()] = qint64(1) << 30;
    ASSERT_TRUE(fasi23.WriteFileKey(immagine, chiavetta(), "E:", "VTK0002.RKD"));

    // At home: the program copied onto the stick starts with the stick edition's arguments, as the
    // login window's start does, and finds everything on the stick.
    ResetGlobalsForTesting();
    platform::setExecutablePathForTesting(chiavetta() + "/Vantorigo");
    Opzioni = TOpzioni();
    // Set after Opzioni is replaced, since that assignment would drop the hook, and before the
    // settings and parameters are read.
    Opzioni.hooks.arguments = [] { return QStringList{"-rk2010", "-m:omCustomKey"}; };
    Opzioni.RW_Opzioni(ofmRead, "test");
    QString codice, cognome, nomeAllievo, patente;
    ASSERT_TRUE(
        Opzioni.LeggiParam(codice, cognome, nomeAllievo, patente, studentSession().InfoCustomAllievo.LinguaTxtDom));
    studentSession().CodiceAllievo = codice.toInt();
    EXPECT_EQ(OperateMode, omCustomKey);
    // Canonical paths keep a trailing slash or a link from making the same folder look different.
    EXPECT_EQ(QDir(installPaths().PathMst).canonicalPath(), QDir(chiavetta()).canonicalPath());

    QuizSession casa;
    linkSessionToLogin(casa);
    QList<int> menu;
    // Records each arrival at the menu. The list must end as a single 2: reached once, with the
    // code read from the stick.
    loginServices().gotoMenuGenerale = [&] { menu << studentSession().CodiceAllievo; };
    LoginShell login;
    // Both arguments are empty, so the student has to come from what was read above.
    EXPECT_TRUE(login.vTLogin({}, {}));
    EXPECT_EQ(menu, QList<int>{2});
    ASSERT_NE(casa.CdsAllievo(), nullptr);
    EXPECT_EQ(QFileInfo(casa.CdsAllievo()->FileName()).canonicalFilePath(),
              QFileInfo(chiavetta() + "/VTK0002.RKD").canonicalFilePath());
    EXPECT_EQ(casa.CdsAllievo()->RecordCount(), 70);
    EXPECT_EQ(studentSession().InfoCustomAllievo.Cogn_Allievo, "BIANCHI");
}

// The demo's stick brought back names the demo school, as the school's own writer does: the import
// takes a stick naming no school only with the register's code and name.
TEST_F(StickEditionTest, TheDemosAnsweredStickNamesItsSchool) {
    // Differs from the demo school's name on purpose: the stick must carry the demo's name while
    // this setting reads the same afterwards.
    Opzioni.NomeAutoscuola = "Scuola del test";
    QString errore;
    ASSERT_TRUE(demo::writeAnsweredStick(scuola(), &errore)) << errore.toStdString();
    EXPECT_EQ(Opzioni.NomeAutoscuola, "Scuola del test") << "the settings are given back";
    QString codice, cognome, nome, patente, riga3, riga10, riga11;
    int lingua = 0;
    int domande = 0;
    TTopicSet argomenti;
    ASSERT_TRUE(Opzioni.LeggiDatAllKey(scuola() + "drives/F/Vantorigo/Allievo.dat", codice, cognome, nome, patente,
                                       lingua, argomenti, domande, riga3, riga10, riga11));
    EXPECT_EQ(codice.trimmed().toInt(), 2);
    EXPECT_EQ(riga10, QString::fromLatin1(demo::SchoolName));
}

} // namespace
