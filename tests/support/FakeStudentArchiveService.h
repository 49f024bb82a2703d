#pragma once

#include "dataset/ClientDataSet.h"
#include "students/QuizFiles.h"
#include "students/StudentArchiveService.h"

#include <QList>
#include <QPair>

#include <functional>

// Stands in for the quiz engine: records every request and writes a small question archive (the
// seven records that carry the custom record, with empty Data and Info) and an empty exam-sheet
// history under the names of the code. With `fails` set it writes nothing and answers false.
// Install it with ScopedFake<FakeStudentArchiveService, setStudentArchiveService>.
class FakeStudentArchiveService final : public StudentArchiveService {
public:
    bool creaArchiviAllievo(int codice, TModalitaQuiz modo) override {
        requests.append({codice, modo});
        const bool built = !fails && writeArchive(GetNameArkAllievo(codice)) && writeHistory(GetNameArkStorico(codice));
        if (built && afterBuild)
            afterBuild(codice);
        return built;
    }

    static bool writeArchive(const QString& fileName, int records = 7) {
        ClientDataSet archive;
        archive.AddFieldDef(QStringLiteral("nRec"), FieldKind::AutoInc);
        archive.AddFieldDef(QStringLiteral("IdMaster"), FieldKind::Integer);
        archive.AddFieldDef(QStringLiteral("Data"), FieldKind::String, 4);
        archive.AddFieldDef(QStringLiteral("Info"), FieldKind::String, 20);
        if (!archive.CreateDataSet())
            return false;
        for (int i = 1; i <= records; ++i) {
            archive.Append();
            archive.FieldByName(QStringLiteral("IdMaster")).SetAsInteger(i);
            archive.Post();
        }
        return archive.SaveToFile(fileName);
    }

    // One sheet per error count, a day apart, the first one oldest.
    static bool writeHistory(const QString& fileName, const QList<int>& errorsPerSheet = {},
                             const QDateTime& first = QDateTime(QDate(2025, 1, 1), QTime(9, 0))) {
        ClientDataSet history;
        history.AddFieldDef(QStringLiteral("RecScheda"), FieldKind::AutoInc);
        history.AddFieldDef(QStringLiteral("TypScheda"), FieldKind::Byte);
        history.AddFieldDef(QStringLiteral("NumScheda"), FieldKind::SmallInt);
        history.AddFieldDef(QStringLiteral("DatScheda"), FieldKind::DateTime);
        history.AddFieldDef(QStringLiteral("ErrScheda"), FieldKind::Byte);
        history.AddFieldDef(QStringLiteral("TotDomande"), FieldKind::SmallInt);
        history.AddFieldDef(QStringLiteral("List_IdMaster_Risp_Ok"), FieldKind::String, 1024);
        if (!history.CreateDataSet())
            return false;
        for (int i = 0; i < errorsPerSheet.size(); ++i) {
            history.Append();
            history.FieldByName(QStringLiteral("TypScheda")).SetAsInteger(1);
            history.FieldByName(QStringLiteral("NumScheda")).SetAsInteger(i + 1);
            history.FieldByName(QStringLiteral("DatScheda")).SetAsDateTime(first.addDays(i));
            history.FieldByName(QStringLiteral("ErrScheda")).SetAsInteger(errorsPerSheet[i]);
            history.Post();
        }
        return history.SaveToFile(fileName);
    }

    QList<QPair<int, TModalitaQuiz>> requests;
    bool fails = false;
    // Runs once both files are written: a test damages them here, or the folder, part-way.
    std::function<void(int codice)> afterBuild;
};
