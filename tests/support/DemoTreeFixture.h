#pragma once

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "demo/DemoCatalogue.h"
#include "demo/DemoMasters.h"
#include "demo/DemoStatements.h"
#include "demo/DemoTree.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// The small demo data tree (every master and topic list with a few statements per topic, tiny
// figures and textbooks) in a test folder, with the program-wide folders pointing at it.
// Header-only: only test programs that link vt_demo include it.
class DemoTreeFixture {
public:
    explicit DemoTreeFixture(const TestFolder& folder) : m_root(folder.path() + QStringLiteral("demo/")) {
        m_built = copyTree(original(&m_error), m_root);
        installPaths().PathRdb = m_root;
        installPaths().PathMst = m_root;
        installPaths().PathAll = m_root + QStringLiteral("Schede/");
        installPaths().PathStu = m_root + QStringLiteral("Allievi/");
        installPaths().PathSgn = m_root + QStringLiteral("Signal/");
        installPaths().PathFot = m_root + QStringLiteral("Photo/");
        installPaths().PathLib = m_root + QStringLiteral("Book/");
    }

    bool built() const { return m_built; }
    QString error() const { return m_error; }
    QString root() const { return m_root; }
    QString masterFile(TModalitaQuiz mode) const { return m_root + demo::demoMasterFor(mode)->fileName; }

    // Writes the master of a mode anew with exactly `count` statements, numbered from 1.
    bool rewriteMaster(TModalitaQuiz mode, int count) {
        const demo::DemoMaster& plan = *demo::demoMasterFor(mode);
        const QList<demo::DemoTopic> topics = demo::topicsOf(plan);
        const int perTopic = (count + int(topics.size()) - 1) / int(topics.size());
        const QList<demo::DemoStatement> statements =
            demo::generateStatements(plan, topics, perTopic, true).mid(0, count);
        return int(statements.size()) == count && demo::writeMaster(masterFile(mode), plan, statements, &m_error);
    }

private:
    // The tree is built once per test program (its files are synced to disk one by one) and copied.
    static QString original(QString* error) {
        static QTemporaryDir folder;
        static QString failure;
        static const bool built = [] {
            demo::DemoTreeOptions options;
            options.small = true;
            return demo::buildDemoData(folder.path(), options, &failure);
        }();
        *error = failure;
        return built ? folder.path() + QLatin1Char('/') : QString();
    }

    static bool copyTree(const QString& from, const QString& to) {
        if (from.isEmpty())
            return false;
        QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString source = files.next();
            const QString target = to + source.mid(from.size());
            if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
                return false;
        }
        for (const QString& folder : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QDir().mkpath(to + folder);
        return true;
    }

    QString m_root;
    QString m_error;
    bool m_built = false;
};
