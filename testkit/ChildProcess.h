// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A child process for a test: a program started from an argument vector (no shell in between),
// or a forked copy of this process that runs a function and exits with what it returns. Its
// standard input is a pipe that gives the bytes asked for and then the end of file; its standard
// output and error are captured through pipes; a time limit kills a child that hangs, so that the
// test fails on its status instead of blocking.
//
// A forked child runs C++ after fork(), which is only sound while this process has one thread,
// as a GoogleTest case has. A program is started with only async-signal-safe calls between
// fork() and exec, so a Qt test (which runs threads) may start one.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace quorvel::testing {

struct ProcessOptions {
    std::string input{};
    std::vector<std::pair<std::string, std::string>> environment{}; // set over this process's
    std::filesystem::path folder{};                                 // working folder, else ours
    std::chrono::milliseconds timeLimit = std::chrono::seconds(30); // from the start
    std::optional<rlim_t> fileSizeLimit{}; // bytes; a write beyond it fails with EFBIG
    std::filesystem::path outputFile{};    // standard output goes there instead of being captured
    // The input stays open after its bytes, so that the child waits for more: SendInput gives
    // it more, CloseInput ends it.
    bool moreInput = false;
};

struct ProcessResult {
    int status = -1;        // the exit status, or -1 when a signal ended the child
    int signal = 0;         // the signal that ended it, or 0
    bool timedOut = false;  // killed at the time limit
    long peakKilobytes = 0; // the child's largest resident set (ru_maxrss), once it has ended
    std::string out;
    std::string err;
};

class ChildProcess {
public:
    static ChildProcess Program(const std::vector<std::string>& arguments,
                                const ProcessOptions& options = {}) {
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        return ChildProcess(options, [&argv](char** envp) {
            ::execve(argv[0], argv.data(), envp);
            ::_exit(127);
        });
    }

    static ChildProcess Forked(const std::function<int()>& body,
                               const ProcessOptions& options = {}) {
        return ChildProcess(options, [&body](char** envp) {
            environ = envp;
            const int status = body();
            std::cout.flush();
            std::fflush(nullptr);
            ::_exit(status);
        });
    }

    ChildProcess(ChildProcess&& other) noexcept
        : pid_(std::exchange(other.pid_, -1)), input_(std::exchange(other.input_, -1)),
          output_(std::exchange(other.output_, -1)), error_(std::exchange(other.error_, -1)),
          pendingInput_(std::move(other.pendingInput_)), moreInput_(other.moreInput_),
          deadline_(other.deadline_), result_(std::move(other.result_)), exited_(other.exited_) {}
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ChildProcess& operator=(ChildProcess&&) = delete;

    ~ChildProcess() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (int fd : {input_, output_, error_}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }

    pid_t Pid() const { return pid_; }

    // For a child started with moreInput.
    void SendInput(std::string_view text) {
        pendingInput_ += text;
        Pump(std::chrono::milliseconds(0));
    }
    void CloseInput() {
        moreInput_ = false;
        Pump(std::chrono::milliseconds(0));
    }
    const std::string& Out() const { return result_.out; }
    const std::string& Err() const { return result_.err; }

    bool Running() {
        Reap(WNOHANG);
        return !exited_;
    }

    void Signal(int signal) {
        if (Running()) {
            ::kill(pid_, signal);
        }
    }

    // Stops the child with SIGSTOP; true once it is stopped (false when it had ended before).
    bool Pause() {
        if (!Running()) {
            return false;
        }
        ::kill(pid_, SIGSTOP);
        int status = 0;
        if (::waitpid(pid_, &status, WUNTRACED) != pid_) {
            return false;
        }
        if (WIFSTOPPED(status)) {
            return true;
        }
        Record(status);
        return false;
    }

    // Collects the output until `ready` holds, the child ends or `limit` has passed; whether
    // `ready` holds in the end.
    bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        while (!ready()) {
            if (!Running() || Clock::now() >= deadline) {
                return ready();
            }
            Pump(std::chrono::microseconds(100));
        }
        return true;
    }

    // Waits for the end, killing the child with SIGKILL at the time limit.
    ProcessResult Wait() {
        for (;;) {
            Reap(WNOHANG);
            if (exited_ && output_ < 0 && error_ < 0) {
                break;
            }
            if (Clock::now() >= deadline_) {
                if (!exited_) {
                    ::kill(pid_, SIGKILL);
                    result_.timedOut = true;
                    Reap(0);
                }
                break;
            }
            Pump(std::chrono::milliseconds(10));
        }
        Pump(std::chrono::milliseconds(0));
        return result_;
    }

    // Asks the child to end with SIGTERM and waits, killing it when it lives on beyond `grace`.
    ProcessResult End(std::chrono::milliseconds grace = std::chrono::seconds(5)) {
        Signal(SIGTERM);
        deadline_ = std::min(deadline_, Clock::now() + grace);
        return Wait();
    }

private:
    using Clock = std::chrono::steady_clock;

    ChildProcess(const ProcessOptions& options, const std::function<void(char**)>& runInChild)
        : pendingInput_(options.input), moreInput_(options.moreInput),
          deadline_(Clock::now() + options.timeLimit) {
        // Everything the child needs is built here: after fork() a program's start may only
        // make async-signal-safe calls.
        std::vector<std::string> variables;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string entry = *variable;
            bool replaced = false;
            for (const auto& [name, value] : options.environment) {
                replaced = replaced || entry.starts_with(name + "=");
            }
            if (!replaced) {
                variables.push_back(entry);
            }
        }
        for (const auto& [name, value] : options.environment) {
            variables.push_back(name + "=" + value);
        }
        std::vector<char*> envp;
        for (std::string& variable : variables) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        const std::string folder = options.folder.string();
        const std::optional<rlimit> fileSize =
            options.fileSizeLimit
                ? std::optional<rlimit>(rlimit{*options.fileSizeLimit, *options.fileSizeLimit})
                : std::nullopt;

        int in[2];
        int out[2];
        int err[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 ||
            ::pipe2(err, O_CLOEXEC) != 0) {
            throw std::runtime_error("no pipe for the child");
        }
        int outputTarget = out[1];
        if (!options.outputFile.empty()) {
            outputTarget =
                ::open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (outputTarget < 0) {
                throw std::runtime_error("cannot open " + options.outputFile.string());
            }
        }
        // Output still buffered here would be written a second time by the child.
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ < 0) {
            throw std::runtime_error("fork failed");
        }
        if (pid_ == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(outputTarget, STDOUT_FILENO);
            ::dup2(err[1], STDERR_FILENO);
            for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1], outputTarget}) {
                ::close(fd);
            }
            if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
                ::_exit(127);
            }
            if (fileSize) {
                ::signal(SIGXFSZ, SIG_IGN);
                ::setrlimit(RLIMIT_FSIZE, &*fileSize);
            }
            runInChild(envp.data());
        }
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        if (outputTarget != out[1]) {
            ::close(outputTarget);
            ::close(out[0]);
            out[0] = -1;
        }
        input_ = in[1];
        output_ = out[0];
        error_ = err[0];
        for (int fd : {input_, output_, error_}) {
            if (fd >= 0) {
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            }
        }
        Pump(std::chrono::milliseconds(0));
    }

    // Feeds the input and collects the output for up to `timeout`.
    void Pump(std::chrono::nanoseconds timeout) {
        if (input_ >= 0 && pendingInput_.empty() && !moreInput_) {
            Close(input_);
        }
        std::vector<pollfd> fds;
        for (int fd : {input_, output_, error_}) {
            if (fd >= 0 && (fd != input_ || !pendingInput_.empty())) {
                fds.push_back({fd, static_cast<short>(fd == input_ ? POLLOUT : POLLIN), 0});
            }
        }
        const timespec wait{static_cast<time_t>(timeout.count() / 1000000000),
                            static_cast<long>(timeout.count() % 1000000000)};
        if (::ppoll(fds.data(), fds.size(), &wait, nullptr) <= 0) {
            return;
        }
        for (const pollfd& ready : fds) {
            if (ready.revents == 0) {
                continue;
            }
            if (ready.fd == input_) {
                Feed();
            } else {
                Collect(ready.fd == output_ ? output_ : error_,
                        ready.fd == output_ ? result_.out : result_.err);
            }
        }
    }

    void Feed() {
        // A child that ends without reading its input must not end this process by SIGPIPE.
        struct sigaction ignore {};
        struct sigaction previous {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignore, &previous);
        const ssize_t written = ::write(input_, pendingInput_.data(), pendingInput_.size());
        ::sigaction(SIGPIPE, &previous, nullptr);
        if (written > 0) {
            pendingInput_.erase(0, static_cast<std::size_t>(written));
        }
        if ((pendingInput_.empty() && !moreInput_) || (written < 0 && errno != EAGAIN)) {
            Close(input_);
        }
    }

    static void Collect(int& fd, std::string& text) {
        char buffer[65536];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        }
        if (got == 0 || errno != EAGAIN) {
            Close(fd);
        }
    }

    static void Close(int& fd) {
        ::close(fd);
        fd = -1;
    }

    void Reap(int options) {
        int status = 0;
        rusage usage{};
        if (!exited_ && ::wait4(pid_, &status, options, &usage) == pid_) {
            result_.peakKilobytes = usage.ru_maxrss;
            Record(status);
        }
    }

    void Record(int status) {
        exited_ = true;
        if (WIFEXITED(status)) {
            result_.status = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            result_.signal = WTERMSIG(status);
        }
    }

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int error_ = -1;
    std::string pendingInput_;
    bool moreInput_ = false;
    Clock::time_point deadline_;
    ProcessResult result_;
    bool exited_ = false;
};

inline ProcessResult RunProgram(const std::vector<std::string>& arguments,
                                const ProcessOptions& options = {}) {
    return ChildProcess::Program(arguments, options).Wait();
}

inline ProcessResult RunForked(const std::function<int()>& body,
                               const ProcessOptions& options = {}) {
    return ChildProcess::Forked(body, options).Wait();
}

} // namespace quorvel::testing
