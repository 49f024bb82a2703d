#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// Our own pictures of the exam windows, drawn at the size asked. The three backgrounds of the
// screen modes ("Back_Simulazione_qt", "_wd", "_sn") share one picture stretched to the window.
QPixmap SimulatorPicture(const QString& name, const QSize& size);
