#pragma once

#include <QFrame>

class QLabel;
class QListWidget;

// The removable drives' options, opened under the drive list: the teacher picks one, the window
// carries it out and leaves its outcome on the panel's line. The panel lies over the window's
// controls, never among them: opening it must not grow the window past a small screen.
class KeyDriveOptions : public QFrame {
    Q_OBJECT
public:
    // The rows of the list, in order.
    enum Option { Refresh, Browse, Eject, Format, Autoplay, Separator, Clear };

    // Opens under `anchor` (the drive list), inside `parent`.
    KeyDriveOptions(QWidget* anchor, QWidget* parent);

    // Opens a closed panel and closes an open one, with an empty outcome line.
    void toggle();
    void setMessage(const QString& text);
    void setAutoplay(bool on);

signals:
    void optionChosen(KeyDriveOptions::Option option);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Under the anchor, as wide as the rows need and the parent allows.
    void place();

    QWidget* m_anchor;
    QListWidget* ParamListKey = nullptr;
    QLabel* LbSpKeyDrv = nullptr;
};
