#pragma once

#include "core/Vocabulary.h"

#include <QString>

#include <functional>
#include <optional>

// What the file check asks of one licence kind: the caption after "    Check files e percorsi ",
// the master and topic list in PathMst, the book in PathLib (empty: none) and the least number of
// records the master and a student's archive hold. The check's own table: it may name other files
// than the quiz form loads for the mode.
struct CheckFilesRow {
    QString title;
    QString master;
    QString topics;
    QString book;
    int minRecords = 0;
};
CheckFilesRow CheckFilesRowFor(TModalitaQuiz mode);

// The closing sentence of the check.
QString CheckFilesVerdict(bool ok, bool missing, bool readOnly);

// Whether the data a student needs in one licence kind is there and readable. The quiet form
// (the login) checks only what work cannot go without; the report form (the options window) also
// looks for the optional folders and the book, and writes one line per check as HTML.
class TCheckFiles {
public:
    struct Hooks {
        // The report form: the text so far, after each finished line.
        std::function<void(const QString& html)> progress;
        // A school server's register of students: whether it was prepared at start, and preparing
        // it now (the register's caption, or nothing when it could not be prepared).
        std::function<bool()> registerReady;
        std::function<std::optional<QString>()> prepareRegister;
    };
    Hooks hooks;

    bool CheckFilesNeedful(int CodiceAllievo, TModalitaQuiz ModoQuiz, bool QuietMode);
    // Reads the settings file the check tests, so that the check after a login, while the file
    // stays as it is, finds its verdict kept instead of reading it again.
    static void CheckSettingsAhead();

    // Of the last check.
    bool ok() const { return m_ok; }
    bool missing() const { return m_missing; }
    bool readOnly() const { return m_readOnly; }
    QString title() const { return m_title; }
    QString html() const { return m_html; }

private:
    static QString settingsFile(); // this station's, or the server's for a client
    void line(bool passed, const QString& label, bool quiet);
    void required(bool passed, const QString& label, bool quiet);
    void optional(bool passed, const QString& label);

    bool m_ok = true;
    bool m_missing = false;
    bool m_readOnly = false;
    bool m_firstLine = true;
    QString m_title;
    QString m_html;
};
