// Measures from outside how long a program takes from being started to its
// top-level window being mapped on the X server, and its peak memory.
//
//   startup_probe RUNS PROGRAM REFERENCE
//
// Runs both programs RUNS times each, alternating which goes first, after
// one discarded warm-up run each, and prints the medians and their ratios.
// It blocks on the X connection for the MapNotify instead of polling for
// the window, so the time is as exact as the server's event delivery. The
// window is then closed the way a window manager would close it, and the
// peak resident memory comes from wait4.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto giveUpAfter = std::chrono::seconds(20);

struct Measurement {
    double startupMs;
    double peakRssMb;
};

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

class Probe {
public:
    explicit Probe(Display* display)
        : display_(display),
          root_(DefaultRootWindow(display)),
          wmPid_(XInternAtom(display, "_NET_WM_PID", False)),
          wmProtocols_(XInternAtom(display, "WM_PROTOCOLS", False)),
          wmDeleteWindow_(XInternAtom(display, "WM_DELETE_WINDOW", False))
    {
        // Top-level windows are the root's children; their mapping is reported here.
        XSelectInput(display_, root_, SubstructureNotifyMask);
        XSync(display_, False);
    }

    std::optional<Measurement> measure(const char* program)
    {
        XSync(display_, True); // forget events of earlier runs
        char* const argv[] = {const_cast<char*>(program), nullptr};
        const Clock::time_point started = Clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
            std::fprintf(stderr, "cannot start %s\n", program);
            return std::nullopt;
        }
        const std::optional<Window> window = waitForWindow(pid);
        const Clock::time_point shown = Clock::now();
        if (!window) {
            std::fprintf(stderr, "%s showed no window\n", program);
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return std::nullopt;
        }
        askToClose(*window);
        const std::optional<long> peakRssKb = waitForExit(pid, program);
        if (!peakRssKb)
            return std::nullopt;
        return Measurement{millisecondsBetween(started, shown), *peakRssKb / 1024.0};
    }

private:
    std::optional<Window> waitForWindow(pid_t pid)
    {
        const Clock::time_point deadline = Clock::now() + giveUpAfter;
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        while (Clock::now() < deadline) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == MapNotify && event.xmap.event == root_ && !event.xmap.override_redirect
                    && belongsTo(event.xmap.window, pid))
                    return event.xmap.window;
            }
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                return std::nullopt;
            poll(&connection, 1, 50); // wakes as soon as the server writes
        }
        return std::nullopt;
    }

    // A window without _NET_WM_PID counts: only the measured program runs on
    // this display.
    bool belongsTo(Window window, pid_t pid)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        const int status = XGetWindowProperty(display_, window, wmPid_, 0, 1, False, XA_CARDINAL, &type,
                                              &format, &count, &remaining, &data);
        bool ours = true;
        if (status == Success && data != nullptr && format == 32 && count == 1)
            ours = *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid);
        if (data != nullptr)
            XFree(data);
        return ours;
    }

    void askToClose(Window window)
    {
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = window;
        close.xclient.message_type = wmProtocols_;
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(wmDeleteWindow_);
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window, False, NoEventMask, &close);
        XFlush(display_);
    }

    // The peak resident set in KiB, once the program has ended by itself.
    static std::optional<long> waitForExit(pid_t pid, const char* program)
    {
        const Clock::time_point deadline = Clock::now() + giveUpAfter;
        int status = 0;
        rusage usage{};
        while (wait4(pid, &status, WNOHANG, &usage) == 0) {
            if (Clock::now() > deadline) {
                std::fprintf(stderr, "%s did not end when its window was closed\n", program);
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "%s ended badly (status %d)\n", program, status);
            return std::nullopt;
        }
        return usage.ru_maxrss;
    }

    Display* display_;
    Window root_;
    Atom wmPid_;
    Atom wmProtocols_;
    Atom wmDeleteWindow_;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string nameOf(const std::string& path)
{
    return path.substr(path.find_last_of('/') + 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM REFERENCE\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const char* programs[] = {argv[2], argv[3]};
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display (is DISPLAY set?)\n");
        return 2;
    }
    Probe probe(display);

    // Warm the page cache and the font cache, which a user's machine has warm.
    for (const char* program : programs) {
        if (!probe.measure(program))
            return 1;
    }
    const std::string name[] = {nameOf(programs[0]), nameOf(programs[1])};
    std::vector<double> startupMs[2];
    std::vector<double> peakRssMb[2];
    std::printf("%4s %16s %16s %14s %14s\n", "run", (name[0] + " ms").c_str(), (name[1] + " ms").c_str(),
                (name[0] + " MB").c_str(), (name[1] + " MB").c_str());
    for (int run = 0; run < runs; ++run) {
        // Alternate which goes first, so drift in the machine's load falls on both.
        for (int turn = 0; turn < 2; ++turn) {
            const int which = (run + turn) % 2;
            const std::optional<Measurement> measured = probe.measure(programs[which]);
            if (!measured)
                return 1;
            startupMs[which].push_back(measured->startupMs);
            peakRssMb[which].push_back(measured->peakRssMb);
        }
        std::printf("%4d %16.1f %16.1f %14.1f %14.1f\n", run + 1, startupMs[0].back(), startupMs[1].back(),
                    peakRssMb[0].back(), peakRssMb[1].back());
    }
    XCloseDisplay(display);

    const double startup[] = {median(startupMs[0]), median(startupMs[1])};
    const double rss[] = {median(peakRssMb[0]), median(peakRssMb[1])};
    const double startupRatio = startup[0] / startup[1];
    std::printf("\nstart-up to mapped window, median of %d: %s %.1f ms, %s %.1f ms\n", runs, name[0].c_str(),
                startup[0], name[1].c_str(), startup[1]);
    std::printf("  ratio %.3fx (goal: within 1.05x) %s\n", startupRatio, startupRatio <= 1.05 ? "met" : "MISSED");
    std::printf("peak RSS, median of %d: %s %.1f MB, %s %.1f MB\n", runs, name[0].c_str(), rss[0],
                name[1].c_str(), rss[1]);
    std::printf("  ratio %.3fx, difference %+.2f MB (goal: within 1.5 MB) %s\n", rss[0] / rss[1], rss[0] - rss[1],
                rss[0] - rss[1] <= 1.5 ? "met" : "MISSED");
}
