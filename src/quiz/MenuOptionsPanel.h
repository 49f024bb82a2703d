#pragma once

#include "core/Vocabulary.h"

#include <QList>
#include <QWidget>

class JogWheel;
class QLabel;
class QProgressBar;
class QPushButton;
class SmoothPanel;
class TFormMenu;

// The student's options inside the main menu: the languages of the question text (also the
// interface's) and of the audio, the two volumes, and in the home editions the general options
// page and the topic resets. Values are worked on in copies and stored only by "OK".
class MenuOptionsPanel : public QWidget {
    Q_OBJECT
public:
    MenuOptionsPanel(TFormMenu* menu, QWidget* parent);

    // Wheel positions to values: the nearest whole number, halves to even.
    static int wheelIndex(int value, int perUnit);

    TLinguaggioId LocLinguaTxtDom = liItaliano;
    TLinguaggioId LocLinguaCommnt = liItaliano;
    int LocVolumeQuiz = 0;
    int LocVolumeMMedia = 0;

    SmoothPanel* SpOption1 = nullptr;
    JogWheel* JwLinguaTesto = nullptr;
    JogWheel* JwLinguaAudio = nullptr;
    JogWheel* JwVolQuiz = nullptr;
    JogWheel* JwVolMmedia = nullptr;
    QLabel* Label_lt = nullptr;
    QLabel* Label_ld = nullptr;
    QLabel* Label_vd = nullptr;
    QLabel* Label_vv = nullptr;
    QLabel* SlbLinguaTesto = nullptr;
    QLabel* SlbLinguaAudio = nullptr;
    QLabel* ImgLinguaTesto = nullptr;
    QLabel* ImgLinguaAudio = nullptr;
    QProgressBar* PbVolQuiz = nullptr;
    QProgressBar* PbVolMmedia = nullptr;
    QWidget* SpGenerali = nullptr;
    QList<QPushButton*> ParamListOpzGen; // one line per general option; a click moves to the next word
    QLabel* ParamLOpzioniGen = nullptr;
    QLabel* ResetArgNormHome = nullptr;
    QLabel* ResetArgDiffHome = nullptr;
    QPushButton* BtOpzOk = nullptr;
    QPushButton* BtOpzAnnulla = nullptr;

    void placeOver(const QRect& bounds, bool stickEdition);
    // Labels and wheels of the stick edition as the menu opens.
    void applyEdition(bool stickEdition);
    void AggiornaTesti();
    void keyRelease(int key);

    void BtOpzioniClick();
    void BtOpzOkClick();
    void BtOpzAnnullaClick();
    void ParamLOpzioniGenClick();
    void ChiudiOpzioniGenerali();
    void ResetArgomentoHome(TTipoSequenza TipoSeq);

private:
    void JwLinguaTestoChange();
    void JwLinguaAudioChange();
    void JwVolQuizChange();
    void JwVolMmediaChange();
    void setQuizVolume(int volume);
    bool generalPageShown() const;
    void layoutPage();

    TFormMenu* m_menu;
    int m_edition = -1; // the edition the labels' styles were set for: 0 school or home, 1 stick
};
