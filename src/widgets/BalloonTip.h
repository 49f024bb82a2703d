#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// The balloon notice pointing at a control: an optional icon and bold title over the text, in
// the colours the caller gives, at most 500 pixels wide. It never takes the focus.
class BalloonTip : public QWidget {
    Q_OBJECT
public:
    // Icon mod 4: 0 none, 1 information, 2 warning, 3 error.
    BalloonTip(QWidget* control, int icon, const QString& title, const QString& text, const QColor& background,
               const QColor& textColor);

    QString title() const;
    QString text() const;
};
