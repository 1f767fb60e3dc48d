#include "tests/Support/PrivateSessionBus.h"
#include "tests/Support/ChildLine.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tundo::testing {

namespace fs = std::filesystem;

PrivateSessionBus::PrivateSessionBus(const std::vector<std::string>& services) {
    char name[] = "/tmp/tundo-bus-XXXXXX";
    if (!::mkdtemp(name)) return;
    folder_ = name;
    std::error_code ec;
    fs::create_directories(fs::path(folder_) / "services", ec);
    for (const auto& service : services) {
        const fs::path installed = fs::path("/usr/share/dbus-1/services") / (service + ".service");
        if (fs::exists(installed, ec)) fs::create_symlink(installed, fs::path(folder_) / "services" / (service + ".service"), ec);
    }
    const fs::path config = fs::path(folder_) / "bus.conf";
    std::ofstream(config) << "<busconfig><type>session</type><listen>unix:dir=" << folder_ << "</listen>"
                          << "<servicedir>" << folder_ << "/services</servicedir><auth>EXTERNAL</auth>"
                          << "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                          << "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
    int fds[2];
    if (::pipe(fds) != 0) return;
    const std::string configArgument = "--config-file=" + config.string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::close(fds[0]);
        // Its own process group: the services it starts end with it.
        ::setpgid(0, 0);
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0) ::dup2(devNull, STDERR_FILENO);
        const std::string print = "--print-address=" + std::to_string(fds[1]);
        ::execlp("dbus-daemon", "dbus-daemon", configArgument.c_str(), "--nofork", "--nopidfile", print.c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return;
    }
    pid_ = pid;
    address_ = readChildLine(fds[0]);
}

PrivateSessionBus::~PrivateSessionBus() {
    if (pid_ > 0) {
        ::kill(-pid_, SIGTERM);
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
}

} // namespace tundo::testing
