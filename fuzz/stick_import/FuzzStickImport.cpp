// Any bytes as a stick brought back to school: "Allievo.dat", the student's stick archive and his
// sheet history, in this order, parted by a line "@@@". The stick is checked, read, given a check
// run and imported into student 0002's school files, as the stick window does. Reading and check
// run never change the school's files; an import leaves them loadable, with the archive's records
// as they were in number and no sheet of the history lost.
#include "../FuzzSupport.h"

#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/StudentSession.h"
#include "dataset/ClientDataSet.h"
#include "engine/ArchiveLayout.h"
#include "platform/PathMap.h"
#include "settings/Opzioni.h"
#include "stick/model/KeyAllievo.h"
#include "stick/model/StickImport.h"
#include "students/QuizFiles.h"
#include "students/RecAll.h"

#include <QBuffer>
#include <QDateTime>

namespace {

constexpr int kCode = 2;
constexpr int kSchoolRecords = 20;
constexpr int kSchoolSheets = 3;

QByteArray saved(ClientDataSet& data) {
    const QString file = fuzzScratchFolder() + QStringLiteral("modello.RKD");
    if (!data.SaveToFile(file))
        std::abort();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    return f.readAll();
}

// Student 0002's school archive: 20 normal questions, a few answered, sheet counter 3.
QByteArray schoolArchive() {
    const QDateTime now = QDateTime::currentDateTime();
    ClientDataSet d;
    DefineArchivioAllievoFields(d);
    if (!d.CreateDataSet())
        std::abort();
    for (int i = 1; i <= kSchoolRecords; ++i) {
        d.Append();
        d.FieldByName(QStringLiteral("IdMaster")).SetAsInteger(100 + i);
        d.FieldByName(QStringLiteral("TagSk")).SetAsString(QStringLiteral("N"));
        if (i == 1)
            d.FieldByName(QStringLiteral("Data")).SetAsString(QString::number(kSchoolSheets));
        if (i % 3 == 0) {
            d.FieldByName(QStringLiteral("dtNormali")).SetAsDateTime(now.addDays(-i));
            d.FieldByName(QStringLiteral("rsNormali")).SetAsBoolean(i % 2 == 0);
        }
        d.Post();
    }
    return saved(d);
}

QByteArray schoolHistory() {
    const QDateTime now = QDateTime::currentDateTime();
    ClientDataSet d;
    DefineStoricoSchedeFields(d);
    if (!d.CreateDataSet())
        std::abort();
    for (int i = 1; i <= kSchoolSheets; ++i) {
        d.Append();
        d.FieldByName(QStringLiteral("TypScheda")).SetAsInteger(1);
        d.FieldByName(QStringLiteral("NumScheda")).SetAsInteger(i);
        d.FieldByName(QStringLiteral("DatScheda")).SetAsDateTime(now.addDays(i - 30));
        d.FieldByName(QStringLiteral("ErrScheda")).SetAsInteger(i % 4);
        d.Post();
    }
    return saved(d);
}

void write(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
}

QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct School {
    QString mount;
    QByteArray archive;
    QByteArray history;

    School() {
        fuzzApplication();
        ModoLogging = 0;
        const QString root = fuzzScratchFolder();
        installPaths().PathStu = root + QStringLiteral("Allievi/");
        installPaths().PathAll = root + QStringLiteral("Schede/");
        QDir().mkpath(installPaths().PathStu);
        QDir().mkpath(installPaths().PathAll);
        platform::PathMap::setRoot(root + QStringLiteral("root"));
        mount = root + QStringLiteral("F");
        QDir().mkpath(mount + QStringLiteral("/Vantorigo"));
        studentSession().ModoQuiz = mqAuto;
        Opzioni.NomeAutoscuola = QStringLiteral("Autoscuola Alfa");
        REC_ALL student;
        student.Codice = QStringLiteral("0002");
        student.Cognome = QStringLiteral("BIANCHI");
        student.Nome = QStringLiteral("GIULIA");
        student.CatPat = QStringLiteral("B");
        write(installPaths().PathStu + QStringLiteral("Allievi.rec"), student.toBytes());
        archive = schoolArchive();
        history = schoolHistory();
    }
};

int recordsIn(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ClientDataSet d;
    return d.LoadFromStream(buffer, QStringLiteral("scuola.RKD")) ? d.RecordCount() : -1;
}

// The input's parts, at most three: a part missing leaves its file off the stick.
QList<QByteArray> partsOf(const QByteArray& input) {
    static const QByteArray separator("\n@@@\n");
    QList<QByteArray> parts;
    qsizetype from = 0;
    while (parts.size() < 2) {
        const qsizetype at = input.indexOf(separator, from);
        if (at < 0)
            break;
        parts.append(input.mid(from, at - from));
        from = at + separator.size();
    }
    parts.append(input.mid(from));
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static School school;
    const QString folder = school.mount + QStringLiteral("/Vantorigo/");
    const QString names[] = {QStringLiteral("Allievo.dat"), QStringLiteral("VTK0002.RKD"), QStringLiteral("STK0002.RKD")};
    const QList<QByteArray> parts = partsOf(fuzzBytes(data, size));
    for (int i = 0; i < 3; ++i) {
        if (i < parts.size())
            write(folder + names[i], parts[i]);
        else
            QFile::remove(folder + names[i]);
    }
    const QString archive = GetNameArkAllievo(kCode);
    const QString history = GetNameArkStorico(kCode);
    write(archive, school.archive);
    write(history, school.history);

    // Read only and the check run: the school's files stay as they were.
    for (const int mode : {2, 4}) {
        TKeyAllievo state;
        TStickImport import(state);
        import.LeggiArchivioKey(school.mount, QStringLiteral("F:"), mode);
        if (contents(archive) != school.archive || contents(history) != school.history)
            std::abort();
    }
    TKeyAllievo state;
    TStickImport import(state);
    import.LeggiArchivioKey(school.mount, QStringLiteral("F:"), 3);
    const int records = recordsIn(contents(archive));
    const int sheets = recordsIn(contents(history));
    if (records != kSchoolRecords || sheets < kSchoolSheets)
        std::abort();
    return 0;
}
