#pragma once

namespace platform {

// Where a facility's accessor finds its implementation: the one installed (a test's fake), or
// else the real one, made on first use.
template <class Interface, class Real>
class FacilitySlot {
public:
    Interface& get() {
        if (m_installed)
            return *m_installed;
        static Real real;
        return real;
    }
    void install(Interface* implementation) { m_installed = implementation; }

private:
    Interface* m_installed = nullptr;
};

} // namespace platform
