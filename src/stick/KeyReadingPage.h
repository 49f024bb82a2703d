#pragma once

#include <QWidget>

class QListWidget;

// The stick window's reading items: import the answers of the stick in the chosen drive, check
// that stick, recognise its student. The page tells which item the teacher chose; the window
// reads the stick.
class KeyReadingPage : public QWidget {
    Q_OBJECT
public:
    enum Voce { Importazione, Verifica, Riconoscimento };

    explicit KeyReadingPage(QWidget* parent);

    // Marks the item being carried out; azzera() leaves none marked.
    void segna(Voce voce);
    void azzera();

signals:
    void voceScelta(KeyReadingPage::Voce voce);

private:
    QListWidget* IbLettura = nullptr;
};
