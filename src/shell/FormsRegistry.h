#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

// The program's windows. Those up to SchedaEsame live from the start to the end of the program, in
// the order the start creates them; the login window comes first and is the main window. The others
// are made when asked for and destroyed when done.
enum class ProgramForm : int {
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
    Risultati,
    Libro,
    Key,
    Debug,
};
inline constexpr int kLongLivedFormCount = static_cast<int>(ProgramForm::SchedaEsame) + 1;
inline constexpr int kProgramFormCount = static_cast<int>(ProgramForm::Debug) + 1;

// "TFormLogin", "TFormSimVr" ... for log lines.
QString formClassName(ProgramForm form);

// The one way to a window. The shell cannot name the classes of the windows above it, so each layer
// registers a factory for its long-lived windows before the start; a factory builds its window and
// may throw when it cannot. Every window publishes itself here once built and is withdrawn when
// destroyed, so that liveForm<TFormMenu>() is the window while it exists and null otherwise.
class FormsRegistry {
public:
    using Factory = std::function<QWidget*()>;
    // A window most sessions never open (the exam sheets of the other licence classes) is made
    // the first time it is asked for: it then costs no memory to the students who never see it.
    enum class Creation { AtStart, OnFirstUse };

    void setFactory(ProgramForm form, Factory factory, Creation creation = Creation::AtStart);
    bool hasFactory(ProgramForm form) const;

    // Creates the windows from `first` to `last` in order, but those made on first use. On a
    // failure the windows made so far stay, and the failure is thrown as std::runtime_error naming
    // the window.
    void create(ProgramForm first, ProgramForm last);
    // The window, made now when it was not yet; throws as create() does.
    QWidget* ensure(ProgramForm form);
    // The same for a window asked for during a session: null, after a level-2 log line, when it
    // cannot be made, so that the session goes on without it.
    QWidget* ensureOrNull(ProgramForm form);
    // Deletes the windows in the reverse order of their making, the main window last.
    void destroyAll();
    int createdCount() const;

    // The published window of `form`; null when there is none.
    QWidget* window(ProgramForm form) const { return m_published[static_cast<std::size_t>(form)]; }
    void publish(ProgramForm form, QWidget* window);
    // Withdraws `window` when it is still the one published for `form`.
    void withdraw(ProgramForm form, QWidget* window);

private:
    struct Made {
        ProgramForm form;
        QPointer<QWidget> window;
    };
    QWidget* make(ProgramForm form);

    std::array<Factory, kProgramFormCount> m_factories;
    std::array<Creation, kProgramFormCount> m_creation{};
    QList<Made> m_created;
    std::array<QWidget*, kProgramFormCount> m_published{};
};

FormsRegistry& formsRegistry();

// The window of a class while it exists, null otherwise. Each window class names its slot as
// `static constexpr ProgramForm kForm`.
template <class Form> Form* liveForm() {
    return static_cast<Form*>(formsRegistry().window(Form::kForm));
}
