// Start-up time and memory of the program against the same window built in
// straight-line code, in alternating runs: startup_bench REFERENCE PROGRAM [ROUNDS]
// Time runs from process creation to the main window shown and idle.
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/Stopwatch.h"

namespace {

struct Run {
    double milliseconds = 0;
    double peakWorkingSetKiB = 0;
};

struct Search {
    DWORD processId;
    const char* windowClass;
    HWND found;
};

BOOL CALLBACK FindVisible(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    DWORD processId = 0;
    char name[64] = "";
    GetWindowThreadProcessId(window, &processId);
    GetClassNameA(window, name, sizeof name);
    if (processId == search->processId && IsWindowVisible(window) &&
        lstrcmpA(name, search->windowClass) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

Run Launch(const std::string& program, const char* windowClass) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string commandLine = "\"" + program + "\"";
    Run run;
    const double start = NowMs();
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        std::exit(1);
    }
    WaitForInputIdle(process.hProcess, 20000);
    Search search{process.dwProcessId, windowClass, nullptr};
    while (EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&search)), !search.found) Sleep(1);
    run.milliseconds = NowMs() - start;

    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory))
        run.peakWorkingSetKiB = memory.PeakWorkingSetSize / 1024.0;

    PostMessageA(search.found, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_bench REFERENCE PROGRAM [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 9;
    std::vector<double> referenceTimes, programTimes, ratios, referenceMemory, programMemory;
    Launch(argv[1], "ReferenceWindow");  // warms the caches of both
    Launch(argv[2], "TForm1");
    for (int round = 0; round < rounds; ++round) {
        const Run reference = Launch(argv[1], "ReferenceWindow");
        const Run program = Launch(argv[2], "TForm1");
        referenceTimes.push_back(reference.milliseconds);
        programTimes.push_back(program.milliseconds);
        ratios.push_back(program.milliseconds / reference.milliseconds);
        referenceMemory.push_back(reference.peakWorkingSetKiB);
        programMemory.push_back(program.peakWorkingSetKiB);
    }
    // Each round's pair ran back to back, so its ratio is spared most of the
    // machine's drift; the quartiles show how much is left.
    std::printf("start-up, median of %d runs: reference %.1f ms, program %.1f ms; "
                "ratio per round: median %.3f, quartiles %.3f-%.3f (target at most 1.10)\n",
                rounds, Median(referenceTimes), Median(programTimes), Median(ratios),
                Quantile(ratios, 0.25), Quantile(ratios, 0.75));
    const double referencePeak = Median(referenceMemory), programPeak = Median(programMemory);
    if (referencePeak > 0)
        std::printf("peak working set after start-up: reference %.0f KiB, program %.0f KiB, ratio %.3f (target at most 1.25)\n",
                    referencePeak, programPeak, programPeak / referencePeak);
    else
        std::printf("peak working set: not reported for another process here\n");
    return 0;
}
