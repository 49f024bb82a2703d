/*
 * Finds a font size by laying the text out in a throwaway document at each candidate size.
 */
#include "widgets/TextFit.h"

#include <QTextDocument>
#include <QTextEdit>

namespace {

bool fits(const QString& html, QFont font, int pixels, QSize area, qreal documentMargin) {
    font.setPixelSize(pixels);
    QTextDocument document;
    document.setDefaultFont(font);
    document.setDocumentMargin(documentMargin);
    document.setHtml(html);
    document.setTextWidth(area.width());
    return document.size().height() <= area.height();
}

} // namespace

int fittingPixelSize(const QString& html, QFont font, int largest, int smallest, QSize area, qreal documentMargin) {
    // The smallest size is returned without being measured, so the text may still be too tall at
    // it.
    for (int pixels = largest; pixels > smallest; --pixels)
        if (fits(html, font, pixels, area, documentMargin))
            return pixels;
    return smallest;
}

void setFittingText(QTextEdit* box, const QString& html, int largest, int smallest) {
    QFont font = box->font();
    // Measured with the box's own inner size and document margin, so the trial wraps as the box
    // will.
    font.setPixelSize(
        fittingPixelSize(html, font, largest, smallest, box->contentsRect().size(), box->document()->documentMargin()));
    box->setFont(font);
    box->setHtml(html);
}
