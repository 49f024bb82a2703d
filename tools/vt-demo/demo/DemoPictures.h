#pragma once

#include "demo/DemoContent.h"

#include <QByteArray>
#include <QString>

// Pictures drawn for the demo tree, as JPEG files: road-sign-like figures showing their number,
// and textbook pages with a title and lines of mock text. Needs a QGuiApplication (fonts).
namespace demo {

QByteArray drawFigure(int figure, ThemeFamily family, int theme, int size);
QByteArray drawBookPage(const QString& book, int page, const QString& title, int width, int height);
// A help photo: a road scene captioned "Foto <number>".
QByteArray drawPhoto(int number, int width, int height);

} // namespace demo
