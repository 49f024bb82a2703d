/*
 * Keeps one factory per program form, makes windows from them in bulk or at first need, and
 * deletes them in reverse order of creation. Factories must be set before create() or ensure()
 * reaches their form, since make() throws without one. The published pointers are a separate
 * table, which making or destroying a window here does not touch.
 */
#include "shell/FormsRegistry.h"

#include "core/Log.h"

#include <exception>
#include <stdexcept>
#include <utility>

QString formClassName(ProgramForm form) {
    // Indexed by the enumerator's value, so the order here must follow ProgramForm; a value
    // outside the table comes back as its number.
    static const char* const names[kProgramFormCount] = {
        "TFormLogin", "TFormSimVr", "TFNewSim",         "TFormOpzioni",   "TFormMenu",   "TFormArgomenti", "TFormCross",
        "TFormBlend", "TFormVideo", "TFormVfloat",      "TFormPlayPause", "TFormCigSim", "TFormSimCap",    "TFSimCde",
        "TFSimCqc",   "TFSimRev",   "TFormSchedaEsame", "TFormRisultati", "TFormLibro",  "TFormKey",       "TFrmDebug",
    };
    const int index = static_cast<int>(form);
    return index >= 0 && index < kProgramFormCount ? QString::fromLatin1(names[index]) : QString::number(index);
}

void FormsRegistry::setFactory(ProgramForm form, Factory factory, Creation creation) {
    m_factories[static_cast<std::size_t>(form)] = std::move(factory);
    m_creation[static_cast<std::size_t>(form)] = creation;
}

bool FormsRegistry::hasFactory(ProgramForm form) const {
    return static_cast<bool>(m_factories[static_cast<std::size_t>(form)]);
}

// Both ends are included. A failure in make() leaves the loop at once, with the windows made so
// far still recorded.
void FormsRegistry::create(ProgramForm first, ProgramForm last) {
    for (int i = static_cast<int>(first); i <= static_cast<int>(last); ++i) {
        const auto form = static_cast<ProgramForm>(i);
        if (m_creation[static_cast<std::size_t>(i)] == Creation::OnFirstUse)
            continue;
        make(form);
    }
}

// An entry whose window has gone is passed over, so the form is made again and gets a second
// entry.
QWidget* FormsRegistry::ensure(ProgramForm form) {
    for (const Made& made : std::as_const(m_created))
        if (made.form == form && made.window)
            return made.window;
    return make(form);
}

QWidget* FormsRegistry::ensureOrNull(ProgramForm form) {
    try {
        return ensure(form);
    } catch (const std::exception& e) {
        WriteLog({}, 2,
                 QStringLiteral("FormsRegistry.ensure() - Errore di creazione della finestra - Eccezione: ") +
                     QString::fromLocal8Bit(e.what()));
        return nullptr;
    }
}

QWidget* FormsRegistry::make(ProgramForm form) {
    const Factory& factory = m_factories[static_cast<std::size_t>(form)];
    if (!factory)
        throw std::runtime_error(
            ("Finestra " + formClassName(form) + " non disponibile in questa versione").toStdString());
    QWidget* window = nullptr;
    try {
        window = factory();
    } catch (const std::exception& e) {
        // Rethrown with the form's name in front, so the log line of ensureOrNull() tells which
        // window failed.
        throw std::runtime_error((formClassName(form) + ": ").toStdString() + e.what());
    }
    if (!window)
        throw std::runtime_error((formClassName(form) + ": finestra non creata").toStdString());
    m_created << Made{form, window};
    return window;
}

void FormsRegistry::destroyAll() {
    // Each entry leaves the list before its window is deleted, so a destructor that calls ensure()
    // cannot be handed the dying window.
    while (!m_created.isEmpty())
        delete m_created.takeLast().window.data();
}

void FormsRegistry::publish(ProgramForm form, QWidget* window) {
    m_published[static_cast<std::size_t>(form)] = window;
}

void FormsRegistry::withdraw(ProgramForm form, QWidget* window) {
    QWidget*& published = m_published[static_cast<std::size_t>(form)];
    // If window B was published over A, a late withdrawal by A leaves B in place.
    if (published == window)
        published = nullptr;
}

int FormsRegistry::createdCount() const {
    int alive = 0;
    for (const Made& made : m_created)
        alive += made.window ? 1 : 0;
    return alive;
}

FormsRegistry& formsRegistry() {
    static FormsRegistry registry;
    return registry;
}
