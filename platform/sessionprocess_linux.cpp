#include "sessionprocess.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

int g_report = -1;            // the engine's end of the pipe to the session's process
volatile pid_t g_engine = -1; // in the session's process: the engine's

constexpr int kPassedOn[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2};

void passOn(int signal)
{
    if (g_engine > 0)
        ::kill(g_engine, signal);
}

// Ends the session's process as the engine's ended: its status, or its
// signal.
[[noreturn]] void endAs(int status)
{
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        std::signal(signal, SIG_DFL);
        ::kill(::getpid(), signal);
        ::_exit(128 + signal);
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

// The session's process: nothing but waiting, on no file the user chose.
[[noreturn]] void waitForEngine(pid_t engine, int reports)
{
    g_engine = engine;
    struct sigaction action = {};
    action.sa_handler = passOn;
    sigemptyset(&action.sa_mask);
    for (const int signal : kPassedOn)
        ::sigaction(signal, &action, nullptr);
    int32_t status = 0;
    for (;;) {
        const ssize_t got = ::read(reports, &status, sizeof status);
        if (got == ssize_t(sizeof status))
            ::_exit(int(status) & 0xff);
        if (got < 0 && errno == EINTR)
            continue;
        break; // the engine's process is gone, its report unsent
    }
    int ended = 0;
    while (::waitpid(engine, &ended, 0) < 0) {
        if (errno != EINTR)
            ::_exit(1);
    }
    endAs(ended);
}

} // namespace

void RunEngineProcess()
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return;
    const pid_t session = ::getpid();
    const pid_t engine = ::fork();
    if (engine < 0) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        return;
    }
    if (engine > 0) {
        ::close(pipe[1]);
        waitForEngine(engine, pipe[0]);
    }
    ::close(pipe[0]);
    g_report = pipe[1];
    // The engine ends with the session's process, killed or not; one gone
    // already is seen at once.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != session)
        ::_exit(1);
}

void ReportEngineEnded(int status)
{
    if (g_report < 0)
        return;
    const int32_t value = status;
    while (::write(g_report, &value, sizeof value) < 0 && errno == EINTR) {
    }
    ::close(g_report);
    g_report = -1;
}
