#include "shell/CheckFilesReport.h"

#include "shell/LoginArtwork.h"
#include "widgets/DialogScript.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMargin = 20;
constexpr int kCaptionHeight = 35;
constexpr int kTextWidth = 640;
constexpr int kTextMinHeight = 330;
// Below the top of the window it reports for.
constexpr int kTopGap = 50;
const QSize kMark(16, 16);

} // namespace

CheckFilesReport::CheckFilesReport(QWidget* parent, const QString& title)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("CheckFilesReport"));
    setModal(false);
    // Modal to its window only: keys reach the report first, and the window cannot close under it.
    if (parent)
        setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin / 2, kMargin, kMargin);

    m_caption = new QLabel(title, this);
    m_caption->setFixedHeight(kCaptionHeight);
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_caption->setStyleSheet(QStringLiteral("font: bold 11pt \"Arial\"; color: #44573C;"));
    layout->addWidget(m_caption);

    m_text = new QTextBrowser(this);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setStyleSheet(QStringLiteral("background: transparent;"));
    m_text->setFocusPolicy(Qt::NoFocus);
    QFont font(QStringLiteral("Lucida Sans Typewriter"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(9);
    m_text->setFont(font);
    m_text->setFixedSize(kTextWidth, kTextMinHeight);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The marks are the window's two pictures, named as the report names them.
    QTextDocument* document = m_text->document();
    document->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("idx:0")),
                          LoginPicture(QStringLiteral("ErrorCircle"), kMark).toImage());
    document->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("idx:1")),
                          LoginPicture(QStringLiteral("CheckOk"), kMark).toImage());
    document->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("idx:3")),
                          LoginPicture(QStringLiteral("Warning"), kMark).toImage());
    layout->addWidget(m_text);

    BtOk = new QPushButton(QStringLiteral("Ok"), this);
    BtOk->setStyleSheet(QStringLiteral(
        "QPushButton { background: #CCDDBF; font: bold 10pt \"Arial\"; border: 1px solid #8FA783; padding: 4px 28px; }"
        "QPushButton:hover { background: #E0F1CF; } QPushButton:focus { background: #B0CAA4; }"
        "QPushButton:pressed { background: #FFFFFF; }"));
    BtOk->hide();
    connect(BtOk, &QPushButton::clicked, this, [this] { done(1); });
    layout->addWidget(BtOk, 0, Qt::AlignHCenter);
}

void CheckFilesReport::setReport(const QString& html) {
    QString text = html;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    // The resources stay with the document when its text changes.
    m_text->document()->setHtml(text);
    fitToReport();
    if (!isVisible())
        show();
    // The check runs on the GUI thread: each finished line is painted before the next begins.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QRect CheckFilesReport::placeArea() const {
    if (parentWidget())
        return parentWidget()->window()->geometry();
    const QScreen* shown = screen();
    return shown ? shown->availableGeometry() : QRect();
}

void CheckFilesReport::fitToReport() {
    QTextDocument* document = m_text->document();
    document->setTextWidth(m_text->viewport()->width());
    const int wanted = static_cast<int>(std::ceil(document->size().height())) + 2 * m_text->frameWidth();
    const QRect area = placeArea();
    // What the box needs besides its text, the "Ok" button counted before it appears.
    const int others = sizeHint().height() - m_text->height() +
                       (!BtOk->isHidden() ? 0 : BtOk->sizeHint().height() + std::max(0, layout()->spacing()));
    const int room = area.height() - kTopGap - others - kMargin;
    m_text->setFixedHeight(std::max(kTextMinHeight, std::min(wanted, room)));
    adjustSize();
    move(area.x() + (area.width() - width()) / 2, area.y() + kTopGap);
    // Where the room ends, the verdict at the end is what counts.
    m_text->verticalScrollBar()->setValue(m_text->verticalScrollBar()->maximum());
}

void CheckFilesReport::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (parentWidget())
        parentWidget()->window()->installEventFilter(this);
    // A kiosk desktop may have no window manager to give the report the keyboard.
    raise();
    activateWindow();
}

bool CheckFilesReport::eventFilter(QObject* watched, QEvent* event) {
    // The report never outlives its window.
    if (parentWidget() && watched == parentWidget()->window() && event->type() == QEvent::Hide && isVisible())
        reject();
    return QDialog::eventFilter(watched, event);
}

void CheckFilesReport::finish() {
    BtOk->show();
    fitToReport();
    BtOk->setFocus();
    if (DialogScript* script = DialogScript::active())
        script->dialogShown(ShownDialog{m_caption->text().trimmed(), plainText(), {QStringLiteral("Ok")}, {}, false});
}

QString CheckFilesReport::plainText() const {
    return m_text->document()->toPlainText().trimmed();
}

void CheckFilesReport::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xD1, 0xE7, 0xD8));
    painter.setPen(QColor(0x8F, 0xA7, 0x83));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
