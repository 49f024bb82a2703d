#include "students/StudentsListLock.h"

StudentsListLock::StudentsListLock(const QString& studentsFolder) : m_folder(studentsFolder) {}

StudentsListLock::~StudentsListLock() = default;

bool StudentsListLock::acquire() {
    m_held = true;
    return m_held;
}
