#pragma once

#include <vector>

class ExpanderPanel;
class QWidget;

// Draws the main menu out of sight before its first showing, in every look a student's counts can
// give its panels and entries: each is drawn once, so that the showing paints from pictures, fonts
// and glyphs that are ready. It leaves the entries' badges and looks and the panels' state as the
// last drawing set them: the menu sets them from its model afterwards.
class MenuFirstPicture {
public:
    MenuFirstPicture(QWidget* menu, std::vector<ExpanderPanel*> panels);

    void draw();

private:
    QWidget* m_menu;
    std::vector<ExpanderPanel*> m_panels;
};
