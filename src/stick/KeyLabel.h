#pragma once

#include <QLabel>

// A label of the stick window; named when the window's look or its tests look it up.
inline QLabel* keyLabel(const QString& testo, QWidget* parent, const char* nome = nullptr) {
    auto* l = new QLabel(testo, parent);
    if (nome)
        l->setObjectName(QLatin1String(nome));
    return l;
}
