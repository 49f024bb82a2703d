#pragma once

#include "stick/KeyDriveOptions.h"
#include "stick/model/KeyDrives.h"

#include <QWidget>

class QComboBox;
class QToolButton;

// The stick window's drive row: the removable drives to choose from and, over the window, their
// options. It shows the drive model's list and tells what the teacher chose or asked for; the
// window carries it out on the model.
class KeyDrivePage : public QWidget {
    Q_OBJECT
public:
    // The options open over `overlay` (the window's body), under the drive list.
    KeyDrivePage(QWidget* overlay, QWidget* parent);

    // The list, `selezionata` shown ("" or a drive not listed: the first item, "Nessuna unità").
    void mostra(const QList<TVoceDrive>& voci, const QString& selezionata);
    // The drive shown; empty for "Nessuna unità".
    QString unitaMostrata() const;
    // The drives listed, without "Nessuna unità".
    int numeroUnita() const;
    KeyDriveOptions& opzioni() { return *m_opzioni; }

signals:
    // The teacher chose this drive in the list.
    void unitaScelta(const QString& unita);
    // The developers' pop-up was asked for at this place of the screen.
    void menuSviluppatori(const QPoint& globale);

private:
    QComboBox* ListDrivesUSB = nullptr;
    QToolButton* BtUsbKey = nullptr;
    KeyDriveOptions* m_opzioni = nullptr;
};
