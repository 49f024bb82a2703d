/*
 * Gives the register tests a school tree in a test folder and a register model over it. The
 * constructor sets the mode and paths that the file helpers take their names from; a test then
 * writes its students, calls LoadSituazione to fill the grid, and reads the result back by column
 * or from the log.
 */
#pragma once

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "register/model/SituazioneAllievi.h"
#include "students/QuizFiles.h"
#include "students/RecAll.h"
#include "support/FakeClock.h"
#include "support/FakeStudentArchiveService.h"
#include "support/TestEnvironment.h"
#include "widgets/DialogScript.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// A school server's data tree of its own: the students list, small question archives and
// histories, the master files always loading, every log line kept and no box waiting for anybody.
class RegisterTest : public ::testing::Test {
public:
    RegisterTest() {
        // The reset comes first, since it would undo the mode and paths set below it.
        ResetGlobalsForTesting();
        OperateMode = omVtScServer;
        installPaths().PathPrg = folder.programDir();
        installPaths().PathStu = folder.path() + QStringLiteral("Allievi/");
        installPaths().PathAll = folder.path() + QStringLiteral("Schede/");
        QDir().mkpath(installPaths().PathStu);
        QDir().mkpath(installPaths().PathAll);
        ModoLogging = 2;
        // The flag is read when the hook runs, so a test can turn mastersLoad off later to make
        // the master files fail.
        situa.hooks.initMasterFiles = [this](TModalitaQuiz) { return mastersLoad; };
        situa.InitServer = true;
    }
    ~RegisterTest() override {
        ResetGlobalsForTesting();
        ModoLogging = 1;
    }

    // An empty errori still gives a history, with no sheets; {3, 4} gives two.
    struct Student {
        QString codice;
        QString cognome;
        QString nome;
        QString categoria = QStringLiteral("B");
        QList<int> errori; // one exam sheet per entry
        QString scadenza = {};
    };

    static QString listFile() { return installPaths().PathStu + QStringLiteral("Allievi.rec"); }

    // The list in this order, each student with an archive and a history.
    static void writeStudents(const QList<Student>& students) {
        // The list is replaced as a whole, records one after another with no header. Archives of
        // students missing from the new list stay on disk.
        QByteArray bytes;
        for (const Student& s : students) {
            REC_ALL rec;
            rec.Codice = s.codice;
            rec.Presenza = 'S';
            rec.Cognome = s.cognome;
            rec.Nome = s.nome;
            rec.CatPat = s.categoria;
            rec.ScadFr = s.scadenza;
            rec.Indirizzo = QStringLiteral("Via Roma");
            rec.Note = QStringLiteral("nota ") + s.cognome.toLower();
            bytes += rec.toBytes();
            const int codice = s.codice.toInt();
            FakeStudentArchiveService::writeArchive(GetNameArkAllievo(codice));
            FakeStudentArchiveService::writeHistory(GetNameArkStorico(codice), s.errori);
        }
        writeFile(listFile(), bytes);
    }

    static void writeFile(const QString& fileName, const QByteArray& bytes) {
        QFile file(fileName);
        // A failed assertion here leaves this helper and marks the test failed, but the caller
        // goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // A file that can't be opened reads as empty, the same as one with no bytes.
    static QByteArray readFile(const QString& fileName) {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Column of every student row, top to bottom.
    QStringList column(int col) const {
        QStringList out;
        // Row 0 holds the headings, so entry 0 of the result is row 1.
        for (int r = 1; r < situa.GrAllievi.RowCount(); ++r)
            out << situa.GrAllievi.Cell(r, col);
        return out;
    }

    QStringList logTexts(const QString& tag) const {
        // The log is looked up by the fake clock's day. In each line the tag starts at character 9
        // and the text at 18; with no log file the list is empty.
        QFile f(logwriter::logFileFor(time.clock.now().date()));
        QStringList out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            if (line.mid(9).startsWith(tag))
                out << line.mid(18);
        return out;
    }

    // Members are destroyed in reverse order, so the folder, clock and script outlive the model
    // that uses them.
    TestFolder folder;
    ScopedFakeClock time;
    DialogScript script;
    TSituazioneAllievi situa;
    bool mastersLoad = true;
};
