#pragma once

#include <QObject>
#include <QString>

class TJfPkgImages;
class TJfPkgStrings;
class TJfPkgVars;

// The application's own packages, answered for the reserved names "System" and "User": the
// built-in system messages, the skin pictures compiled into the program, an empty user string
// package and the user variable package. The program makes one at start and keeps it to the
// end; while none exists, lookups of the reserved names answer nothing and item references
// resolve to nothing.
class JfPkgHost : public QObject {
    Q_OBJECT
public:
    // The program's start reads the skin pictures only once its first window is on screen.
    enum class Skin { Now, Later };
    explicit JfPkgHost(Skin skin = Skin::Now);
    ~JfPkgHost() override;

    static JfPkgHost* instance();

    TJfPkgImages* SystemImages() const { return m_systemImages; }
    TJfPkgImages* UserImages() const { return m_userImages; }
    TJfPkgStrings* SystemStrings() const { return m_systemStrings; }
    TJfPkgStrings* UserStrings() const { return m_userStrings; }
    TJfPkgVars* UserVars() const { return m_userVars; }

    // Folder of package files relative to the program folder (blank: the program folder), and
    // the same for variable packages; RegisterVars lets variable packages load at start.
    QString Path() const { return m_path; }
    void SetPath(const QString& path) { m_path = path; }
    QString PathPkgVars() const { return m_pathPkgVars; }
    void SetPathPkgVars(const QString& path) { m_pathPkgVars = path; }
    bool RegisterVars() const { return m_registerVars; }
    void SetRegisterVars(bool on) { m_registerVars = on; }

    // True while the host takes its packages down: items then leave without telling references.
    static bool IsClosing();

    // Reads the skin pictures into the user package, once.
    void LoadSkin();

private:
    TJfPkgImages* m_systemImages;
    TJfPkgImages* m_userImages;
    TJfPkgStrings* m_systemStrings;
    TJfPkgStrings* m_userStrings;
    TJfPkgVars* m_userVars;
    QString m_path;
    QString m_pathPkgVars;
    bool m_registerVars = true;
    bool m_skinLoaded = false;
};
