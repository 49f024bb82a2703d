/*
 * Keeps one program-wide service pointer, with a fallback object that builds nothing and returns
 * false while none is registered.
 */
#include "students/StudentArchiveService.h"

namespace {

class NoArchiveService final : public StudentArchiveService {
public:
    bool creaArchiviAllievo(int, TModalitaQuiz) override { return false; }
};

NoArchiveService noArchives;
StudentArchiveService* registered = nullptr;

} // namespace

StudentArchiveService& studentArchiveService() {
    return registered ? *registered : noArchives;
}

bool studentArchiveServiceRegistered() {
    return registered != nullptr;
}

// Not owned: the service must outlive its registration.
void setStudentArchiveService(StudentArchiveService* service) {
    registered = service;
}
