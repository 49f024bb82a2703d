#pragma once

#include <QList>
#include <QString>

#include <array>

// The invented teaching material the demo tree is made of: themes with their titles and
// situations, and the sentence parts every demo statement is assembled from. Nothing here comes
// from any official question bank; it only has to read like Italian theory practice.
namespace demo {

// Italian, French, German and Slovenian: the question-text languages of the masters.
inline constexpr int TextLanguages = 4;
using Texts = std::array<QString, TextLanguages>;

// Italian, French, German and English: the interface languages of the topic titles.
using Titles = std::array<QString, 4>;

enum class ThemeFamily { Base, Professional };

struct Theme {
    Titles title;
    QList<Texts> situations; // the French, German and Slovenian entries may be empty (Italian only)
};

struct Predicate {
    Texts text;
    bool trueStatement = false;
    QString comment; // Italian explanation shown with the correction
};

const QList<Theme>& themes(ThemeFamily family);
const QList<Predicate>& predicates();
const QList<Texts>& qualifiers();
// "figura n." and its translations, followed by the figure's number in a statement.
const Texts& figureLabel();

} // namespace demo
