#pragma once

class QWidget;

// Makes the crossroads trainer, which the quiz form's menu opens and whose table gives the quiz
// form the marks of a figure's right animation; the quiz form must be made.
QWidget* makeCrossroadsWindow();
