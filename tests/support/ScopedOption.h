#pragma once

#include "settings/Opzioni.h"

#include <QString>

// Sets an option for the length of a test and puts the old word back afterwards.
class ScopedOption {
public:
    ScopedOption(TOptionGroup& group, const QString& name, const QString& word)
        : m_group(group), m_name(name), m_saved(group.GetParameter(name)) {
        group.SetParameter(name, word);
    }
    ~ScopedOption() { m_group.SetParameter(m_name, m_saved); }
    ScopedOption(const ScopedOption&) = delete;
    ScopedOption& operator=(const ScopedOption&) = delete;

private:
    TOptionGroup& m_group;
    QString m_name;
    QString m_saved;
};
