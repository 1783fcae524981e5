// Measures the start-up of the real program in its own Xvfb server:
//  - time from process start until its window is mapped and the app bar is painted,
//  - resident memory once started,
//  - wake-ups (context switches) and CPU time while it sits idle on the discovery tab.
// The same first frame and memory are taken of an empty Qt window of the same size (the program
// startup-empty-window beside this one), and the ratios printed.
// Also prints the machine's load averages before and after the runs.
// Usage: startup-bench PROGRAM [RUNS]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Compared with a pixel cut down to 24 bits. The empty window fills its top strip with the same
// value; if the two differed, its first frame would go unnoticed until the time limit.
constexpr unsigned long darkCardColour = 0x1E293B;

// Starts a program with its output discarded and returns its pid without waiting. The entries of
// env are added to the inherited environment; the caller ends the child with kill and reaps it
// with waitpid.
pid_t spawn(const std::vector<std::string> &args, const std::vector<std::string> &env = {}) {
    std::fflush(stdout); // the child must not print what the parent has buffered
    const pid_t pid = fork();
    if (pid == 0) {
        // putenv keeps the pointer instead of copying the text, which works here because the
        // child's strings live until execvp replaces the process.
        for (const auto &entry : env)
            putenv(const_cast<char *>(entry.c_str()));
        std::vector<char *> argv;
        for (const auto &arg : args)
            argv.push_back(const_cast<char *>(arg.c_str()));
        argv.push_back(nullptr);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails; _exit skips the exit handlers and stream flushing that
        // the child inherited from the parent.
        _exit(127);
    }
    return pid;
}

// Searches depth first, testing a window's own title before its children. The title must match
// exactly; 0 means that no window in this subtree has it.
Window findWindow(Display *display, Window root, const std::string &title) {
    char *name = nullptr;
    if (XFetchName(display, root, &name) && name) {
        const bool match = title == name;
        XFree(name);
        if (match)
            return root;
    }
    Window parent = 0, rootReturn = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i)
        found = findWindow(display, children[i], title);
    if (children)
        XFree(children);
    return found;
}

bool appBarPainted(Display *display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    // Reads a single pixel at x 500, y 5, inside the top strip of a window 1000 wide. The window
    // must be viewable first, since XGetImage raises an X error on an unmapped one.
    XImage *image = XGetImage(display, window, 500, 5, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel == darkCardColour;
}

// An empty task reads the process's own status, "/task/ID" that of one thread. For "VmRSS:   5120
// kB" the result is 5120, as atol skips the blanks and stops at the unit; a missing file or field
// gives 0.
long statusField(pid_t pid, const std::string &task, const std::string &field) {
    std::ifstream status("/proc/" + std::to_string(pid) + task + "/status");
    std::string line;
    // The name has to start the line, so voluntary_ctxt_switches does not pick up the
    // nonvoluntary_ctxt_switches line.
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::atol(line.c_str() + field.size() + 1);
    return 0;
}

// Adds up the threads one by one, because the status file of the process counts the switches of
// its main thread alone.
long contextSwitches(pid_t pid) {
    long total = 0;
    for (const auto &task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        const std::string id = "/task/" + task.path().filename().string();
        total += statusField(pid, id, "voluntary_ctxt_switches") +
                 statusField(pid, id, "nonvoluntary_ctxt_switches");
    }
    return total;
}

double cpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), {});
    // The command name stands in parentheses and may itself hold spaces or parentheses, so
    // splitting starts two characters after the last one, at the state field.
    std::istringstream fields(content.substr(content.rfind(')') + 2));
    std::string skip;
    // Skips fields 3 (state) to 13, which leaves user and system time, fields 14 and 15, next.
    // Both are in clock ticks: at 100 ticks a second, 5 ticks make 0.05 s.
    for (int i = 0; i < 11; ++i)
        fields >> skip;
    long user = 0, system = 0;
    fields >> user >> system;
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

// The machine's load averages (1, 5 and 15 minutes): figures taken on a busy machine say little.
std::string loadAverages() {
    std::ifstream loadavg("/proc/loadavg");
    double one = 0, five = 0, fifteen = 0;
    loadavg >> one >> five >> fifteen;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
    return text;
}

// Sorts its own copy and needs at least one value. Seven values give the fourth; an even count
// gives the upper of the middle two, so four give the third.
template <typename T> double median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return double(values[values.size() / 2]);
}

// A first frame of -1 means the bar was not seen in time; the idle figures stay 0 unless the run
// measured them.
struct Run {
    double firstFrameMs = -1;
    long rssKb = 0;
    long idleWakeups = 0;
    double idleCpuMs = 0;
};

Run measure(Display *display, const std::string &program, const std::string &home, bool idle) {
    Run run;
    // An emptied home makes each start a first start, free of settings or caches left by the run
    // before.
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    // Taken before the fork, so creating the process and loading the program count towards the
    // first frame.
    const auto start = Clock::now();
    const pid_t app = spawn({program}, {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config",
                                        "XDG_RUNTIME_DIR=" + home, "QT_QPA_PLATFORM=xcb"});
    Window window = 0;
    // The window is looked up until found, then only its pixel is polled. The 1 ms sleep between
    // tries limits how finely the time resolves.
    while (Clock::now() - start < 20s) {
        if (!window)
            window = findWindow(display, DefaultRootWindow(display), "Zelk Device Discovery");
        if (window && appBarPainted(display, window)) {
            run.firstFrameMs =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(1ms);
    }
    // Lets start-up work settle before memory and idle activity are sampled.
    std::this_thread::sleep_for(1500ms);
    run.rssKb = statusField(app, "", "VmRSS");
    if (idle) {
        // Both counters run from process start, so the idle figures are differences across the
        // five seconds.
        const long switches = contextSwitches(app);
        const double cpu = cpuSeconds(app);
        std::this_thread::sleep_for(5s);
        run.idleWakeups = contextSwitches(app) - switches;
        run.idleCpuMs = (cpuSeconds(app) - cpu) * 1000;
    }
    kill(app, SIGTERM);
    waitpid(app, nullptr, 0);
    return run;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup-bench PROGRAM [RUNS]\n");
        return 2;
    }
    const std::string program = std::filesystem::absolute(argv[1]).string();
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    // Gives a display from :500 to :799, so that benches running side by side seldom clash; pid
    // 1234 yields :534.
    const std::string displayName = ":" + std::to_string(500 + getpid() % 300);
    const pid_t xvfb =
        spawn({"Xvfb", displayName, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
    // Set in this process so that the programs spawned later inherit it and open their windows on
    // the private server.
    setenv("DISPLAY", displayName.c_str(), 1);
    Display *display = nullptr;
    // Xvfb needs a moment before it accepts connections: up to 100 tries, 50 ms apart, allow it
    // about five seconds.
    for (int i = 0; i < 100 && !display; ++i) {
        std::this_thread::sleep_for(50ms);
        display = XOpenDisplay(displayName.c_str());
    }
    if (!display) {
        std::fprintf(stderr, "could not start Xvfb\n");
        kill(xvfb, SIGTERM);
        return 1;
    }
    const std::string home =
        std::filesystem::temp_directory_path() / ("startup-bench-" + std::to_string(getpid()));

    const std::string floor =
        (std::filesystem::path(argv[0]).parent_path() / "startup-empty-window").string();

    const std::string loadBefore = loadAverages();
    std::vector<double> frames, floorFrames;
    std::vector<long> memory, floorMemory;
    Run last;
    for (int i = 0; i < runs; ++i) {
        // Only the last run pays for the idle measurement, and last keeps its figures for the
        // summary after the loop.
        last = measure(display, program, home, i == runs - 1);
        // Alternating the two programs exposes both to much the same machine load, which keeps
        // their ratio meaningful.
        const Run empty = measure(display, floor, home, false);
        frames.push_back(last.firstFrameMs);
        memory.push_back(last.rssKb);
        floorFrames.push_back(empty.firstFrameMs);
        floorMemory.push_back(empty.rssKb);
        std::printf("run %d: first frame %.1f ms (empty window %.1f ms), resident %.1f MB "
                    "(empty window %.1f MB)\n",
                    i + 1, last.firstFrameMs, empty.firstFrameMs, last.rssKb / 1024.0,
                    empty.rssKb / 1024.0);
    }
    const double frame = median(frames);
    const double floorFrame = median(floorFrames);
    const double rss = median(memory) / 1024.0;
    const double floorRss = median(floorMemory) / 1024.0;
    std::printf("first frame, median of %d runs: %.1f ms (target < 300 ms)\n", runs, frame);
    std::printf("empty window of the same size: %.1f ms; ratio %.2f (target <= 1.5)\n", floorFrame,
                frame / floorFrame);
    std::printf("resident memory after start: %.1f MB (target < 80 MB)\n", rss);
    std::printf("empty window: %.1f MB; ratio %.2f (target <= 1.3)\n", floorRss, rss / floorRss);
    std::printf("idle on the discovery tab for 5 s: %ld wake-ups, %.1f ms CPU (target: none)\n",
                last.idleWakeups, last.idleCpuMs);
    std::printf("load averages before and after: %s, %s\n", loadBefore.c_str(),
                loadAverages().c_str());

    // Closed before the server is stopped, because Xlib ends the whole process when it finds its
    // connection broken.
    XCloseDisplay(display);
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    std::filesystem::remove_all(home);
    return 0;
}
