/*
 * Builds and runs the menu's options panel: wheels for text language, audio language and two
 * volumes, and a second page of general options laid over them. BtOpzioniClick() loads the
 * student's settings into the Loc... copies and the wheels; the wheel handlers change these
 * copies, and BtOpzOkClick() stores them, while cancelling or a second press on the options button
 * leaves the stored values alone. The quiz volume is the exception, as it is heard at once and
 * must be put back when nothing is stored. The general page keeps its pending choices in the
 * "word" property of its buttons until OK.
 */
#include "quiz/MenuOptionsPanel.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"
#include "engine/ArchiveReset.h"
#include "quiz/FormArgomenti.h"
#include "quiz/FormMenu.h"
#include "quiz/FormSimVr.h"
#include "settings/Opzioni.h"
#include "toolbox/ui/WindowTools.h"
#include "widgets/BgrColor.h"
#include "widgets/JogWheel.h"
#include "widgets/OneLineFit.h"
#include "widgets/SmoothPanel.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <cmath>

namespace {

const QColor kLabelColor = colorFromBgr(5268310);
const QColor kGreyColor = colorFromBgr(10006954);

// The general page's lines: option group, parameter and the line's text.
struct GeneralOption {
    TOptionGroupId group;
    const char* parameter;
    const char* text;
};
// The order matters: ParamListOpzGen holds one button per line in this same order, and loading and
// saving pair them by index. layoutPage() also leaves a gap before index 2, where the Display
// lines end and the Base lines begin.
const GeneralOption kGeneralOptions[] = {
    {TOptionGroupId::Display, "PImgsFormsFade",
     "Dissolvenza e assolvenza su immagini e finestre: %1 [è richiesto il riavvio]"},
    {TOptionGroupId::Display, "PGraphPerform", "Performances grafiche del sistema in uso: %1"},
    {TOptionGroupId::Base, "POrdineArgomento", "Tipo di progressione nell'ordinamento per argomento: %1"},
    {TOptionGroupId::Base, "PAutoAudioPlayBase", "Riproduzione automatica dell'audio nelle esercitazioni di base: %1"},
    {TOptionGroupId::Base, "PAutoAudioPlaySimEs", "Riproduzione automatica dell'audio nella simulazione esame: %1"},
    {TOptionGroupId::Base, "PAutoAvanzaAllaRisposta", "Avanzamento automatico di domanda nella simulazione esame: %1"},
    {TOptionGroupId::Base, "PStopVerificaSk", "Verifica errori quiz per schede nelle esercitazioni di base: %1"},
};

const QStringList& choicesOf(const GeneralOption& line) {
    // The function returns a reference, so the lists, the empty one included, must outlive the
    // call. The layouts are fetched once, at the first use.
    static const QStringList none;
    static const QList<TOptionItem> display = optionLayout(TOptionGroupId::Display);
    static const QList<TOptionItem> base = optionLayout(TOptionGroupId::Base);
    for (const TOptionItem& item : line.group == TOptionGroupId::Display ? display : base) {
        if (item.name == QLatin1String(line.parameter))
            return item.choices;
    }
    return none;
}

QString languageName(int index) {
    // The first index is the language the student reads, the second the language being named; both
    // are held within 0 to 3, so an odd stored value can't read past the table.
    return NomiLingue[qBound(0, studentSession().IdLingua, 3)][qBound(0, index, 3)].toString();
}

// Our own small language badge standing in for a flag.
void showLanguagePicture(QLabel* picture, int index) {
    static const char* codes[] = {"IT", "FR", "DE", "EN"};
    // Any index outside 0 to 3 gives the grey badge with a dash, and codes is then not read; the
    // audio handler passes -1 for this.
    const bool noAudio = index < 0 || index > 3;
    picture->setText(noAudio ? QStringLiteral("—") : QLatin1String(codes[index]));
    picture->setStyleSheet(
        QStringLiteral("font: bold 11pt 'Arial'; color: white; border-radius: 6px; background: %1;")
            .arg(noAudio ? QStringLiteral("rgb(150, 150, 150)") : QStringLiteral("rgb(53, 86, 41)")));
}

// A line of the general page keeps its whole text, the longest ones in a smaller type, clear of the
// button's edges.
void writeGeneralLine(QPushButton* button, const QString& text) {
    // The fit starts again from 9 points at each call, so a line made smaller for a long choice
    // grows back with a shorter one. It depends on the button's present width and must be repeated
    // after a resize.
    button->setFont(fontFittingOneLine(QFont(QStringLiteral("Arial"), 9), text, button->width() - 12));
    button->setText(text);
}

QLabel* link(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::RichText);
    label->setStyleSheet(QStringLiteral("font: bold 10pt 'Arial';"));
    return label;
}

} // namespace

// Turns a wheel's fine steps into a whole choice. With perUnit 100, 149 gives 1 and 150 gives 2,
// but 250 also gives 2 and 251 gives 3.
int MenuOptionsPanel::wheelIndex(int value, int perUnit) {
    return int(std::nearbyint(double(value) / perUnit)); // the default rounding mode rounds halves to even
}

MenuOptionsPanel::MenuOptionsPanel(TFormMenu* menu, QWidget* parent) : QWidget(parent), m_menu(menu) {
    setObjectName(QStringLiteral("SpOpzioni"));
    SpOption1 = new SmoothPanel(this);
    SpOption1->setObjectName(QStringLiteral("SpOption1"));

    auto makeWheel = [this](const char* name, int maximum, int step, int wheelStep) {
        auto* wheel = new JogWheel(SpOption1);
        wheel->setObjectName(QLatin1String(name));
        wheel->setRange(0, maximum);
        wheel->setSingleStep(step);
        wheel->setPageStep(wheelStep);
        return wheel;
    };
    // The ranges fit the divisors used by the handlers: the text wheel reaches indices 0 to 2 and
    // the audio wheel 0 to 4, where anything above 2 means no audio. The quiz volume moves in
    // tenths, 0 to 100, and the media volume is used as it stands.
    JwLinguaTesto = makeWheel("JwLinguaTesto", 200, 1, 10);
    JwLinguaAudio = makeWheel("JwLinguaAudio", 400, 1, 10);
    JwVolQuiz = makeWheel("JwVolQuiz", 1000, 1, 10);
    JwVolMmedia = makeWheel("JwVolMmedia", 3277, 3, 30);
    // The handlers write to labels and bars created further down, so no wheel may change its value
    // before those exist.
    connect(JwLinguaTesto, &JogWheel::valueChanged, this, &MenuOptionsPanel::JwLinguaTestoChange);
    connect(JwLinguaAudio, &JogWheel::valueChanged, this, &MenuOptionsPanel::JwLinguaAudioChange);
    connect(JwVolQuiz, &JogWheel::valueChanged, this, &MenuOptionsPanel::JwVolQuizChange);
    connect(JwVolMmedia, &JogWheel::valueChanged, this, &MenuOptionsPanel::JwVolMmediaChange);

    auto makeLabel = [this](const char* name) {
        auto* label = new QLabel(SpOption1);
        label->setObjectName(QLatin1String(name));
        return label;
    };
    Label_lt = makeLabel("Label_lt");
    Label_ld = makeLabel("Label_ld");
    Label_vd = makeLabel("Label_vd");
    Label_vv = makeLabel("Label_vv");
    SlbLinguaTesto = makeLabel("SlbLinguaTesto");
    SlbLinguaAudio = makeLabel("SlbLinguaAudio");
    ImgLinguaTesto = makeLabel("ImgLinguaTesto");
    ImgLinguaAudio = makeLabel("ImgLinguaAudio");
    for (QLabel* picture : {ImgLinguaTesto, ImgLinguaAudio}) {
        picture->setAlignment(Qt::AlignCenter);
        picture->setFixedSize(44, 30);
    }
    PbVolQuiz = new QProgressBar(SpOption1);
    PbVolQuiz->setObjectName(QStringLiteral("PbVolQuiz"));
    PbVolQuiz->setRange(0, 100);
    PbVolMmedia = new QProgressBar(SpOption1);
    PbVolMmedia->setObjectName(QStringLiteral("PbVolMmedia"));
    // The bar takes the wheel's raw value and works out the percentage itself: 1638 of 3277 shows
    // as 49%.
    PbVolMmedia->setRange(0, 3277);
    for (QProgressBar* bar : {PbVolQuiz, PbVolMmedia})
        bar->setFormat(QStringLiteral("%p%"));

    SpGenerali = new QWidget(SpOption1);
    SpGenerali->setObjectName(QStringLiteral("SpGenerali"));
    SpGenerali->setAutoFillBackground(true);
    for (const GeneralOption& line : kGeneralOptions) {
        auto* button = new QPushButton(SpGenerali);
        button->setObjectName(QLatin1String(line.parameter));
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("text-align: left;"));
        // Capturing the line by reference is sound because it belongs to the static table, not to
        // the loop.
        connect(button, &QPushButton::clicked, this, [button, &line] {
            const QStringList& choices = choicesOf(line);
            const QString word = button->property("word").toString();
            // A click moves to the next choice and from the last back to the first. A word not in
            // the list has index -1, so it moves to the first choice; an empty list keeps the word
            // and avoids a division by zero.
            const QString next = choices.isEmpty() ? word : choices[(choices.indexOf(word) + 1) % choices.size()];
            // The bare choice is kept apart from the caption, since this is what BtOpzOkClick()
            // writes as the parameter's value.
            button->setProperty("word", next);
            writeGeneralLine(button, QString::fromUtf8(line.text).arg(next));
        });
        ParamListOpzGen.append(button);
    }
    // Needs the explicit hide: a child that was never hidden appears along with its parent, and
    // generalPageShown() would take the page for open.
    SpGenerali->hide();

    ParamLOpzioniGen = link(SpOption1, "ParamLOpzioniGen");
    ResetArgNormHome = link(SpGenerali, "ResetArgNormHome");
    ResetArgDiffHome = link(SpGenerali, "ResetArgDiffHome");
    connect(ParamLOpzioniGen, &QLabel::linkActivated, this, &MenuOptionsPanel::ParamLOpzioniGenClick);
    connect(ResetArgNormHome, &QLabel::linkActivated, this, [this] { ResetArgomentoHome(tsNormale); });
    connect(ResetArgDiffHome, &QLabel::linkActivated, this, [this] { ResetArgomentoHome(tsDifficile); });

    BtOpzOk = new QPushButton(SpOption1);
    BtOpzOk->setObjectName(QStringLiteral("BtOpzOk"));
    BtOpzAnnulla = new QPushButton(SpOption1);
    BtOpzAnnulla->setObjectName(QStringLiteral("BtOpzAnnulla"));
    for (QPushButton* button : {BtOpzOk, BtOpzAnnulla}) {
        // The buttons don't take the keyboard focus; Return and Escape are handled by keyRelease()
        // instead.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(110, 36);
    }
    connect(BtOpzOk, &QPushButton::clicked, this, &MenuOptionsPanel::BtOpzOkClick);
    connect(BtOpzAnnulla, &QPushButton::clicked, this, &MenuOptionsPanel::BtOpzAnnullaClick);
    // Comes last because it writes to the labels and buttons made above and may run the language
    // handlers too.
    AggiornaTesti();
}

void MenuOptionsPanel::placeOver(const QRect& bounds, bool stickEdition) {
    Q_UNUSED(stickEdition);
    // Position and height come from the menu, but the width is fixed at 528, which leaves
    // layoutPage() 488 between its margins of 20.
    setGeometry(bounds.x(), bounds.y(), 528, bounds.height());
    SpOption1->setGeometry(0, 0, width(), height());
    layoutPage();
}

void MenuOptionsPanel::layoutPage() {
    const int left = 20;
    const int wide = width() - 2 * left;
    int y = SmoothPanel::kCaptionHeight + 14;
    // Places one setting and moves y down by 80. A value with a picture beside it is 180 wide;
    // without one it takes the rest of the row, 488 - 214 = 274.
    auto row = [&](QLabel* label, JogWheel* wheel, QWidget* value, QLabel* picture) {
        label->setGeometry(left, y, wide, 22);
        wheel->setGeometry(left, y + 26, 200, 30);
        value->setGeometry(left + 214, y + 28, picture ? 180 : wide - 214, 26);
        if (picture)
            picture->move(left + wide - picture->width(), y + 26);
        y += 80;
    };
    row(Label_lt, JwLinguaTesto, SlbLinguaTesto, ImgLinguaTesto);
    row(Label_ld, JwLinguaAudio, SlbLinguaAudio, ImgLinguaAudio);
    row(Label_vd, JwVolQuiz, PbVolQuiz, nullptr);
    row(Label_vv, JwVolMmedia, PbVolMmedia, nullptr);
    // The lowest 100 pixels stay uncovered: the page link and the OK and cancel buttons lie there
    // and must remain usable while the general page is open.
    SpGenerali->setGeometry(SpOption1->bodyRect().adjusted(4, 0, -4, -100));
    int line = 8;
    for (int i = 0; i < ParamListOpzGen.size(); ++i) {
        // The first two lines start at 8 and 36; the gap puts the third at 94 instead of 64.
        if (i == 2)
            line += 30; // the separator before the practice options
        ParamListOpzGen[i]->setGeometry(8, line, SpGenerali->width() - 16, 26);
        // The text is written again because its font was fitted to the button's former width.
        writeGeneralLine(ParamListOpzGen[i], ParamListOpzGen[i]->text());
        line += 28;
    }
    ResetArgNormHome->setGeometry(8, line + 16, SpGenerali->width() - 16, 24);
    ResetArgDiffHome->setGeometry(8, line + 42, SpGenerali->width() - 16, 24);
    ParamLOpzioniGen->setGeometry(left, height() - 90, wide, 24);
    // At width 528 the cancel button starts at 278 and OK at 398; being 110 wide, they stand 10
    // apart and OK ends 20 before the edge.
    BtOpzAnnulla->move(width() - 2 * 120 - 10, height() - 56);
    BtOpzOk->move(width() - 120 - 10, height() - 56);
}

void MenuOptionsPanel::applyEdition(bool stickEdition) {
    // A style sheet set again polishes its widgets again, at every showing of the menu.
    if (m_edition == int(stickEdition))
        return;
    m_edition = int(stickEdition);
    const QString grey = QStringLiteral("font: bold 10pt 'Arial'; color: %1;");
    for (QLabel* label : {Label_lt, Label_vd})
        label->setStyleSheet(grey.arg(kLabelColor.name()));
    for (QLabel* label : {Label_ld, Label_vv})
        label->setStyleSheet(grey.arg((stickEdition ? kGreyColor : kLabelColor).name()));
    JwVolMmedia->setEnabled(!stickEdition);
    JwLinguaAudio->setEnabled(!stickEdition);
}

bool MenuOptionsPanel::generalPageShown() const {
    // isHidden() gives the page's own state even while the panel around it is hidden; isVisible()
    // would then be false for an open page.
    return !SpGenerali->isHidden();
}

// Rewrites the texts in the current language. The caption and the page link depend on which page
// is open, so this must also run after each change of page.
void MenuOptionsPanel::AggiornaTesti() {
    const auto text = [](Txt row) { return tableText(row, studentSession().IdLingua); };
    SpOption1->setCaption(text(generalPageShown() ? Txt::OpzioniGenerali : Txt::OpzioniAllievo));
    Label_lt->setText(text(Txt::LinguaTestoDomande));
    Label_ld->setText(text(Txt::LinguaAudioDomande));
    Label_vd->setText(text(Txt::VolumeAudioDomande));
    Label_vv->setText(text(Txt::VolumeAudioVideo));
    BtOpzOk->setText(text(Txt::Ok));
    BtOpzAnnulla->setText(text(Txt::Annulla));
    const auto linkText = [&](const char* target, Txt row) {
        // The target merely makes the text a link: the connected slots take no argument and don't
        // look at it.
        return QStringLiteral("■ <a href=\"%1\">%2</a>").arg(QLatin1String(target), text(row).toHtmlEscaped());
    };
    // The link names the page it leads to, not the one on screen.
    ParamLOpzioniGen->setText(generalPageShown() ? linkText("OpzioniGeneraliHome", Txt::OpzioniAllievo)
                                                 : linkText("OpzioniGeneraliHome", Txt::OpzioniGenerali));
    ParamLOpzioniGen->setVisible(OperateMode == omVtHome || OperateMode == omCustomHome);
    ResetArgNormHome->setText(linkText("ResetArgHomeNorm", Txt::ResetArgomentiNormali));
    ResetArgDiffHome->setText(linkText("ResetArgHomeDiff", Txt::ResetArgomentiDifficili));
    ResetArgNormHome->setVisible(OperateMode == omVtHome);
    ResetArgDiffHome->setVisible(OperateMode == omVtHome);
    // The language names and badges are written by the wheel handlers, so these are run again to
    // translate them.
    if (!isHidden()) {
        JwLinguaTestoChange();
        JwLinguaAudioChange();
    }
}

void MenuOptionsPanel::keyRelease(int key) {
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && BtOpzOk->isEnabled())
        BtOpzOkClick();
    else if (key == Qt::Key_Escape && BtOpzAnnulla->isEnabled())
        BtOpzAnnullaClick();
}

// Changes the volume in use and stores nothing; without a live quiz form or its hook it has no
// effect. This is why leaving without OK calls it again with the stored volume.
void MenuOptionsPanel::setQuizVolume(int volume) {
    if (liveForm<TFormSimVr>() && liveForm<TFormSimVr>()->Session().hooks.setQuizVolume)
        liveForm<TFormSimVr>()->Session().hooks.setQuizVolume(volume);
}

void MenuOptionsPanel::BtOpzioniClick() {
    if (!m_menu->isVisible())
        return;
    WriteLog({}, 5, QStringLiteral("BtOpzioniClick() > Click tasto Opzioni"));
    if (windowTools.CurrentBalloonTip())
        windowTools.HideBalloonTip();
    // A range test on the enum: it relies on the modes from mqOld1M to mqCqc5B being declared one
    // after another.
    const bool cqc = studentSession().ModoQuiz >= mqOld1M && studentSession().ModoQuiz <= mqCqc5B;
    JwLinguaTesto->setEnabled(studentSession().ModoQuiz != mqCig);
    JwLinguaAudio->setEnabled(studentSession().ModoQuiz != mqCig && !cqc);
    JwVolQuiz->setEnabled(studentSession().ModoQuiz != mqCig && !cqc);
    if (!isHidden()) {
        // A second press closes without storing; the live volume goes back to the stored one.
        if (studentSession().InfoCustomAllievo.VolumeAuQuiz != LocVolumeQuiz)
            setQuizVolume(studentSession().InfoCustomAllievo.VolumeAuQuiz);
        hide();
        ChiudiOpzioniGenerali();
        return;
    }
    show();
    raise();
    // The student's record is read before the Loc... copies are taken, so that the panel opens on
    // the archived settings.
    if (liveForm<TFormSimVr>())
        liveForm<TFormSimVr>()->Session().ArkInfoCustomAllievo(liveForm<TFormSimVr>()->Session().CdsAllievo(), rwRead);
    // Set after the read, which may have brought in another mode: the one in use counts.
    studentSession().InfoCustomAllievo.ModalitaQuiz = studentSession().ModoQuiz;
    LocLinguaTxtDom = studentSession().InfoCustomAllievo.LinguaTxtDom;
    LocLinguaCommnt = studentSession().InfoCustomAllievo.LinguaCommnt;
    LocVolumeQuiz = studentSession().InfoCustomAllievo.VolumeAuQuiz;
    LocVolumeMMedia = studentSession().InfoCustomAllievo.VolumeMMedia;
    // Without the blockers each setValue() could run its handler while the other wheels still hold
    // old values, and beep as well. The handlers are called by hand below, which the blockers
    // don't prevent.
    const QSignalBlocker blockers[] = {QSignalBlocker(JwLinguaTesto), QSignalBlocker(JwLinguaAudio),
                                       QSignalBlocker(JwVolQuiz), QSignalBlocker(JwVolMmedia)};
    // The reverse of wheelIndex(): language 2 puts the wheel at 200 and volume 35 at 350.
    JwLinguaTesto->setValue(LocLinguaTxtDom * 100);
    JwLinguaAudio->setValue(LocLinguaCommnt * 100);
    JwVolQuiz->setValue(LocVolumeQuiz * 10);
    JwVolMmedia->setValue(LocVolumeMMedia);
    JwLinguaTestoChange();
    // Goes before JwVolQuizChange(), which returns at once when there is no audio and so leaves
    // the bar at the 0 set here.
    JwLinguaAudioChange();
    JwVolQuizChange();
    JwVolMmediaChange();
}

void MenuOptionsPanel::JwLinguaTestoChange() {
    const int index = qBound(0, wheelIndex(JwLinguaTesto->value(), 100), 3);
    // Compared with the previous choice before it is overwritten, so the sound comes at a change
    // of language, not at each wheel step: 120 to 130 stays silent, 140 to 150 beeps.
    if (index != LocLinguaTxtDom)
        PlayBeep(4);
    SlbLinguaTesto->setText(languageName(index));
    showLanguagePicture(ImgLinguaTesto, index);
    LocLinguaTxtDom = TLinguaggioId(index);
}

void MenuOptionsPanel::JwLinguaAudioChange() {
    const int index = wheelIndex(JwLinguaAudio->value(), 100);
    // Up to 250 the wheel still gives index 2; from 251 on it means no audio, whatever the exact
    // index.
    if (index > 2) {
        if (LocLinguaCommnt != LiNoAudio)
            PlayBeep(4);
        SlbLinguaAudio->setText(QStringLiteral("No audio"));
        showLanguagePicture(ImgLinguaAudio, -1);
        LocLinguaCommnt = LiNoAudio;
        // Just the bar drops to 0; LocVolumeQuiz keeps its value, and the bar returns to it once a
        // language is chosen again.
        PbVolQuiz->setValue(0);
        return;
    }
    if (index != LocLinguaCommnt)
        PlayBeep(4);
    SlbLinguaAudio->setText(languageName(index));
    showLanguagePicture(ImgLinguaAudio, index);
    LocLinguaCommnt = TLinguaggioId(index);
    PbVolQuiz->setValue(LocVolumeQuiz);
}

void MenuOptionsPanel::JwVolQuizChange() {
    // With no audio the wheel may turn, but neither the bar nor the volume follows.
    if (LocLinguaCommnt == LiNoAudio)
        return;
    // 345 gives 34 and 355 gives 36, since halves go to the even number.
    const int volume = wheelIndex(JwVolQuiz->value(), 10);
    PbVolQuiz->setValue(volume);
    LocVolumeQuiz = volume;
    setQuizVolume(volume);
}

void MenuOptionsPanel::JwVolMmediaChange() {
    LocVolumeMMedia = JwVolMmedia->value();
    PbVolMmedia->setValue(LocVolumeMMedia);
}

void MenuOptionsPanel::BtOpzOkClick() {
    if (!m_menu->isVisible())
        return;
    WriteLog({}, 5, QStringLiteral("BtOpzOkClick() > Click tasto Opzioni/Ok"));
    // The session's record is filled first because the archive write below takes its data from it;
    // without a live quiz form the choices stay in the session alone.
    studentSession().InfoCustomAllievo.LinguaTxtDom = LocLinguaTxtDom;
    studentSession().InfoCustomAllievo.LinguaCommnt = LocLinguaCommnt;
    studentSession().InfoCustomAllievo.VolumeAuQuiz = LocVolumeQuiz;
    studentSession().InfoCustomAllievo.VolumeMMedia = LocVolumeMMedia;
    m_menu->SettaLinguaggio(LocLinguaTxtDom);
    studentSession().InfoCustomAllievo.ModalitaQuiz = studentSession().ModoQuiz;
    if (liveForm<TFormSimVr>()) {
        QuizSession& session = liveForm<TFormSimVr>()->Session();
        session.ArkInfoCustomAllievo(session.CdsAllievo(), rwWrite);
        setQuizVolume(studentSession().InfoCustomAllievo.VolumeAuQuiz);
        session.initMasterFiles(studentSession().ModoQuiz);
    }
    // The general options are saved if their page is open at this moment, so this test must come
    // before ChiudiOpzioniGenerali(). Choices made and then left through the link are not stored.
    if (generalPageShown()) {
        const QString sender = QStringLiteral("TFormMenu.BtOpzOkClick");
        // Reading again before setting the parameters keeps the write below from putting back
        // outdated values for options this page doesn't show.
        Opzioni.RW_Opzioni(ofmRead, sender);
        for (int i = 0; i < ParamListOpzGen.size(); ++i) {
            const GeneralOption& line = kGeneralOptions[i];
            Opzioni.group(line.group)
                .SetParameter(QLatin1String(line.parameter), ParamListOpzGen[i]->property("word").toString());
        }
        Opzioni.RW_Opzioni(ofmWrite, sender);
    }
    hide();
    ChiudiOpzioniGenerali();
}

void MenuOptionsPanel::BtOpzAnnullaClick() {
    WriteLog({}, 5, QStringLiteral("BtOpzAnnullaClick() > Click tasto Opzioni/Annulla"));
    // The quiz volume was already changed live, so it is put back. The Loc... copies may keep the
    // dropped choices, since the next opening loads them afresh.
    if (studentSession().InfoCustomAllievo.VolumeAuQuiz != LocVolumeQuiz)
        setQuizVolume(studentSession().InfoCustomAllievo.VolumeAuQuiz);
    hide();
    ChiudiOpzioniGenerali();
}

void MenuOptionsPanel::ParamLOpzioniGenClick() {
    if (generalPageShown()) {
        ChiudiOpzioniGenerali();
        return;
    }
    for (int i = 0; i < ParamListOpzGen.size(); ++i) {
        const GeneralOption& line = kGeneralOptions[i];
        // The stored words are loaded at each opening of the page, which discards clicks left over
        // from an earlier visit.
        const QString word = Opzioni.group(line.group).GetParameter(QLatin1String(line.parameter));
        ParamListOpzGen[i]->setProperty("word", word);
        writeGeneralLine(ParamListOpzGen[i], QString::fromUtf8(line.text).arg(word));
    }
    SpGenerali->show();
    SpGenerali->raise();
    // Runs after show(), because the caption and link text are chosen by generalPageShown();
    // ChiudiOpzioniGenerali() hides first for the same reason.
    AggiornaTesti();
}

void MenuOptionsPanel::ChiudiOpzioniGenerali() {
    SpGenerali->hide();
    AggiornaTesti();
}

void MenuOptionsPanel::ResetArgomentoHome(TTipoSequenza TipoSeq) {
    // Pads the student's code to four digits: 7 gives "0007" and 123 gives "0123". A longer code
    // keeps its last four digits.
    const QString code = (QStringLiteral("000") + QString::number(studentSession().CodiceAllievo)).right(4);
    const int answer = messages().DialogQuery(
        this, pmaOkNo,
        {tableText(Txt::AzzeramentoArchivi, studentSession().IdLingua),
         tableText(Txt::AzzeramentoArchiviDomanda, studentSession().IdLingua),
         QStringLiteral("TFormOpzioni.ResetArgomentoHome() - Reset Home per argomento - Allievo: ") + code});
    // The form is looked up after the question has been answered, as it is needed for the session
    // below; without it nothing is reset.
    if (answer != MessageService::mrOk || !liveForm<TFormSimVr>())
        return;
    TResetHooks hooks;
    // The reset asks for its topics through this hook, which keeps it independent of the chooser
    // window; with no chooser alive it receives an empty set.
    hooks.sceltaArgomenti = [](ClientDataSet& archive, TTipoSequenza kind) {
        return liveForm<TFormArgomenti>() ? liveForm<TFormArgomenti>()->SceltaPerReset(archive, kind) : TTopicSet();
    };
    const bool done =
        ResetArkAllievo(liveForm<TFormSimVr>()->Session(), code, TipoSeq, true, studentSession().ModoQuiz, hooks);
    // The result is told by sound alone here: 4 when the reset was done, 1 when it was not.
    PlayBeep(done ? 4 : 1);
}
