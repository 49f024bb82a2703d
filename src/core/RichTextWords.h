#pragma once

#include <QString>

// The word of a text around the character at `index`: the characters before it (itself
// included) and after it up to a blank, a carriage return, a line feed or the end. On a blank
// this is the word that follows it. Empty for an empty text or an index outside it.
QString wordAround(const QString& text, int index);
