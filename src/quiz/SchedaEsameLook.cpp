#include "quiz/SchedaEsameLook.h"

#include "toolbox/TrkTools.h"

#include <QImageReader>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace schedaesame {

QString stileBottone(const QString& fondo, bool risposto) {
    return QStringLiteral("QPushButton{background:%1;border:1px solid #8a9bb0;font:bold 13px;%2}")
        .arg(fondo, risposto ? QStringLiteral("border-bottom:4px solid #1d5fa6;") : QString());
}

QPushButton* bottone(QWidget* parent, const QString& name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QLabel* etichetta(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

void svuota(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

QSize adattaFigura(QSize image, int boxWidth, int boxHeight) {
    if (image.height() <= 0 || image.width() <= 0)
        return {};
    if (qint64(boxHeight) * image.width() / image.height() > boxWidth)
        return {boxWidth, int(qint64(boxWidth) * image.height() / image.width())};
    return {int(qint64(boxHeight) * image.width() / image.height()), boxHeight};
}

QImage caricaFigura(const QString& file, QSize box) {
    QImageReader reader(file);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    const QSize size = adattaFigura(image.size(), box.width(), box.height());
    if (size.isEmpty())
        return {};
    QImage fitted(size, QImage::Format_RGB888);
    TrkToolsDisplay::SmoothResize(image.convertToFormat(QImage::Format_RGB888), fitted);
    return fitted;
}

} // namespace schedaesame
