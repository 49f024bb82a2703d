#pragma once

#include "core/Vocabulary.h"
#include "engine/MenuModel.h"
#include "shell/RegisteredForm.h"

#include <array>
#include <functional>

class BadgeButton;
class ExpanderPanel;
class MenuOptionsPanel;
class QLabel;
class QPushButton;
class SmoothPanel;
// The main menu of a logged-in student: the four basic sequences with their order, the exam
// sheet, the multimedia entries and "Log OUT". It starts nothing: SelezioneMenuGenerale shows it
// modally and hands the choice back to the quiz form.
class TFormMenu : public RegisteredForm<TFormMenu> {
    Q_OBJECT
public:
    static constexpr ProgramForm kForm = ProgramForm::Menu;

    TFormMenu();

    // The results window lives above the engine and registers itself here.
    struct Hooks {
        std::function<void()> mostraRisultati;
    };
    Hooks hooks;

    MenuModel menu; // the choice fields OutMenuSs, OutmenuTs, OutMenuOs and what the buttons show
    int IndexCnt = 4;
    int numMaxSkede = 0;

    SmoothPanel* SpMenu = nullptr;
    QLabel* LbListato = nullptr;
    SmoothPanel* SpGroupEp = nullptr;
    QLabel* LbGroupEp = nullptr; // the caption of SpGroupEp: "Domande esaurite." when all is locked
    ExpanderPanel* EpBase = nullptr;
    ExpanderPanel* EpEsame = nullptr;
    ExpanderPanel* EpMultimedia = nullptr;
    std::array<BadgeButton*, 4> baseButtons{};
    BadgeButton* asbArgomenti = nullptr;
    BadgeButton* asbMisto = nullptr;
    BadgeButton* examButton = nullptr;
    std::array<BadgeButton*, 2> multimediaButtons{};
    QPushButton* BtOk = nullptr;
    QPushButton* BtLogOut = nullptr;
    QPushButton* BtRisultati = nullptr;
    QPushButton* BtOpzioni = nullptr;
    QPushButton* BtGuida = nullptr;
    QLabel* IconContentKey = nullptr;
    MenuOptionsPanel* SpOpzioni = nullptr;

    void ShowModal();
    // Moves the menu to where it opens: the middle of the screen.
    void placeOnScreen();
    // What the menu will hide wholly once shown (screen coordinates): its rounded outline where
    // the desktop cannot show see-through windows and the menu is cut to it; nothing where it
    // can, as the menu's corners and shadow are see-through there and it may fade in.
    QRegion coveredArea() const;
    // Draws the menu once out of sight (its panels' frames, its fonts and the glyphs of its
    // captions), so that its first showing paints from what is ready.
    void prepareFirstPicture();
    // What the drawing ahead holds (the window on the display with its memory, the panels' and
    // entries' pictures) goes while the menu is not shown; the next drawing ahead or showing
    // makes it again.
    void releaseFirstPicture();
    void LeggiDomandeRimanenti(TTipoSequenza TipoBase, int MinDomande, int MaxSchede);
    void SettaLinguaggio(int NuovaLingua);
    void AggiornaTesti();
    void AzzeraSelezione();
    bool VerificaContenuti(bool MostraAvviso, bool Temporizzato);

    void BtOkClick();
    void BtLogOutClick();
    void BtRisultatiClick();
    void BtGuidaClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void FormShow();
    void FormActivate();
    // Whether the menu fades in and out: chosen in the options and shown by the display.
    bool fadesIn() const;
    // See-through only where the desktop composites: an opaque window is drawn without clearing
    // its picture first, and a display without a compositor shows it without a copy of its own.
    void matchTheDesktop();
    // Makes the window on the display, where it opens.
    void makeWindow();
    void VerificaNuoviContenuti();
    void SettaIconaContenuti(int Index);
    void SettaNomiCalendario();
    void applyEdition();
    // Runs a model action and shows its outcome.
    void act(const std::function<void()>& action);
    // A practice chosen opens the quiz form: its first picture is made ready while the student
    // goes on to OK.
    void prepareChosenWindow();
    void syncView();
    void layoutPanels();
    void hideBalloon();
    void clearLoginStatus();

    bool m_stickEdition = false;
    bool m_fadesThisShowing = false;
    bool m_loginStatusShown = false; // the login's status line still tells of the login under the menu
};

// Shows the main menu and returns the student's choice; TipoSeq and TipoOrd are written only when
// a choice is returned. "Log OUT" returns msNone after closing what the operating mode asks.
TMenuSelected SelezioneMenuGenerale(TTipoSequenza& TipoSeq, TTipoOrdineSq& TipoOrd);
