#pragma once

#include "core/Vocabulary.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <tuple>

class QWidget;

// Every text a window shows that a person could not read whole on this display: a label, button,
// tab or chart text elided, wider or taller than the room its widget gives it, cut by a parent, or
// drawn over the words of a sibling. Measured with the widgets' own fonts, so only meaningful on a
// real display with real fonts (xcb), not on the offscreen platform. One line per fault, naming
// the widget's path and its text.
QStringList textFitFaults(QWidget* window);

// For EXPECT_TRUE: the faults one a line, with what the window was showing.
testing::AssertionResult textFits(QWidget* window, const char* showing = "");

// Every text a window shows that is a row of the four-language table left in Italian while the
// student reads `language` (French or German): a caption, button or label whose whole text is the
// Italian row, in any case, where the row has a text of its own in that language.
testing::AssertionResult shownInLanguage(QWidget* window, int language, const char* showing = "");

// The names of a walk's cases: the window width, the student's language, and both ("Wide1366_French").
std::string screenModeName(TvtScreenMode mode);
std::string languageName(int language);
inline std::string screenModeAndLanguageName(const testing::TestParamInfo<std::tuple<TvtScreenMode, int>>& info) {
    return screenModeName(std::get<0>(info.param)) + "_" + languageName(std::get<1>(info.param));
}

// Walks every box (a message, a question, a notice) as it opens while this object lives: boxes
// come and go inside the flows that raise them, often answered at once by a script.
class OpenedBoxesTextFit : public QObject {
public:
    OpenedBoxesTextFit();
    ~OpenedBoxesTextFit() override;

    int walked() const { return m_walked; }
    testing::AssertionResult fit() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_walked = 0;
    QStringList m_faults;
};
