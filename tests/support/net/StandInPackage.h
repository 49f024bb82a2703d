#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// A Debian package that carries control data only, no program: what an update site offers in the
// tests and the demo, where building the whole program for one build more would take minutes.
// Made with the system's dpkg-deb as `file`, named `name` ("vantorigo") at `version`
// ("1.99.016") for the program's architecture; false with the reason.
bool buildStandInPackage(const QString& file, const QString& version, QString* error = nullptr,
                         const QString& name = QStringLiteral("vantorigo"));

// The same package's bytes; empty when it cannot be made.
QByteArray standInPackage(const QString& version, const QString& name = QStringLiteral("vantorigo"));

} // namespace testsupport
