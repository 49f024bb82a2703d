#pragma once

#include <QWidget>

class QLabel;
class QListWidget;

// The removable drives' options, opened under the drive list: the teacher picks one, the window
// carries it out and leaves its outcome on the panel's line.
class KeyDriveOptions : public QWidget {
    Q_OBJECT
public:
    // The rows of the list, in order.
    enum Option { Refresh, Browse, Eject, Format, Autoplay, Separator, Clear };

    explicit KeyDriveOptions(QWidget* parent = nullptr);

    // Opens a closed panel and closes an open one, with an empty outcome line.
    void toggle();
    void setMessage(const QString& text);
    void setAutoplay(bool on);

signals:
    void optionChosen(KeyDriveOptions::Option option);

private:
    QListWidget* ParamListKey = nullptr;
    QLabel* LbSpKeyDrv = nullptr;
};
