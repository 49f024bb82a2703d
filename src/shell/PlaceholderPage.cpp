#include "shell/PlaceholderPage.h"

#include "core/Globals.h"
#include "core/TextTable.h"
#include "widgets/ModalShow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

QPushButton* buildPlaceholderPage(QWidget* window, const QString& title) {
    window->resize(640, 360);
    window->setStyleSheet(QStringLiteral("background: rgb(251, 255, 223);"));
    auto* heading = new QLabel(title, window);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("font: bold 18pt 'Arial'; color: rgb(68, 87, 60);"));
    auto* note = new QLabel(QStringLiteral("Questa sezione non è ancora disponibile."), window);
    note->setAlignment(Qt::AlignCenter);
    note->setStyleSheet(QStringLiteral("font: 12pt 'Arial';"));
    auto* exit = new QPushButton(tableText(Txt::Uscita, IdLingua), window);
    exit->setObjectName(QStringLiteral("BtUscita"));
    exit->setFixedSize(120, 40);
    QObject::connect(exit, &QPushButton::clicked, window, &QWidget::close);
    // Parented to the window, so Esc works wherever the focus is inside it.
    QObject::connect(new QShortcut(Qt::Key_Escape, window), &QShortcut::activated, window, &QWidget::close);

    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(24, 24, 24, 24);
    // Equal stretches above and below keep the texts midway over the button.
    layout->addStretch(1);
    layout->addWidget(heading);
    layout->addSpacing(12);
    layout->addWidget(note);
    layout->addStretch(1);
    layout->addWidget(exit, 0, Qt::AlignHCenter);
    return exit;
}

void showPlaceholderModal(QWidget* window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    showModal(window);
}
