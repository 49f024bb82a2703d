#pragma once

#include <QApplication>
#include <QString>

#include <functional>

// The program's application object. A failure that escapes an event handler is handed to the
// installed handler (the login window's) instead of ending the program; the program goes on.
class TApplication : public QApplication {
    Q_OBJECT
public:
    using ExceptionHandler = std::function<void(const QString& message)>;

    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
    static void setExceptionHandler(ExceptionHandler handler);
};
