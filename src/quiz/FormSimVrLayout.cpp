/*
 * Creates the window's widgets, places them and gives them their texts. buildComponents must come
 * first, since buildMenus hangs its buttons on SpMenu; AdattaLayoutSchermo needs both, as it moves
 * the menus and ends in ImpostaTestiLingua. Creation leaves positions open: AdattaLayoutSchermo
 * derives them from the window size and the screen mode, and can run again when either changes. It
 * also chooses m_questionPixels, the size from which the question text is fitted.
 */
#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "quiz/FormSimVr.h"

#include "quiz/BlockCheckPanel.h"

#include "core/Globals.h"
#include "core/TextTable.h"
#include "settings/Opzioni.h"
#include "shell/FormLogin.h"
#include "widgets/ArrowIcon.h"
#include "widgets/FreshButtonGuard.h"
#include "widgets/SmoothPanel.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>

namespace {

constexpr int kAddPanelHeight = 86;
const QColor kArrowColour(68, 87, 60);

// Without keyboard focus the button leaves key strokes to the form's keyPressEvent, and Space
// cannot press it. The fixed size is a default that the layout overrides for the answers and the
// review row.
QPushButton* functionButton(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(96, 40);
    button->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    return button;
}

SmoothPanel* panel(QWidget* parent, const char* name) {
    auto* p = new SmoothPanel(parent);
    p->setObjectName(QLatin1String(name));
    return p;
}

// The width of the screen layout, used when there is no login window to take the bounds from.
int layoutWidth(TvtScreenMode mode) {
    // Modes without a case of their own, smNormal and smCustom among them, get 1024.
    switch (mode) {
    case smWide:
        return 1280;
    case smFilm:
        return 1366;
    default:
        return 1024;
    }
}

bool audioShown() {
    // The range test relies on the declaration order of the enumeration: a mode added between
    // mqOld1M and mqCqc5B loses the button too.
    const bool modeWithAudio = studentSession().ModoQuiz != mqCig && studentSession().ModoQuiz != mqCapB &&
                               !(studentSession().ModoQuiz >= mqOld1M && studentSession().ModoQuiz <= mqCqc5B);
    // The path is tested for content first, because QDir takes an empty path as the working
    // directory, which would pass the exists test.
    return !installPaths().PathAud.isEmpty() && QDir(installPaths().PathAud).exists() && modeWithAudio &&
           studentSession().InfoCustomAllievo.LinguaCommnt != LiNoAudio;
}

} // namespace

// Widgets belong to their parent, which deletes them. Creation order is also stacking order among
// siblings, so a widget meant to lie above another has to be made after it or raised later.
void TFormSimVr::buildComponents() {
    setStyleSheet(QStringLiteral("TFormSimVr { background: rgb(233, 240, 226); }"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(233, 240, 226));
    setPalette(background);

    PanelTop = new QWidget(this);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    SpMenu = new QWidget(PanelTop);
    SpMenu->setObjectName(QStringLiteral("SpMenu"));

    PnLeft = new QWidget(this);
    PnLeft->setObjectName(QStringLiteral("PnLeft"));
    SpImgQuiz = panel(PnLeft, "SpImgQuiz");
    FiDomFigura = new QLabel(SpImgQuiz);
    FiDomFigura->setObjectName(QStringLiteral("FiDomFigura"));
    FiDomFigura->setAlignment(Qt::AlignCenter);
    SpTxtQuiz = panel(PnLeft, "SpTxtQuiz");
    MemoDom = new QTextBrowser(SpTxtQuiz);
    MemoDom->setObjectName(QStringLiteral("MemoDom"));
    // No focus, so key strokes go to the form instead of scrolling the text.
    MemoDom->setFocusPolicy(Qt::NoFocus);
    MemoDom->setFrameShape(QFrame::NoFrame);
    MemoDom->viewport()->setAutoFillBackground(false);
    PnBtnRisposta = new QWidget(SpTxtQuiz);
    PnBtnRisposta->setObjectName(QStringLiteral("PnBtnRisposta"));
    TbRispostaV = functionButton(PnBtnRisposta, "TbRispostaV");
    TbRispostaF = functionButton(PnBtnRisposta, "TbRispostaF");
    for (QPushButton* answer : {TbRispostaV, TbRispostaF}) {
        answer->setCheckable(true);
        answer->setFont(QFont(QStringLiteral("Arial"), 16, QFont::Bold));
    }
    TbRispostaV->setText(QStringLiteral("V"));
    TbRispostaF->setText(QStringLiteral("F"));
    LbDubbV = new QLabel(QStringLiteral("?"), PnBtnRisposta);
    LbDubbF = new QLabel(QStringLiteral("?"), PnBtnRisposta);
    for (QLabel* mark : {LbDubbV, LbDubbF}) {
        mark->setFixedSize(28, 28);
        mark->setAlignment(Qt::AlignCenter);
        mark->setCursor(Qt::PointingHandCursor);
        mark->setStyleSheet(QStringLiteral(
            "QLabel { font: bold 14pt 'Arial'; color: white; border-radius: 14px;"
            " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(168, 209, 126), stop:1 rgb(44, 86, 22)); }"
            "QLabel:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(255, 226, 159),"
            " stop:1 rgb(228, 123, 7)); }"));
    }
    LbDubbV->setObjectName(QStringLiteral("LbDubbV"));
    LbDubbF->setObjectName(QStringLiteral("LbDubbF"));
    // Pressing one answer releases the other.
    connect(TbRispostaV, &QPushButton::pressed, TbRispostaF, [this] { TbRispostaF->setChecked(false); });
    // setChecked emits no pressed signal, so code that checks one answer has to release the other
    // itself, as dubbiaClick and eseguiTasti do.
    connect(TbRispostaF, &QPushButton::pressed, TbRispostaV, [this] { TbRispostaV->setChecked(false); });
    // Made after the answer buttons, so it lies above them when shown; the layout spans it over
    // both.
    SpNoVF = new QWidget(PnBtnRisposta);
    SpNoVF->setObjectName(QStringLiteral("SpNoVF"));
    NoVero = new QLabel(QStringLiteral("✕"), SpNoVF);
    NoFalso = new QLabel(QStringLiteral("✕"), SpNoVF);
    for (QLabel* cross : {NoVero, NoFalso})
        cross->setAlignment(Qt::AlignCenter);
    NoVero->setObjectName(QStringLiteral("NoVero"));
    NoFalso->setObjectName(QStringLiteral("NoFalso"));
    SpNoVF->hide();
    LbSwitchLng = new QLabel(SpTxtQuiz);
    LbSwitchLng->setObjectName(QStringLiteral("LbSwitchLng"));
    LbSwitchLng->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LbSwitchLng->setStyleSheet(QStringLiteral("font: bold 10pt 'Arial'; color: white;"));
    SpAddQuiz = panel(PnLeft, "SpAddQuiz");
    LbInfoQuiz = new QLabel(SpAddQuiz);
    LbInfoQuiz->setObjectName(QStringLiteral("LbInfoQuiz"));
    LbInfoQuiz->setStyleSheet(QStringLiteral("font: bold 11pt 'Arial'; color: rgb(68, 87, 60);"));
    BtAudio = functionButton(SpAddQuiz, "BtAudio");

    PnRight = new QWidget(this);
    PnRight->setObjectName(QStringLiteral("PnRight"));
    SpImgHelp = panel(PnRight, "SpImgHelp");
    FiComFigura = new QLabel(SpImgHelp);
    FiComFigura->setObjectName(QStringLiteral("FiComFigura"));
    FiComFigura->setAlignment(Qt::AlignCenter);
    SpPopupFineSk = new BlockCheckPanel(SpImgHelp);
    SpTxtHelp = panel(PnRight, "SpTxtHelp");
    MemoHelp = new QTextBrowser(SpTxtHelp);
    MemoHelp->setObjectName(QStringLiteral("MemoHelp"));
    MemoHelp->setFrameShape(QFrame::NoFrame);
    MemoHelp->setFocusPolicy(Qt::NoFocus);
    MemoHelp->viewport()->setAutoFillBackground(false);
    SPrBarDifficolta = new QProgressBar(SpTxtHelp);
    SPrBarDifficolta->setObjectName(QStringLiteral("SPrBarDifficolta"));
    SPrBarDifficolta->setRange(0, 10);
    SPrBarDifficolta->setTextVisible(false);
    SLbBarDifficolta = new QLabel(SpTxtHelp);
    BtOkCommento = functionButton(SpTxtHelp, "BtOkCommento");
    BtOkCommento->setText(QStringLiteral("OK"));
    SpAddHelp = panel(PnRight, "SpAddHelp");
    BtStatistiche = functionButton(SpAddHelp, "BtStatistiche");
    BtMenu = functionButton(SpAddHelp, "BtMenu");
    BtVideo = functionButton(SpAddHelp, "BtVideo");
    BtLibro = functionButton(SpAddHelp, "BtLibro");
    JfL_DATAORA = new QLabel(SpAddHelp);
    JfL_DATAORA->setObjectName(QStringLiteral("JfL_DATAORA"));
    JfL_DATAORA->setStyleSheet(QStringLiteral("font: bold 10pt 'Arial'; color: white;"));
    // Takes the place of SpAddHelp when shown: AdattaLayoutSchermo gives it the same rectangle.
    SpDomEsame = panel(PnRight, "SpDomEsame");
    BtNuovaSchedaEsame = functionButton(SpDomEsame, "BtNuovaSchedaEsame");
    BtErrorSimPre = functionButton(SpDomEsame, "BtErrorSimPre");
    BtErrorSimPost = functionButton(SpDomEsame, "BtErrorSimPost");
    BtCorrMenu = functionButton(SpDomEsame, "BtCorrMenu");
    BtCorrErrLib = functionButton(SpDomEsame, "BtCorrErrLib");
    // Both error buttons say "Errore": the arrow tells back from forth.
    BtErrorSimPre->setIcon(arrowIcon(Qt::LeftArrow, kArrowColour));
    BtErrorSimPost->setIcon(arrowIcon(Qt::RightArrow, kArrowColour));
    // Puts the icon after the text, so the right arrow points away from it.
    BtErrorSimPost->setLayoutDirection(Qt::RightToLeft);
    // "Nuova" takes the place of the back button on the first error: a quick second click there
    // must not start a new sheet unseen.
    for (QPushButton* button : {BtNuovaSchedaEsame, BtErrorSimPre, BtErrorSimPost})
        FreshButtonGuard::guard(button);
    SpDomEsame->hide();
    connect(BtMenu, &QPushButton::clicked, this, &TFormSimVr::BtMenuClick);
    connect(BtCorrMenu, &QPushButton::clicked, this, &TFormSimVr::BtMenuClick);
}

void TFormSimVr::buildMenus() {
    struct Item {
        const char* caption;
        const char* note;
    };
    // Fills one menu. The index counted here is the number the handlers get, so the order of the
    // items in the lists below carries meaning: moving an item changes what its number selects.
    const auto build = [this](QPushButton*& button, const char* name, std::initializer_list<Item> items,
                              const std::function<void(int)>& chosen) {
        // Assigned before the rest is set up, and the menus are built in the order placeMenus
        // walks them, so a null pointer there marks where the finished ones end.
        button = new QPushButton(SpMenu);
        button->setObjectName(QLatin1String(name));
        button->setFocusPolicy(Qt::NoFocus);
        auto* menu = new QMenu(button);
        QStringList captions;
        int index = 0;
        for (const Item& item : items) {
            QAction* action = menu->addAction(QString::fromUtf8(item.caption));
            action->setToolTip(QString::fromUtf8(item.note));
            // Both are captured by copy: chosen refers to an argument that is gone once build has
            // returned, and index moves on with the loop.
            connect(action, &QAction::triggered, this, [chosen, index] { chosen(index); });
            captions.append(action->text());
            ++index;
        }
        menu->setToolTipsVisible(true);
        // The list opens on the button's click, so that whoever watches the click hears it.
        connect(button, &QPushButton::clicked, menu,
                [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
        button->setProperty("captions", captions);
        setMenuItem(button, 0);
        setMenuLook(button, false);
    };
    // The current item is read from the button when an entry is picked, not when the menu is
    // built, so the handler gets the item in force at that moment and the new one.
    build(MenuGenerale, "MenuGenerale",
          {{"NORMALI", "Esercitazione su tutte le domande con aiuti e commenti agli errori"},
           {"DIFFICILI", "Domande ordinate per indice di difficoltà, a partire dalle più difficili"},
           {"ESAME", "Scheda di 40 domande con schema a capitoli come in sede di esame"},
           {"DUBBIE", "Riproposizione delle domande con risposte \"dubbie\" (tasto ?)"},
           {"ERRORI", "Riproposizione delle domande sbagliate, fino a che la risposta non è OK"}},
          [this](int index) { MenuGeneraleItemChange(MenuGenerale->property("item").toInt(), index); });
    build(MenuOrdinamento, "MenuOrdinamento",
          {{"ARGOMENTO", "Sequenza domande per argomenti "}, {"ORDINE MISTO", "Sequenza di domande casuale"}},
          [this](int index) { MenuOrdinamentoItemClick(index); });
    build(MenuProgram, "MenuProgram", {{"OPZIONI", "Impostazioni"}, {"USCITA", "Termina il programma"}},
          [this](int index) { MenuProgramItemClick(index); });
}

void TFormSimVr::AdattaLayoutSchermo(TvtScreenMode Modo) {
    // The form lies over the login window if there is one; otherwise it is 768 high from the top
    // left corner of the primary screen. Without either, its geometry stays as it is.
    if (liveForm<TFormLogin>())
        setGeometry(liveForm<TFormLogin>()->geometry());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(QRect(screen->geometry().topLeft(), QSize(layoutWidth(Modo), 768)));
    const bool internalMenu =
        Opzioni.Param_EDisplay.GetParameter(QStringLiteral("PEnableMenuInterno")) == QLatin1String("Abilitata");
    // With the inner menu on, the strip shrinks to 3 pixels, SpMenu is hidden and the columns gain
    // 61 pixels of height. BtCorrMenu then appears in the review row.
    const int top = internalMenu ? 3 : 64;
    PanelTop->setGeometry(0, 0, width(), top);
    SpMenu->setVisible(!internalMenu);
    SpMenu->setGeometry(8, 6, width() - 16, 52);
    placeMenus();
    BtCorrMenu->setVisible(internalMenu);

    // A custom layout keeps the column width, picture height and question size it already has.
    int leftWidth = PnLeft->width();
    int imageHeight = SpImgQuiz->height();
    if (Modo != smCustom) {
        // In the standard window widths the right column gets 1024 - 547 = 477, 1280 - 712 = 568
        // or 1366 - 808 = 558.
        leftWidth = Modo == smNormal ? 547 : Modo == smWide ? 712 : 808;
        // The normal layout keeps 381 either way. The wider ones shorten the picture to 370 with
        // the inner menu, which in a window 768 high leaves 282 for the text panel instead of 150.
        imageHeight = Modo == smNormal ? 381 : internalMenu ? 370 : 441;
        m_questionPixels = Modo == smNormal ? 21 : 23; // 16 and 17 points
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(m_questionPixels);
        MemoDom->setFont(font);
    }
    const int columnsHeight = height() - top;
    PnLeft->setGeometry(0, top, leftWidth, columnsHeight);
    PnRight->setGeometry(leftWidth, top, width() - leftWidth, columnsHeight);
    // Both columns get the same arithmetic, so their panels line up row by row.
    for (auto [image, text, info, column] :
         {std::tuple{SpImgQuiz, SpTxtQuiz, SpAddQuiz, PnLeft}, std::tuple{SpImgHelp, SpTxtHelp, SpAddHelp, PnRight}}) {
        const int w = column->width() - 12;
        image->setGeometry(6, 4, w, imageHeight);
        // Text panels start 7 below their picture and lose the top strip's height with it.
        const int textHeight = height() - imageHeight - kAddPanelHeight - 15 - top - 12;
        // In a window 768 high with a strip of 64 and a picture of 381, textHeight is 768 - 381 -
        // 86 - 15 - 64 - 12 = 210. The text panel then starts at 392 and the info panel at 607,
        // ending 11 pixels above the foot of a column 704 high.
        text->setGeometry(6, image->y() + image->height() + 7, w, textHeight);
        info->setGeometry(6, text->geometry().bottom() + 6, w, kAddPanelHeight);
    }
    // bodyRect is asked of panels that have just got their size, so this has to follow the loop.
    // The width FiComFigura gets here is also what DisplayFoto sizes its photos by.
    FiDomFigura->setGeometry(SpImgQuiz->bodyRect().adjusted(6, 0, -6, -6));
    FiComFigura->setGeometry(SpImgHelp->bodyRect().adjusted(6, 0, -6, -6));
    const QRect quizArea = SpTxtQuiz->bodyRect().adjusted(8, 0, -8, -8);
    // The strip is 106 wide inside a margin of 8; the question text further down stops 120 short
    // of the edge to stay clear of it.
    PnBtnRisposta->setGeometry(quizArea.right() - 106, quizArea.top(), 106, quizArea.height());
    // The two answers stacked in the height the question panel has, each with its "?" beside it.
    const int answerHeight = qBound(24, (quizArea.height() - 6) / 2, 60);
    TbRispostaV->setFixedSize(60, answerHeight);
    TbRispostaF->setFixedSize(60, answerHeight);
    TbRispostaV->move(4, 0);
    TbRispostaF->move(4, answerHeight + 6);
    LbDubbV->move(72, TbRispostaV->y() + (answerHeight - LbDubbV->height()) / 2);
    LbDubbF->move(72, TbRispostaF->y() + (answerHeight - LbDubbF->height()) / 2);
    // Spans from the top of V to the foot of F. The + 1 is needed because bottom() is the last row
    // itself: at full height 125 - 0 + 1 = 126, which is 60 + 6 + 60.
    SpNoVF->setGeometry(TbRispostaV->x(), TbRispostaV->y(), TbRispostaV->width(),
                        TbRispostaF->geometry().bottom() - TbRispostaV->y() + 1);
    NoVero->setGeometry(0, 0, TbRispostaV->width(), TbRispostaV->height());
    // Positions here count from the corner of SpNoVF, hence V's position is subtracted.
    NoFalso->setGeometry(0, TbRispostaF->y() - TbRispostaV->y(), TbRispostaF->width(), TbRispostaF->height());
    // The cross (40 points where the answers are full height) stays inside an answer made shorter.
    for (QLabel* cross : {NoVero, NoFalso})
        cross->setStyleSheet(
            QStringLiteral("font: bold %1px 'Arial'; color: rgb(200, 20, 20); background: transparent;")
                .arg(qMin(53, answerHeight)));
    // The question takes the panel's whole height; the language switch sits in its caption bar.
    MemoDom->setGeometry(SpTxtQuiz->bodyRect().adjusted(8, 0, -120, 0));
    LbSwitchLng->setGeometry(SpTxtQuiz->width() / 2, 5, SpTxtQuiz->width() / 2 - 20, SmoothPanel::kCaptionHeight - 8);
    const QRect helpArea = SpTxtHelp->bodyRect().adjusted(8, 0, -8, 0);
    // Keeps 24 at the top for the difficulty label and bar, and the width of the OK button plus 8
    // at the right.
    MemoHelp->setGeometry(helpArea.adjusted(0, 24, -(BtOkCommento->width() + 8), 0));
    SLbBarDifficolta->setGeometry(helpArea.left(), helpArea.top(), 110, 20);
    SPrBarDifficolta->setGeometry(helpArea.left() + 114, helpArea.top() + 6, 160, 8);
    BtOkCommento->move(helpArea.right() - BtOkCommento->width(), helpArea.bottom() - BtOkCommento->height());
    LbInfoQuiz->setGeometry(14, SmoothPanel::kCaptionHeight, SpAddQuiz->width() - 130, 40);
    BtAudio->move(SpAddQuiz->width() - 110, SmoothPanel::kCaptionHeight);

    // Lies exactly over SpAddHelp; the y of SpAddQuiz serves because the loop gave both bottom
    // panels the same one.
    SpDomEsame->setGeometry(SpAddHelp->x(), SpAddQuiz->y(), SpAddHelp->width(), SpAddHelp->height());
    // Five places a row, narrower where the panel is (1024 x 768), so the last stays inside it.
    const QList<QPushButton*> reviewButtons = {BtNuovaSchedaEsame, BtErrorSimPre, BtErrorSimPost, BtCorrMenu,
                                               BtCorrErrLib};
    // A panel 465 wide gives (465 - 24 - 24) / 5 = 83 for a button; one of 556 gives 101, held at
    // 96.
    const int reviewWidth =
        qMin(96, (SpDomEsame->width() - 2 * 12 - int(reviewButtons.size() - 1) * 6) / int(reviewButtons.size()));
    int bx = 12;
    for (QPushButton* button : reviewButtons) {
        button->setFixedWidth(reviewWidth);
        button->move(bx, SmoothPanel::kCaptionHeight);
        bx += button->width() + 6;
    }

    SpPopupFineSk->hide();
    SpPopupFineSk->move((SpImgHelp->width() - SpPopupFineSk->width()) / 2,
                        (SpImgHelp->height() - SpPopupFineSk->height()) / 2 + 10);

    // Hidden until showQuestion or showCorrection decides for the question at hand.
    BtVideo->hide();
    // Judged again at each layout pass, so this is where a change of quiz mode or audio language
    // takes effect on the button.
    BtAudio->setVisible(audioShown());
    BtLibro->show();
    const int by = SmoothPanel::kCaptionHeight;
    BtStatistiche->move(12, by);
    BtMenu->move(114, by);
    BtLibro->move(216, by);
    BtVideo->move(BtLibro->x() + 113, by);
    // A copy of the state at this moment: enabling or disabling BtLibro later does not reach this
    // button.
    BtCorrErrLib->setEnabled(BtLibro->isEnabled());
    // The clock sits in the caption bar, where the buttons leave it room in every layout.
    JfL_DATAORA->setGeometry(SpAddHelp->width() - 270, 5, 256, 24);
    JfL_DATAORA->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    ImpostaTestiLingua();
    repaint();
    raise();
}

// Needs buildMenus done, as it reaches into MenuProgram. Some captions are a starting point:
// DisplayFigura and showQuestion put others on the picture and help panels as questions come.
void TFormSimVr::ImpostaTestiLingua() {
    const auto text = [](Txt row) { return tableText(row, studentSession().IdLingua); };
    SpImgQuiz->setCaption(text(Txt::Figure));
    SpImgHelp->setCaption(text(Txt::FotoAiutoCommento));
    SpTxtQuiz->setCaption(text(Txt::Domande));
    SpTxtHelp->setCaption(text(Txt::TestoAiutoCommento));
    SpAddHelp->setCaption(text(Txt::Funzionalita));
    SLbBarDifficolta->setText(text(Txt::Difficolta));
    BtAudio->setText(text(Txt::Audio));
    BtLibro->setText(text(Txt::Libro));
    BtCorrErrLib->setText(text(Txt::Libro));
    BtVideo->setText(text(Txt::Video));
    BtStatistiche->setText(text(Txt::Risultati));
    BtMenu->setText(text(Txt::Menu));
    BtCorrMenu->setText(text(Txt::Menu));
    BtErrorSimPre->setText(text(Txt::Errore));
    BtErrorSimPost->setText(text(Txt::Errore));
    BtNuovaSchedaEsame->setText(text(Txt::Nuova));
    // The program menu's two items are rows of the table, in capitals; the items of the other two
    // menus are no rows of it and read as they are.
    const QStringList program = {text(Txt::Opzioni).toUpper(), text(Txt::Uscita).toUpper()};
    MenuProgram->setProperty("captions", program);
    const QList<QAction*> items = MenuProgram->findChild<QMenu*>()->actions();
    // Stops at the shorter of the two lists, so an action without a caption keeps its text.
    for (qsizetype i = 0; i < items.size() && i < program.size(); ++i)
        items[i]->setText(program[i]);
    // Sets the item already chosen once more, now that the captions have changed.
    setMenuItem(MenuProgram, MenuProgram->property("item").toInt());
    SpAddQuiz->setCaption(QStringLiteral("Vudedeza ULMO"));
}

void TFormSimVr::placeMenus() {
    // Each menu is as wide as the item it shows, so a longer caption pushes the next along.
    int x = 12;
    for (QPushButton* menu : {MenuGenerale, MenuOrdinamento, MenuProgram}) {
        if (!menu) // still being built
            return;
        // Fitted to the present caption before the next position is derived: a first menu 100 wide
        // at 12 puts the second at 12 + 100 + 24 = 136.
        menu->adjustSize();
        menu->move(x, 4);
        x += menu->width() + 24;
    }
}
