/*
 * Answers small questions about clips, volume, data files and quiz positions, nearly always as
 * true or false, and leaves the real work to the backends. The four clip conversions differ only
 * in the description they hand to convertClip, which turns the outcome into a log line, a box or
 * silence. The probes map the given name through localPath first, then judge the file by its
 * records, XML, size or folder. The position tests share positionTest and read the quiz mode from
 * the student session. NonPresenteNellaTerzina also needs the lookup given to SetExamSheet
 * beforehand; without it, a second or third position is logged and counted as different.
 */
#include "toolbox/ToolsMedia.h"

#include "core/Globals.h"
#include "core/LocalPath.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "dataset/PacketFile.h"
#include "platform/MediaBackend.h"
#include "platform/MediaVolume.h"
#include "toolbox/ClipMasking.h"
#include "toolbox/TrkTools.h"
#include "toolbox/XmlCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>

namespace {

// An inclusive limit: a file of exactly 484 bytes passes TestRec. The limit below is exclusive, so
// 512000 bytes fail TestBin and 512001 pass.
constexpr qint64 kRecAllSize = 484;
constexpr qint64 kBinThreshold = 512000;
// Settings files and topic lists are small; a file beyond this is not one of them.
constexpr qint64 kLargestXml = 64 << 20;

// What sets one conversion apart from the others. The texts are used only when something is
// reported, so they have no effect on how the file is converted.
struct Conversion {
    clipmasking::Direction direction;
    QStringList extensions;
    QString tag; // start of the log lines
    QString box; // end of the failure box
};

// True only for a finished conversion; every other outcome is false, so a caller cannot tell a
// wrong kind of file from a failed write. Only the failed write also opens a box, because the
// others are merely logged or passed over.
bool convertClip(const QString& nomeFile, const Conversion& c) {
    QString error;
    switch (clipmasking::convert(localPath(nomeFile), c.direction, c.extensions, error)) {
    case clipmasking::Outcome::Converted:
        return true;
    // No log line here: trying a conversion on a file of another kind leaves no trace.
    case clipmasking::Outcome::OtherKind:
        return false;
    case clipmasking::Outcome::Missing:
        WriteLog(QString(), 2, c.tag + QStringLiteral(" -> Conversione in: ") + nomeFile);
        return false;
    case clipmasking::Outcome::Refused:
        WriteLog(QString(), 2,
                 c.tag + QStringLiteral(" -> Conversione rifiutata: ") + error + QStringLiteral(" - File: ") +
                     nomeFile);
        return false;
    case clipmasking::Outcome::WriteFailed:
        WriteLog(QString(), 1,
                 c.tag + QStringLiteral(" -> Conversione in: ") + nomeFile + QStringLiteral(" - Eccezione: ") + error);
        messages().vTShowMessage(nullptr, {QStringLiteral("NomeFile") + nomeFile + c.box});
        return false;
    }
    // Reached only by an outcome without a case above, which then counts as not converted.
    return false;
}

// The caller owns the QFile, so the file stays open after a true answer and closes when the
// caller's object goes. The isFile test turns away folders and missing names before an open is
// tried.
bool openForReading(const QString& name, QFile& file) {
    file.setFileName(localPath(name));
    return QFileInfo(file.fileName()).isFile() && file.open(QIODevice::ReadOnly);
}

// Counts a data set's records for a probe without keeping them; a file that does not load is
// logged and answers false.
bool dataSetRecords(const QString& name, const QString& routine, int& records) {
    const QString local = localPath(name);
    // A missing file is an ordinary answer and is not logged; only a file that exists but cannot
    // be counted gets a line.
    if (!QFileInfo(local).isFile())
        return false;
    QString error;
    if (!datapacket::countRecordsInFile(local, &records, &error)) {
        WriteLog(QString(), 2,
                 QStringLiteral("UrkUtils/%1() > Errore: archivio non leggibile - File: %2 - Eccezione: %3")
                     .arg(routine, name, error));
        return false;
    }
    return true;
}

} // namespace

// --- Clip masking -----------------------------------------------------------------------------------

bool TrkToolsMedia::ConvRkvToAvi(const QString& NomeFile) {
    return convertClip(NomeFile, {clipmasking::Direction::Unmask,
                                  {QStringLiteral(".RKV"), QStringLiteral(".RKA")},
                                  QStringLiteral("UrkUtils/ConvRkvToAvi() > RK: "),
                                  QStringLiteral(" / RKV ->  AVI")});
}

bool TrkToolsMedia::ConvAviToRkv(const QString& NomeFile) {
    return convertClip(NomeFile, {clipmasking::Direction::Mask,
                                  {QStringLiteral(".MPG"), QStringLiteral(".AVI")},
                                  QStringLiteral("UrkUtils/ConvAviToRkv() > RK: "),
                                  QStringLiteral(" / AVI ->  RKV")});
}

bool TrkToolsMedia::ConvRksToAvc(const QString& NomeFile) {
    return convertClip(NomeFile, {clipmasking::Direction::Unmask,
                                  {QStringLiteral(".RKS")},
                                  QStringLiteral("UrkUtils/ConvRksToAvc() > RK: S"),
                                  QStringLiteral(" / RKS ->  MP4")});
}

bool TrkToolsMedia::ConvAvcToRks(const QString& NomeFile) {
    return convertClip(NomeFile, {clipmasking::Direction::Mask,
                                  {QStringLiteral(".MP4")},
                                  QStringLiteral("UrkUtils/ConvAvcToRks() > RK: M"),
                                  QStringLiteral(" / MP4 ->  RKS")});
}

// Splits at the first slash only. "12/34" gives "12" in Mode 1 and "34" in Mode 0, while
// "12/34/56" gives "34/56" in Mode 0.
QString TrkToolsMedia::EstraiDaEdl(const QString& MarkEdl, int Mode) {
    const qsizetype slash = MarkEdl.indexOf(QLatin1Char('/'));
    switch (Mode) {
    case 1:
        return slash < 0 ? QString() : MarkEdl.left(slash);
    case 0:
        return slash < 0 ? MarkEdl : MarkEdl.mid(slash + 1);
    default:
        return {};
    }
}

// --- Audio ------------------------------------------------------------------------------------------

bool TrkToolsMedia::TestAudio() {
    return platform::mediaVolume().hasOutputDevice();
}

bool TrkToolsMedia::SetWaveVolumeWAV(quint16 LVol, quint16 RVol) {
    if (platform::mediaVolume().setWaveVolume(LVol, RVol))
        return true;
    WriteLog(QString(), 2, QStringLiteral("UrkUtils/SetWaveVolumeWAV() > Errore: volume audio wave non modificabile."));
    // Two entries on purpose: the message service takes the last one as the technical line, shown
    // only if Ctrl is held when the first box closes.
    messages().vTShowMessage(nullptr, {QStringLiteral("È avvenuto un errore durante la modifica del volume."),
                                       QStringLiteral("UrkUtils/SetWaveVolumeWAV() - Errore: volume audio wave non "
                                                      "modificabile")});
    return false;
}

bool TrkToolsMedia::GetWaveVolumeWAV(quint32& LVol, quint32& RVol) {
    // Read into locals first, so the caller's two values stay as they were when the reading fails.
    quint16 left = 0;
    quint16 right = 0;
    if (!platform::mediaVolume().waveVolume(left, right))
        return false;
    LVol = left;
    RVol = right;
    return true;
}

void TrkToolsMedia::SetMpVolume(platform::VolumeControl* MP, int Volume) {
    // Tested before the player pointer, so a negative volume is logged even when there is no
    // player.
    if (Volume < 0) {
        WriteLog(QString(), 2, QStringLiteral("UrkUtils/SetMpVolume() > Errore: volume non valido: %1").arg(Volume));
        return;
    }
    // Values above 1000 are cut to full volume: 1500 becomes 1.0, and 250 becomes 0.25. A null
    // player is skipped silently.
    if (MP)
        MP->setVolume(static_cast<float>(std::min(Volume, 1000)) / 1000.0f);
}

int TrkToolsMedia::GetMpVolume(platform::VolumeControl* MP) {
    if (!MP)
        return 0;
    // Rounded rather than truncated, so a player volume of 0.2996 reads as 300 and not 299.
    return static_cast<int>(std::lround(MP->volume() * 1000.0f));
}

// --- Data-file probes -------------------------------------------------------------------------------

bool TrkToolsMedia::TestCds(const QString& DbToTest) {
    int records = 0;
    return dataSetRecords(DbToTest, QStringLiteral("TestCds"), records) && records >= 1;
}

// A RecNumTest of 0 asks only that the data set loads, since an empty one then passes too.
bool TrkToolsMedia::TestRkd(const QString& DbToTest, int RecNumTest) {
    int records = 0;
    return dataSetRecords(DbToTest, QStringLiteral("TestRkd"), records) && records >= RecNumTest;
}

// An earlier verdict is used if one is remembered for this file, which spares reading and parsing
// it again.
bool TrkToolsMedia::TestXml(const QString& FlToTest) {
    const QString local = localPath(FlToTest);
    if (const std::optional<bool> verdict = xmlcheck::remembered(local))
        return *verdict;
    // Stamped before it is read: a file changed meanwhile is another file to the next check.
    const platform::FileStamp stamp = platform::FileStamp::of(local);
    QFile file;
    // These refusals return before anything is remembered, so a file that could not be opened is
    // tried afresh next time. A file of exactly the limit is still read.
    if (!openForReading(FlToTest, file) || file.size() > kLargestXml)
        return false;
    const QByteArray contents = file.readAll();
    const bool verdict = xmlcheck::passes(contents);
    // A read cut short says nothing of the file, which the next check reads again.
    if (contents.size() == stamp.size)
        xmlcheck::remember(stamp, verdict);
    return verdict;
}

// Judges by length alone; the contents are not read, and the same holds for TestStr and TestBin.
bool TrkToolsMedia::TestRec(const QString& FlToTest) {
    QFile file;
    return openForReading(FlToTest, file) && file.size() >= kRecAllSize;
}

bool TrkToolsMedia::TestStr(const QString& FlToTest) {
    QFile file;
    return openForReading(FlToTest, file) && file.size() > 0;
}

bool TrkToolsMedia::TestBin(const QString& FlToTest) {
    QFile file;
    return openForReading(FlToTest, file) && file.size() > kBinThreshold;
}

bool TrkToolsMedia::TestRdo(const QString& FlToTest) {
    const QString local = localPath(FlToTest);
    // A name ending in a slash is taken as the folder itself; otherwise the last part is dropped,
    // so "/data/a.xml" probes "/data". The named file need not exist.
    const QString folder = local.endsWith(QLatin1Char('/')) ? local : QFileInfo(local).absolutePath();
    if (!QFileInfo(folder).isDir())
        return false;
    // A name of its own each time: a probe folder left by a crash cannot fail the later checks.
    QTemporaryDir probe(folder + QStringLiteral("/TestDir-XXXXXX"));
    // Removed explicitly, because the destructor would also delete the folder but could not report
    // a failure to do so.
    return probe.isValid() && probe.remove();
}

// --- Three-statement groups -------------------------------------------------------------------------

bool TrkToolsMedia::positionTest(int position, int remainder, const QString& routine) {
    // This remainder test alone is the answer. The range check below only decides whether a box
    // appears: outside the CAP-B mode, position 31 with remainder 1 shows the box and still
    // returns true, while position 32 returns false quietly.
    const bool arithmetic = position % 3 == remainder;
    const int last = studentSession().ModoQuiz == mqCapB ? 60 : 30;
    // The third place starts at 3, not 0: position 0 also leaves remainder 0 but belongs to no
    // group.
    const int first = remainder == 0 ? 3 : remainder;
    const bool listed = position >= first && position <= last && arithmetic;
    if (arithmetic != listed)
        messages().vTShowMessage(nullptr, {QStringLiteral("Stranissimo comportamento in %1()!!!").arg(routine)});
    return arithmetic;
}

bool TrkToolsMedia::PrimaAffdellaTerzina(int ANumQuesito) {
    return positionTest(ANumQuesito, 1, QStringLiteral("PrimaAffdellaTerzina"));
}

bool TrkToolsMedia::SecondaAffdellaTerzina(int ANumQuesito) {
    return positionTest(ANumQuesito, 2, QStringLiteral("SecondaAffdellaTerzina"));
}

bool TrkToolsMedia::TerzaAffdellaTerzina(int ANumQuesito) {
    return positionTest(ANumQuesito, 0, QStringLiteral("TerzaAffdellaTerzina"));
}

bool TrkToolsMedia::NonPresenteNellaTerzina(int ANumQuesito) {
    // The first of a group has nothing before it to repeat, so it returns true without needing the
    // lookup or a valid range.
    const int place = ANumQuesito % 3;
    if (place == 1)
        return true;
    // Finds the first position of the group: 5 leaves remainder 2 and gives 4, and 6 leaves 0 and
    // also gives 4. Position 5 is then compared with 4, and position 6 with 4 and 5.
    const int earliest = place == 2 ? ANumQuesito - 1 : ANumQuesito - 2;
    // Must come before the lookup: calling an empty std::function throws, and the lookup is
    // defined only for 1 to 70. Position 0 stops here, as its group would start at -2.
    if (earliest < 1 || ANumQuesito > 70 || !m_idMasterAt) {
        WriteLog(QString(), 2,
                 QStringLiteral("TrkTools.NonPresenteNellaTerzina > ANumQuesito = %1 - Result = True - TTipoSequenza: "
                                "%2 - Eccezione: %3")
                     .arg(ANumQuesito)
                     .arg(enumName(studentSession().TipoSequenza),
                          m_idMasterAt ? QStringLiteral("posizione fuori dall'intervallo 1..70")
                                       : QStringLiteral("nessuna scheda d'esame")));
        return true;
    }
    const int id = m_idMasterAt(ANumQuesito);
    for (int earlier = earliest; earlier < ANumQuesito; ++earlier)
        if (m_idMasterAt(earlier) == id)
            return false;
    return true;
}
