#pragma once

#include <QColor>

// Colours come as Windows colour values: 0x00BBGGRR, so 255 is pure red.
inline QColor colorFromBgr(quint32 bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}
