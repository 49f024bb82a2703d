#pragma once

#include "core/Vocabulary.h"
#include "maintenance/PowerOffCommand.h"
#include "maintenance/model/ClientAlign.h"
#include "register/model/EliminaAzzeraAllievi.h"
#include "register/model/ModificaAllievo.h"
#include "register/model/SituazioneAllievi.h"
#include "settings/OptionHandlers.h"
#include "shell/RegisteredForm.h"
#include "toolbox/InfoSistema.h"

#include <QHash>
#include <QList>
#include <QTabWidget>

#include <functional>
#include <utility>

class GrAllieviDelegate;
class ModeSlider;
class ParameterTree;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableView;
class QToolButton;
class SmoothPanel;
// The teacher's window: the school's data and the station's facts, the four option groups as
// parameter trees, the folders and the operating mode, and (on a school server) the backups and
// the register of students. It shows the program's options (Opzioni) and lives from the start to
// the end of the program; each showing starts again from the settings file.
class TFormOpzioni : public RegisteredForm<TFormOpzioni> {
    Q_OBJECT
public:
    static constexpr ProgramForm kForm = ProgramForm::Opzioni;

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

    // The backup and update page.
    ParameterTree* Param_EBakUpd = nullptr;
    SmoothPanel* PnBackup = nullptr;
    QLabel* lbBackup = nullptr;
    QProgressBar* PBarBackup = nullptr;
    QPushButton* BtMakeBackup = nullptr;    // "Esegui backup"
    QPushButton* BtRestoreBackup = nullptr; // "Ripristina backup"
    SmoothPanel* PnUpdate = nullptr;
    QLabel* LbInternet = nullptr;
    QProgressBar* PBarUpdate = nullptr;
    QPushButton* BtTestUpgrades = nullptr; // "Test aggiornamenti"

    // The register of students.
    SmoothPanel* EpSituazione = nullptr;
    QTableView* GrAllievi = nullptr;
    GrAllieviDelegate* GrAllieviCelle = nullptr;
    QToolButton* TbAdd = nullptr;
    QToolButton* TbDel = nullptr;
    QToolButton* TbMod = nullptr;
    QToolButton* TbGraph = nullptr;
    QToolButton* TbRefresh = nullptr;
    QToolButton* TbReset = nullptr;
    QToolButton* TbPrint = nullptr;
    QToolButton* TbSearch = nullptr;
    QToolButton* BtPower = nullptr;
    QToolButton* BtKey = nullptr;
    QWidget* PnRicerca = nullptr;
    QLineEdit* Ed_Ricerca = nullptr;
    QToolButton* BtRicercaIndietro = nullptr;
    QToolButton* BtRicercaAvanti = nullptr;
    QLabel* EpDettaglio = nullptr; // the detail panel, collapsed to its caption and text
    // The detail panel's fields, shown while a student is edited or inserted.
    QWidget* PnCampi = nullptr;
    QLineEdit* Ed_Cognome = nullptr;
    QLineEdit* Ed_Nome = nullptr;
    QLineEdit* Ed_DataN = nullptr;
    QComboBox* Ed_CatPat = nullptr;
    QLineEdit* Ed_ScadFr = nullptr;
    QLineEdit* Ed_Codice = nullptr;
    QLineEdit* Ed_Chiave = nullptr;
    QLineEdit* Ed_Telefono = nullptr;
    QLineEdit* Ed_Indirizzo = nullptr;
    QLineEdit* Ed_NumCiv = nullptr;
    QLineEdit* Ed_Localita = nullptr;
    QLineEdit* Ed_Cap = nullptr;
    QLineEdit* Ed_Prov = nullptr;
    QLineEdit* Ed_Note = nullptr;
    QComboBox* Cb_LinguaQuiz = nullptr;
    QComboBox* Cb_LinguaAudio = nullptr;
    QToolButton* TbOk = nullptr;
    QToolButton* TbKo = nullptr;
    QMenu* PopupSitua = nullptr;
    QAction* PpModificaAllievo = nullptr;
    QAction* PpCancellaSelezionati = nullptr;
    QAction* PpNuovoAllievo = nullptr;
    QAction* PpUsbKey = nullptr;
    QAction* PpVisualizzaRisultati = nullptr;
    QMenu* PpResetSelezionati = nullptr;
    QAction* PpAggiornaElenco = nullptr;
    QAction* PpStampaElenco = nullptr;
    QAction* PpRicercaInElenco = nullptr;

    bool ClientUpdNotify = false; // the one-time notice of a server update was given
    // The register: its table, state and commands; InitServer is what InitSituazioneAll answered.
    TSituazioneAllievi Situazione;

    TOptionHandlers Handlers;
    TInfoSistema InfoSistema;
    // The network power-off order ("Spegni", Ctrl+Alt+Esc): BtPowerClick unless a test puts its own.
    std::function<void()> powerOffOrder;
    TPowerOffCommand PowerOff;
    void BtPowerClick();
    // Editing and inserting a student in the detail panel.
    TModificaAllievo Modifica{Situazione};
    void SwithDettaglio(TDetailmode DetailMode);
    // TbOk saves, any other sender cancels.
    void TbOKOClick(QObject* Sender);
    // Deleting and resetting the selected students.
    TEliminaAzzeraAllievi EliminaAzzera{Situazione};
    void TbDelClick();
    void TbResetClick();
    bool ResetArchivi(TTipoSequenza TipoSequenza, bool PerArgomento);
    // The selected rows (from 1) in the order the teacher selected them.
    QList<int> RigheSelezionate() const;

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

    // The backup page: a full backup or a restore chosen in a file dialog, and the date labels.
    void BtMakeBackupClick();
    void BtRestoreBackupClick();
    void AggiornaInfoBakUpd();
    // Prepares the register of students on a school server (at the login window's first show).
    bool InitSituazioneAll();
    void LoadSituazione(int SortByCol);
    void ReloadSituazione(int SortByCol);
    void TbGraphClick();
    void TbRefreshClick();
    void TbPrintClick();
    void TbSearchClick();
    // Selects the cell where a search of the field's text ends.
    void Ed_RicercaSearch(bool indietro);
    void GrAllieviFixedCellClick(int colonna);
    // Checks the files a student needs in a quiz mode; with QuietMode False the report stays on
    // screen, not modally, until the teacher presses its "Ok".
    bool CheckFilesNeedful(int CodiceAllievo, TModalitaQuiz ModoQuiz, bool QuietMode);
    // The updates from the internet (rkUpdate) and from the school server.
    TClientAlign Allineamento;
    bool TestUpgrades();
    bool AutoUpgrades();
    bool SaveLastUpdateDateTime();
    void BtTestUpgradesClick();
    void LbInternetDblClick();
    bool TestAlignServer(bool Execute);
    void BtTestAlignServerClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildComponents();
    QWidget* buildSchoolPage();
    QWidget* buildTreesPage();
    QWidget* buildFoldersPage();
    QWidget* buildBackupPage();
    QWidget* buildRegisterPage();
    void bindRegister();
    void bindUpdates();
    // Shows the register's caption, selection, detail and commands as the register holds them.
    void mostraSituazione();
    void eseguiComando(TComandoSitua comando);
    bool registerKey(QKeyEvent* event);
    void impostaColonne();
    void bindOptions();
    void refreshTrees();
    void setModeSwitches(const TModeSwitches& switches);
    bool previewKey(QKeyEvent* event);
    bool pageKeysAllowed() const;

    QWidget* buildDetailPanel(QWidget* parent);
    // Lays the fields out for the wide layouts or for the 1024 x 768 one.
    void layOutDetailFields(bool wide);
    void bindDetailPanel();
    void campiDaModifica();
    void modificaDaCampi();
    // The checks of the fields as they are left: label colours and "OK".
    void ResetColoriEtichette();
    void segnaCampo(QWidget* campo, bool valido);
    QList<QWidget*> campiInOrdine() const; // the fields in the order Enter and Tab go through
    void Ed_CampiObbligatoriValidate();
    void Ed_CategoriaExit();
    bool detailKey(QKeyEvent* event);
    QString testoDettaglio() const;

    QList<int> m_ordineSelezione;                       // rows from 0, in the order they were selected
    QHash<QWidget*, QLabel*> m_etichette;               // the label of each validated field
    QList<std::pair<QLabel*, QWidget*>> m_detailFields; // the detail panel's labels and fields
    bool m_ingoiaRipetizioni = false;                   // a held Enter or Esc after "OK"/"Annulla" does not act again
    bool m_fadePending = false;
    bool m_upperCase = false;
    bool m_closing = false;
};
