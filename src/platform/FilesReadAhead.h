#pragma once

#include <QByteArray>

#include <atomic>
#include <functional>
#include <thread>

namespace platform {

// Asks the disk, from a thread of its own, for the first bytes of many files in the order a
// reader will read them, so that the disk works on many of them at once while the reader parses:
// a school's register reads two small files of each of thousands of students, and with a cold
// page cache each one read in turn is a wait for the disk. Only hints are given: nothing is read
// into the program, a file that is missing or is no regular file is passed over, and the reader
// reads and checks every file as it always does. Ended, at the latest, when the object goes.
class FilesReadAhead {
public:
    struct File {
        QByteArray path; // as the system names it
        long long bytes; // from the start; 0 for the whole file
    };

    // fileAt(0) to fileAt(count - 1), called on the read-ahead's own thread: thousands of names
    // made at once would be held for the whole reading.
    FilesReadAhead(int count, std::function<File(int index)> fileAt);
    ~FilesReadAhead();

    FilesReadAhead(const FilesReadAhead&) = delete;
    FilesReadAhead& operator=(const FilesReadAhead&) = delete;

private:
    void run();

    const int m_count;
    const std::function<File(int index)> m_fileAt;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace platform
