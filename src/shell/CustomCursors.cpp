/*
 * Loads the cursors from the SVG resources once, into a table by number that CustomCursor reads
 * from then on.
 */
#include "shell/CustomCursors.h"

#include "shell/LoginArtwork.h"
#include "widgets/SvgPicture.h"

#include <QHash>
#include <QPixmap>

namespace {

QHash<int, QCursor> drawCursors() {
    InitLoginArtwork();
    struct Shape {
        TCustomCursor number;
        const char* name;
        QPoint hotSpot;
    };
    // Hot spots are pixels in the 32 by 32 picture: {16, 16} is its middle, while the pointer's
    // {13, 2} lies near the upper edge.
    const Shape shapes[] = {
        {crGrabbr, "GRABBR", {16, 16}}, {crFist, "FIST", {16, 16}},  {crPointer, "POINTER", {13, 2}},
        {crPanL, "PAN_L", {16, 16}},    {crPanR, "PAN_R", {16, 16}}, {crPanLR, "PAN_LR", {16, 16}},
        {crPanRL, "PAN_RL", {16, 16}},
    };
    QHash<int, QCursor> cursors;
    for (const Shape& shape : shapes) {
        const QPixmap picture =
            svgPicture(QStringLiteral(":/cursors/%1.svg").arg(QLatin1String(shape.name)), QSize(32, 32));
        // A picture that cannot be loaded gets no entry, so its number yields the arrow.
        if (!picture.isNull())
            cursors.insert(shape.number, QCursor(picture, shape.hotSpot.x(), shape.hotSpot.y()));
    }
    return cursors;
}

} // namespace

QCursor CustomCursor(int number) {
    // Drawn when first asked for: the start of the program does not wait for them.
    static const QHash<int, QCursor> cursors = drawCursors();
    return cursors.value(number, QCursor(Qt::ArrowCursor));
}
