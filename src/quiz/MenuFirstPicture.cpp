#include "quiz/MenuFirstPicture.h"

#include "widgets/BadgeButton.h"
#include "widgets/ExpanderPanel.h"
#include "widgets/WindowMemory.h"

#include <QAbstractButton>
#include <QImage>
#include <QWidget>

#include <utility>

MenuFirstPicture::MenuFirstPicture(QWidget* menu, std::vector<ExpanderPanel*> panels)
    : m_menu(menu), m_panels(std::move(panels)) {}

void MenuFirstPicture::draw() {
    QImage scratch = scratchPictureOf(m_menu);
    m_menu->render(&scratch, {}, {}, QWidget::DrawChildren);
    // The entries of a closed panel are drawn as well, then with every digit in their badges:
    // their texts are the first picture's largest share of text.
    for (const ExpanderPanel* panel : m_panels) {
        for (QAbstractButton* button : panel->buttons()) {
            button->render(&scratch, {}, {}, QWidget::DrawChildren);
            static_cast<BadgeButton*>(button)->setBadge(QStringLiteral("0123456789"));
            button->render(&scratch, {}, {}, QWidget::DrawChildren);
        }
    }
    // The buttons and panels keep their pictures per look: the looks a student's counts give them
    // (panels open or closed, buttons greyed or not, badges of one to four digits) are drawn now,
    // each button whole: the room its badge leaves fits its caption to a size of its own, whose
    // letters are drawn the first time they are written.
    for (ExpanderPanel* panel : m_panels) {
        for (const bool expanded : {true, false}) {
            panel->setExpanded(expanded);
            panel->render(&scratch, {}, {}, QWidget::DrawWindowBackground);
        }
        for (QAbstractButton* entry : panel->buttons()) {
            auto* button = static_cast<BadgeButton*>(entry);
            for (const bool enabled : {true, false}) {
                button->setEnabled(enabled);
                for (const char* digits : {"0", "1", "12", "123", "1234"}) {
                    button->setBadge(QLatin1String(digits));
                    button->render(&scratch, {}, {}, QWidget::DrawChildren);
                }
            }
        }
    }
}
