// Cost of one calculation call, against a floor: the same checks and
// arithmetic done with nothing but std::from_chars and std::to_chars on plain
// ASCII into a stack buffer. The ratio of the two is what the calculation
// spends on everything else (UTF-8, full-width forms, the locale's
// separator, building the outcome).
#include "calc/partition.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum class FileSystem { fat32, ntfsGb, ntfsTb };

struct Case {
    const char* name;
    FileSystem fileSystem;
    const char* input;
};

const Case cases[] = {
    {"ntfs_gb_short", FileSystem::ntfsGb, "100"},
    {"ntfs_gb_long", FileSystem::ntfsGb, "1234.56789012345"},
    {"ntfs_tb_short", FileSystem::ntfsTb, "1"},
    {"ntfs_tb_long", FileSystem::ntfsTb, "1.23456789012345"},
    {"fat32_short", FileSystem::fat32, "10"},
    {"fat32_long", FileSystem::fat32, "31.2345678901234"},
};

constexpr double ntfsStepMb = 16065.0 / 2048;
constexpr int significantDigits = 15;

double parse(std::string_view text)
{
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::size_t write(double value, char* out)
{
    return std::to_chars(out, out + 32, value, std::chars_format::general, significantDigits).ptr - out;
}

// The floor: the length of the result written to `out`, 0 for a refusal.
std::size_t floorCalculation(FileSystem fileSystem, std::string_view input, char* out)
{
    const double size = parse(input);
    if (fileSystem == FileSystem::fat32) {
        if (size <= 0 || size > 32)
            return 0;
        return write((size - 1) * 4 + 1024 * size, out);
    }
    if (size <= 0 || (fileSystem == FileSystem::ntfsTb && size > 2) || size > 2048)
        return 0;
    double sizeGb = size;
    if (fileSystem == FileSystem::ntfsTb)
        sizeGb = parse(std::string_view(out, write(size * 1024, out)));
    const double cylinders = std::trunc(sizeGb * 1024 / ntfsStepMb) + 1;
    return write(std::trunc(cylinders * ntfsStepMb) + 1, out);
}

calc::Outcome calculation(FileSystem fileSystem, std::string_view input)
{
    switch (fileSystem) {
    case FileSystem::fat32:
        return calc::calcfat32(input);
    case FileSystem::ntfsGb:
        return calc::calcntfs(input, calc::SizeUnit::GB);
    case FileSystem::ntfsTb:
        return calc::calcntfs(input, calc::SizeUnit::TB);
    }
    return calc::Outcome::refused(calc::Refusal::illegalInput);
}

// Prints the usual table, then each calculation's fastest repetition beside
// its floor's: other work on the machine only ever adds time, so the fastest
// is the truest figure of the code's own cost.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name == "min")
                fastestNs_[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
    }

    void printRatios() const
    {
        std::printf("\n%-14s %10s %10s %7s   (goal: within 2x of the floor)\n", "case", "call", "floor",
                    "ratio");
        for (const Case& c : cases) {
            const auto call = fastestNs_.find(std::string("call/") + c.name);
            const auto floor = fastestNs_.find(std::string("floor/") + c.name);
            if (call == fastestNs_.end() || floor == fastestNs_.end())
                continue;
            const double ratio = call->second / floor->second;
            std::printf("%-14s %7.1f ns %7.1f ns %6.2fx   %s\n", c.name, call->second, floor->second, ratio,
                        ratio <= 2 ? "met" : "MISSED");
        }
    }

private:
    std::map<std::string, double> fastestNs_;
};

double fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

void measureRepeatedly(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Repetitions(10)->MinTime(0.1)->ComputeStatistics("min", fastest)->ReportAggregatesOnly();
}

void registerCases()
{
    for (const Case& c : cases) {
        const auto call = [c](benchmark::State& state) {
            for (auto _ : state) {
                calc::Outcome outcome = calculation(c.fileSystem, c.input);
                benchmark::DoNotOptimize(outcome);
            }
        };
        const auto floor = [c](benchmark::State& state) {
            for (auto _ : state) {
                char out[32];
                const std::size_t length = floorCalculation(c.fileSystem, c.input, out);
                benchmark::DoNotOptimize(length);
                benchmark::DoNotOptimize(out);
            }
        };
        measureRepeatedly(benchmark::RegisterBenchmark(("call/" + std::string(c.name)).c_str(), call));
        measureRepeatedly(benchmark::RegisterBenchmark(("floor/" + std::string(c.name)).c_str(), floor));
    }
}

// A floor that gave other answers would not be the same work.
bool floorAgrees()
{
    for (const Case& c : cases) {
        char out[32];
        const std::string_view floorText(out, floorCalculation(c.fileSystem, c.input, out));
        if (calculation(c.fileSystem, c.input).text() != floorText) {
            std::fprintf(stderr, "the floor of %s gives %.*s\n", c.name, static_cast<int>(floorText.size()),
                         floorText.data());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!floorAgrees())
        return 1;
    registerCases();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
}
