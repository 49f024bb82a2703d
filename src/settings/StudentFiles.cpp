// The stick and home student files of TOpzioni: one value per line, Windows code page, CR LF.

#include "core/StudentSession.h"
#include "settings/Opzioni.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QLocale>

#include <optional>
#include <stdexcept>

namespace {

// Both files hold a dozen short lines; anything much larger is not one of them.
constexpr qint64 MaxStudentFileSize = 64 * 1024;
// Code page 1252 holds this character as the single byte A7, so it survives the trip to the file
// and back.
const QChar NameMark(0x00A7); // "§" between surname and first name

// Carries a message as UTF-8 through what(). The helpers below throw it, and the reading methods
// of TOpzioni catch it and log the text.
struct StudentFileError : std::runtime_error {
    explicit StudentFileError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The lines of a file's bytes.
QStringList linesOf(const QByteArray& bytes) {
    // Turning CR LF into LF first lets a file with bare LF line ends read the same way.
    QString text = platform::cp1252::decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // The line end after the last line leaves one empty item, and just that one goes: "a", CR LF,
    // "b", CR LF gives a and b. A last line that was itself written empty stays, and an empty file
    // gives no lines at all.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The bytes of the file; a file that cannot be read or is too large throws.
QByteArray readBytes(const QString& fileName) {
    QString error;
    std::optional<QByteArray> bytes = platform::readRegularFile(fileName, MaxStudentFileSize, &error);
    if (!bytes)
        throw StudentFileError(error);
    // The move is spelled out because *bytes is not a plain local name, so the return would
    // otherwise copy the array.
    return std::move(*bytes);
}

// Writes all lines or nothing: an earlier file stays whole when the new one cannot be completed.
bool writeLines(const QString& fileName, const QStringList& lines, QString& error,
                platform::Durability durability = platform::Durability::Synced) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += platform::cp1252::encode(line) + "\r\n";
    return platform::saveFile(fileName, bytes, &error, durability);
}

// Line n (from 1), when the file has it.
std::optional<QString> line(const QStringList& lines, int n) {
    // n must be 1 or more, since the lower end is not checked. A short file gives nullopt, which
    // the readers take as "keep the default", while a line that is present but empty still gets
    // converted.
    return n <= lines.size() ? std::optional<QString>(lines.at(n - 1)) : std::nullopt;
}

// Blanks around the number are accepted, but an empty line throws. A missing line is therefore
// harmless to the readers where an empty one ends the reading.
int toNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw StudentFileError(QStringLiteral("'%1' non è un valore intero valido").arg(text));
    return value;
}

// Ordinals index tables elsewhere, so one outside its enum is refused like a bad number.
int toOrdinal(const QString& text, int last) {
    const int value = toNumber(text);
    if (value < 0 || value > last)
        throw StudentFileError(QStringLiteral("'%1' è fuori dall'intervallo 0..%2").arg(text).arg(last));
    return value;
}

// mqCapB is the highest ordinal accepted, so an enumerator added after it is refused until this
// bound moves. The same holds for LiNoAudio in toLanguage.
TModalitaQuiz toMode(const QString& text) {
    return static_cast<TModalitaQuiz>(toOrdinal(text, mqCapB));
}
TLinguaggioId toLanguage(const QString& text) {
    return static_cast<TLinguaggioId>(toOrdinal(text, LiNoAudio));
}

// Surname and first name of "SURNAME§NAME", in upper case; without the mark, all of it is the name.
void splitName(const QString& text, QString& surname, QString& name) {
    // The first mark divides the text: "Rossi§Mario" gives ROSSI and MARIO, and a further mark
    // would stay inside the first name.
    const qsizetype mark = text.indexOf(NameMark);
    surname = mark < 0 ? QString() : text.left(mark).toUpper();
    name = (mark < 0 ? text : text.mid(mark + 1)).toUpper();
}

// Builds the session's record for a student just read from a file. The name, mode and languages
// come from the caller; the counter, the dates and the volumes are fixed starting values that
// neither file stores.
TInfoCustomAllievo studentRecord(const QString& surname, const QString& name, TModalitaQuiz mode,
                                 TLinguaggioId textLanguage, TLinguaggioId commentLanguage) {
    TInfoCustomAllievo info;
    info.NumSchedeEsa = 0;
    info.Cogn_Allievo = surname;
    info.ModalitaQuiz = mode;
    info.Nome_Allievo = name;
    info.LinguaTxtDom = textLanguage;
    info.LastAppLogin = DataNulla;
    info.LinguaCommnt = commentLanguage;
    info.VolumeAuQuiz = 80;
    info.VolumeMMedia = 2400;
    info.DtScadenzaFR = DataNulla;
    return info;
}

// Reduces a student code to a plain number: "0012" is written as "12", and a code such as "A12" as
// "0". The line is thus one that toNumber accepts when the file is read back.
QString codeLine(const QString& code) {
    bool ok = false;
    const int number = code.trimmed().toInt(&ok);
    return QString::number(ok ? number : 0);
}

// The log line and the box for a student file that is missing or could not be written.
void reportInvalidFile(const QString& method, const QString& logLead, const QString& fileName,
                       const QString& userLine) {
    // The same text goes to the log and, below the sentence for the user, into the box. Ending the
    // program is left to the caller.
    const QString invalid =
        QStringLiteral("file \"%1\" non valido - OperateMode: %2").arg(fileName, enumName(OperateMode));
    WriteLog({}, 5, method + QStringLiteral(" > ") + logLead + invalid);
    messages().vTShowMessage(nullptr, {userLine, method + QStringLiteral(" - ") + invalid});
}

} // namespace

// Writes the eleven lines that readStickStudent finds again by position, so a line added or moved
// here must be moved there too. False means the file was not written; the user is told of it just
// when no file of that name exists.
bool TOpzioni::ScriviDatAllKey(const QString& NomeFile, const QString& CodAllievo, const QString& Cognome,
                               const QString& Nome, const QString& CatPatente, int Lingua, int TipoSeq, int NumDomande,
                               TTopicSet Argomenti, const QString& UltimaRiga, platform::Durability durability) {
    // The line starts with a star, followed by one character for each chosen topic, counted from
    // 'A': topics 0 and 2 give "*AC". Indexes stop at 31, or earlier when the session has fewer
    // topics.
    QString topics = QStringLiteral("*");
    for (int i = 0; i < studentSession().ArrArgomenti.size() && i <= 31; ++i)
        if (Argomenti.contains(i))
            topics += QChar(char16_t(65 + i));
    // The reader hands the third line back as text, with the remark behind the number, and skips
    // the date in the fourth, so the date's local format does no harm. The ninth line, fixed at 0,
    // is read back as the ordinal of the comment language.
    const QStringList lines = {
        codeLine(CodAllievo),
        Cognome + NameMark + Nome,
        QString::number(TipoSeq) + QStringLiteral("  {2: tsCustom}"),
        QLocale().toString(platform::clock().now().date(), QLocale::ShortFormat),
        topics,
        QStringLiteral("%1%2").arg(NumDomande, 8).arg(NumDomande / 30, 8),
        QString::number(ModalitaDaCodice(CatPatente)),
        QString::number(Lingua),
        QStringLiteral("0"),
        NomeAutoscuola,
        UltimaRiga,
    };
    QString error;
    if (writeLines(NomeFile, lines, error, durability))
        return true;
    WriteLog({}, 2,
             QStringLiteral("TFormOpzioni.ScriviDatAllKey() > Modo Custom-key: false - file: %1 - Errore: %2")
                 .arg(NomeFile, error));
    // A failed write leaves an earlier file whole. When there is one, the stick still has student
    // data and the log entry is enough.
    if (!QFile::exists(NomeFile)) {
        reportInvalidFile(QStringLiteral("TFormOpzioni.ScriviDatAllKey()"), QStringLiteral("Modo Custom-key: "),
                          NomeFile,
                          QStringLiteral("Impossibile salvare i dati allievo per la modalità chiavetta USB."));
    }
    return false;
}

namespace {

void logHomeFileError(const QString& reason) {
    WriteLog({}, 2,
             QStringLiteral("TFormOpzioni.LeggiDatAllHome() > Errore durante l'accesso ai dati - Eccezione: ") + reason);
}

// Called by LeggiDatAllKey, so that a missing or unreadable file still leaves usable values, and
// again by readStickStudent, which can be called by itself. The topics are not touched here: the
// caller's set stays until a topic line replaces it.
void setStickDefaults(QString& CodAllievo, QString& Cognome, QString& Nome, QString& CatPatente, int& Lingua,
                      int& NumDomande, QString& Riga3, QString& Riga10, QString& Riga11) {
    CodAllievo = QStringLiteral("0001");
    Cognome = QStringLiteral("Vudedeza");
    Nome = QStringLiteral("ULMO");
    CatPatente = QStringLiteral("B");
    Lingua = liItaliano;
    NumDomande = 400;
    Riga3 = QStringLiteral("0");
    Riga10.clear();
    Riga11 = QStringLiteral("--------");
}

void logStickFileError(const QString& reason) {
    WriteLog({}, 2,
             QStringLiteral("TFormOpzioni.LeggiDatAllKey() > Errore durante l'accesso ai dati - Eccezione: ") + reason);
}

} // namespace

// The result says whether the file exists, not whether it could be read. After a read failure the
// method still returns true, with the defaults in place and the reason in the log.
bool TOpzioni::LeggiDatAllKey(const QString& NomeFile, QString& CodAllievo, QString& Cognome, QString& Nome,
                              QString& CatPatente, int& Lingua, TTopicSet& Argomenti, int& NumDomande, QString& Riga3,
                              QString& Riga10, QString& Riga11) {
    setStickDefaults(CodAllievo, Cognome, Nome, CatPatente, Lingua, NumDomande, Riga3, Riga10, Riga11);
    if (!QFile::exists(NomeFile)) {
        // On the stick itself the program ends (its start reports the stick as not valid); the
        // school's stick window only gives up this stick, so it is told why.
        if (OperateMode == omCustomKey) {
            // The window goes first, then the end is requested. The request lets the current
            // handler finish, so control still reaches the return below and the caller must handle
            // false.
            hideWindow();
            WriteLog({}, 5,
                     QStringLiteral("TFormOpzioni.LeggiDatAllKey() > File DatAllKey insesistente. "
                                    "Application.Terminate"));
            requestTerminate();
        } else {
            WriteLog({}, 5, QStringLiteral("TFormOpzioni.LeggiDatAllKey() > File DatAllKey insesistente: ") + NomeFile);
            messages().vTShowMessage(
                nullptr, {QStringLiteral("Impossibile identificare l'allievo della chiavetta USB: il "
                                         "file dei dati allievo non esiste."),
                          QStringLiteral("TFormOpzioni.LeggiDatAllKey() - file \"%1\" non trovato").arg(NomeFile)});
        }
        return false;
    }
    // This catch serves readBytes, for a file that is too large or cannot be read. Errors in the
    // lines are caught inside readStickStudent.
    try {
        readStickStudent(readBytes(NomeFile), CodAllievo, Cognome, Nome, CatPatente, Lingua, Argomenti, NumDomande,
                         Riga3, Riga10, Riga11);
    } catch (const StudentFileError& e) {
        logStickFileError(e.message());
    }
    return true;
}

void TOpzioni::readStickStudent(const QByteArray& contents, QString& CodAllievo, QString& Cognome, QString& Nome,
                                QString& CatPatente, int& Lingua, TTopicSet& Argomenti, int& NumDomande,
                                QString& Riga3, QString& Riga10, QString& Riga11) {
    setStickDefaults(CodAllievo, Cognome, Nome, CatPatente, Lingua, NumDomande, Riga3, Riga10, Riga11);
    try {
        const QStringList lines = linesOf(contents);
        // Going through a number drops leading zeros: "0012" becomes "12", unlike the default,
        // which keeps its four digits.
        if (const auto l = line(lines, 1))
            CodAllievo = QString::number(toNumber(*l));
        if (const auto l = line(lines, 2))
            splitName(*l, Cognome, Nome);
        if (const auto l = line(lines, 8))
            Lingua = toLanguage(*l);
        // The length test makes at(i) valid for the highest index used, 30. A shorter line leaves
        // the caller's topics as they were.
        if (const auto l = line(lines, 5); l && l->size() >= 31) {
            Argomenti.clear();
            for (int i = 0; i < studentSession().ArrArgomenti.size() && i + 1 <= 31; ++i)
                if (l->at(i) != QLatin1Char('*'))
                    Argomenti.include(i + 1);
        }
        if (const auto l = line(lines, 6)) {
            // Runs of padding blanks are skipped, and the second number is the one used. When the
            // line has fewer than two, value(1) is an empty string, which toNumber refuses.
            const QStringList numbers = l->split(QLatin1Char(' '), Qt::SkipEmptyParts);
            NumDomande = toNumber(numbers.value(1));
        }
        // Both conversions come before the session is touched, so a bad ordinal in either line
        // leaves the previous record standing.
        const TModalitaQuiz mode = line(lines, 7) ? toMode(*line(lines, 7)) : mqAuto;
        const TLinguaggioId comment = line(lines, 9) ? toLanguage(*line(lines, 9)) : liItaliano;
        studentSession().InfoCustomAllievo =
            studentRecord(Cognome, Nome, mode, static_cast<TLinguaggioId>(Lingua), comment);
        if (mode != mqAuto)
            CatPatente = CodiceModalita(mode);
        // These lines are taken as plain text and cannot fail. Coming last, they reach the caller
        // only when the conversions above have succeeded.
        Riga3 = line(lines, 3).value_or(Riga3);
        Riga10 = line(lines, 10).value_or(Riga10);
        Riga11 = line(lines, 11).value_or(Riga11);
    } catch (const StudentFileError& e) {
        Riga3 = QStringLiteral("0");
        logStickFileError(e.message());
    }
}

// Writes seven lines in the order readHomeStudent expects. Apart from the code, the student's data
// come from the session's record, so that must be filled beforehand; the school comes from this
// object.
bool TOpzioni::ScriviDatAllHome(const QString& NomeFile, const QString& CodAllievo) {
    const QStringList lines = {
        codeLine(CodAllievo),
        studentSession().InfoCustomAllievo.Cogn_Allievo + NameMark + studentSession().InfoCustomAllievo.Nome_Allievo,
        QString::number(studentSession().InfoCustomAllievo.ModalitaQuiz),
        QString::number(studentSession().InfoCustomAllievo.LinguaTxtDom),
        QString::number(studentSession().InfoCustomAllievo.LinguaCommnt),
        NomeAutoscuola,
        CodiceAutoscuola,
    };
    QString error;
    if (writeLines(NomeFile, lines, error))
        return true;
    WriteLog({}, 2,
             QStringLiteral("TFormOpzioni.ScriviDatAllHome() > Modo Home: false - file: %1 - Errore: %2")
                 .arg(NomeFile, error));
    // With an earlier file still there, the home installation can go on and the failure is just
    // logged. Without one the program ends, unlike after a failed stick write.
    if (!QFile::exists(NomeFile)) {
        hideWindow();
        reportInvalidFile(QStringLiteral("TFormOpzioni.ScriviDatAllHome()"), QStringLiteral("Application.Terminate - "),
                          NomeFile, QStringLiteral("Impossibile salvare i dati allievo: modalità Home non conforme."));
        requestTerminate();
    }
    return false;
}

// Reads the student of a home installation, then copies the school from that file into the
// settings file. A false result leaves the settings untouched, but the output strings may already
// hold values from the lines read before the error.
bool TOpzioni::LeggiDatAllHome(const QString& NomeFile, QString& CodiceAllievo, QString& CAllievo, QString& NAllievo) {
    CodiceAllievo = QStringLiteral("0001");
    CAllievo = QStringLiteral("Vudedeza");
    NAllievo = QStringLiteral("ULMO");
    if (!QFile::exists(NomeFile)) {
        hideWindow();
        reportInvalidFile(QStringLiteral("TFormOpzioni.LeggiDatAllHome()"), QStringLiteral("Application.Terminate - "),
                          NomeFile, QStringLiteral("Impossibile identificare l'allievo: modalità Home non conforme."));
        requestTerminate();
        return false;
    }
    // An empty optional means the line is missing and the school in the settings stays. A line
    // that is present but empty replaces it with an empty text.
    std::optional<QString> schoolName, schoolCode;
    try {
        if (!readHomeStudent(readBytes(NomeFile), CodiceAllievo, CAllievo, NAllievo, schoolName, schoolCode))
            return false;
    } catch (const StudentFileError& e) {
        logHomeFileError(e.message());
        return false;
    }
    // The settings are read first so that the write below stores the other options as the file has
    // them. Setting the school before this read would let the stored values replace it.
    RW_Opzioni(ofmRead, QStringLiteral("TFormOpzioni.LeggiDatAllHome"));
    NomeAutoscuola = schoolName.value_or(NomeAutoscuola);
    // The code is cut to six characters, whichever source it comes from: "AB123456" becomes
    // "AB1234".
    CodiceAutoscuola = schoolCode.value_or(CodiceAutoscuola).left(6);
    RW_Opzioni(ofmWrite, QStringLiteral("TFormOpzioni.LeggiDatAllHome"));
    WriteLog({}, 5,
             QStringLiteral("TFormOpzioni.LeggiDatAllHome() > Modo Home: True - OperateMode: ") +
                 enumName(OperateMode) + QStringLiteral(" - Allievo: ") + NAllievo + QLatin1Char(' ') + CAllievo +
                 QStringLiteral(" - Cod. ") + CodiceAllievo);
    return true;
}

// Does its conversions before it replaces the session's record, so a false result leaves that
// record and both school values as they were. The code and the names may have changed by then.
bool TOpzioni::readHomeStudent(const QByteArray& contents, QString& CodiceAllievo, QString& CAllievo,
                               QString& NAllievo, std::optional<QString>& schoolName,
                               std::optional<QString>& schoolCode) {
    try {
        const QStringList lines = linesOf(contents);
        if (const auto l = line(lines, 1))
            CodiceAllievo = QString::number(toNumber(*l));
        if (const auto l = line(lines, 2))
            splitName(*l, CAllievo, NAllievo);
        TModalitaQuiz mode = line(lines, 3) ? toMode(*line(lines, 3)) : mqAuto;
        // The change goes into the session's record, so the next ScriviDatAllHome writes mqAm. The
        // stick reader does not make this change.
        if (mode == mqCig) // the moped licence is now taken as AM
            mode = mqAm;
        const TLinguaggioId text = line(lines, 4) ? toLanguage(*line(lines, 4)) : liItaliano;
        const TLinguaggioId comment = line(lines, 5) ? toLanguage(*line(lines, 5)) : liItaliano;
        studentSession().InfoCustomAllievo = studentRecord(CAllievo, NAllievo, mode, text, comment);
        // Plain text, with no conversion that could throw; a file of five lines leaves both empty.
        schoolName = line(lines, 6);
        schoolCode = line(lines, 7);
    } catch (const StudentFileError& e) {
        logHomeFileError(e.message());
        return false;
    }
    return true;
}
