#pragma once

#include "core/Vocabulary.h"

#include <QString>

#include <optional>

class QTextStream;

struct ComposeRequest {
    QString root; // the data tree: masters at its top, students' archives in Schede/
    TModalitaQuiz mode = mqNone;
    quint32 seed = 0;
    std::optional<int> student; // none: a fresh archive with nothing answered
};

// Composes one exam sheet of the request's mode and writes one line per position (position,
// chapter, IdMaster, Blocco, the statement's text) and then the composition report to `out`. Returns the exit status:
// 0 for a complete sheet, 1 when the sheet could not be composed or is incomplete (the reason
// goes to `err`).
int composeSheet(const ComposeRequest& request, QTextStream& out, QTextStream& err);
