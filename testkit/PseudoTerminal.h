// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program run on a pseudo-terminal, as in a terminal window: its standard input, output and
// error are the terminal, which is its controlling terminal. The test types on the terminal's
// other side, reads what the program draws, and looks at the terminal's modes.

#include <chrono>
#include <csignal>
#include <filesystem>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace quorvel::testing {

class PseudoTerminalProgram {
public:
    PseudoTerminalProgram(const std::vector<std::string>& arguments,
                          const std::filesystem::path& folder = {}) {
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        winsize size{};
        size.ws_col = 80;
        size.ws_row = 25;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ < 0) {
            throw std::runtime_error("forkpty failed");
        }
        if (pid_ == 0) {
            if (!folder.empty() && chdir(folder.c_str()) != 0) {
                _exit(127);
            }
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~PseudoTerminalProgram() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
    }
    PseudoTerminalProgram(const PseudoTerminalProgram&) = delete;
    PseudoTerminalProgram& operator=(const PseudoTerminalProgram&) = delete;

    pid_t Pid() const { return pid_; }

    void Type(const std::string& bytes) {
        if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            throw std::runtime_error("typing on the terminal failed");
        }
    }

    // Reads what the program draws until the text has appeared since the last call (true), or
    // the time is up or the terminal closed (false). Everything read is kept in Drawn().
    bool WaitFor(const std::string& text,
                 std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (const std::size_t at = drawn_.find(text, seen_); at != std::string::npos) {
                seen_ = at + text.size();
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) {
                return false;
            }
        }
    }
    const std::string& Drawn() const { return drawn_; }

    // The terminal's local modes (ICANON, ECHO, ...) as the program has set them.
    tcflag_t LocalModes() const {
        termios modes{};
        tcgetattr(master_, &modes);
        return modes.c_lflag;
    }

    // Waits until the program stops (job control) or ends; true when it stopped within the time.
    bool WaitUntilStopped(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            const pid_t changed = waitpid(pid_, &status, WUNTRACED | WNOHANG);
            if (changed == pid_ && WIFSTOPPED(status)) {
                return true;
            }
            if (changed == pid_) {
                Ended(status);
                return false;
            }
            ReadSome(10);
        }
        return false;
    }

    // The exit status once the program ends, -1 when a signal ended it; reads what it draws on
    // the way, so that it never blocks on a full terminal.
    int WaitForExit() {
        while (!ended_) {
            ReadSome(50);
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                Ended(status);
            }
        }
        while (ReadSome(0)) {
        }
        return status_;
    }

private:
    bool ReadSome(int timeoutMs) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) {
            return false; // EIO: the program closed its side
        }
        drawn_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    void Ended(int status) {
        ended_ = true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = -1;
    std::string drawn_;
    std::size_t seen_ = 0;
};

} // namespace quorvel::testing
