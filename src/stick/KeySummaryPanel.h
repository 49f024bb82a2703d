#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
struct TRiepilogoKey;

// The head of the stick window: who the student is and his work at school in the last months
// (the summary, the bars of questions done and answered wrong, the verdict). It only shows: the
// window hands it the student and his summary.
class KeySummaryPanel : public QWidget {
    Q_OBJECT
public:
    explicit KeySummaryPanel(QWidget* parent = nullptr);

    void setStudent(const QString& label, const QString& name);
    // A summary not read yet leaves the previous one in view.
    void showSummary(const TRiepilogoKey& riepilogo);
    // The wide screens have room for the bars' longer caption.
    void setWide(bool wide);

    QString studentLabel() const;
    QString studentName() const;
    QString summaryHtml() const;
    QString verdict() const;

private:
    QLabel* LbAllievo = nullptr;
    QLabel* LbNomeAllievo = nullptr;
    QLabel* SlGiudizio = nullptr;
    QLabel* SpResult = nullptr;
    QProgressBar* ProgressBarTotale = nullptr;
    QProgressBar* ProgressBarSvolte = nullptr;
    QWidget* ProgressBarErrate = nullptr;
    QLabel* LbInfoBars = nullptr;
    QLabel* SlIdoneo = nullptr;
    QLabel* LbMedia = nullptr;
};
