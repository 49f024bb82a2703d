#pragma once

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace platform {

// Everything that needs the printing library, made by the print module (platform/PrintModule.h):
// the program itself never links it, so the start does not load it for a list printed now and
// then.
class PrintBackend {
public:
    virtual ~PrintBackend() = default;
    // Lets the user choose a printer in the system's print dialog over `parent`, titled `title`;
    // when one is chosen, `print` draws the document on it. False when the user cancels.
    virtual bool print(QWidget* parent, const QString& title, const std::function<void(QPagedPaintDevice&)>& print) = 0;
};

} // namespace platform

// The one symbol the module exports; the number changes whenever the class above changes, so a
// module of another build is refused instead of called through the wrong layout.
#define VT_PRINT_BACKEND_ENTRY vantorigoPrintBackendV1
