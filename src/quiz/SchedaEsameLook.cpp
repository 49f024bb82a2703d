/*
 * Builds the exam windows' small widgets, fits and loads road-sign figures, and carries out what
 * follows an exam's end. The figure path runs from a question's figure text to a file name, a
 * resolved path, a decoded image and a scaled copy, and a failure at any step gives a null image.
 * The end path starts from azioniEsito, which packs the result dialog and its follow-up actions
 * into callbacks. Its exit action goes through leave, which closes the window or calls
 * dopoChiusura itself. The hooks are tested before each call, so one left unset is skipped.
 */
#include "quiz/SchedaEsameLook.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "platform/PathMap.h"
#include "settings/IgnoraFileMancanti.h"
#include "settings/Opzioni.h"
#include "shell/FormBlend.h"
#include "shell/FormLogin.h"
#include "shell/FrmDebug.h"
#include "toolbox/TrkTools.h"
#include "widgets/MessageDialog.h"
#include "widgets/PanelReflection.h"
#include "widgets/SmoothPanel.h"

#include <QFileInfo>

#include <QImageReader>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

namespace schedaesame {

QString stileBottone(const QString& fondo, bool risposto) {
    // Unanswered buttons put an empty string in %2, so the thin border stays on all four sides.
    return QStringLiteral("QPushButton{background:%1;border:1px solid #8a9bb0;font:bold 13px;%2}")
        .arg(fondo, risposto ? QStringLiteral("border-bottom:4px solid #1d5fa6;") : QString());
}

QPushButton* bottone(QWidget* parent, const QString& name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void mostraSvolta(QPushButton* vero, QPushButton* falso, const QString& svolta) {
    vero->setChecked(svolta == QLatin1String("V"));
    falso->setChecked(svolta == QLatin1String("F"));
}

QString coloreNumero(const TDomandaMostrata& shown, const QString& normale) {
    // The archive is tested first, so a question that both archive and master lack is red, not
    // purple.
    return !shown.inArchivio ? QStringLiteral("#ff0000") : !shown.inMaster ? QStringLiteral("#800080") : normale;
}

QLabel* etichetta(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

void svuota(QLayout* layout) {
    // takeAt hands over ownership of the item and returns null once the layout is empty, which
    // ends the loop. An item without a widget, such as a spacer, yields null here, and deleting
    // null does nothing.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

QSize adattaFigura(QSize image, int boxWidth, int boxHeight) {
    if (image.height() <= 0 || image.width() <= 0)
        return {};
    // Full box height is tried first. An image of 400x200 in a box of 300x200 would need a width
    // of 200*400/200 = 400, over 300, so the width is fixed at 300 and the height becomes
    // 300*200/400 = 150. The 64-bit products keep large sizes from overflowing int.
    if (qint64(boxHeight) * image.width() / image.height() > boxWidth)
        return {boxWidth, int(qint64(boxWidth) * image.height() / image.width())};
    // An image of 100x200 in the same box needs only 200*100/200 = 100, so it becomes 100x200.
    // Images smaller than the box are enlarged by the same sums.
    return {int(qint64(boxHeight) * image.width() / image.height()), boxHeight};
}

QImage caricaFigura(const QString& file, QSize box) {
    QImageReader reader(file);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    const QSize size = adattaFigura(image.size(), box.width(), box.height());
    // Integer division can bring a side down to zero: 1000x1 in 300x200 gives a height of
    // 300*1/1000 = 0.
    if (size.isEmpty())
        return {};
    QImage fitted(size, QImage::Format_RGB888);
    TrkToolsDisplay::SmoothResize(image.convertToFormat(QImage::Format_RGB888), fitted);
    return fitted;
}

QImage figuraEsame(const QString& Figura, QSize box, const QString& classe) {
    bool numero = false;
    // The number only decides whether there is a figure. The file name below keeps the trimmed
    // text, so leading zeros survive: "012" looks for "012.JPG".
    const int figura = Figura.trimmed().toInt(&numero);
    if (!numero || figura == 0)
        return {};
    const QString name = Figura.trimmed() + QStringLiteral(".JPG");
    const QString file = platform::PathMap::resolveFile(installPaths().PathSgn, name);
    // A file that exists but does not decode falls through to the same log entry and message as a
    // missing one.
    if (QFileInfo(file).isFile()) {
        const QImage image = caricaFigura(file, box);
        if (!image.isNull())
            return image;
    }
    const QString quoted = QLatin1Char('"') + installPaths().PathSgn + name + QLatin1Char('"');
    WriteLog(QString(), 2,
             classe + QStringLiteral(".DisplayFigSim() > Errore di visualizzazione figure - if file NomeFileFigura: ") +
                 quoted + QStringLiteral(" non esiste."));
    if (!IgnoraFileMancanti())
        messages().vTShowMessage(
            nullptr, {QStringLiteral("Attenzione il file della figura ") + quoted + QStringLiteral(" non esiste."),
                      classe + QStringLiteral(".DisplayFigSim() - NomeFigura: \"") + Figura + QLatin1Char('"')});
    return {};
}

int mostraDialogoEsito(QWidget* owner, const TDialogoEsito& dialogo) {
    QList<MessageButton> buttons;
    for (const TBottoneEsito& b : dialogo.buttons)
        buttons.append({b.caption, b.result});
    MessageDialog box(owner, dialogo.caption, dialogo.body, Qt::AlignCenter, buttons);
    box.setObjectName(QStringLiteral("DialogoEsito"));
    box.setFill(dialogo.fill);
    box.centreOver(owner);
    return box.run();
}

TAzioniEsito azioniEsito(QWidget* finestra, QWidget* proprietarioDialogo, SchedaEsameModel* model,
                         const THooksSchedaEsame& hooks, std::function<void()> nuova) {
    TAzioniEsito azioni;
    azioni.mostra = [proprietarioDialogo](const TDialogoEsito& dialogo) {
        return mostraDialogoEsito(proprietarioDialogo, dialogo);
    };
    azioni.nuovaPossibile = [model] { return model->nuovaSchedaPossibile(); };
    azioni.fermaAudio = [&hooks] {
        if (hooks.fermaAudio)
            hooks.fermaAudio();
    };
    azioni.risultati = [finestra, &hooks] {
        // The cover goes up before the results hook and comes down after it returns; only then is
        // the exam window brought back to the front.
        ShowBackForm(true);
        if (hooks.mostraRisultati)
            hooks.mostraRisultati();
        ShowBackForm(false);
        finestra->raise();
        finestra->activateWindow();
    };
    azioni.correzione = [finestra, model, &hooks] {
        // The model is prepared before the hook runs, and the window closes last. This path calls
        // close directly rather than leave, so clearInterfaccia is not called from here.
        model->PreparaCorrezione();
        if (hooks.correzione)
            hooks.correzione();
        finestra->close();
    };
    azioni.nuova = std::move(nuova);
    azioni.uscita = [finestra, &hooks] { leave(finestra, hooks); };
    return azioni;
}

void mostraDebug(const SchedaEsameModel* model, bool listaScheda) {
    ShowDebugForm();
    // The form is looked up after ShowDebugForm, and the list is left as it was when there is no
    // form, no model or no request for it.
    if (!listaScheda || !liveForm<TFrmDebug>() || !model)
        return;
    liveForm<TFrmDebug>()->ListDebug->clear();
    liveForm<TFrmDebug>()->ListDebug->addItems(model->ListaComposizione());
}

void mostraDebugDaOrologio(const SchedaEsameModel* model, const QEvent* doppioClick) {
    // The cast is unchecked, so callers must pass a mouse event.
    const auto modifiers = static_cast<const QMouseEvent*>(doppioClick)->modifiers();
    if (StatoDebug != 0 && (modifiers & Qt::ControlModifier) && (modifiers & Qt::AltModifier))
        mostraDebug(model, false);
}

void leave(QWidget* finestra, const THooksSchedaEsame& hooks) {
    // A window refused before it came on screen has no closing of its own to bring the menu back.
    if (finestra->isVisible())
        finestra->close();
    else
        dopoChiusura(hooks.correzioneVisibile && hooks.correzioneVisibile());
    // Runs on both paths, after the window has closed or dopoChiusura has returned.
    if (hooks.clearInterfaccia)
        hooks.clearInterfaccia();
}

void dopoChiusura(bool correzioneVisibile) {
    const bool menuInterno =
        Opzioni.Param_EDisplay.GetParameter(QStringLiteral("PEnableMenuInterno")) == QLatin1String("Abilitata");
    // DopoChiusuraEsame makes the choice from the menu setting, the operating mode and the review
    // flag; the switch only carries it out.
    switch (DopoChiusuraEsame(menuInterno, OperateMode, correzioneVisibile)) {
    case TDopoChiusuraEsame::PannelliLogin:
        if (liveForm<TFormLogin>()) {
            liveForm<TFormLogin>()->SpLogin->show();
            liveForm<TFormLogin>()->SpLoginRiflesso->show();
        }
        break;
    case TDopoChiusuraEsame::CoperturaMenu:
        ShowBackForm(true);
        break;
    case TDopoChiusuraEsame::Nulla:
        break;
    }
}

} // namespace schedaesame
