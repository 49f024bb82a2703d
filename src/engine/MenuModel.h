#pragma once

#include "core/Vocabulary.h"

#include <QString>

#include <array>

struct TConteggioDomande;

// What the main menu's buttons and panels show and what a student has chosen, without the window:
// the choice fields, the colours that carry state, the badges and locks from the archive counts,
// and the keys. The window mirrors it after every action.
class MenuModel {
public:
    // Colours as Windows colour values (0x00BBGGRR).
    static constexpr quint32 kBaseRest = 8634605;
    static constexpr quint32 kDimmed = 7319708;
    static constexpr quint32 kChosen = 415743;
    static constexpr quint32 kOtherRest = 11586542;
    static constexpr quint32 kRestText = 5200724;
    static constexpr quint32 kChosenText = 0xFFFFFF;

    struct Look {
        quint32 color = kBaseRest;
        quint32 text = kRestText;
        bool enabled = true;
        QString badge;
    };
    struct Panel {
        bool enabled = true;
        bool expanded = false;
        bool locked = false; // the lock picture: its header takes no click
    };
    // What the exam button asks before it opens.
    struct ExamConstraint {
        TTipoSequenza base = tsNormale;
        int minDomande = 0;
    };
    enum class KeyAction { None, Ok, LogOut, Debug };

    TMenuSelected OutMenuSs = msNone;
    TTipoSequenza OutmenuTs = tsNulla;
    TTipoOrdineSq OutMenuOs = toNulla;

    std::array<Look, 4> base;  // NORMALI, DIFFICILI, DUBBIE, ERRORI
    std::array<Look, 2> order; // ARGOMENTI, MISTO
    Look exam;
    std::array<Look, 2> multimedia; // INCROCI, VIDEO
    Panel EpBase, EpEsame, EpMultimedia;
    bool esauriteShown = false; // the panel group reads "Domande esaurite."
    bool okEnabled = false;

    bool stickEdition = false;
    bool mediaPresent = false;         // the crossroads or the video folder exists
    QString ordineArgomento = "Mista"; // the option POrdineArgomento

    // The constraint of the options, or none on a stick.
    static ExamConstraint constraintFor(TOperateModes mode, const QString& typeOption, const QString& countOption);

    // Panels as the window opens: base expanded, the others collapsed, none locked.
    void beginShow();
    // Badges and locks from the archive counts.
    void applyCounts(const TConteggioDomande& counts, ExamConstraint constraint, int maxSchede);
    // The panels after counting; crossroads and video tell which media folders exist and may be used.
    void finishShow(bool crossroads, bool video);

    void AzzeraSelezione();
    void baseClick(int index);
    void orderClick(int index);
    void examHeaderClick();
    void examButtonClick();
    void baseHeaderClick();
    void multimediaHeaderClick();
    void multimediaClick(int index);
    void logOut();
    KeyAction keyRelease(int key, quint8 statoDebug);

private:
    void restColours();
    void AbilitaBtOk();
    bool baseChosen() const;
};
