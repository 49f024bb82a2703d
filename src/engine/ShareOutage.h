#pragma once

#include <QString>

#include <functional>

// The student's saves while the school's share may come and go. A save that fails because the
// server cannot be reached is told to the student once per outage, in words that say so and say
// where the answers wait, and logged every time; the first save or delivery that succeeds
// afterwards closes the outage in the log. Any other failure is reported as before, every time.
class ShareOutage {
public:
    // Where the answers not saved wait.
    enum class Kept {
        OnStation, // on the station's own disk, delivered once the files can be reached
        InMemory,  // not even there: in the session, for its next save
    };

    // `unreachable` tells whether a file's folder is on a share whose server is gone.
    explicit ShareOutage(std::function<bool(const QString&)> unreachable = defaultProbe());

    // After a failed save of `fileName`: the log line and, unless the outage was already told,
    // the message box. `logLine` and `technicalLine` carry the save's own error; the box of an
    // outage shows the server's folder instead, the system's words being no help to a student.
    void saveFailed(const QString& fileName, const QString& logLine, const QString& userLine,
                    const QString& technicalLine, Kept kept);
    // After a successful save or delivery to `fileName`.
    void saveSucceeded(const QString& fileName);

    bool ongoing() const { return m_ongoing; }

    // What the student reads when the server went away.
    static QString serverUnreachableText(Kept kept = Kept::OnStation);
    // What follows another failure's own line when the answers wait on the station.
    static QString keptOnStationText();

private:
    static std::function<bool(const QString&)> defaultProbe();

    std::function<bool(const QString&)> m_unreachable;
    bool m_ongoing = false;
};
