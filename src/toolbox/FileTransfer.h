#pragma once

#include <QString>

#include <functional>

// The toolbox's copies, moves, renames and deletes of files and folder trees, on Linux paths.
// A source is a file, a folder (taken with its whole tree) or a mask whose last part holds
// wildcards (every matching file). A single source goes to exactly the destination named; the
// files of a mask go into the destination folder. Existing files are overwritten without asking;
// every copied file is written atomically. Sources that a move or delete would remove must pass
// the deletion guard.
class FileTransfer {
public:
    enum class Kind { Move, Copy, Delete, Rename };
    // Called before each file with the files done so far and the total; false cancels.
    using Progress = std::function<bool(int done, int total)>;

    FileTransfer(Kind kind, QString from, QString to);

    // Deletes go to the desktop's wastebasket instead of being final.
    void setUndoable(bool undoable) { m_undoable = undoable; }
    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // True when everything was done and nothing was cancelled.
    bool run();
    // Italian description of the failure.
    QString errorString() const { return m_error; }

    // What a copy takes from its source besides the content.
    enum class Keep { ContentOnly, ModeAndTime };
    // Copies one regular file over the destination atomically; false with a reason on any failure.
    static bool copyFile(const QString& source, const QString& destination, QString* error = nullptr,
                         Keep keep = Keep::ContentOnly);

private:
    struct Step {
        QString source;
        QString destination;
    };

    bool plan(QList<Step>& steps, QStringList& removals);
    void addTree(const QString& source, const QString& destination, QList<Step>& steps);
    bool fail(const QString& error);
    bool tick(int done, int total);

    Kind m_kind;
    QString m_from;
    QString m_to;
    bool m_undoable = false;
    Progress m_progress;
    QString m_error;
};
