#pragma once

#include "core/Vocabulary.h"
#include "settings/OptionHandlers.h"
#include "shell/GlobalForm.h"
#include "toolbox/InfoSistema.h"

#include <QHash>
#include <QTabWidget>

#include <functional>

class ModeSlider;
class ParameterTree;
class QLabel;
class QLineEdit;
class QPushButton;
class SmoothPanel;
class TFormOpzioni;
extern TFormOpzioni* FormOpzioni;

// State of the register's detail panel.
enum TDetailmode { dtmNone, dtmDetail, dtmEditing, dtmInsert };

// The teacher's window: the school's data and the station's facts, the four option groups as
// parameter trees, the folders and the operating mode, and (on a school server) the backups and
// the register of students. It shows the program's options (Opzioni) and lives from the start to
// the end of the program; each showing starts again from the settings file.
class TFormOpzioni : public TGlobalForm<TFormOpzioni> {
    Q_OBJECT
public:
    static constexpr int kRegisterPage = 4;

    TFormOpzioni();
    ~TFormOpzioni() override;

    SmoothPanel* SpOpzioni = nullptr;
    QTabWidget* Pager_Impostazioni = nullptr;
    QWidget* Page1_Aut = nullptr;
    QWidget* Page2_Asp = nullptr;
    QWidget* Page3_Prg = nullptr;
    QWidget* Page4_Bak = nullptr;
    QWidget* Page5_Sit = nullptr;
    QLineEdit* EdAutoscuola = nullptr;
    QLineEdit* EdCodiceAut = nullptr;
    QLineEdit* EdCodiceIns = nullptr;
    QLabel* LabelCodiceIns = nullptr;
    QHash<QString, QLineEdit*> InfoFields; // the information page's values by field name
    ParameterTree* Param_EDisplay = nullptr;
    ParameterTree* Param_EBase = nullptr;
    ParameterTree* Param_EPath = nullptr;
    ModeSlider* SlModoOperativo = nullptr;
    ModeSlider* SlModoAlternativo = nullptr;
    QLabel* LabelWarning = nullptr;
    QPushButton* BtTestAlignServer = nullptr; // "Aggiornamento client / server"
    QPushButton* BtOpzioniOk = nullptr;
    QPushButton* btUscitaApp = nullptr;
    QPushButton* BtOpzioniAnnulla = nullptr;

    bool ClientUpdNotify = false; // the one-time notice of a server update was given
    bool InitServer = false;      // what InitSituazioneAll answered at start
    TDetailmode DetailStatus = dtmDetail;

    TOptionHandlers Handlers;
    TInfoSistema InfoSistema;
    // The network power-off order (Ctrl+Alt+Esc); nothing until that order is part of the program.
    std::function<void()> powerOffOrder;

    // Shows the window and returns once it is closed; the other windows wait meanwhile.
    void ShowModal();

    void FormShow();
    void FormActivate();
    void FormClose();
    void ImpostaLayout(TvtScreenMode mode);
    void AggiornaInterfaccia();
    void CaricaInfoSistema();
    void SlModoOperativoStateChanged(bool on);
    void Pager_ImpostazioniChange(int index);
    void EdCodiceInsDblClick();
    void BtOpzioniOkClick();
    void BtOpzioniAnnullaClick();
    void btUscitaAppClick();

    // Each answers "nothing to do" until school administration is part of the program.
    bool InitSituazioneAll() { return true; }
    // Checks the files a student needs in a quiz mode; with QuietMode False the report stays on
    // screen, not modally, until the teacher presses its "Ok".
    bool CheckFilesNeedful(int CodiceAllievo, TModalitaQuiz ModoQuiz, bool QuietMode);
    bool TestAlignServer(bool Execute) { return false; }
    bool AutoUpgrades() { return false; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildComponents();
    QWidget* buildSchoolPage();
    QWidget* buildTreesPage();
    QWidget* buildFoldersPage();
    void bindOptions();
    void refreshTrees();
    void setModeSwitches(const TModeSwitches& switches);
    bool previewKey(QKeyEvent* event);
    bool pageKeysAllowed() const;

    bool m_fadePending = false;
    bool m_upperCase = false;
    bool m_closing = false;
};
