#pragma once

#include "demo/DemoStatements.h"

#include <QList>
#include <QString>

// Spoken questions and comments for a few car statements, read by espeak-ng and encoded to Ogg
// Vorbis by oggenc, where the quiz form looks for them:
//   <audio folder>Italiano/it_IT_<Audio1>.ogg     the question
//   <audio folder>Commenti/<Blocco>_<dd>.ogg       the comment
// Audio is an extra: without the two programs nothing is made and the tree stays complete.
namespace demo {

// The spoken question's name (master Audio1) of a statement: its Id in four digits.
QString demoAudioName(int statementId);

bool speechAvailable();
// False with the reason when the programs exist but a file could not be made; no half-made file
// is left behind.
bool buildSpokenQuestions(const QString& audioFolder, const QList<DemoStatement>& statements, QString* error);

} // namespace demo
