/*
 * Points the executable path and the path map's root into one temporary folder, then hands both an
 * empty string on destruction. The settings are shared by the whole process, so two such objects
 * must not overlap.
 */
#include "support/TestEnvironment.h"

#include "platform/AppDirs.h"
#include "platform/PathMap.h"

#include <QDir>

TestFolder::TestFolder() {
    QDir().mkpath(programDir());
    platform::setExecutablePathForTesting(programDir() + QStringLiteral("Vantorigo"));
    platform::PathMap::setRoot(path() + QStringLiteral("root"));
}

TestFolder::~TestFolder() {
    platform::setExecutablePathForTesting({});
    platform::PathMap::setRoot({});
}

QString TestFolder::path() const { return m_dir.path() + QLatin1Char('/'); }

QString TestFolder::programDir() const { return path() + QStringLiteral("program/"); }

QString TestFolder::file(const QString& relative) const { return path() + relative; }
