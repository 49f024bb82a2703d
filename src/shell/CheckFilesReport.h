#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTextBrowser;

// The report of "Check files ..." and of a stick's check: one line per check as soon as it is
// done, each marked with its picture, then the verdict and an "Ok" that closes it. Not modal: the
// check runs while it is on screen and it stays until the teacher presses "Ok" or Esc, or its
// window closes.
class CheckFilesReport : public QDialog {
    Q_OBJECT
public:
    CheckFilesReport(QWidget* parent, const QString& title);

    // The report so far, as the check writes it: line ends as CR LF, the marks as pictures
    // "idx:0" (failed), "idx:1" (passed) and "idx:3" (a warning).
    void setReport(const QString& html);
    // The check is over: the "Ok" button appears.
    void finish();

    QString plainText() const;
    QPushButton* BtOk = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The text grows with the report as far as the window's room goes, so that its verdict is seen
    // without scrolling; the box stays centred across its window.
    void fitToReport();
    QRect placeArea() const;

    QLabel* m_caption = nullptr;
    QTextBrowser* m_text = nullptr;
};
