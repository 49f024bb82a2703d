#pragma once

#include <QString>
#include <QTemporaryDir>

// A private temporary folder per test, used as the program folder (the executable is pretended
// to live there) and as the root of the path map, so nothing outside it is ever touched.
class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    QString path() const;                      // with trailing "/"
    QString programDir() const;                // <path>program/ : the pretend executable's folder
    QString file(const QString& relative) const;
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};
