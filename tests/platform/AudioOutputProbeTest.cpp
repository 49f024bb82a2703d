/*
 * Checks how the presence of a sound output is told from a server string and a runtime folder
 * alone. The first test builds one session step by step, so each expectation rests on the files
 * and sockets left by the steps before it. Sockets are bound for real, because a plain file of the
 * same name has to be refused. The second test asks the volume facility about a device and then
 * checks that the question did not request the media module.
 */
#include "platform/AudioOutputProbe.h"
#include "platform/MediaModule.h"
#include "platform/MediaVolume.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <gtest/gtest.h>

namespace {

// A listening Unix socket at `path`, as a sound server leaves one; closed (the entry stays) at
// the end of the test.
class SocketEntry {
public:
    // A failed step leaves bound false instead of failing here, so a test has to assert bound
    // before it relies on the entry.
    explicit SocketEntry(const QString& path) : m_fd(socket(AF_UNIX, SOCK_STREAM, 0)) {
        QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // The address starts zeroed and at most size minus one bytes are copied, so the path stays
        // terminated even when it is cut.
        std::strncpy(address.sun_path, name.constData(), sizeof address.sun_path - 1);
        bound = m_fd >= 0 && bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~SocketEntry() {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool bound = false;

private:
    int m_fd;
};

void touch(const QString& path) {
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(AudioOutputProbeTest, FindsASoundServerAndNothingElse) {
    TestFolder folder;
    const QString runtime = folder.file("run");
    QDir().mkpath(runtime);
    const platform::AudioOutputPlaces session{QString(), runtime};

    EXPECT_FALSE(platform::audioOutputPresent(session)) << "an empty session";
    // A file named like a server's socket is no server.
    touch(runtime + "/pulse/native");
    EXPECT_FALSE(platform::audioOutputPresent(session));
    EXPECT_FALSE(platform::audioOutputPresent({"unix:" + runtime + "/pulse/native", runtime}));
    // bind fails on a path that already exists, so the plain file has to go before the server's
    // socket can take its name.
    QFile::remove(runtime + "/pulse/native");

    // PipeWire's own socket speaks a protocol the media back end does not: only its PulseAudio
    // server plays.
    const SocketEntry pipewire(runtime + "/pipewire-0");
    ASSERT_TRUE(pipewire.bound);
    EXPECT_FALSE(platform::audioOutputPresent(session)) << "PipeWire without its PulseAudio server";
    const SocketEntry server(runtime + "/pulse/native");
    ASSERT_TRUE(server.bound);
    EXPECT_TRUE(platform::audioOutputPresent(session)) << "a sound server's socket";
    EXPECT_FALSE(platform::audioOutputPresent({QString(), QString()})) << "no runtime folder";

    const SocketEntry named(folder.file("elsewhere/server"));
    ASSERT_TRUE(named.bound);
    // With no runtime folder the server string decides alone. A tcp address or a bare host name
    // counts as present without a local socket, even beside a unix path that does not exist.
    for (const QString& server :
         QStringList{"unix:" + folder.file("elsewhere/server"), "tcp:aula-3 unix:/nessuno", "aula-3"})
        EXPECT_TRUE(platform::audioOutputPresent({server, QString()})) << server.toStdString();
    EXPECT_FALSE(platform::audioOutputPresent({"unix:/nessuno/server", QString()}));
}

TEST(AudioOutputProbeTest, TheStartsDeviceQuestionLeavesTheMediaModuleUnloaded) {
    platform::MediaVolume* const volumeDouble = &platform::mediaVolume();
    platform::setMediaVolume(nullptr);
    platform::setMediaModuleFolderForTesting(QString());

    // The answer depends on the machine, so it is dropped; what counts is the module's state
    // afterwards.
    platform::mediaVolume().hasOutputDevice();
    EXPECT_FALSE(platform::mediaModuleRequested());

    platform::setMediaVolume(volumeDouble);
}

} // namespace
