#pragma once

// Header only: it builds on the stick writer's layout and the data-set engine, which the tests
// using it link and the support library does not.

#include "dataset/ClientDataSet.h"
#include "engine/ArchiveLayout.h"
#include "settings/Opzioni.h"
#include "stick/model/StickTransfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <elf.h>

// This build's version marker (platform/BuildMarkerText.cpp).
extern "C" const char vt_build_marker[];

// A student's stick in a test folder, as the stick writer leaves it: the folder "Vantorigo" under
// the stick's mount folder holding every file of the layout of a quiz mode. Large files (program,
// modules, road signs, guide) are sparse (the program and modules behind an ELF header and the
// version marker, what the check looks at), so a test can give them any size at no cost; the data
// files are real: the master holds 500 records, the crossroads table one, the topic list is XML.
// Each piece can then be replaced or removed to make the stick a test needs.
class FakeStick {
public:
    static constexpr qint64 kProgramSize = 1'000'000;
    static constexpr qint64 kGuideSize = 610'000;

    explicit FakeStick(const QString& mountFolder) : m_mount(QDir::cleanPath(mountFolder) + QLatin1Char('/')) {}

    QString mount() const { return m_mount; }
    QString folder() const { return m_mount + QStringLiteral("Vantorigo/"); }
    QString path(const QString& name) const { return folder() + name; }
    static QString archiveName(int code) { return QStringLiteral("VTK%1.RKD").arg(code, 4, 10, QLatin1Char('0')); }

    // Every file of the layout of `mode` for student `code`, whose archive gets `records` questions.
    bool writeComplete(TModalitaQuiz mode = mqAuto, int code = 2, const QString& surname = QStringLiteral("BIANCHI"),
                       const QString& name = QStringLiteral("GIULIA"), int records = 5) {
        const QString archive = archiveName(code);
        for (const TStickFile& f : StickLayout(mode, archive)) {
            bool ok = true;
            if (f.stickName == archive)
                ok = writeArchive(archive, records);
            else if (f.stickName == QLatin1String("Allievo.dat"))
                ok = writeStudent(QString::number(code), surname, name);
            else if (f.stickName.endsWith(QLatin1String(".XML"), Qt::CaseInsensitive))
                ok = writeFile(f.stickName, "<?xml version=\"1.0\"?>\r\n<Argomenti><A n=\"1\"/></Argomenti>\r\n");
            else if (f.stickName.endsWith(QLatin1String(".RKD"), Qt::CaseInsensitive))
                ok = writeTable(f.stickName, 500);
            else if (f.stickName.endsWith(QLatin1String(".cds"), Qt::CaseInsensitive))
                ok = writeTable(f.stickName, 1);
            else if (f.stickName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
                ok = writeSized(f.stickName, kGuideSize);
            else if (f.program)
                ok = writeProgram(f.stickName);
            else
                ok = writeSized(f.stickName, kProgramSize);
            if (!ok)
                return false;
        }
        return true;
    }

    // "Allievo.dat" as the stick writer writes it.
    bool writeStudent(const QString& code, const QString& surname, const QString& name,
                      const QString& category = QStringLiteral("AB"), int language = 1) {
        return QDir().mkpath(folder()) &&
               Opzioni.ScriviDatAllKey(path(QStringLiteral("Allievo.dat")), code, surname, name, category, language,
                                       tsCustom, 300, TTopicSet(), QStringLiteral("--------"));
    }

    // A student archive of `records` normal questions.
    bool writeArchive(const QString& name, int records) {
        ClientDataSet archive;
        DefineArchivioAllievoFields(archive);
        if (!archive.CreateDataSet())
            return false;
        for (int i = 0; i < records; ++i) {
            archive.Append();
            archive.FieldByName(QStringLiteral("IdMaster")).SetAsInteger(i + 1);
            archive.FieldByName(QStringLiteral("TagSk")).SetAsString(QStringLiteral("N"));
            archive.Post();
        }
        return QDir().mkpath(folder()) && archive.SaveToFile(path(name));
    }

    // A data set of `records` numbered rows: what the probes of masters and tables count.
    bool writeTable(const QString& name, int records) {
        ClientDataSet table;
        table.AddFieldDef(QStringLiteral("Id"), FieldKind::Integer);
        if (!table.CreateDataSet())
            return false;
        for (int i = 0; i < records; ++i) {
            table.Append();
            table.FieldByName(QStringLiteral("Id")).SetAsInteger(i + 1);
            table.Post();
        }
        return QDir().mkpath(folder()) && table.SaveToFile(path(name));
    }

    // `relative` is under the stick folder, or under the mount folder when it starts with "/".
    bool writeFile(const QString& relative, const QByteArray& bytes) {
        const QString target = where(relative);
        QDir().mkpath(QFileInfo(target).path());
        QFile f(target);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }

    // What the stick check takes for a program file of this build: the running test's own ELF
    // header, naming no tables, then the version marker `version` ("1.0.0.0"; empty: this build's)
    // and sparse room up to `size` bytes.
    bool writeProgram(const QString& relative, const QByteArray& version = {}, qint64 size = kProgramSize) {
        QFile self(QStringLiteral("/proc/self/exe"));
        Elf64_Ehdr header{};
        if (!self.open(QIODevice::ReadOnly) ||
            self.read(reinterpret_cast<char*>(&header), sizeof header) != sizeof header)
            return false;
        header.e_phoff = header.e_shoff = 0;
        header.e_phnum = header.e_shnum = 0;
        const QByteArray marker =
            version.isEmpty() ? QByteArray(vt_build_marker) : QByteArrayLiteral("VANTORIGO-FILEVERSION:") + version;
        const QByteArray bytes = QByteArray(reinterpret_cast<const char*>(&header), sizeof header) + marker + '\0';
        if (!writeFile(relative, bytes))
            return false;
        QFile f(where(relative));
        return f.open(QIODevice::ReadWrite) && f.resize(size);
    }

    // A sparse file of `bytes` bytes.
    bool writeSized(const QString& relative, qint64 bytes) {
        const QString target = where(relative);
        QDir().mkpath(QFileInfo(target).path());
        QFile f(target);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.resize(bytes);
    }

    bool remove(const QString& relative) { return QFile::remove(where(relative)); }

private:
    QString where(const QString& relative) const {
        return relative.startsWith(QLatin1Char('/')) ? m_mount + relative.mid(1) : path(relative);
    }

    QString m_mount;
};
