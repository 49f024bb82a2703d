#pragma once

#include "demo/DemoStatements.h"

#include <QString>

namespace demo {

// Writes a question master file (binary data packet) with the fields the program reads; the
// translations go into Lingua1..3 when the master carries them. False with the reason in *error.
bool writeMaster(const QString& fileName, const DemoMaster& plan, const QList<DemoStatement>& statements,
                 QString* error);

// Writes a topic list: the count, then per topic its titles in the four interface languages, its
// key, letter and sub-topic code.
bool writeTopicList(const QString& fileName, const DemoMaster& plan, const QList<DemoTopic>& topics, QString* error);

// The full-size master of a plan and its topic list, in `folder` under their own names.
bool writeFullSizeMaster(const QString& folder, const DemoMaster& plan, QString* error);

} // namespace demo
