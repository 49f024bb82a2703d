#pragma once

#include <QString>

#include <functional>

// The student's saves while the school's share may come and go. A save that fails because the
// server cannot be reached is told to the student once per outage, in words that say so, and
// logged every time; the answers stay in the session's archive in memory, and the first save that
// succeeds afterwards writes them all and closes the outage in the log. Any other failure is
// reported as before, every time.
class ShareOutage {
public:
    // `unreachable` tells whether a file's folder is on a share whose server is gone.
    explicit ShareOutage(std::function<bool(const QString&)> unreachable = defaultProbe());

    // After a failed save of `fileName`: the log line and, unless the outage was already told,
    // the message box. `logLine` and `technicalLine` carry the save's own error; the box of an
    // outage shows the server's folder instead, the system's words being no help to a student.
    void saveFailed(const QString& fileName, const QString& logLine, const QString& userLine,
                    const QString& technicalLine);
    // After a successful save of `fileName`.
    void saveSucceeded(const QString& fileName);

    bool ongoing() const { return m_ongoing; }

    // What the student reads when the server went away.
    static QString serverUnreachableText();

private:
    static std::function<bool(const QString&)> defaultProbe();

    std::function<bool(const QString&)> m_unreachable;
    bool m_ongoing = false;
};
