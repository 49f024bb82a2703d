#pragma once

#include <QString>

// The boxes' texts size their fonts as <FONT size="11">, meaning 11 points. Qt rich text reads
// that attribute as the HTML 1..7 scale instead, so every such size becomes a CSS point size
// here before the text reaches a label. Sizes below 1 point become 1 point.
QString htmlWithPointSizes(const QString& html);
