// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private X server for a window test: Xvfb on a free display (it picks the number itself),
// with or without a window manager (openbox, else fluxbox), which the test waits for until it
// manages windows. The destructor stops the window manager, then the server. Start() says why it
// could not start, so that a test can skip with that reason where the programs are not installed.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace quorvel::testing {

class XSession {
public:
    // The program's path from $PATH, or empty.
    static std::string FindProgram(const std::string& name) {
        const char* path = std::getenv("PATH");
        std::string folders = path ? path : "/usr/bin:/bin";
        std::size_t start = 0;
        while (start <= folders.size()) {
            const std::size_t colon = folders.find(':', start);
            const std::string folder = folders.substr(
                start, colon == std::string::npos ? std::string::npos : colon - start);
            const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
            if (colon == std::string::npos) {
                break;
            }
            start = colon + 1;
        }
        return {};
    }

    // Null with `whyNot` filled when the server or the window manager is missing or did not come
    // up in time.
    static std::unique_ptr<XSession> Start(bool withWindowManager, std::string& whyNot,
                                           const std::string& screen = "1024x768x24") {
        const std::string xvfb = FindProgram("Xvfb");
        if (xvfb.empty()) {
            whyNot = "Xvfb is not installed";
            return nullptr;
        }
        std::string manager;
        if (withWindowManager) {
            for (const char* name : {"openbox", "fluxbox"}) {
                if (manager = FindProgram(name); !manager.empty()) {
                    break;
                }
            }
            if (manager.empty()) {
                whyNot = "no window manager installed (openbox or fluxbox)";
                return nullptr;
            }
            if (FindProgram("xprop").empty()) {
                whyNot = "xprop is not installed: the window manager's start cannot be seen";
                return nullptr;
            }
        }
        std::unique_ptr<XSession> session(new XSession);
        // Xvfb writes the display number it took to file descriptor 3 once it accepts clients. By
        // default it resets when its last client leaves and turns away whoever connects
        // meanwhile: the polls for the window manager come and go before the test connects.
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0) {
            whyNot = "no pipe";
            return nullptr;
        }
        session->server_ =
            Spawn({xvfb, "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
                  pipe[1]);
        ::close(pipe[1]);
        const std::string number = ReadLine(pipe[0], std::chrono::seconds(30));
        ::close(pipe[0]);
        if (session->server_ <= 0 || number.empty()) {
            whyNot = "Xvfb did not start";
            return nullptr;
        }
        session->display_ = ":" + number;
        if (withWindowManager) {
            session->managerName_ = manager.substr(manager.rfind('/') + 1);
            session->manager_ = Spawn({manager}, -1, session->display_);
            if (!session->WaitForManager(FindProgram("xprop"), std::chrono::seconds(30))) {
                whyNot = session->managerName_ + " did not start managing windows";
                return nullptr;
            }
        }
        return session;
    }

    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    ~XSession() {
        Stop(manager_);
        Stop(server_);
    }

    const std::string& Display() const { return display_; }
    // "openbox", "fluxbox", or empty without a window manager.
    const std::string& ManagerName() const { return managerName_; }

private:
    pid_t server_ = -1;
    pid_t manager_ = -1;
    std::string display_;
    std::string managerName_;

    XSession() = default;

    // Starts the program with its output thrown away; `displayFd` becomes its descriptor 3.
    static pid_t Spawn(const std::vector<std::string>& arguments, int displayFd,
                       const std::string& display = {}, int outputFd = -1) {
        std::vector<char*> argv;
        for (const std::string& a : arguments) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        std::vector<std::string> variables;
        for (char** v = environ; *v != nullptr; ++v) {
            if (std::string(*v).rfind("DISPLAY=", 0) != 0) {
                variables.emplace_back(*v);
            }
        }
        if (!display.empty()) {
            variables.push_back("DISPLAY=" + display);
        }
        std::vector<char*> envp;
        for (std::string& v : variables) {
            envp.push_back(v.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (outputFd >= 0) {
            posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
        } else {
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        }
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (displayFd >= 0) {
            posix_spawn_file_actions_adddup2(&actions, displayFd, 3);
        }
        pid_t pid = -1;
        if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // The first line the descriptor gives within the time, without its line break.
    static std::string ReadLine(int fd, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::string text;
        while (text.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{fd, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
                return {};
            }
            char buffer[64];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            text.append(buffer, static_cast<std::size_t>(n));
        }
        const std::size_t end = text.find('\n');
        return end == std::string::npos ? std::string() : text.substr(0, end);
    }

    // A window manager that manages windows names its check window on the root window.
    bool WaitForManager(const std::string& xprop, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(manager_, &status, WNOHANG) == manager_) {
                manager_ = -1;
                return false;
            }
            int pipe[2];
            if (::pipe2(pipe, O_CLOEXEC) != 0) {
                return false;
            }
            const pid_t query =
                Spawn({xprop, "-display", display_, "-root", "_NET_SUPPORTING_WM_CHECK"}, -1,
                      display_, pipe[1]);
            ::close(pipe[1]);
            std::string out;
            char buffer[256];
            ssize_t n = 0;
            while ((n = ::read(pipe[0], buffer, sizeof buffer)) > 0) {
                out.append(buffer, static_cast<std::size_t>(n));
            }
            ::close(pipe[0]);
            if (query > 0) {
                ::waitpid(query, nullptr, 0);
            }
            if (out.find("window id #") != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    static void Stop(pid_t& pid) {
        if (pid <= 0) {
            return;
        }
        ::kill(pid, SIGTERM);
        // Polls for the end; a program that has not ended on the clock's deadline is killed.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

} // namespace quorvel::testing
