#pragma once

#include <QByteArray>
#include <QString>

// Help photos of the demo: the first statements of every master show photo "<Id>" both as help
// and as comment photo, stored masked as "<photo folder><n>.RKP" like a real installation's.
namespace demo {

inline constexpr int DemoPhotoCount = 4;

// The photo a statement shows; empty beyond the first DemoPhotoCount statements.
QString demoPhotoName(int statementId);
// The picture of photo `number` as a JPEG, before masking.
QByteArray demoPhotoJpeg(int number, bool small);

} // namespace demo
