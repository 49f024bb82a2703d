#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

// The windows that live from the start to the end of the program, in the order the start
// creates them; the login window comes first and is the main window.
enum class LongLivedForm : int {
    Login,
    SimVr,
    NewSim,
    Opzioni,
    Menu,
    Argomenti,
    Cross,
    Blend,
    Video,
    Vfloat,
    PlayPause,
    CigSim,
    SimCap,
    SimCde,
    SimCqc,
    SimRev,
    SchedaEsame,
};
inline constexpr int kLongLivedFormCount = static_cast<int>(LongLivedForm::SchedaEsame) + 1;

// "TFormLogin", "TFormSimVr" ... for log lines.
QString formClassName(LongLivedForm form);

// The shell cannot name the classes of the windows above it, so each layer registers a factory
// for its windows before the start. A factory builds its window, sets the window's global and
// may throw when it cannot.
class FormsRegistry {
public:
    using Factory = std::function<QWidget*()>;
    // A window most sessions never open (the exam sheets of the other licence classes) is made
    // the first time it is asked for: it then costs no memory to the students who never see it.
    enum class Creation { AtStart, OnFirstUse };

    void setFactory(LongLivedForm form, Factory factory, Creation creation = Creation::AtStart);
    bool hasFactory(LongLivedForm form) const;

    // Creates the windows from `first` to `last` in order, but those made on first use. On a
    // failure the windows made so far stay, and the failure is thrown as std::runtime_error naming
    // the window.
    void create(LongLivedForm first, LongLivedForm last);
    // The window, made now when it was not yet; throws as create() does.
    QWidget* ensure(LongLivedForm form);
    // The same for a window asked for during a session: null, after a level-2 log line, when it
    // cannot be made, so that the session goes on without it.
    QWidget* ensureOrNull(LongLivedForm form);
    // Deletes the windows in the reverse order of their making, the main window last.
    void destroyAll();
    int createdCount() const;

private:
    struct Made {
        LongLivedForm form;
        QPointer<QWidget> window;
    };
    QWidget* make(LongLivedForm form);

    std::array<Factory, kLongLivedFormCount> m_factories;
    std::array<Creation, kLongLivedFormCount> m_creation{};
    QList<Made> m_created;
};

FormsRegistry& formsRegistry();
