#pragma once

#include <QString>

// The boxes' texts size their fonts as <FONT size="11">, meaning 11 points. Qt rich text reads
// that attribute as the HTML 1..7 scale instead, so every such size becomes a CSS point size
// here before the text reaches a label. Sizes below 1 point become 1 point.
QString htmlWithPointSizes(const QString& html);

// The captions that pair a small word with a large value nest SUB and SUP around the value so that
// the two shifts cancel out. Qt rich text keeps only the inner one and shrinks the text, so the value
// rose and the word sank; a caption shown on one line loses every SUB and SUP tag here instead.
QString htmlWithoutShifts(const QString& html);
