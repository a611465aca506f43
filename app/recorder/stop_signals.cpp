// The signals that stop a recording, waited for on a thread of their own and handed on.
#include "stop_signals.h"

#include <pthread.h>
#include <unistd.h>

#include <csignal>

namespace {
// The three, but for any the process was started ignoring (nohup ignores
// SIGHUP, a shell SIGINT for a job in the background): those stay ignored.
sigset_t stop_set() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction action {};
        if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) continue;
        sigaddset(&set, signal);
    }
    return set;
}
}  // namespace

StopSignals::StopSignals() {
    sigset_t set = stop_set();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        if (sigismember(&set, signal)) wake_signal_ = signal;
    if (!wake_signal_) return;  // all three ignored: nothing to watch
    watcher_ = std::thread([this, set] {
        int signal = 0;
        while (sigwait(&set, &signal) != 0) {
        }
        if (stopping_) return;  // the destructor's wake-up call
        std::function<void()> then;
        {
            std::lock_guard<std::mutex> hold(lock_);
            received_ = signal;
            then = then_;
        }
        if (then) then();
        watching_ = false;  // one is enough: any later one stays blocked until end_as
    });
}

StopSignals::~StopSignals() {
    if (!watcher_.joinable()) return;
    stopping_ = true;
    if (watching_) pthread_kill(watcher_.native_handle(), wake_signal_);
    watcher_.join();
}

void StopSignals::on_signal(std::function<void()> then) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        then_ = then;
        if (!received_) return;
    }
    then();
}

void StopSignals::end_as(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);  // pending in this thread until it is unblocked here
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    _exit(status_of(signal));  // not reached: the default action ends the process
}
