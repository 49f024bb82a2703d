#pragma once

#include "crossroads/model/CrossEngine.h"
#include "crossroads/model/CrossTable.h"
#include "crossroads/model/CrossTrainer.h"
#include "shell/RegisteredForm.h"

#include <QFont>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class CrossFade;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTimer;
class VideoDisplay;

// The animated crossroads trainer, shown modally by the main menu: the crossroads menu on the left,
// the picture with its vehicles, the input strip and the functions on the right. The exercise
// itself is the CrossTrainer; the window shows its display and hands it the student's clicks and
// keys.
class TFormCross : public RegisteredForm<TFormCross> {
    Q_OBJECT
public:
    static constexpr ProgramForm kForm = ProgramForm::Cross;

    // The player of the clips; tests give a fake one.
    using PlayerFactory = std::function<std::unique_ptr<CrossPlayer>(std::function<void(const QImage&)> frames)>;
    static PlayerFactory playerFactory;

    TFormCross();
    ~TFormCross() override;

    // "rk_cross.cds" of the program folder, read once at creation.
    TCrossTable TableCross;

    CrossTrainer& trainer() { return *m_trainer; }
    CrossEngine& engine() { return *m_engine; }

    QGroupBox *GbMenu = nullptr, *GbSelezione = nullptr, *GbPrecedenza = nullptr, *GbLineaAiuto = nullptr,
              *GbFunzionalita = nullptr;
    QScrollArea* ScrollMenu = nullptr;
    QLabel* ImgMenu = nullptr;
    QLabel* JfS_SELECT = nullptr;
    QSpinBox* SSpinnerInc = nullptr;
    QPushButton *BtPrima = nullptr, *BtDopo = nullptr, *Bt_Prec = nullptr, *Bt_Succ = nullptr;
    VideoDisplay* Schermo = nullptr;
    std::array<QWidget*, 5> Hotspot{};
    QWidget* Pn_EMR = nullptr;
    QLabel* ImgEMR = nullptr;
    QLabel* LbContatore = nullptr;
    QPushButton *BtMenu = nullptr, *Bt_SoloQuiz = nullptr, *BtNuovo = nullptr, *BtAiuto = nullptr, *BtRight = nullptr,
                *BtTrue = nullptr, *SbAvvioInc = nullptr;
    std::array<QLabel*, 5> JfSL{};
    std::array<QLabel*, 5> JfLB{};
    QLabel* JfPkgIm_RMSG = nullptr;
    QLabel* LbAiuto = nullptr;
    QLabel* LSq = nullptr;
    QWidget* PnVere = nullptr;
    QListWidget* ListVere = nullptr;
    QPushButton *BtVereSu = nullptr, *BtVereGiu = nullptr;
    CrossFade* Dissolvenza = nullptr;

    // The help line under the picture.
    QString lineaAiuto() const;
    // The counter's caption, as rich text.
    static QString contatoreHtml(int svolte, int totale);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void creaComponenti();
    void creaColonnaSinistra();
    void creaColonnaDestra();
    void creaFunzionalita();
    void collega();
    void ImpostaInterfaccia();
    void ImpostaMenu();
    void impostaTesti();
    void mostra();
    void mostraSuggerimento(QWidget* control);
    // The help line holds texts longer than itself in the languages that make them so.
    void scriviLineaAiuto(const QString& testo);
    void tastoRilasciato(QKeyEvent* event);
    void chiudi();

    std::unique_ptr<CrossPlayer> m_player;
    std::unique_ptr<CrossEngine> m_engine;
    std::unique_ptr<CrossTrainer> m_trainer;
    QTimer* m_avvio = nullptr;
    QTimer* m_sirena = nullptr;
    bool m_sirenaAccesa = false;
    bool m_ignoraClickMenu = false;
    QFont m_fontLineaAiuto;
    bool m_attivata = false;
    int m_scrollMostrato = 0;
};
