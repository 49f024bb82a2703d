#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

// The file events of some folders while a process works in them: creations, renames, removals,
// closes after writing. A kill test counts them to kill a writer at a chosen moment.
class FileEvents {
public:
    explicit FileEvents(const QStringList& folders) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        for (const QString& folder : folders)
            ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                                IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CLOSE_WRITE);
    }
    ~FileEvents() { ::close(m_fd); }
    FileEvents(const FileEvents&) = delete;
    FileEvents& operator=(const FileEvents&) = delete;

    // The names of the events that came within `ms`.
    QStringList next(int ms) {
        pollfd waiting{m_fd, POLLIN, 0};
        QStringList names;
        if (::poll(&waiting, 1, ms) <= 0)
            return names;
        alignas(inotify_event) char buffer[8192];
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            names << QString::fromUtf8(event->len ? event->name : "");
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
        return names;
    }

private:
    int m_fd;
};
