#pragma once

#include <QString>

#include <optional>

class QWidget;

// Asks for a password, the typed letters hidden; nothing when the person cancels.
std::optional<QString> askPassword(QWidget* parent, const QString& title, const QString& prompt);
