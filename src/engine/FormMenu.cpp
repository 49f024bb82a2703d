/*
 * Creates the main menu window and defines its global pointer.
 */
#include "engine/FormMenu.h"

TFormMenu* FormMenu = nullptr;

TFormMenu::TFormMenu() : TGlobalForm(FormMenu) {
    setObjectName(QStringLiteral("FormMenu"));
}
