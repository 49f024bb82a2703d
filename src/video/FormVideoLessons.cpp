// The lesson window's behaviour: the list, the transport buttons, the seek and volume bars and
// the keys. The window's parts and the layouts are in FormVideo.cpp.
#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "video/FormVideo.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/TextTable.h"
#include "platform/MaskedClipReader.h"
#include "quiz/FormMenu.h"
#include "quiz/FormSimVr.h"
#include "settings/IgnoraFileMancanti.h"
#include "settings/Opzioni.h"
#include "shell/FormBlend.h"
#include "shell/FormLogin.h"
#include "toolbox/TrkTools.h"
#include "video/DragBar.h"
#include "video/FormVfloat.h"
#include "video/VideoDisplay.h"
#include "video/model/VideoClipPlayer.h"
#include "video/model/VideoLessons.h"
#include "widgets/HtmlFontSizes.h"
#include "widgets/ModalShow.h"
#include "widgets/OneLineFit.h"
#include "widgets/SmoothPanel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

// First line of both error messages of ApriVideo; the technical detail follows it as a second
// text.
const QString kErroreVideo = QStringLiteral("È avvenuto un errore durante la riproduzione del video.");

} // namespace

void TFormVideo::VideoStart() {
    if (rkTools.TestAudio()) {
        showModal(this);
        return;
    }
    messages().MessaggioAvviso(
        pmaCenter, QStringLiteral("Scheda audio non funzionante.<br>Funzioni multimediali non disponibili."), -1000,
        false);
}

// Spontaneous show events come from the window system, for instance when a minimized window is
// restored. They must not run FormShow, which would clear the caption, reset the mute state and
// set the volume again in the middle of a lesson.
void TFormVideo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFormVideo::FormShow() {
    WriteLog(QString(), 5, QStringLiteral("TFormVideo.FormShow() > Show form videolezioni"));
    // The parameter picks a pair of layouts for the whole session of the window. "VFW" gives
    // vsVfix and vsFull, which draw on Schermo inside the window; another value gives vsVovrW and
    // vsVovrF. ApriVideo later chooses between the two of the pair.
    const bool vfw = Opzioni.Param_EBase.GetParameter(QStringLiteral("PVideoEngineCross")) == QLatin1String("VFW");
    SizeVideoW = vfw ? vsVfix : vsVovrW;
    SizeVideoF = vfw ? vsFull : vsVovrF;
    m_engine.VideoSIZE = SizeVideoW;
    if (liveForm<TFormLogin>())
        liveForm<TFormLogin>()->WiewOperation(QString(), 0, 0);
    // The help line's text is fitted to the room the window's layout gives it.
    PreparaFinestra();
    CaricaTestiPannelli();
    LbSelezionato->clear();
    NoAudio = false;
    Bt_NoAUDIO->setChecked(false);
    // Disabling ends in ListaVideoValidate, so if the list still has a current entry its caption
    // comes back after the clear above, and the play button is enabled when that lesson has a
    // file.
    abilitaComandi(false);
    SecondiTrascorsi = 0;
    DisplayVideoItem();
    if (rkTools.TestAudio()) {
        if (liveForm<TFormSimVr>())
            liveForm<TFormSimVr>()->Session().ArkInfoCustomAllievo(liveForm<TFormSimVr>()->Session().CdsAllievo(),
                                                                   rwRead);
        // The student's custom data is read just before, when FormSimVr is alive, because the
        // starting volume is derived from it.
        impostaVolume(videolessons::startVolume(studentSession().InfoCustomAllievo.VolumeMMedia));
    }
    // Runs even without a sound device: currentVolume gives 0 when the level can't be read, and
    // the bar and its hint are drawn for that.
    UpdateVolume();
    mostraAiuto(QString());
    ListaVideo->setFocus();
    // The timer runs as long as the window is open, lesson or not; PlayTimerTimer returns at once
    // while the engine is closed.
    PlayTimer.start();
    // The first lesson's player is made while the student reads the list, once the window shows.
    QTimer::singleShot(kPrepareDelayMs, Player, [player = Player] { player->prepare(); });
}

void TFormVideo::closeEvent(QCloseEvent* event) {
    // Both timers stop before the engine closes, so no tick works on a clip that is being let go.
    PlayTimer.stop();
    TimerNav.stop();
    if (lezioneAperta())
        m_engine.Chiudi();
    // The volume is the program's own: leaving muted only puts the level back for the next clip.
    if (Bt_NoAUDIO->isChecked()) {
        Bt_NoAUDIO->setChecked(false);
        NoAudio = false;
        impostaVolume(VolumeTmp);
    }
    // A wait pop-up raised by an opening lesson must not outlive the window.
    if (liveForm<TFormPlayPause>())
        liveForm<TFormPlayPause>()->PlayPauseAniWaitClose();
    if (liveForm<TFormMenu>() && liveForm<TFormMenu>()->isVisible())
        ShowBackForm(false);
    WriteLog(QString(), 5, QStringLiteral("TFormVideo.FormClose() > Close form videolezioni"));
    event->accept();
}

// --- List -------------------------------------------------------------------------------------------

void TFormVideo::DisplayVideoItem() {
    // Entries without a file are hidden, not removed, so row numbers stay stable. Tag and the
    // search for the next lesson in fineLezione rely on that.
    for (int i = 0; i < ListaVideo->count(); ++i) {
        // The lesson number is the item's user data and is separate from its row: files are looked
        // up by number, Tag holds a row.
        const int numero = ListaVideo->item(i)->data(Qt::UserRole).toInt();
        ListaVideo->item(i)->setHidden(videolessons::firstExistingFile(installPaths().PathVid, numero).isEmpty());
    }
}

// Works from the list's current entry and changes nothing when there is none. The play button
// depends on whether that lesson has a file, not on the engine's state, so it is also the way to
// bring the button back after a general disable.
void TFormVideo::ListaVideoValidate() {
    QListWidgetItem* item = ListaVideo->currentItem();
    if (!item)
        return;
    LbSelezionato->setText(videolessons::caption(item->text()));
    JfB_PLAY->setEnabled(
        !videolessons::firstExistingFile(installPaths().PathVid, item->data(Qt::UserRole).toInt()).isEmpty());
}

void TFormVideo::ListaVideoDblClick() {
    QListWidgetItem* item = ListaVideo->currentItem();
    if (!item)
        return;
    PlayPauseAni(amWait);
    // The bar is put back to the start before the old clip closes and the new one loads, so it
    // doesn't show the old position during the wait.
    m_engine.PosizioneVideo = 0;
    UpdateTimeLine();
    // A clip still open is closed first; choosing a lesson while another plays replaces it.
    if (lezioneAperta())
        m_engine.Chiudi();
    ApriVideo(item->data(Qt::UserRole).toInt(), m_engine.VideoSIZE);
}

// Opens lesson number Numero in stages: layout, file check, engine start, play, controls. The
// layout comes from the parameters read below; VSize goes to the log. Each failure closes the wait
// pop-up and returns before the controls are enabled.
void TFormVideo::ApriVideo(int Numero, TVideoSize VSize) {
    InPausa = false;
    WriteLog(QString(), 5,
             QStringLiteral("TFormVideo.ApriVideo() > Apertura filmato - Numero: ") + QString::number(Numero) +
                 QStringLiteral(" - VSize: ") + enumName(VSize));
    const bool full =
        Opzioni.Param_EBase.GetParameter(QStringLiteral("PVideoFullScreen")) == QLatin1String("Full Screen");
    // For example, "Full Screen" with the VFW pair gives vsFull, while another value with the
    // other pair gives vsVovrW.
    const TVideoSize layout = full ? SizeVideoF : SizeVideoW;
    if (usaFinestraMobile(layout))
        PlayPauseAni(amWait);
    // The layout must be set before the clip opens: it decides which display receives the
    // pictures, and m_display is cleared below so that no old picture remains.
    SetSize(layout);
    bool exists = false;
    // The path is kept apart from the exists flag because the log and the message name the file
    // that was not found.
    const QString file = videolessons::playableFile(installPaths().PathVid, Numero, &exists);
    if (!exists) {
        WriteLog(QString(), 2,
                 QStringLiteral("TFormVideo.ApriVideo() > Errore player video: il file non esiste - VSize: ") +
                     enumName(layout) + QStringLiteral(" - NomeFile: ") + file);
        if (liveForm<TFormPlayPause>())
            liveForm<TFormPlayPause>()->PlayPauseAniWaitClose();
        // The missing file is logged in any case; the setting just suppresses the message to the
        // user.
        if (!IgnoraFileMancanti())
            messages().vTShowMessage(this,
                                     {kErroreVideo, QStringLiteral("TFormVideo.ApriVideo() - Il file ") + file +
                                                        QStringLiteral(" non esiste. - VSize: ") + enumName(layout)});
        return;
    }
    // Tag takes the row, not Numero, since fineLezione looks for the next lesson by row.
    Tag = ListaVideo->currentRow();
    // Override cursors are stacked, so this must be matched by the restore below. No return may be
    // added between the two.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_display)
        m_display->clear();
    QString error;
    // The reader belongs to this function until it is moved into the engine. If open fails it is
    // never handed over and is freed on return; after the move, clip must not be used here.
    auto clip = std::make_unique<platform::MaskedClipReader>(file);
    bool opened = clip->open(QIODevice::ReadOnly);
    if (!opened)
        error = clip->errorString();
    else
        opened = m_engine.AvvioClip(std::move(clip), 0, 0, layout, error);
    QApplication::restoreOverrideCursor();
    // Reached both when the reader can't open the file and when the engine refuses the clip, so
    // the engine is stopped and closed in either case. JfB_PLAYClick checks lezioneAperta
    // afterwards to notice this.
    if (!opened) {
        m_engine.StopVideo();
        m_engine.Chiudi();
        WriteLog(QString(), 2,
                 QStringLiteral("TFormVideo.ApriVideo() > Errore player video: apertura filmato fallita - VSize: ") +
                     enumName(layout) + QStringLiteral(" - NomeFile: ") + file + QStringLiteral(" - Eccezione: ") +
                     error);
        if (liveForm<TFormPlayPause>())
            liveForm<TFormPlayPause>()->PlayPauseAniWaitClose();
        Tag = 0;
        messages().vTShowMessage(
            this, {kErroreVideo, QStringLiteral("TFormVideo.ApriVideo() - Apertura filmato fallita - VSize: ") +
                                     enumName(layout) + QStringLiteral(" - NomeFile: ") + file + QStringLiteral(" - ") +
                                     error});
        return;
    }
    // Playing first, as the window's fade-in lets other events run: a command given meanwhile
    // finds the lesson already started.
    avviaLezione();
    abilitaComandi(true);
    if (liveForm<TFormVfloat>() && usaFinestraMobile(layout))
        liveForm<TFormVfloat>()->mostra();
}

// --- Transport ---------------------------------------------------------------------------------------

void TFormVideo::avviaLezione() {
    // When the engine doesn't start, the button keeps its present look and InPausa is left alone.
    if (!m_engine.PlayVideo())
        return;
    InPausa = false;
    mostraPlay(true);
}

// One command with three outcomes: with no clip open it opens the selected lesson, with a paused
// or stopped clip it resumes, otherwise it pauses. The menu action PLAY1 is kept in step on resume
// and pause.
void TFormVideo::JfB_PLAYClick() {
    TaniPlaymode mode = amPlay;
    if (!lezioneAperta()) {
        // With the window hidden there is no list to choose from, so without an open clip the
        // command does nothing.
        if (!isVisible())
            return;
        // A successful opening has already started playback through avviaLezione, so this branch
        // doesn't call PlayVideo; it goes on to the button flash and the pop-up.
        ListaVideoDblClick();
        if (!lezioneAperta())
            return;
    } else if (InPausa || m_engine.StatoVideo == VideoEngine::svFermo ||
               m_engine.StatoVideo == VideoEngine::svInPausa) {
        m_engine.PlayVideo();
        InPausa = false;
        mostraPlay(true);
        PLAY1->setText(QStringLiteral("Pause"));
        PLAY1->setChecked(false);
    } else {
        m_engine.PauseVideo();
        InPausa = true;
        mostraPlay(false);
        PLAY1->setText(QStringLiteral("Play"));
        PLAY1->setChecked(true);
        mode = amPause;
    }
    // The button is flashed just when it can be seen; for a clip in the floating window with this
    // one hidden, the pop-up is the only acknowledgement.
    if (isVisible())
        PremiPulsante(JfB_PLAY);
    PlayPauseAni(mode);
}

void TFormVideo::STARTClick() {
    if (!lezioneAperta())
        return;
    m_engine.GotoVideo(m_engine.InizioVideo);
    UpdateTimeLine();
    PlayPauseAni(amStart);
}

void TFormVideo::JfB_STOPClick() {
    m_engine.StopVideo();
    m_engine.Chiudi();
    // Sets the play button again from the selected entry, so the lesson can be restarted after a
    // stop.
    ListaVideoValidate();
}

void TFormVideo::JfB_REWClick() {
    passo(-1);
}

void TFormVideo::JfB_FFClick() {
    passo(1);
}

void TFormVideo::passo(int direction) {
    if (!lezioneAperta() || direction == 0)
        return;
    const qint64 step = videolessons::searchStep(m_engine.DurataVideo);
    // The target is kept between 0 and the duration. With a duration of 60000 and a step of 5000,
    // forward from 58000 gives 63000, cut to 60000, and back from 2000 gives -3000, cut to 0. The
    // inner max keeps the upper bound from falling below the lower one, which std::clamp doesn't
    // allow.
    const qint64 target = std::clamp<qint64>(m_engine.GetCurrentPosition() + direction * step, 0,
                                             std::max<qint64>(m_engine.DurataVideo, 0));
    m_engine.SetCurrentPosition(target);
    UpdateTimeLine();
}

void TFormVideo::fineLezione() {
    if (!lezioneAperta())
        return;
    // Without automatic sequence the end of a lesson is the same as pressing stop.
    if (!Bt_AutoSeq->isChecked()) {
        JfB_STOPClick();
        return;
    }
    // The search starts from the row being played, not from the selected one, which the student
    // may have moved meanwhile. Hidden rows are reported as not playable, and a negative result
    // means there is no next lesson.
    const int next =
        videolessons::nextInSequence(Tag, [this](int index) { return !ListaVideo->item(index)->isHidden(); });
    // The engine must be closed before JfB_PLAYClick below: with a clip still open that call would
    // resume or pause it instead of opening the new row.
    m_engine.Chiudi();
    if (next < 0)
        return;
    // The row is selected first because the opening works on the list's current entry.
    ListaVideo->setCurrentRow(next);
    ListaVideoValidate();
    JfB_PLAYClick();
}

void TFormVideo::azzeraLezione() {
    abilitaComandi(false);
    mostraPlay(false);
    InPausa = false;
    // Position 0 in a duration of 1 describes an empty bar while keeping the duration above zero.
    m_engine.DurataVideo = 1;
    m_engine.PosizioneVideo = 0;
    UpdateTimeLine();
    if (Schermo)
        Schermo->clear();
    mostraAiuto(QString());
}

void TFormVideo::abilitaComandi(bool enabled) {
    for (QToolButton* button : {JfB_START, JfB_REW, JfB_STOP, JfB_FF, JfB_PLAY, Bt_NoAUDIO})
        button->setEnabled(enabled);
    // The play button is disabled with the others above and then enabled again here if the
    // selected lesson has a file, as it also serves to open one.
    if (!enabled)
        ListaVideoValidate();
}

void TFormVideo::mostraPlay(bool playing) {
    JfB_PLAY->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    JfB_PLAY->setAccessibleName(playing ? QStringLiteral("Pausa") : QStringLiteral("Play"));
}

// The accessible name doubles as the state, so the text compared here must stay equal to the one
// mostraPlay sets.
bool TFormVideo::playShowsPause() const {
    return JfB_PLAY->accessibleName() == QLatin1String("Pausa");
}

void TFormVideo::PremiPulsante(QAbstractButton* button) {
    button->setDown(true);
    // A repaint draws the pressed look at once, before the delay; an update would wait for the
    // event loop.
    button->repaint();
    TrkToolsText::Delay(kFlashMs);
    button->setDown(false);
}

void TFormVideo::UpdateTimeLine() {
    // Draws from the engine's PosizioneVideo and doesn't ask the player; PlayTimerTimer refreshes
    // that value before calling here.
    TimeLineImage->setFill(
        videolessons::timelineFill(m_engine.PosizioneVideo, m_engine.DurataVideo, TimeLineImage->width()));
}

void TFormVideo::TimeLineSeek(int x) {
    if (!lezioneAperta())
        return;
    m_engine.SetCurrentPosition(videolessons::positionAt(m_engine.DurataVideo, x, TimeLineImage->width()));
    UpdateTimeLine();
}

void TFormVideo::PlayTimerTimer() {
    if (!lezioneAperta())
        return;
    // The position is followed while paused too, so the bar stays right after a seek. The tick
    // count and the duration caption below advance just during playback.
    m_engine.PosizioneVideo = m_engine.GetCurrentPosition();
    UpdateTimeLine();
    if (m_engine.StatoVideo != VideoEngine::svInRiproduzione)
        return;
    ++SecondiTrascorsi;
    LbDurata->setText(htmlWithPointSizes(htmlWithoutShifts(
        videolessons::elapsedCaption(m_engine.PosizioneVideo, m_engine.DurataVideo, studentSession().IdLingua))));
}

// --- Volume ------------------------------------------------------------------------------------------

int TFormVideo::currentVolume() {
    quint32 left = 0;
    quint32 right = 0;
    // The left channel stands for both, as impostaVolume sets them equal. The limit is applied
    // while the value is still unsigned, so a large reading can't turn negative in the conversion
    // to int.
    return rkTools.GetWaveVolumeWAV(left, right) ? int(std::min<quint32>(left, videolessons::kVolumeMax)) : 0;
}

// The level goes to both channels as 16 bits, so it must lie between 0 and 65535: 65536 would wrap
// to 0. The player is told to follow just when the device accepted the level.
void TFormVideo::impostaVolume(int volume) {
    if (rkTools.SetWaveVolumeWAV(quint16(volume), quint16(volume)))
        Player->followProgramVolume();
}

void TFormVideo::UpdateVolume() {
    // The level is read back rather than passed in, so the bar shows what the device really has,
    // even after a failed change.
    const int volume = currentVolume();
    VolumeImage->setFill(videolessons::volumeFill(volume, VolumeImage->width()));
    VolumeImage->setProperty("hint", videolessons::volumeHint(volume, studentSession().IdLingua));
}

void TFormVideo::ResetVolume() {
    // VolumeTmp is not saved here, so a caller that wants to restore the level must store it
    // first. If the level can't be set, the bar and its hint stay as they were.
    if (!rkTools.SetWaveVolumeWAV(0, 0))
        return;
    Player->followProgramVolume();
    VolumeImage->setFill(0);
    VolumeImage->setProperty("hint", videolessons::mutedHint(studentSession().IdLingua));
}

void TFormVideo::NoAudioClick() {
    TaniPlaymode mode = amMute0;
    // Acts on the button's state, which must already be the wanted one: callers from the keyboard
    // or the volume controls set it before calling. NoAudio then follows it.
    if (Bt_NoAUDIO->isChecked()) {
        // Saved before the reset, which brings the level to 0. A level of 30000 is stored,
        // silenced, and set again by the next call.
        VolumeTmp = currentVolume();
        ResetVolume();
        NoAudio = true;
        mode = amMute2;
    } else {
        impostaVolume(VolumeTmp);
        UpdateVolume();
        NoAudio = false;
    }
    Bt_NoAUDIO->setIcon(style()->standardIcon(NoAudio ? QStyle::SP_MediaVolumeMuted : QStyle::SP_MediaVolume));
    Bt_NoAUDIO->setAccessibleName(NoAudio ? QStringLiteral("Muto") : QStringLiteral("Audio"));
    Bt_VolMeno->setEnabled(!NoAudio);
    Bt_VolPiu->setEnabled(!NoAudio);
    PlayPauseAni(mode);
}

bool TFormVideo::audioMuted() const {
    return NoAudio;
}

void TFormVideo::RegVolume(const QString& Direz) {
    int volume = currentVolume();
    // Changing the volume ends the mute. Unchecking the button makes NoAudioClick take its
    // restoring branch, which sets VolumeTmp; that was just replaced by the current level,
    // normally 0 while muted. A muted 30000 therefore restarts from 0 and moves one step from
    // there.
    if (NoAudio) {
        Bt_NoAUDIO->setChecked(false);
        VolumeTmp = volume;
        NoAudioClick();
        volume = VolumeTmp;
    }
    volume = videolessons::steppedVolume(volume, Direz == QLatin1String("+"));
    impostaVolume(volume);
    UpdateVolume();
}

void TFormVideo::VolumeDrag(int x) {
    const int volume = videolessons::volumeAt(x, VolumeImage->width());
    if (NoAudio) {
        Bt_NoAUDIO->setChecked(false);
        // The dragged level replaces the stored one, so ending the mute applies it directly.
        // NoAudioClick also redraws the bar, hence the return.
        VolumeTmp = volume;
        NoAudioClick();
        return;
    }
    impostaVolume(volume);
    UpdateVolume();
}

// --- Help line and keys -----------------------------------------------------------------------------

void TFormVideo::mostraAiuto(const QString& hint) {
    // Hints of the controls are shown just while a clip is open; otherwise the line keeps asking
    // to select a lesson.
    if (!lezioneAperta() || hint.isEmpty()) {
        scriviAiuto(tableText(Txt::SelezionareFilmato, studentSession().IdLingua));
        return;
    }
    // A leading bar is a separator, not text: "|Volume" is shown as "Volume".
    scriviAiuto(hint.startsWith(QLatin1Char('|')) ? hint.mid(1) : hint);
}

void TFormVideo::scriviAiuto(const QString& testo) {
    const QMargins margini = SpTxtHelp->layout()->contentsMargins() + SpTxtHelp->contentsMargins();
    // The fit starts from the stored m_fontAiuto, not from the label's present font, so a long
    // text doesn't leave later ones small. Side margins are taken off first: a panel 400 wide with
    // 8 on each side leaves 384.
    LbHelp->setFont(fontFittingOneLine(m_fontAiuto, testo, SpTxtHelp->width() - margini.left() - margini.right()));
    LbHelp->setText(testo);
}

bool TFormVideo::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
        // Widgets carry their hint as a dynamic property. For the list the mouse enters its
        // viewport while the property is on the list itself, so that case is handled apart.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->property("hint").isValid())
            mostraAiuto(widget->property("hint").toString());
        else if (watched == ListaVideo->viewport())
            mostraAiuto(ListaVideo->property("hint").toString());
        break;
    case QEvent::MouseButtonRelease:
        // The right button belongs to the display's menu.
        if (watched == Schermo && lezioneAperta() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            ClickSuSchermo();
            return true;
        }
        break;
    case QEvent::ContextMenu:
        // When the present layout doesn't give the menu to this display, the event goes on to its
        // normal handling.
        if (watched == Schermo && MostraMenuSchermo(Schermo, static_cast<QContextMenuEvent*>(event)->globalPos()))
            return true;
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (watched == ListaVideo || watched == HideFocus) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (tastoGestito(key, event->type() == QEvent::KeyRelease))
                return true;
            if (watched == HideFocus && event->type() == QEvent::KeyPress) {
                // Any other key goes back to the list.
                ListaVideo->setFocus();
                // The same press is passed on, so an arrow key both returns to the list and moves
                // the selection. It comes through this filter again as a key of the list, is not
                // claimed there either, and reaches the list.
                QApplication::sendEvent(ListaVideo, event);
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TFormVideo::keyPressEvent(QKeyEvent* event) {
    // Keys that reach the window and aren't commands are given to the list, so it can be browsed
    // wherever the focus is.
    if (!tastoGestito(event, false))
        QApplication::sendEvent(ListaVideo, event);
}

void TFormVideo::keyReleaseEvent(QKeyEvent* event) {
    if (!tastoGestito(event, true))
        QWidget::keyReleaseEvent(event);
}

// Returns true when the key is consumed. Most commands act on release, so that holding a key gives
// one action; the volume and the two search directions act on press and repeat while held.
bool TFormVideo::tastoGestito(QKeyEvent* event, bool release) {
    const int key = event->key();
    // Plus and minus count as volume keys on the numeric keypad; those of the main keyboard fall
    // through to the default.
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    if (keypad && (key == Qt::Key_Plus || key == Qt::Key_Minus)) {
        if (!release) {
            PlayPauseAni(key == Qt::Key_Plus ? amVolp : amVolm);
            RegVolume(key == Qt::Key_Plus ? QStringLiteral("+") : QStringLiteral("-"));
        }
        return true;
    }
    if (!release) {
        switch (key) {
        case Qt::Key_S:
        case Qt::Key_End:
        case Qt::Key_B:
        case Qt::Key_Home:
            // The press moves the focus off the list and the buttons; the command itself runs on
            // release, which HideFocus receives through the same filter.
            HideFocus->setFocus();
            return true;
        case Qt::Key_R:
        case Qt::Key_Left:
            HideFocus->setFocus();
            // The button is held down as long as the key is, and each repeated press moves one
            // more step. The release shows the pop-up and lifts the button.
            JfB_REW->setDown(true);
            JfB_REWClick();
            return true;
        case Qt::Key_F:
        case Qt::Key_Right:
            HideFocus->setFocus();
            JfB_FF->setDown(true);
            JfB_FFClick();
            return true;
        case Qt::Key_Escape:
        case Qt::Key_A:
        case Qt::Key_P:
        case Qt::Key_Space:
        case Qt::Key_M:
        case Qt::Key_Delete:
        case Qt::Key_T:
        case Qt::Key_Tab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // These presses are claimed although nothing happens yet; otherwise the list or the
            // focus handling would act on them, as Tab would move the focus, before the release
            // runs the command.
            return true;
        default:
            return false;
        }
    }
    // Auto-repeat can deliver releases while the key is still down; acting on them would toggle
    // play or mute over and over.
    if (event->isAutoRepeat())
        return true;
    switch (key) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_A:
        Bt_AutoSeq->toggle();
        return true;
    case Qt::Key_P:
    case Qt::Key_Space:
        JfB_PLAYClick();
        return true;
    case Qt::Key_S:
    case Qt::Key_End:
        PlayPauseAni(amStop);
        PremiPulsante(JfB_STOP);
        JfB_STOPClick();
        return true;
    case Qt::Key_B:
    case Qt::Key_Home:
        PremiPulsante(JfB_START);
        STARTClick();
        return true;
    case Qt::Key_M:
    case Qt::Key_Delete:
        // NoAudioClick reads the button's state, so it is flipped first; the delay leaves the
        // change visible before the mute takes effect.
        Bt_NoAUDIO->setChecked(!NoAudio);
        TrkToolsText::Delay(kFlashMs);
        NoAudioClick();
        return true;
    case Qt::Key_R:
    case Qt::Key_Left:
        PlayPauseAni(amRew);
        JfB_REW->setDown(false);
        return true;
    case Qt::Key_F:
    case Qt::Key_Right:
        PlayPauseAni(amFf);
        JfB_FF->setDown(false);
        return true;
    case Qt::Key_T:
    case Qt::Key_Tab:
        ClickSuSchermo();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter opens the selected lesson from the start even while one is playing, unlike Space,
        // which pauses or resumes.
        ListaVideoDblClick();
        return true;
    default:
        return false;
    }
}
