#pragma once

#include <QColor>
#include <QString>

// The named colours of the exam windows' skin. An unknown name gives black, so a misspelt name
// shows at once.
namespace skin {

QColor colore(const QString& nome);
// "background:<colour>;" for a style sheet.
QString sfondo(const QString& nome);

} // namespace skin
