/*
 * Tests the files one student needs in one licence kind and keeps the outcome as flags and as
 * HTML. CheckFilesNeedful looks up the names and the record minimum by mode, then sends each
 * result through required or optional, which lower m_ok or raise m_missing and leave the text to
 * line. Both flags and the text start afresh with every run, so the accessors tell of the latest
 * one. In a server's run that passed, the register of students may be prepared as well.
 */
#include "shell/CheckFilesNeedful.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/LogText.h"
#include "core/WaitCursor.h"
#include "platform/PathMap.h"
#include "settings/Opzioni.h"
#include "students/QuizFiles.h"
#include "toolbox/TrkTools.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString Rule = QString(70, QLatin1Char('_'));

struct Row {
    TModalitaQuiz mode;
    const char* title;
    const char* master;
    const char* topics;
    const char* book;
    int minRecords;
};

// Every licence kind not listed is checked as A/B.
const Row kAuto{mqAuto, "AB...", "NQM2016.RKD", "ARG2013.XML", "BKM2013.PIM", 7144};
const Row kRows[] = {
    {mqCig, "CG...", "CQM2015.RKD", "ARGCIGC.XML", "BKC2014.PIM", 2056},
    {mqAm, "AM...", "CQM2015.RKD", "ARGCIGC.XML", "BKC2014.PIM", 2047},
    {mqSuperC1, "C1...", "SQM2014.1.RKD", "ARGCDE1.XML", "BKS2016.PIM", 1292},
    {mqSuperC0, "C0...", "SQM2014.2.RKD", "ARGCDE2.XML", "BKS2016.PIM", 664},
    {mqSuperC, "C...", "SQM2014.3.RKD", "ARGCDE3.XML", "BKS2016.PIM", 3196},
    {mqSuperCx, "Cx...", "SQM2014.4.RKD", "ARGCDE4.XML", "BKS2016.PIM", 1904},
    {mqSuperD1, "D1...", "SQM2014.5.RKD", "ARGCDE5.XML", "BKS2016.PIM", 1126},
    {mqSuperD, "D...", "SQM2014.6.RKD", "ARGCDE6.XML", "BKS2016.PIM", 2963},
    {mqSuperDx, "Dx...", "SQM2014.7.RKD", "ARGCDE7.XML", "BKS2016.PIM", 1837},
    {mqOld1M, "CQC 2019 CM...", "QQM2019.1.RKD", "ARG2019.1.XML", "", 3398},
    {mqOld2P, "CQC 2019 CP...", "QQM2019.2.RKD", "ARG2019.2.XML", "", 3462},
    {mqOld3M, "CQC 2019 XM...", "QQM2019.3.RKD", "ARG2019.3.XML", "", 1494},
    {mqOld4P, "CQC 2019 XP...", "QQM2019.4.RKD", "ARG2019.4.XML", "", 1558},
    {mqCqc1M, "CQC 2021 QM...", "QQM2021.1.RKD", "ARGCQC1.XML", "", 3698},
    {mqCqc2P, "CQC 2021 QP...", "QQM2021.2.RKD", "ARGCQC2.XML", "", 3776},
    {mqCqc3M, "CQC 2021 EM...", "QQM2021.3.RKD", "ARGCQC3.XML", "", 1766},
    {mqCqc4P, "CQC 2021 EP...", "QQM2021.4.RKD", "ARGCQC4.XML", "", 1844},
    {mqCqc5B, "CQC 2021 QB...", "QQM2021.5.RKD", "ARGCQC5.XML", "", 1932},
    {mqRevAm, "Rev. AM...", "CRV2016.RKD", "ARGRVAM.XML", "BKC2014.PIM", 1593},
    {mqRevAb, "Rev. AB...", "NRV2016.RKD", "ARGRVAB.XML", "BKM2013.PIM", 1826},
    {mqRevC0, "Rev. C1-C1E NP...", "SRV2016.1.RKD", "ARGRVS1.XML", "BKS2016.PIM", 2067},
    {mqRevC, "Rev. C1-C1E-C-CE...", "SRV2016.2.RKD", "ARGRVS2.XML", "BKS2016.PIM", 2095},
    {mqRevD, "Rev. D1-D1E-D-DE...", "SRV2016.3.RKD", "ARGRVS3.XML", "BKS2016.PIM", 2097},
    {mqRevM, "Rev. CQC M...", "QRV2016.1.RKD", "ARGRVQ1.XML", "", 2421},
    {mqRevP, "Rev. CQC P...", "QRV2016.2.RKD", "ARGRVQ2.XML", "", 2472},
    {mqCapB, "CAP-B...", "KQM2020.RKD", "ARGCAPB.XML", "", 1545},
};

// The numbers are part of the picture names "idx:1" and "idx:0", under which CheckFilesReport
// registers its images; change them in both places.
QString mark(bool passed) {
    return QStringLiteral("<IMG src=\"idx:%1\" align=\"middle\">").arg(passed ? 1 : 0);
}

bool fileExists(const QString& file) {
    return QFileInfo(file).isFile();
}

// A folder that is not set counts as missing.
bool folderExists(const QString& folder) {
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

} // namespace

CheckFilesRow CheckFilesRowFor(TModalitaQuiz mode) {
    const Row* row = &kAuto;
    // No match leaves the A/B row in place. The loop does not stop at a match, so a mode entered
    // twice would take its later row. For mqCapB it ends with KQM2020.RKD, 1545 records and an
    // empty book.
    for (const Row& candidate : kRows)
        if (candidate.mode == mode)
            row = &candidate;
    return {QString::fromLatin1(row->title), QString::fromLatin1(row->master), QString::fromLatin1(row->topics),
            QString::fromLatin1(row->book), row->minRecords};
}

// The read-only sentence goes before the missing one: ok false with both other flags true still
// names read-only access. With ok true, readOnly is not looked at.
QString CheckFilesVerdict(bool ok, bool missing, bool readOnly) {
    if (ok)
        return missing ? QStringLiteral("Esecuzione consentita, ma con alcuni contenuti non accessibili.")
                       : QStringLiteral("Files e percorsi OK, esecuzione di Vantorigo consentita.");
    if (readOnly)
        return QStringLiteral("Accesso ai files allievo a sola lettura, esecuzione non consentita.");
    return missing ? QStringLiteral("Alcuni files necesssari non accessibili, esecuzione non consentita.")
                   : QStringLiteral("Files e percorsi non accessibili, esecuzione non consentita.");
}

// Quiet runs return before touching the text, so m_html keeps its waiting text and m_firstLine
// stays true. The CR LF at the end of an entry becomes a <br> in CheckFilesReport::setReport.
void TCheckFiles::line(bool passed, const QString& label, bool quiet) {
    if (quiet)
        return;
    QString entry = mark(passed) + QStringLiteral("   ") + label + QStringLiteral("\r\n");
    // The FONT opened here stays open over all following lines; the closing part of
    // CheckFilesNeedful ends it.
    if (m_firstLine) {
        // The first line takes the place of the waiting text.
        m_html = QStringLiteral("<FONT face=\"Lucida Sans Typewriter\">") + entry;
        m_firstLine = false;
    } else {
        m_html += entry;
    }
    if (hooks.progress)
        hooks.progress(m_html);
}

// m_ok is only ever lowered here, so a later success cannot hide an earlier failure. The flag is
// set in quiet runs too; quiet silences the text alone.
void TCheckFiles::required(bool passed, const QString& label, bool quiet) {
    if (!passed)
        m_ok = false;
    line(passed, label, quiet);
}

// A failure here leaves m_ok alone: the student may still work, but the verdict mentions contents
// that cannot be reached.
void TCheckFiles::optional(bool passed, const QString& label) {
    if (!passed)
        m_missing = true;
    line(passed, label, false);
}

QString TCheckFiles::settingsFile() {
    // Only the file's name is taken from the options; its folder is replaced by PathVrp for a
    // client and by PathPrg for any other mode.
    const QString settingsName = QFileInfo(TOpzioni::settingsFileName()).fileName();
    return platform::PathMap::resolveFile(OperateMode == omVtScClient ? installPaths().PathVrp : installPaths().PathPrg,
                                          settingsName);
}

// The result is dropped, as only the reading matters here. The path must come from settingsFile,
// as in the full check, or the two would test different files.
void TCheckFiles::CheckSettingsAhead() {
    const QString settings = settingsFile();
    if (fileExists(settings))
        rkTools.TestXml(settings);
}

// Returns m_ok, so missing optional contents do not make it false. A failed test does not end the
// run: the remaining ones follow, and the report shows every problem at once.
bool TCheckFiles::CheckFilesNeedful(int CodiceAllievo, TModalitaQuiz ModoQuiz, bool QuietMode) {
    m_ok = true;
    m_missing = false;
    m_readOnly = false;
    m_firstLine = true;
    const CheckFilesRow row = CheckFilesRowFor(ModoQuiz);
    m_title = QStringLiteral("    Check files e percorsi ") + row.title;
    m_html = Rule + QStringLiteral("<br><br>...attendere...");
    if (!QuietMode && hooks.progress)
        hooks.progress(m_html);

    // A named local, so it lasts until the return and also covers the preparation of the register.
    const WaitCursor hourglass;
    const QString master = platform::PathMap::resolveFile(installPaths().PathMst, row.master);
    // The file's content is tested only once the file is known to exist; the topics, list, archive
    // and settings tests below keep the same order.
    required(fileExists(master) && rkTools.TestRkd(master, row.minRecords),
             QStringLiteral("Db.Master [") + master + QLatin1Char(']'), QuietMode);
    const QString topics = platform::PathMap::resolveFile(installPaths().PathMst, row.topics);
    required(fileExists(topics) && rkTools.TestXml(topics), QStringLiteral("Argomenti [") + topics + QLatin1Char(']'),
             QuietMode);

    const bool client = OperateMode == omVtScClient;
    const QString list = platform::PathMap::resolveFile(installPaths().PathStu, QStringLiteral("Allievi.rec"));
    // Other modes neither test nor report the list of students.
    if (OperateMode == omVtScServer || client || OperateMode == omCustomScool)
        required(fileExists(list) && rkTools.TestRec(list), QStringLiteral("Lista.All [") + list + QLatin1Char(']'),
                 QuietMode);

    const QString archive = GetNameArkAllievo(CodiceAllievo);
    // The archive is held to the same minimum as the master: for mqAm both are tested with 2047
    // records.
    bool archiveOk = fileExists(archive) && rkTools.TestRkd(archive, row.minRecords);
    // The test is on the list of students, yet its failure is charged to the archive. The
    // archive's line is marked as failed even if the archive itself tested well, m_ok falls with
    // it, and the verdict picks its read-only sentence.
    if (client && !rkTools.TestRdo(list)) {
        m_readOnly = true;
        archiveOk = false;
    }
    required(archiveOk, QStringLiteral("DbAllievo [") + archive + QLatin1Char(']'), QuietMode);

    const QString settings = settingsFile();
    required(fileExists(settings) && rkTools.TestXml(settings),
             (client ? QStringLiteral("Gl.Option [") : QStringLiteral("Lc.Option [")) + settings + QLatin1Char(']'),
             QuietMode);

    // A quiet run skips this whole part, so its m_missing stays false whatever folders are absent.
    if (!QuietMode) {
        m_html += QStringLiteral("<br>");
        optional(folderExists(installPaths().PathFot),
                 QStringLiteral("Dir.Photo [") + installPaths().PathFot + QLatin1Char(']'));
        // Kinds without a book, such as the CQC ones, get no line and are not counted as missing
        // anything.
        if (!row.book.isEmpty()) {
            const QString book = platform::PathMap::resolveFile(installPaths().PathLib, row.book);
            optional(fileExists(book), QStringLiteral("File.Book [") + book + QLatin1Char(']'));
        }
        optional(folderExists(installPaths().PathCrs),
                 QStringLiteral("Dir.Cross [") + installPaths().PathCrs + QLatin1Char(']'));
        optional(folderExists(installPaths().PathVid),
                 QStringLiteral("Dir.Video [") + installPaths().PathVid + QLatin1Char(']'));
        optional(folderExists(installPaths().PathAud),
                 QStringLiteral("Dir.Audio [") + installPaths().PathAud + QLatin1Char(']'));
        // This compares positions in the enumeration: a mode added or moved around omVtScClient
        // changes who is asked for a backup folder.
        if (OperateMode < omVtScClient)
            optional(folderExists(installPaths().PathBak),
                     QStringLiteral("Dir.Backp [") + installPaths().PathBak + QLatin1Char(']'));

        // Ends the typewriter font begun by the first line. The advice to check the data follows a
        // failure as well as a pass with missing contents: m_ok true and m_missing true still
        // shows it.
        m_html +=
            QStringLiteral("</FONT><br><FONT face=\"Arial\">") + Rule + QStringLiteral("<br><br>") +
            CheckFilesVerdict(m_ok, m_missing, m_readOnly) +
            (!m_ok || m_missing ? QStringLiteral("<br>Verificare la correttezza dei dati inseriti e riprovare.</FONT>")
                                : QStringLiteral("</FONT>"));
    }

    // The hooks are called only after a full pass on a server, and prepareRegister only when
    // registerReady answers false. Both must be set, or the step is left out. Quiet runs take it
    // too, without the line of text.
    if (m_ok && !m_missing && OperateMode == omVtScServer && hooks.registerReady && !hooks.registerReady() &&
        hooks.prepareRegister) {
        // No caption means the preparation failed: the line shows the failed mark and "Errore!",
        // but m_ok and the returned value stay as they were.
        const std::optional<QString> caption = hooks.prepareRegister();
        if (!QuietMode)
            m_html += QStringLiteral("<br>") + mark(caption.has_value()) +
                      QStringLiteral("   Test situazione allievi [") + caption.value_or(QStringLiteral("Errore!")) +
                      QLatin1Char(']');
    }
    // The verdict and the register's line were added without going through line, so they reach the
    // window only with this call.
    if (!QuietMode && hooks.progress)
        hooks.progress(m_html);

    WriteLog({}, 5,
             QStringLiteral("TFormOpzioni.CheckFilesNeedfulAN() > Test files allievo necessari = ") +
                 logtext::trueFalse(m_ok) + QStringLiteral(" - Cod.Allievo: ") + QString::number(CodiceAllievo));
    return m_ok;
}
