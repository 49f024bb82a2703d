/*
 * Writes a four-page PDF guide filled with noise pictures and creates an empty folder that stands
 * for a USB stick. The guide comes first, and a failure there leaves the stick folder unmade.
 * `root` must end with a slash, since the relative paths are simply appended.
 */
#include "demo/DemoStickFiles.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>

namespace demo {

namespace {

bool writeGuide(const QString& fileName) {
    QPdfWriter pdf(fileName);
    pdf.setTitle(QStringLiteral("Vantorigo - guida della chiavetta USB"));
    pdf.setResolution(150);
    QPainter painter(&pdf);
    // The painter is inactive when the PDF could not be opened for writing.
    if (!painter.isActive())
        return false;
    // A picture of noise does not compress: the guide weighs what a real one with photos does.
    QRandomGenerator random(2026);
    // The writer starts with a page already open, so a new one is asked for from the second on.
    // The fixed seed gives the same pixels on every run.
    for (int page = 0; page < 4; ++page) {
        if (page > 0)
            pdf.newPage();
        painter.setFont(QFont(QStringLiteral("Arial"), 16, QFont::Bold));
        painter.drawText(QPointF(100, 150), QStringLiteral("Vantorigo sulla chiavetta USB - pagina %1").arg(page + 1));
        QImage photo(420, 320, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, random.generate() | 0xFF000000u);
        painter.drawImage(QRectF(100, 250, 840, 640), photo);
    }
    // Ending the painter finishes the document, so its result counts as part of the writing.
    return painter.end();
}

} // namespace

bool writeStickFiles(const QString& root, QString* error) {
    if (!QDir().mkpath(root + QStringLiteral("Guide")) ||
        !writeGuide(root + QStringLiteral("Guide/Vantorigo_Key.pdf"))) {
        *error = QStringLiteral("impossibile scrivere la guida della chiavetta");
        return false;
    }
    if (!QDir().mkpath(root + QStringLiteral("drives/E"))) {
        *error = QStringLiteral("impossibile creare la chiavetta drives/E");
        return false;
    }
    return true;
}

} // namespace demo
