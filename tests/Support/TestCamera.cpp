#include "tests/Support/TestCamera.h"

#include <chrono>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tundo::testing {

namespace {

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

bool isSocket(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// Whether PipeWire lists a node of the camera's class.
bool cameraListed(const std::string& folder) {
    const std::string command = "PIPEWIRE_RUNTIME_DIR=" + folder + " pw-cli ls Node 2>/dev/null | grep -q 'media.role = \"Camera\"'";
    return std::system(command.c_str()) == 0;
}

} // namespace

std::string TestCamera::sourceCaps(int width, int height) {
    return "video/x-raw,format=YUY2,width=" + std::to_string(width) + ",height=" + std::to_string(height) + ",framerate=30/1";
}

pid_t TestCamera::spawn(const std::vector<std::string>& argv) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::setpgid(0, 0);
        const int devNull = ::open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            ::dup2(devNull, STDIN_FILENO);
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
        }
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    if (pid > 0) children_.push_back(pid);
    return pid;
}

TestCamera::TestCamera(Options options) {
    char name[] = "/tmp/tundo-camera-XXXXXX";
    if (!::mkdtemp(name)) {
        failure_ = "no runtime folder";
        return;
    }
    folder_ = name;
    if (const char* old = std::getenv("PIPEWIRE_RUNTIME_DIR")) {
        hadRuntime_ = true;
        oldRuntime_ = old;
    }
    // The daemons, and this process's own PipeWire clients, meet here.
    ::setenv("PIPEWIRE_RUNTIME_DIR", folder_.c_str(), 1);
    if (spawn({"pipewire"}) < 0 || !waitFor([&] { return isSocket(socket()); }, std::chrono::seconds(10))) {
        failure_ = "pipewire did not start";
        return;
    }
    spawn({"wireplumber"});
    if (!options.withCamera) return;
    spawn({"gst-launch-1.0", "videotestsrc", "is-live=true", "!", sourceCaps(options.width, options.height), "!", "pipewiresink",
           "mode=provide", "stream-properties=props,media.class=Video/Source,media.role=Camera"});
    if (!waitFor([&] { return cameraListed(folder_); }, std::chrono::seconds(15))) failure_ = "the test camera did not appear";
}

TestCamera::~TestCamera() {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) ::kill(*it, SIGTERM);
    for (pid_t pid : children_) {
        int status = 0;
        for (int i = 0; i < 100 && ::waitpid(pid, &status, WNOHANG) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (::waitpid(pid, &status, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
    }
    if (hadRuntime_) ::setenv("PIPEWIRE_RUNTIME_DIR", oldRuntime_.c_str(), 1);
    else ::unsetenv("PIPEWIRE_RUNTIME_DIR");
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

} // namespace tundo::testing
