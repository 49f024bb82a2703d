// The components of the options window and where they sit.

#include "options/FormOpzioni.h"

#include "options/ParameterTree.h"
#include "options/SidePager.h"
#include "settings/FolderConfig.h"
#include "settings/Opzioni.h"
#include "widgets/ModeSlider.h"
#include "widgets/SmoothPanel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The limit also cuts text set from code, not just typing, so a longer stored value would be shown
// shortened.
QLineEdit* schoolEdit(int maxLength, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(maxLength);
    edit->setFixedWidth(260);
    return edit;
}

// One list of the information page: label and value, an empty line between groups.
QWidget* infoList(const QList<TInfoField>& fields, QHash<QString, QLineEdit*>& edits, QWidget* parent) {
    auto* list = new QWidget(parent);
    auto* grid = new QGridLayout(list);
    grid->setVerticalSpacing(4);
    int row = 0;
    for (const TInfoField& field : fields) {
        // A field with an empty name is a separator: it takes a 12-pixel row and gets neither a
        // label nor an entry in edits.
        if (field.name.isEmpty()) {
            grid->setRowMinimumHeight(row++, 12);
            continue;
        }
        auto* value = new QLineEdit(field.value, list);
        value->setObjectName(field.name);
        value->setReadOnly(true);
        value->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(new QLabel(field.label, list), row, 0);
        grid->addWidget(value, row, 1);
        // The hash lets other code find the value box by field name. Names must be unique across
        // all lists sharing the hash, because a repeated name replaces the earlier entry and
        // leaves its box on screen but out of reach.
        edits.insert(field.name, value);
        ++row;
    }
    // Here row is one past the last used row, and that empty row takes the spare height so the
    // fields stay packed at the top. Two fields, a separator and one more field fill rows 0 to 3,
    // and row 4 stretches.
    grid->setRowStretch(row, 1);
    return list;
}

} // namespace

// Builds the window from the outside in: panel, pager, pages, then the button row. The pager must
// be created before the page builders run, because each of them uses it as the parent of its page.
void TFormOpzioni::buildComponents() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    SpOpzioni = new SmoothPanel(this);
    SpOpzioni->setCaption(QStringLiteral("Opzioni insegnante"));
    outer->addWidget(SpOpzioni);

    auto* panel = new QVBoxLayout(SpOpzioni);
    // The right and bottom margins are wider by the panel's shadow, so the content does not run
    // over it.
    panel->setContentsMargins(16, 16, 16 + SmoothPanel::kShadow, 16 + SmoothPanel::kShadow);
    Pager_Impostazioni = new SidePager(SpOpzioni);
    Page1_Aut = buildSchoolPage();
    Page2_Asp = buildTreesPage();
    Page3_Prg = buildFoldersPage();
    Page4_Bak = buildBackupPage();
    Page5_Sit = buildRegisterPage();
    // The order of these calls fixes the page indexes, 0 for the school page to 4 for the register
    // page. Other code selects and compares pages by index, among them the showPage hook and the
    // kRegisterPage test, so a page moved or inserted here must be followed there.
    Pager_Impostazioni->addTab(Page1_Aut, QStringLiteral("Autoscuola\ne informazioni"));
    Pager_Impostazioni->addTab(Page2_Asp, QString::fromUtf8("Aspetto grafico\ne funzionalità"));
    Pager_Impostazioni->addTab(Page3_Prg, QStringLiteral("Programma\ne paths cartelle"));
    Pager_Impostazioni->addTab(Page4_Bak, QStringLiteral("Aggiornamenti\ne backup"));
    Pager_Impostazioni->addTab(Page5_Sit, QStringLiteral("Situazione allievi\ne anagrafica"));
    panel->addWidget(Pager_Impostazioni, 1);

    auto* buttons = new QHBoxLayout;
    BtOpzioniOk = new QPushButton(QStringLiteral("OK"), SpOpzioni);
    BtOpzioniOk->setToolTip(
        QStringLiteral("Conferma le eventuali modifiche e esce dalla finestra delle opzioni insegnante"));
    btUscitaApp = new QPushButton(QStringLiteral("USCITA dal PROGRAMMA"), SpOpzioni);
    btUscitaApp->setToolTip(QStringLiteral("Esce dall'applicazione Vantorigo e ritorna al desktop"));
    BtOpzioniAnnulla = new QPushButton(QStringLiteral("Annulla"), SpOpzioni);
    BtOpzioniAnnulla->setToolTip(
        QStringLiteral("Esce dalla finestra delle opzioni insegnate senza apportare modifiche"));
    for (QPushButton* b : {BtOpzioniOk, btUscitaApp, BtOpzioniAnnulla})
        b->setMinimumSize(150, 34);
    buttons->addWidget(BtOpzioniOk);
    // Equal stretches on both sides of the exit button keep OK at the left edge, Annulla at the
    // right and the exit button between them.
    buttons->addStretch();
    buttons->addWidget(btUscitaApp);
    buttons->addStretch();
    buttons->addWidget(BtOpzioniAnnulla);
    panel->addLayout(buttons);

    connect(BtOpzioniOk, &QPushButton::clicked, this, &TFormOpzioni::BtOpzioniOkClick);
    connect(BtOpzioniAnnulla, &QPushButton::clicked, this, &TFormOpzioni::BtOpzioniAnnullaClick);
    connect(btUscitaApp, &QPushButton::clicked, this, &TFormOpzioni::btUscitaAppClick);
    // Connected only after the tabs are in place: QTabWidget emits currentChanged when the first
    // tab is added, and the handler would otherwise run on a window still being built.
    connect(Pager_Impostazioni, &QTabWidget::currentChanged, this, &TFormOpzioni::Pager_ImpostazioniChange);
}

// Builds the school data boxes above two read-only information lists. The boxes are left empty
// here; the lists take their values at once.
QWidget* TFormOpzioni::buildSchoolPage() {
    auto* page = new QWidget(Pager_Impostazioni);
    auto* layout = new QVBoxLayout(page);

    auto* school = new QGroupBox(QStringLiteral("Autoscuola"), page);
    auto* form = new QGridLayout(school);
    // The numbers are the greatest lengths in characters: 25 for the name, 6 for the school code
    // and 8 for the teacher code.
    EdAutoscuola = schoolEdit(25, school);
    EdCodiceAut = schoolEdit(6, school);
    EdCodiceIns = schoolEdit(8, school);
    EdCodiceIns->setEchoMode(QLineEdit::Password);
    LabelCodiceIns = new QLabel(QStringLiteral("Codice insegnante "), school);
    form->addWidget(new QLabel(QStringLiteral("Nome dell'autoscuola "), school), 0, 0);
    form->addWidget(EdAutoscuola, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Codice scuola ZUV "), school), 1, 0);
    form->addWidget(EdCodiceAut, 1, 1);
    form->addWidget(LabelCodiceIns, 2, 0);
    form->addWidget(EdCodiceIns, 2, 1);
    // The empty third column takes the spare width, so labels and boxes stay together on the left.
    form->setColumnStretch(2, 1);
    layout->addWidget(school);

    auto* info = new QGroupBox(QStringLiteral("Informazioni"), page);
    auto* lists = new QHBoxLayout(info);
    // Both lists register their boxes in the same InfoFields hash. The values are copied from
    // InfoSistema while the page is built, so a later change there shows only when it is written
    // to the boxes.
    lists->addWidget(infoList(InfoSistema.Param_Info1, InfoFields, info), 1);
    lists->addWidget(infoList(InfoSistema.Param_Info2, InfoFields, info), 1);
    layout->addWidget(info, 1);

    // textEdited fires for the user's edits but not for setText, so the rewrite below does not
    // call this handler again. m_upperCase is read at every edit, so switching it takes effect
    // from the next keystroke and leaves the text already there as it is.
    connect(EdCodiceIns, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_upperCase || text == text.toUpper())
            return;
        // setText moves the cursor to the end, so its place is saved and put back. Typing x
        // between A and B gives AxB with the cursor at 2; the text becomes AXB and the cursor
        // returns to 2 instead of jumping to 3.
        const int cursor = EdCodiceIns->cursorPosition();
        EdCodiceIns->setText(text.toUpper());
        EdCodiceIns->setCursorPosition(cursor);
    });
    return page;
}

QWidget* TFormOpzioni::buildTreesPage() {
    auto* page = new QWidget(Pager_Impostazioni);
    auto* layout = new QHBoxLayout(page);
    Param_EDisplay = new ParameterTree(Opzioni.Param_EDisplay, page);
    Param_EBase = new ParameterTree(Opzioni.Param_EBase, page);
    // These two trees show all the options of their parameter sets, whereas the folder tree of the
    // next page is put together entry by entry.
    Param_EDisplay->addAllOptions();
    Param_EBase->addAllOptions();
    layout->addWidget(Param_EDisplay, 1);
    layout->addWidget(Param_EBase, 1);
    return page;
}

// Builds the folder tree on the left, with its roots, checks and derived folders, and the
// operating mode controls on the right.
QWidget* TFormOpzioni::buildFoldersPage() {
    auto* page = new QWidget(Pager_Impostazioni);
    auto* layout = new QHBoxLayout(page);
    Param_EPath = new ParameterTree(Opzioni.Param_EPath, page);
    // The returned node is the parent of the entries that follow, so each group must be created
    // before its entries.
    QTreeWidgetItem* roots = Param_EPath->addNode(QStringLiteral("Percorsi principali"));
    Param_EPath->addMenu(folderconfig::PresetItem, QStringLiteral("Preset paths"), folderconfig::presetWords(), roots);
    Param_EPath->addOption(QStringLiteral("PathRdbFolder"), QStringLiteral("Root database (allievi e schede)"), roots);
    Param_EPath->addOption(QStringLiteral("PathRdtFolder"), QStringLiteral("Root contenuti (master e media)"), roots);
    Param_EPath->addOption(QStringLiteral("PathRprFolder"), QStringLiteral("Root programma (cartella condivisa)"),
                           roots);
    Param_EPath->addNote(QStringLiteral("Dopo aver modificato le root cliccare \"Allinea paths\""), roots);

    QTreeWidgetItem* checks = Param_EPath->addNode(QStringLiteral("Verifiche"));
    // Each pair is the link's identifier, then its caption. Both go through QLatin1String, so a
    // caption with accented letters would come out garbled unless the conversion is changed.
    const std::pair<const char*, const char*> links[] = {
        {"CheckPathAM", "Check files AM"},       {"CheckPathAB", "Check files AB"},
        {"CheckPathSS", "Check files CDE"},      {"CheckPathCQ", "Check files CQC 2019 "},
        {"CheckPathQQ", "Check files CQC 2021"}, {"CheckPathKB", "Check files CAP"},
        {"SyncPath", "Allinea paths"},
    };
    for (const auto& [href, caption] : links)
        Param_EPath->addLink(QLatin1String(href), QLatin1String(caption), checks);

    QTreeWidgetItem* folders = Param_EPath->addNode(QStringLiteral("Cartelle"));
    // Each pair is an option name, passed as the key into Param_EPath, and its caption. Changing a
    // caption affects only the display, but a name must match the one used in the parameter set.
    // Captions are read as UTF-8 here, so accents are allowed.
    const std::pair<const char*, const char*> derived[] = {
        {"PathMstFolder", "Master e argomenti"},
        {"PathAllFolder", "Schede degli allievi"},
        {"PathStuFolder", "Elenco allievi"},
        {"PathVrpFolder", "Programma condiviso"},
        {"PathSgnFolder", "Segnali"},
        {"PathFotFolder", "Foto"},
        {"PathLibFolder", "Libri"},
        {"PathCrsFolder", "Incroci"},
        {"PathVidFolder", "Video"},
        {"PathAudFolder", "Audio"},
        {"PathHtmFolder", "Html"},
        {"PathBakFolder", "Backup"},
    };
    for (const auto& [name, caption] : derived)
        Param_EPath->addOption(QLatin1String(name), QString::fromUtf8(caption), folders);
    // The factors 3 and 1 give the tree about three quarters of the width and the side column the
    // rest.
    layout->addWidget(Param_EPath, 3);

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QString::fromUtf8("Modalità operativa"), page));
    auto* sliders = new QHBoxLayout;
    SlModoOperativo = new ModeSlider(QStringLiteral("SERVER"), QStringLiteral("CLIENT"), page);
    SlModoOperativo->setToolTip(QString::fromUtf8("Modalità di funzionamento di Vantorigo"));
    SlModoAlternativo = new ModeSlider(QStringLiteral("HOME"), QStringLiteral("StandAlone"), page);
    sliders->addWidget(SlModoOperativo);
    sliders->addWidget(SlModoAlternativo);
    sliders->addStretch();
    side->addLayout(sliders);
    LabelWarning = new QLabel(page);
    LabelWarning->setWordWrap(true);
    LabelWarning->setStyleSheet(QStringLiteral("color: #A00000;"));
    // Starts hidden and empty, so it takes no room in the column until it is shown with a text.
    LabelWarning->hide();
    side->addWidget(LabelWarning);
    side->addStretch();
    BtTestAlignServer = new QPushButton(QStringLiteral("Aggiornamento client / server"), page);
    // Hidden until there is a reason to offer it; the idle services switch it through
    // setAlignServerButtonVisible. Its tooltip and click handler are attached in bindUpdates,
    // which therefore has to run after this page is built.
    BtTestAlignServer->hide();
    side->addWidget(BtTestAlignServer);
    layout->addLayout(side, 1);

    connect(SlModoOperativo, &ModeSlider::stateChanged, this, &TFormOpzioni::SlModoOperativoStateChanged);
    return page;
}
