/*
 * Puts a question's content into the window: figure, photo, question text, info strip and comment.
 * DisplayFoto draws photos at the 4:3 size that prepareBackdrop derives from the picture label, so
 * the label needs its geometry first. m_fotoTag and m_backdrop carry over from one photo to the
 * next and decide what a fade starts from. VisualizzaTestoDomanda keeps the raw text in
 * m_testoDomanda, and MDomandaDblClick compares against it to learn which language is on show.
 */
#include "core/InstallPaths.h"

#include "core/LogText.h"
#include "core/StudentSession.h"
#include "quiz/FormSimVr.h"

#include "core/Globals.h"
#include "core/LocalPath.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/TextTable.h"
#include "engine/MediaName.h"
#include "engine/PhotoFile.h"
#include "engine/QuestionText.h"
#include "settings/IgnoraFileMancanti.h"
#include "settings/Opzioni.h"
#include "toolbox/TrkTools.h"
#include "toolbox/ui/WindowTools.h"
#include "widgets/HtmlFontSizes.h"
#include "widgets/SmoothPanel.h"
#include "widgets/TextFit.h"

#include <QFileInfo>
#include <QLabel>
#include <QTextBrowser>

namespace {

// Below this a text would be hard to read from a student's seat; the layouts never need it.
constexpr int kSmallestTextPixels = 14;

bool fadesPhotos() {
    return Opzioni.Param_EDisplay.GetParameter(QStringLiteral("PImgsFormsFade")) == QLatin1String("Abilitata");
}

// Photos are drawn 4:3 across the width of their picture.
QSize photoSize(const QLabel* picture) {
    // At least 1 by 1, so a label without a width still gives a valid image size. A width of 400
    // gives 400 / 1.333, rounded to 300.
    const int width = qMax(1, picture->width());
    return {width, qMax(1, qRound(width / 1.333))};
}

// A figure or photo file that is not there: logged always, shown unless the teacher chose to
// hide such notices.
struct TMissingMedia {
    const char* method;   // "DisplayFigura"
    const char* kind;     // "figure" in the log line
    const char* fileWord; // "NomeFileFigura"
    const char* noun;     // "figura" in the message
    const char* argument; // "NomeFigura"
};

void reportMissing(const TMissingMedia& media, const QString& file, const QString& name) {
    const QString method = QLatin1String(media.method);
    WriteLog(QString(), 2,
             QStringLiteral("TFormSimVr.%1() > Errore di visualizzazione %2 - if file %3: %4 non esiste.")
                 .arg(method, QLatin1String(media.kind), QLatin1String(media.fileWord), logtext::quoted(file)));
    if (!IgnoraFileMancanti())
        messages().vTShowMessage(nullptr, {QStringLiteral("Attenzione il file della %1 %2 non esiste.")
                                               .arg(QLatin1String(media.noun), logtext::quoted(file)),
                                           QStringLiteral("TFormSimVr.%1() - %2: %3")
                                               .arg(method, QLatin1String(media.argument), logtext::quoted(name))});
}

const TMissingMedia kMissingFigure{"DisplayFigura", "figure", "NomeFileFigura", "figura", "NomeFigura"};
const TMissingMedia kMissingPhoto{"DisplayFoto", "foto", "NomeFileFoto", "foto", "NomeFoto"};

// The question text in a language: "Testo" for Italian, "Lingua<n>" for the others; a language
// this master has no column for reads the Italian text.
QString testoInLingua(ClientDataSet& master, TLinguaggioId lingua) {
    // Language 2 reads the column Lingua2. The fallback covers a column that is absent; one that
    // exists but is empty gives an empty text.
    if (int(lingua) != 0) {
        if (Field* field = master.FindField(QStringLiteral("Lingua") + QString::number(int(lingua))))
            return field->AsString();
    }
    return master.FieldByName(QStringLiteral("Testo")).AsString();
}

} // namespace

void TFormSimVr::DisplayFigura(const QString& NomeFigura) {
    bool numero = false;
    // A name counts as a figure when it is a number other than 0: " 12 " reads as 12, while "0",
    // an empty name and "12A" mean a question without a figure.
    const int figura = NomeFigura.trimmed().toInt(&numero);
    const bool conFigura = numero && figura != 0;
    SpImgQuiz->setCaption(conFigura ? sessionText(Txt::Figura) + NomeFigura.trimmed()
                                    : sessionText(Txt::DomandaSenzaFigura));
    FiDomFigura->clear();
    if (!conFigura) {
        FiDomFigura->hide();
        return;
    }
    FiDomFigura->show();
    const QString file = installPaths().PathSgn + NomeFigura + QStringLiteral(".JPG");
    QImage image;
    if (QFileInfo(localPath(file)).isFile() && image.load(localPath(file))) {
        FiDomFigura->setPixmap(
            QPixmap::fromImage(image).scaled(FiDomFigura->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        return;
    }
    reportMissing(kMissingFigure, file, NomeFigura);
    FiDomFigura->hide();
}

void TFormSimVr::prepareBackdrop() {
    const QSize size = photoSize(FiComFigura);
    // While the size holds, the same pixmap stays in use and keeps its cacheKey, which DisplayFoto
    // compares to tell that the backdrop is already on show.
    if (m_backdrop.size() == size)
        return;
    m_backdrop = QImage(size, QImage::Format_RGB888);
    m_backdrop.fill(QColor(251, 255, 223));
    m_backdropPicture = QPixmap::fromImage(m_backdrop);
}

void TFormSimVr::DisplayFoto(const QString& NomeFoto) {
    prepareBackdrop();
    const QSize size = m_backdrop.size();
    const QPixmap shown = FiComFigura->pixmap();
    if (NomeFoto.trimmed().isEmpty()) {
        if (!fadesPhotos()) {
            FiComFigura->clear();
            FiComFigura->hide();
        } else if (shown.isNull()) {
            FiComFigura->setPixmap(m_backdropPicture);
        } else if (shown.cacheKey() != m_backdropPicture.cacheKey()) {
            // The backdrop already on show needs no fade to itself.
            const QImage from = shown.toImage().convertToFormat(QImage::Format_RGB888);
            // The keys can differ although the pixels are the same, as with a pixmap made afresh
            // from the backdrop image; then too there is nothing to fade.
            if (from != m_backdrop)
                windowTools.CrossFade(from, m_backdrop, FiComFigura, 0);
        }
        m_fotoTag = 0;
        return;
    }
    if (!acceptMediaName(NomeFoto, QStringLiteral("TFormSimVr.DisplayFoto()"))) {
        FiComFigura->clear();
        FiComFigura->hide();
        m_fotoTag = 0;
        return;
    }
    const QString file = installPaths().PathFot + NomeFoto + QStringLiteral(".RKP");
    if (!QFileInfo(localPath(file)).isFile()) {
        reportMissing(kMissingPhoto, file, NomeFoto);
        // m_fotoTag is left as it was: the emptied label alone makes the next fade start from the
        // backdrop.
        FiComFigura->clear();
        FiComFigura->hide();
        return;
    }
    QImage photo;
    if (!DecodificaFoto(file, photo))
        return; // the previous photo stays
    QImage sharp = photo.convertToFormat(QImage::Format_RGB888);
    TrkToolsDisplay::BmpAccentuation(sharp, 15);
    QImage sized(size, QImage::Format_RGB888);
    TrkToolsDisplay::SmoothResize(sharp, sized);
    // A fade starts from the photo on show, or from the backdrop when the label is empty or
    // m_fotoTag is 0.
    if (!fadesPhotos())
        FiComFigura->setPixmap(QPixmap::fromImage(sized));
    else
        windowTools.CrossFade(!shown.isNull() && m_fotoTag != 0 ? shown.toImage().convertToFormat(QImage::Format_RGB888)
                                                                : m_backdrop,
                              sized, FiComFigura, 0);
    FiComFigura->show();
    // A name that is not a number gives 0 and so counts as no photo when the next fade picks its
    // start.
    m_fotoTag = NomeFoto.trimmed().toInt();
}

void TFormSimVr::VisualizzaTestoDomanda(const QString& Text) {
    // Kept unescaped, since MDomandaDblClick compares it with the texts of the dataset.
    m_testoDomanda = Text;
    const QString figura = m_session.CdsMaster().FieldByName(QStringLiteral("Figura")).AsString();
    QString html;
    // Runs are escaped before the line breaks go in; the other way round the inserted break tags
    // would be shown as text.
    for (const TTextRun& run : questionTextRuns(Text, figura, studentSession().ModoQuiz))
        html += QStringLiteral("<span style=\"color:%1\">%2</span>")
                    .arg(run.color.name(),
                         run.text.toHtmlEscaped().replace(QStringLiteral("\r\n"), QStringLiteral("<br>")));
    setFittingText(MemoDom, html, m_questionPixels, kSmallestTextPixels);
}

void TFormSimVr::ScriviInfoDomanda(const QString& Kind, const QString& Title, const QString& Text,
                                   const QString& Block) {
    // The leading :: reaches the free function of the same name; without it the name would find
    // this method.
    const TInfoStrip strip = ::ScriviInfoDomanda(Kind, Title, Text, Block);
    SpAddQuiz->setCaption(strip.caption);
    // Replaces the whole style sheet set in buildComponents, hence the font is stated again beside
    // the colour.
    LbInfoQuiz->setStyleSheet(QStringLiteral("font: bold 11pt 'Arial'; color: %1;").arg(strip.color.name()));
    LbInfoQuiz->setText(htmlWithPointSizes(htmlWithoutShifts(strip.html)));
}

void TFormSimVr::mostraCommento(const QString& Text) {
    const TFormattedComment comment = FormattaCommento(Text);
    // Points to pixels: 12 points at 96 dots per inch are 12 * 96 / 72 = 16 pixels.
    const int pixels = qRound(comment.fontSize * MemoHelp->logicalDpiY() / 72.0);
    QString html = comment.text.toHtmlEscaped();
    // Pairs go first: replacing the lone line feeds before them would leave a stray carriage
    // return at each break.
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>")).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    setFittingText(MemoHelp, QStringLiteral("<div style=\"white-space:pre-wrap\">") + html + QStringLiteral("</div>"),
                   pixels, kSmallestTextPixels);
}

// Swaps the question between the text language and the audio language, judging by the text itself
// which of them is on show. If both texts are equal, the first branch redraws the same text.
void TFormSimVr::MDomandaDblClick() {
    const TLinguaggioId testo = studentSession().InfoCustomAllievo.LinguaTxtDom;
    const TLinguaggioId audio = studentSession().InfoCustomAllievo.LinguaCommnt;
    if (studentSession().ModoQuiz == mqCig || studentSession().ModoQuiz == mqCapB || audio == LiNoAudio)
        return;
    m_audio.AudioDomanda(mpPlay, QString(), testo);
    ClientDataSet& master = m_session.CdsMaster();
    const QString t1 = testoInLingua(master, testo);
    const QString t2 = testoInLingua(master, audio);
    TLinguaggioId shown = audio;
    TLinguaggioId other = testo;
    if (m_testoDomanda == t2) {
        VisualizzaTestoDomanda(t1);
        shown = testo;
        other = audio;
    } else {
        VisualizzaTestoDomanda(t2);
    }
    // The row is the language now shown, the column the other one: after a switch from 0 to 2 it
    // reads NomiLingue[2][0]. The bounds keep both indexes within 0 to 3.
    LbSwitchLng->setText(testo == audio
                             ? QStringLiteral(" ")
                             : QStringLiteral("> ") +
                                   NomiLingue[qBound(0, int(shown), 3)][qBound(0, int(other), 3)].toString());
}
