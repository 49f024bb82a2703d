/*
 * Readies a window's first paint by touching its backing store and by supplying a scratch image.
 */
#include "widgets/WindowMemory.h"

#include <QBackingStore>
#include <QWidget>

void fetchWindowMemory(QWidget* window) {
    QBackingStore* store = window ? window->backingStore() : nullptr;
    if (!store)
        return;
    store->resize(window->size());
    // A store whose paint device is no QImage is only resized.
    const auto* memory = dynamic_cast<const QImage*>(store->paintDevice());
    if (!memory)
        return;
    const uchar* bytes = memory->constBits();
    // Being volatile, the sink keeps the compiler from dropping the reads.
    volatile uchar sink = 0;
    for (qsizetype at = 0; at < memory->sizeInBytes(); at += 4096)
        sink = sink + bytes[at];
}

QImage scratchPictureOf(const QWidget* window) {
    // Sized in device pixels: 400x300 at ratio 1.5 gives 600x450.
    QImage scratch(window->size() * window->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    scratch.setDevicePixelRatio(window->devicePixelRatioF());
    scratch.fill(Qt::transparent);
    return scratch;
}
