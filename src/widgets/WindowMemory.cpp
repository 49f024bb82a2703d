#include "widgets/WindowMemory.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

void fetchWindowMemory(QWidget* window) {
    QBackingStore* store = window ? window->backingStore() : nullptr;
    if (!store)
        return;
    store->resize(window->size());
    const auto* memory = dynamic_cast<const QImage*>(store->paintDevice());
    if (!memory)
        return;
    const uchar* bytes = memory->constBits();
    volatile uchar sink = 0;
    for (qsizetype at = 0; at < memory->sizeInBytes(); at += 4096)
        sink = sink + bytes[at];
}
