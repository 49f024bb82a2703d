#pragma once

#include <QStringList>

#include <gtest/gtest.h>

class QWidget;

// Every text a window shows that a person could not read whole on this display: a label, button,
// tab or chart text elided, wider or taller than the room its widget gives it, cut by a parent, or
// drawn over the words of a sibling. Measured with the widgets' own fonts, so only meaningful on a
// real display with real fonts (xcb), not on the offscreen platform. One line per fault, naming
// the widget's path and its text.
QStringList textFitFaults(QWidget* window);

// For EXPECT_TRUE: the faults one a line, with what the window was showing.
testing::AssertionResult textFits(QWidget* window, const char* showing = "");
