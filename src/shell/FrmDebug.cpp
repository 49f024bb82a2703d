/*
 * Builds a developer window that shows a log, two data set grids and a few switches over program
 * state. ShowDebugForm() finds or makes the window and publishes it; each show then runs
 * FormShow(), which sets the switches from the globals, reloads both models and loads the day's
 * log through showLog(). The data comes through the functions in debugSources(), and since any of
 * them may be empty, each is tested before it is called. FormShow() must run before the log and
 * report buttons are of use, because it sets FileName and FileEureka.
 */
#include "shell/FrmDebug.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "dataset/ClientDataSet.h"
#include "platform/AppDirs.h"
#include "platform/Clock.h"
#include "shell/DataSetTableModel.h"
#include "widgets/FileDialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

namespace {

// The error report is a text of a few kilobytes; nothing larger is shown.
constexpr qint64 LargestReportRead = 1024 * 1024;

// Gives null in three cases that callers treat alike: no source registered, a source that returns
// null, and a data set that is not active.
ClientDataSet* openOrNull(const std::function<ClientDataSet*()>& source) {
    ClientDataSet* dataSet = source ? source() : nullptr;
    return dataSet && dataSet->Active() ? dataSet : nullptr;
}

// Tab-only focus means a mouse click on a button leaves the keyboard focus where it was, for
// example in the log view.
QPushButton* button(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

// One instance serves the whole program, made on the first call. It is returned by reference so
// that the functions can be registered or replaced at any time, before or after the window exists.
TDebugSources& debugSources() {
    static TDebugSources sources;
    return sources;
}

TFrmDebug::TFrmDebug() {
    // Closing destroys the window, so it must be made with new, and no pointer to it may be kept
    // past a close: ask liveForm() again instead.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Vantorigo debug"));
    resize(984, 562);
    buildComponents();
}

TFrmDebug::~TFrmDebug() {
    // Withdrawn before anything is torn down, so that liveForm() no longer hands out a window that
    // is half destroyed.
    formsRegistry().withdraw(kForm, this);
    // The models unhook themselves from the data sets they show, one of which is a member: they
    // must go while it still lives, not later with the window's children.
    delete AllievoModel;
    // Deleting a child takes it off its parent's list, so QWidget's destructor does not delete the
    // models a second time.
    delete MasterModel;
}

void TFrmDebug::buildComponents() {
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    BtClear = button(QStringLiteral("Reset"), this);
    BtLoadLog = button(QStringLiteral("vT LOG"), this);
    BtErrorLog = button(QStringLiteral("Error log"), this);
    BtExit = button(QStringLiteral("Chiudi"), this);
    BtCloseApp = button(QStringLiteral("Exit vT"), this);
    BtTimeSim = button(QStringLiteral("TimeSim"), this);
    BtCountDom = button(QStringLiteral(" Conta d."), this);
    BtSearch = button(QStringLiteral("Cerca IdMaster in CdsAllievo"), this);
    EdSearch = new QLineEdit(this);
    EdSearch->setMaximumWidth(80);
    CkEditDb = new QCheckBox(QStringLiteral("Edit DB"), this);
    CkDebugAvanzato = new QCheckBox(QStringLiteral("Debug Avanzato"), this);
    CkNoStatus = new QCheckBox(QStringLiteral("No STATUS"), this);
    CkDbXml = new QCheckBox(QStringLiteral("DB in XML"), this);
    // An archive kept aside because it did not load can be looked at here.
    BtApriDbAllievo = button(QStringLiteral("Apri DB allievo"), this);
    // The order of this list is the order on the bar, whatever the order of creation above.
    for (QWidget* w : std::initializer_list<QWidget*>{BtClear, BtLoadLog, BtErrorLog, BtExit, BtCloseApp, BtTimeSim,
                                                      BtCountDom, BtSearch, EdSearch, BtApriDbAllievo, CkEditDb,
                                                      CkDebugAvanzato, CkNoStatus, CkDbXml})
        bar->addWidget(w);
    bar->addStretch();
    layout->addLayout(bar);

    Splitter = new QSplitter(Qt::Horizontal, this);
    MemoDebug = new QTextEdit(Splitter);
    MemoDebug->setReadOnly(true);
    MemoDebug->setLineWrapMode(QTextEdit::NoWrap);
    MemoDebug->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 9));
    ListDebug = new QListWidget(Splitter);
    Splitter->setStretchFactor(0, 3);
    Splitter->setStretchFactor(1, 1);
    layout->addWidget(Splitter, 3);

    auto* grids = new QHBoxLayout;
    // The source is looked up when the lambda is called, not when it is made, so one registered
    // after the window was built is still found.
    MasterModel = new DataSetTableModel([] { return debugSources().master ? debugSources().master() : nullptr; }, this);
    // An archive opened from a file takes precedence over the quiz form's for as long as this
    // window lives; a new window starts with the quiz form's again.
    AllievoModel = new DataSetTableModel(
        [this] {
            if (m_archivioDaFile)
                return m_archivioDaFile.get();
            return debugSources().archive ? debugSources().archive() : nullptr;
        },
        this);
    // The first two entries are addresses of the member pointers, so that one loop can fill in the
    // grid and navigator of both data sets.
    const std::tuple<QTableView**, QWidget**, DataSetTableModel*, const char*> gridDefs[] = {
        {&DBGrid_Master, &DBNav_Master, MasterModel, "DataBase MASTER"},
        {&DBGrid_Allievo, &DBNav_Allievo, AllievoModel, "DataBase ALLIEVO"},
    };
    for (const auto& [grid, nav, model, hint] : gridDefs) {
        auto* column = new QVBoxLayout;
        *grid = new QTableView(this);
        (*grid)->setModel(model);
        (*grid)->setToolTip(QLatin1String(hint));
        (*grid)->verticalHeader()->setDefaultSectionSize(18);
        QTableView* view = *grid;
        // The grid follows the model's current row; a negative row has nothing to scroll to. With
        // the view as context, the connection ends when the view is destroyed.
        connect(model, &DataSetTableModel::currentRowChanged, view, [view](int row) {
            if (row >= 0)
                view->scrollTo(view->model()->index(row, 0));
        });
        *nav = navigator(model);
        column->addWidget(*nav);
        column->addWidget(*grid);
        grids->addLayout(column);
    }
    layout->addLayout(grids, 2);

    connect(BtClear, &QPushButton::clicked, MemoDebug, &QTextEdit::clear);
    connect(BtLoadLog, &QPushButton::clicked, this, &TFrmDebug::BtLoadLogClick);
    // Toggling the status filter reads the log again, since the filter is applied while loading
    // and not to the text already shown.
    connect(CkNoStatus, &QCheckBox::clicked, this, &TFrmDebug::BtLoadLogClick);
    connect(BtErrorLog, &QPushButton::clicked, this, &TFrmDebug::BtErrorLogClick);
    connect(BtExit, &QPushButton::clicked, this, &QWidget::close);
    // Queued, so that the quit runs from the event loop after the click has been fully handled.
    connect(BtCloseApp, &QPushButton::clicked, QCoreApplication::instance(), &QCoreApplication::quit,
            Qt::QueuedConnection);
    connect(BtTimeSim, &QPushButton::clicked, this, &TFrmDebug::BtTimeSimClick);
    connect(BtCountDom, &QPushButton::clicked, this, &TFrmDebug::BtCountDomClick);
    connect(BtSearch, &QPushButton::clicked, this, &TFrmDebug::BtSearchClick);
    connect(CkEditDb, &QCheckBox::clicked, this, &TFrmDebug::CkEditDbClick);
    connect(CkDebugAvanzato, &QCheckBox::clicked, this, &TFrmDebug::CkDebugAvanzatoClick);
    connect(CkDbXml, &QCheckBox::clicked, this, &TFrmDebug::CkDbXmlClick);
    connect(BtApriDbAllievo, &QPushButton::clicked, this, [this] {
        FileDialogRequest request;
        request.title = QStringLiteral("Apri un archivio allievo");
        request.folder = installPaths().PathAll;
        ApriDbAllievo(chooseFile(this, request));
    });
}

QWidget* TFrmDebug::navigator(DataSetTableModel* model) {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    using Move = DataSetTableModel::Move;
    const std::pair<const char*, Move> moves[] = {
        {"|<", Move::First}, {"<", Move::Prior}, {">", Move::Next}, {">|", Move::Last}};
    for (const auto& [caption, move] : moves) {
        auto* b = new QToolButton(bar);
        b->setText(QLatin1String(caption));
        // clang 14 cannot capture a structured binding in a lambda: a named copy is captured.
        const Move step = move;
        // The model is the context object: once the destructor has deleted it, these buttons,
        // which live a little longer, can no longer call it.
        connect(b, &QToolButton::clicked, model, [model, step] { model->navigate(step); });
        row->addWidget(b);
    }
    auto* refresh = new QToolButton(bar);
    refresh->setText(QStringLiteral("Aggiorna"));
    connect(refresh, &QToolButton::clicked, model, &DataSetTableModel::reload);
    row->addWidget(refresh);
    row->addStretch();
    return bar;
}

// Loads into a fresh data set first, so a file that fails leaves the grid and any archive opened
// earlier as they were. Returns true only when the new archive is in place; an empty name returns
// false without a message.
bool TFrmDebug::ApriDbAllievo(const QString& fileName) {
    if (fileName.isEmpty())
        return false;
    auto archivio = std::make_unique<ClientDataSet>();
    if (!archivio->LoadFromFile(fileName)) {
        MemoDebug->append(QStringLiteral("Impossibile aprire \"") + fileName + QStringLiteral("\": ") +
                          archivio->ErrorString());
        return false;
    }
    m_archivioDaFile = std::move(archivio);
    DBGrid_Allievo->setToolTip(QStringLiteral("DataBase ALLIEVO: ") + fileName);
    AllievoModel->reload();
    return true;
}

// Refreshing here rather than in ShowDebugForm() covers every way the window can be shown.
void TFrmDebug::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

// Brings the whole window up to date and puts editing back to off. It also runs when the advanced
// state is switched, so that click reloads the grids and the log too.
void TFrmDebug::FormShow() {
    CkEditDb->setChecked(false);
    MemoDebug->clear();

    MasterModel->reload();
    AllievoModel->reload();
    // Editing can be switched on when at least one of the two data sets is open.
    CkEditDb->setEnabled(openOrNull(debugSources().master) || openOrNull(debugSources().archive));
    // setChecked() does not emit clicked(), so the handler is called by hand to make grids and
    // navigators match the cleared box.
    CkEditDbClick();

    QString folder = logwriter::logFolder();
    folder.chop(1);
    if (QFileInfo(folder).isDir()) {
        // The date is taken here, so a window left open past midnight stays on the earlier day's
        // log until FormShow() runs again.
        FileName = logwriter::logFileFor(platform::clock().now().date());
        BtLoadLogClick();
    } else {
        showLog(missingLogFolder(folder));
    }

    FileEureka = platform::programFolder() + QStringLiteral("Vantorigo.elf");
    BtErrorLog->setEnabled(QFileInfo(FileEureka).isFile());

    // These boxes only mirror the globals: the handlers hang on clicked(), which setChecked() does
    // not emit, so CkDebugAvanzatoClick() and FormShow() do not call each other in a loop.
    CkDebugAvanzato->setChecked(StatoDebug == 2);
    CkDbXml->setChecked(DbInXml);
    ListDebug->setVisible(StatoDebug == 2);
}

// Replaces the text and the window title with those of the log. Repainting is held back while the
// lines go in and must be switched on again afterwards.
void TFrmDebug::showLog(const TDebugLog& log) {
    setWindowTitle(log.caption);
    MemoDebug->clear();
    MemoDebug->setUpdatesEnabled(false);
    QTextCursor cursor(MemoDebug->document());
    const QColor text = palette().color(QPalette::Text);
    bool first = true;
    for (const TDebugLogLine& line : log.lines) {
        // A cleared document already has one empty block, which takes the first line. Three lines
        // thus need two new blocks, and no blank line is left at the top or the end.
        if (!first)
            cursor.insertBlock();
        first = false;
        QTextCharFormat format;
        // A line without a valid colour gets the palette's text colour, which keeps it readable on
        // a dark theme.
        format.setForeground(line.colour.isValid() ? line.colour : text);
        cursor.insertText(line.text, format);
    }
    MemoDebug->setUpdatesEnabled(true);
    MemoDebug->setFocus();
    // The cursor ends at the start of the last line, so the newest entry comes into view from its
    // left edge even when it is long and unwrapped.
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::StartOfBlock);
    MemoDebug->setTextCursor(cursor);
}

void TFrmDebug::BtLoadLogClick() {
    showLog(loadDebugLog(FileName, CkNoStatus->isChecked()));
}

// Shows at most the first 1,048,576 bytes of the report; when it cannot be opened, the view keeps
// its present text.
void TFrmDebug::BtErrorLogClick() {
    QFile report(FileEureka);
    if (!report.open(QIODevice::ReadOnly))
        return;
    MemoDebug->setPlainText(QString::fromUtf8(report.read(LargestReportRead)));
}

void TFrmDebug::BtTimeSimClick() {
    // Moves the end of the exam to 300 seconds from now, whatever time was left.
    if (debugSources().setSimEndTime)
        debugSources().setSimEndTime(platform::clock().now().addSecs(5 * 60));
}

void TFrmDebug::BtCountDomClick() {
    // Without an open archive there is nothing to count, which is no counting error.
    ClientDataSet* archive = openOrNull(debugSources().archive);
    if (!archive)
        return;
    // Stays empty when no counting function is registered, so that case gives the same lines as a
    // failed count.
    std::optional<TDebugCounts> counts;
    if (debugSources().countQuestions)
        counts = debugSources().countQuestions(*archive, platform::clock().now().addMonths(-6));
    ListDebug->addItems(debugCountLines(counts));
}

void TFrmDebug::BtSearchClick() {
    ClientDataSet* archive = openOrNull(debugSources().archive);
    bool isNumber = false;
    // Spaces around the number are accepted, so " 42 " searches for 42; an empty field or "12a" is
    // no number and the click does nothing.
    const int idMaster = EdSearch->text().trimmed().toInt(&isNumber);
    if (!archive || !isNumber)
        return;
    archive->Locate(QStringLiteral("IdMaster"), idMaster);
    AllievoModel->reload();
}

// Applies the box to both models, the grids' edit triggers and the navigators together, so the
// navigators respond only while editing is on.
void TFrmDebug::CkEditDbClick() {
    const bool editing = CkEditDb->isChecked();
    for (DataSetTableModel* model : {MasterModel, AllievoModel})
        model->setEditable(editing);
    for (QTableView* grid : {DBGrid_Master, DBGrid_Allievo})
        grid->setEditTriggers(editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
    DBNav_Master->setEnabled(editing);
    DBNav_Allievo->setEnabled(editing);
}

// Switches StatoDebug between 1 and 2 only. At 0 the click is undone, so debugging cannot be
// turned on from here.
void TFrmDebug::CkDebugAvanzatoClick() {
    if (StatoDebug == 0) {
        CkDebugAvanzato->setChecked(false);
        return;
    }
    StatoDebug = CkDebugAvanzato->isChecked() ? 2 : 1;
    FormShow();
}

void TFrmDebug::CkDbXmlClick() {
    DbInXml = CkDbXml->isChecked();
}

// A window already visible is only raised, without a refresh, since show() then sends no new show
// event.
void ShowDebugForm() {
    PlayBeep(7);
    try {
        TFrmDebug* debug = liveForm<TFrmDebug>();
        if (!debug) {
            debug = new TFrmDebug;
            // Published only after the constructor has returned, so one that throws leaves no
            // entry behind and the catch below reports it.
            formsRegistry().publish(TFrmDebug::kForm, debug);
        }
        debug->show();
        debug->raise();
        debug->activateWindow();
    } catch (const std::exception& e) {
        messages().vTShowMessage(nullptr,
                                 {QStringLiteral("È avvenuto un errore durante l'apertura della finestra di debug") +
                                  QStringLiteral("<br>") + QString::fromLocal8Bit(e.what())});
    }
}
