/*
 * Writes the students list, the student archives and the settings of a demo installation by
 * driving the program's own classes. One table of invented students feeds the list, the archives
 * and the expiry lookup, so the three agree on codes and licence kinds. The archive and settings
 * writers work through program-wide values (folders, operating mode, executable path), which they
 * set for the call and put back before returning. Folder arguments must end with a separator,
 * because names are appended to them directly.
 */
#include "demo/DemoInstallation.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "engine/QuizSession.h"
#include "platform/AppDirs.h"
#include "settings/Opzioni.h"
#include "students/AllieviFile.h"

#include <QFileInfo>

namespace demo {

namespace {

// One row of the students list as plain text; an empty chiave or scadenza means the student has
// none.
struct DemoStudent {
    const char* codice;
    const char* cognome;
    const char* nome;
    const char* categoria;
    const char* chiave;
    const char* nascita;
    const char* scadenza;
};

// The codes and licence kinds are repeated in the plans of DemoRegister.cpp, so a change here has
// to be made there too.
constexpr DemoStudent kStudents[] = {
    {"0001", "Rossi", "Marco", "AB", "", "14/03/06", "30/09/27"},
    {"0002", "Bianchi", "Giulia", "AB", "GIULIA22", "02/11/05", "15/06/27"},
    {"0003", "Esposito", "Luca", "AM", "", "21/07/11", ""},
    {"0004", "Ferrari", "Chiara", "C", "", "09/01/99", "01/12/27"},
    {"0005", "Romano", "Davide", "QM", "", "30/05/95", ""},
    {"0006", "Gallo", "Sara", "KB", "", "18/08/01", ""},
    {"0007", "Conti", "Elena", "CG", "", "11/04/12", ""},
    {"0008", "Marino", "Paolo", "RB", "", "25/10/70", ""},
};

} // namespace

// Codes are compared as numbers, so "0001" in the table answers to 1.
QString permitExpiryOf(int code) {
    for (const DemoStudent& s : kStudents)
        if (QString::fromLatin1(s.codice).toInt() == code)
            return QString::fromLatin1(s.scadenza);
    return {};
}

bool writeStudentsList(const QString& fileName, QString* error) {
    FileAllievi list;
    int index = 0;
    for (const DemoStudent& s : kStudents) {
        REC_ALL rec;
        rec.Codice = QString::fromLatin1(s.codice);
        rec.Cognome = QString::fromUtf8(s.cognome);
        rec.Nome = QString::fromUtf8(s.nome);
        rec.CatPat = QString::fromLatin1(s.categoria);
        rec.Chiave = QString::fromLatin1(s.chiave);
        rec.DataN = QString::fromLatin1(s.nascita);
        rec.ScadFr = QString::fromLatin1(s.scadenza);
        rec.Localita = QStringLiteral("Vantorigo");
        rec.Presenza = 'S';
        // Records are numbered from 0 in table order.
        list.setRecord(index++, rec);
    }
    if (!list.salva(fileName)) {
        *error = list.errore();
        return false;
    }
    return true;
}

// Sets the folders and the mode that the session works with, then has it create the archives
// student by student. The masters for these licence kinds must already be in root.
bool writeStudentArchives(const QString& root, QString* error) {
    const QString previousMst = installPaths().PathMst;
    const QString previousAll = installPaths().PathAll;
    const TOperateModes previousMode = OperateMode;
    installPaths().PathMst = root;
    installPaths().PathAll = root + QStringLiteral("Schede/");
    OperateMode = omStandAlone;
    QuizSession session;
    bool built = true;
    for (const DemoStudent& s : kStudents) {
        if (!session.creaArchiviAllievo(QString::fromLatin1(s.codice).toInt(),
                                        ModalitaDaCodice(QString::fromLatin1(s.categoria)))) {
            *error = QStringLiteral("impossibile creare gli archivi dell'allievo ") + QLatin1String(s.codice);
            built = false;
            // Leaves the loop rather than the function, so that the folders and the mode below are
            // restored after a failure as well.
            break;
        }
    }
    installPaths().PathMst = previousMst;
    installPaths().PathAll = previousAll;
    OperateMode = previousMode;
    return built;
}

bool writeSettings(const QString& programDir, const QString& root, TOperateModes mode, QString* error) {
    const QString previousExecutable = platform::executablePath();
    const TOperateModes previousMode = OperateMode;
    // The settings file is named after the executable, so this path decides where the options are
    // read and written.
    platform::setExecutablePathForTesting(programDir + QStringLiteral("Vantorigo"));
    OperateMode = mode;

    // Reading the missing file first gives every option its default word.
    TOpzioni options;
    options.RW_Opzioni(ofmRead, QStringLiteral("vt-demo"));
    // Set again so that the write below runs in the requested mode, whatever the read left here.
    OperateMode = mode;
    // Each pair is an option and its folder under root; an empty second part means root itself.
    // With root "/demo/", PathAudFolder becomes "/demo/Audio/".
    const QString folders[][2] = {
        {QStringLiteral("PathRdbFolder"), {}},         {QStringLiteral("PathRdtFolder"), {}},
        {QStringLiteral("PathRprFolder"), {}},         {QStringLiteral("PathMstFolder"), {}},
        {QStringLiteral("PathAllFolder"), "Schede/"},  {QStringLiteral("PathStuFolder"), "Allievi/"},
        {QStringLiteral("PathVrpFolder"), "Program/"}, {QStringLiteral("PathSgnFolder"), "Signal/"},
        {QStringLiteral("PathFotFolder"), "Photo/"},   {QStringLiteral("PathLibFolder"), "Book/"},
        {QStringLiteral("PathCrsFolder"), "Cross/"},   {QStringLiteral("PathVidFolder"), "Video/"},
        {QStringLiteral("PathAudFolder"), "Audio/"},   {QStringLiteral("PathHtmFolder"), "Html/"},
        {QStringLiteral("PathBakFolder"), "Backup/"},
    };
    for (const auto& folder : folders)
        options.Param_EPath.SetParameter(folder[0], root + folder[1]);
    // The demo keeps a full daily log, so a person trying the program can follow what it did.
    options.Param_EBase.SetParameter(QStringLiteral("PAppFileLogging"), QStringLiteral("Completo"));
    options.CodiceInsegnante = QString::fromLatin1(TeacherCode);
    options.NomeAutoscuola = QString::fromLatin1(SchoolName);
    options.RW_Opzioni(ofmWrite, QStringLiteral("vt-demo"));

    // Asked for while the demo's executable path is still set; after the restore the name would be
    // that of the running program.
    const QString written = TOpzioni::settingsFileName();
    platform::setExecutablePathForTesting(previousExecutable);
    OperateMode = previousMode;
    // The write call gives no result here, so the presence of the file decides between success and
    // failure.
    if (!QFileInfo::exists(written)) {
        *error = QStringLiteral("impossibile scrivere le impostazioni ") + written;
        return false;
    }
    return true;
}

} // namespace demo
