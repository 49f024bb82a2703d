#pragma once

#include "shell/DebugLog.h"
#include "shell/FormsRegistry.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ClientDataSet;
class DataSetTableModel;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class QTableView;
class QTextEdit;

// What the quiz form lends the debug window, registered once the quiz form exists. An empty
// member means there is no such thing (no quiz form, no archive, no running exam).
struct TDebugSources {
    std::function<ClientDataSet*()> master;
    std::function<ClientDataSet*()> archive;
    // The end time of the running exam.
    std::function<void(const QDateTime& endTime)> setSimEndTime;
    // The question counts of the archive from the given date on; empty when counting failed.
    std::function<std::optional<TDebugCounts>(ClientDataSet& archive, const QDateTime& from)> countQuestions;
};
TDebugSources& debugSources();

// The developer window: today's log with coloured tags, the quiz form's master and student
// archive in grids, a few counters and the switches of the advanced debug state and of the XML
// copies. Made on first use, freed when closed.
class TFrmDebug : public QWidget {
    Q_OBJECT
public:
    static constexpr ProgramForm kForm = ProgramForm::Debug;

    TFrmDebug();
    ~TFrmDebug() override;

    QString FileName;   // today's log
    QString FileEureka; // the error report beside the executable, only ever read

    QPushButton* BtClear = nullptr;
    QPushButton* BtLoadLog = nullptr;
    QPushButton* BtErrorLog = nullptr;
    QPushButton* BtExit = nullptr;
    QPushButton* BtCloseApp = nullptr;
    QPushButton* BtTimeSim = nullptr;
    QPushButton* BtCountDom = nullptr;
    QPushButton* BtSearch = nullptr;
    QLineEdit* EdSearch = nullptr;
    QCheckBox* CkEditDb = nullptr;
    QCheckBox* CkDebugAvanzato = nullptr;
    QCheckBox* CkNoStatus = nullptr;
    QCheckBox* CkDbXml = nullptr;
    QTextEdit* MemoDebug = nullptr;
    QSplitter* Splitter = nullptr;
    QListWidget* ListDebug = nullptr; // also written by the student lookup in the advanced state
    QTableView* DBGrid_Master = nullptr;
    QTableView* DBGrid_Allievo = nullptr;
    DataSetTableModel* MasterModel = nullptr;
    DataSetTableModel* AllievoModel = nullptr;
    QWidget* DBNav_Master = nullptr;
    QWidget* DBNav_Allievo = nullptr;
    QPushButton* BtApriDbAllievo = nullptr;

    void FormShow();
    void BtLoadLogClick();
    void BtErrorLogClick();
    void BtTimeSimClick();
    void BtCountDomClick();
    void BtSearchClick();
    void CkEditDbClick();
    void CkDebugAvanzatoClick();
    void CkDbXmlClick();
    // Shows a student archive file in the archive grid in place of the quiz form's (a copy in
    // memory: edits are never saved); a file that does not load is named in the log view.
    bool ApriDbAllievo(const QString& fileName);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildComponents();
    QWidget* navigator(DataSetTableModel* model);
    void showLog(const TDebugLog& log);

    std::unique_ptr<ClientDataSet> m_archivioDaFile;
};

// Null while the window does not exist.

// Sounds the attention cue, makes the window when needed and shows it (not modally).
void ShowDebugForm();
