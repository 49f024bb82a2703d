/*
 * Serves the quiz form's media side: help clips, the textbook page, the results window and the
 * topic chooser. Button clicks arrive through the connections made in collegaPulsantiMedia(), and
 * the windows behind them are reached through hooks that are tested before use. A clip is planned
 * from the current master record and shown over the figure, while its title replaces the caption
 * of SpImgHelp. That caption is state shared by BtVideoClick() and ChiudiVideoAiuto(), so the book
 * and results handlers close the clip before they open anything else.
 */
#include "core/StudentSession.h"
#include "quiz/FormSimVr.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "engine/ClipPlayback.h"
#include "engine/ClipTable.h"
#include "engine/EntryContext.h"
#include "quiz/FormArgomenti.h"
#include "settings/Opzioni.h"
#include "shell/FormBlend.h"
#include "widgets/SmoothPanel.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QRect>

#include <exception>
#include <functional>

namespace {

QString messageOf(const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
}

// A window that could not be opened: logged and shown under the name of the quiz form's method.
void reportOpenFailure(const char* method, const char* form, const char* window, const QString& message) {
    // For "SceltaArgomenti" the origin becomes "TFormSimVr.SceltaArgomenti()"; the log and the
    // second line of the message both carry it, so that a shown error can be matched with its log
    // entry.
    const QString origin = QStringLiteral("TFormSimVr.%1()").arg(QLatin1String(method));
    WriteLog(QString(), 2,
             origin + QStringLiteral(" > Errore di apertura form %1 - Eccezione: ").arg(QLatin1String(form)) + message);
    messages().vTShowMessage(
        nullptr,
        {QStringLiteral("È avvenuto un errore durante l'apertura della finestra %1.").arg(QString::fromUtf8(window)),
         origin + QStringLiteral(" - ") + message});
}

// The textbook page a statement refers to: 0, the book's first page, when the master has no
// page field; -1, no page, when the statement's is no number.
int paginaDelLibro(ClientDataSet& master) {
    if (!master.FindField(QStringLiteral("Libro1")))
        return 0;
    bool ok = false;
    // The whole trimmed text must be a number: " 12 " gives 12, while "12a" and an empty field
    // leave ok false and give -1.
    const int page = master.FieldByName(QStringLiteral("Libro1")).AsString().trimmed().toInt(&ok);
    return ok ? page : -1;
}

// Runs an action whenever a window is hidden.
class OnHide : public QObject {
public:
    // The window becomes the filter's parent, so the filter and the action it holds are destroyed
    // with the window and need no cleanup elsewhere.
    OnHide(QWidget* window, std::function<void()> action) : QObject(window), m_action(std::move(action)) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            m_action();
        // Returning false passes the event on, so the window still handles its own hiding.
        return false;
    }

private:
    std::function<void()> m_action;
};

} // namespace

// To be called once: a second call would connect the buttons twice and install a second hide
// filter.
void TFormSimVr::collegaPulsantiMedia() {
    // A clip goes with the quiz form, whichever way the form leaves the screen.
    m_chiudiClipAllaChiusura = new OnHide(this, [this] { ChiudiVideoAiuto(); });
    connect(BtVideo, &QPushButton::clicked, this, &TFormSimVr::BtVideoClick);
    connect(BtLibro, &QPushButton::clicked, this, &TFormSimVr::BtLibroClick);
    connect(BtCorrErrLib, &QPushButton::clicked, this, &TFormSimVr::BtLibroClick);
    connect(BtStatistiche, &QPushButton::clicked, this, &TFormSimVr::BtStatisticheClick);
}

void TFormSimVr::BtVideoClick() {
    // The video window can be made on demand: preparaVideo may fill hooks.video, so the pointer is
    // read after this call. It can still be null, which the player below turns into an error.
    if (!hooks.video && hooks.preparaVideo)
        hooks.preparaVideo();
    TQuizVideo* video = hooks.video;
    // With a clip on screen, the button replays it; no new plan is made and the caption stays as
    // it is.
    if (video && video->clipShowing()) {
        video->replayClip();
        return;
    }
    const TClipFields fields = clipFieldsOf(m_session.CdsMaster());
    // Review clip unless a case below applies. A set BloccoCommento is tested first and wins over
    // the PVisualizzaAiuto option; within it, a figure found in the crossroads table gives
    // vtCross, any other vtCommento.
    TVideoType type = vtRipasso;
    if (m_exercise.BloccoCommento) {
        FiComFigura->clear();
        // The lookup needs somewhere to write its range, but here just its yes or no counts;
        // markCrossroads() gets the same table later.
        int start = 0;
        int end = 0;
        const bool crossroads =
            hooks.tabellaIncroci && !fields.Figura.isEmpty() && hooks.tabellaIncroci(fields.Figura, start, end);
        type = crossroads ? vtCross : vtCommento;
    } else if (Opzioni.Param_EBase.GetParameter(QStringLiteral("PVisualizzaAiuto")) == QLatin1String("Abilitato")) {
        type = vtAiuto;
    }

    TClipPlan plan = planClip(type, fields, StatoDebug == 2 ? &m_random : nullptr);
    if (type == vtCross)
        markCrossroads(plan, hooks.tabellaIncroci);
    // Screen coordinates, taken from the figure's top left corner, give the clip the figure's
    // place and size.
    const QRect area(FiComFigura->mapToGlobal(QPoint(0, 0)), FiComFigura->size());
    // The lambda captures locals by reference, so playClip() must be done with it before this
    // method returns.
    const TClipPlayer player = [&](std::unique_ptr<platform::MaskedClipReader> clip, const TClipPlan& planned,
                                   QString& error) {
        if (!video) {
            error = QStringLiteral("finestra video non disponibile");
            return false;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool playing = video->startClip(std::move(clip), planned, area, error);
        QApplication::restoreOverrideCursor();
        return playing;
    };
    // On failure the caption and m_titoloClip stay untouched, so there is nothing to take back
    // later.
    if (!playClip(type, plan, player))
        return;
    // A clip started over another keeps the caption the panel had before the first.
    if (!m_titoloClip)
        TmpSpImgHlpCaption = SpImgHelp->caption();
    m_titoloClip = true;
    SpImgHelp->setCaption(plan.title);
}

// Can be called at any time, also twice: without a clip and without a borrowed caption it does
// nothing. The hide filter relies on this, as it runs at each hiding of the form.
void TFormSimVr::ChiudiVideoAiuto() {
    if (hooks.video && hooks.video->clipShowing())
        hooks.video->closeClip();
    // Only a clip's title is taken back: a panel that never showed one keeps its caption.
    if (m_titoloClip) {
        SpImgHelp->setCaption(TmpSpImgHlpCaption);
        m_titoloClip = false;
    }
}

void TFormSimVr::BtLibroClick() {
    ChiudiVideoAiuto();
    // The viewer reports its own failures.
    if (hooks.mostraLibro)
        hooks.mostraLibro(paginaDelLibro(m_session.CdsMaster()));
}

void TFormSimVr::BtStatisticheClick() {
    ChiudiVideoAiuto();
    ClientDataSet& master = m_session.CdsMaster();
    // The results window may move the cursor of the shared master, so the current question is
    // remembered here and restored below, after a caught failure too. The bookmark is checked
    // first because its record may no longer be there.
    const ClientDataSet::Bookmark position = master.GetBookmark();
    ShowBackForm(true);
    try {
        if (hooks.mostraRisultati)
            hooks.mostraRisultati(EntryContextFor(studentSession().TipoSequenza));
    } catch (const std::exception& e) {
        reportOpenFailure("BtStatisticheClick", "risultati", "dei risultati", messageOf(e));
    }
    if (master.BookmarkValid(position))
        master.GotoBookmark(position);
    ShowBackForm(false);
}

TTopicSet TFormSimVr::SceltaArgomenti() {
    if (Opzioni.Param_EDisplay.GetParameter(QStringLiteral("PEnableMenuInterno")) == QLatin1String("Abilitata")) {
        BtStatistiche->setStyleSheet(BtStatistiche->styleSheet() + QStringLiteral("color: rgb(234, 174, 121);"));
        BtStatistiche->setEnabled(false);
        SpAddHelp->update();
    }
    // The chooser covers the windows behind it itself.
    try {
        if (!liveForm<TFormArgomenti>())
            return {};
        liveForm<TFormArgomenti>()->ShowModal();
        // The choice is read after ShowModal() has returned, when the user has finished. A missing
        // chooser or a failure gives an empty set, so a caller can't tell these from a choice of
        // nothing.
        return liveForm<TFormArgomenti>()->ArgomentiScelti;
    } catch (const std::exception& e) {
        reportOpenFailure("SceltaArgomenti", "argomenti", "scelta argomenti", messageOf(e));
        return {};
    }
}
