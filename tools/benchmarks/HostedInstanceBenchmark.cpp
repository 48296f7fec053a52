// Creating Drellow instances as a host does: the built Drellow.vst3 loaded through JUCE's own
// VST3 hosting, each instance created and prepared twice at 48 kHz / 512 (hosts activate twice).
// One instance stays open throughout, as in a host session, so that the figures are those of an
// instance added to a running session; the first, cold creation is reported apart.
#include <juce_audio_processors/juce_audio_processors.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int instancesPerRun = 8;

    // The built bundle, or the one DRELLOW_BENCH_VST3 names (to compare two builds in turn).
    juce::File bundleFolder()
    {
        if (const char* other = std::getenv ("DRELLOW_BENCH_VST3"))
            return juce::File (other);

        // .../Drellow.vst3/Contents/x86_64-linux/Drellow.so
        return juce::File (DRELLOW_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
    }

    // The process's resident memory in MB.
    double residentMB()
    {
        std::ifstream statm ("/proc/self/statm");
        long pages = 0, resident = 0;
        statm >> pages >> resident;
        return (double) resident * (double) getpagesize() / (1024.0 * 1024.0);
    }

    struct Host
    {
        Host()
        {
            juce::OwnedArray<juce::PluginDescription> found;
            format.findAllTypesForFile (found, bundleFolder().getFullPathName());

            if (found.size() == 1)
                description = *found.getFirst();
        }

        std::unique_ptr<juce::AudioPluginInstance> createAndPrepare()
        {
            juce::String error;
            auto instance = format.createInstanceFromDescription (description, sampleRate, blockSize, error);

            if (instance != nullptr)
            {
                instance->prepareToPlay (sampleRate, blockSize);
                instance->prepareToPlay (sampleRate, blockSize);
            }

            return instance;
        }

        juce::VST3PluginFormat format;
        juce::PluginDescription description;
    };

    double millisecondsSince (std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
    }

    // One run: eight instances created and prepared one after another (all kept open), reported
    // as the median of the eight; counters: the slowest, the cold first creation of the process,
    // and the resident memory each open instance adds.
    void BM_HostCreateAndPrepare (benchmark::State& bench)
    {
        static Host host;
        static double coldMs = 0.0;
        static std::unique_ptr<juce::AudioPluginInstance> sessionInstance;

        if (sessionInstance == nullptr)
        {
            const auto start = std::chrono::steady_clock::now();
            sessionInstance = host.createAndPrepare();
            coldMs = millisecondsSince (start);
        }

        if (sessionInstance == nullptr)
        {
            bench.SkipWithError ("could not load the built Drellow.vst3");
            return;
        }

        double residentPerInstance = 0.0, slowest = 0.0;

        for (auto _ : bench)
        {
            std::vector<double> times;
            std::vector<std::unique_ptr<juce::AudioPluginInstance>> open;
            const double residentBefore = residentMB();

            for (int i = 0; i < instancesPerRun; ++i)
            {
                const auto start = std::chrono::steady_clock::now();
                open.push_back (host.createAndPrepare());
                times.push_back (millisecondsSince (start));
            }

            residentPerInstance = (residentMB() - residentBefore) / instancesPerRun;
            slowest = *std::max_element (times.begin(), times.end());
            std::nth_element (times.begin(), times.begin() + instancesPerRun / 2, times.end());
            const double upper = times[(size_t) instancesPerRun / 2];
            const double lower = *std::max_element (times.begin(), times.begin() + instancesPerRun / 2);
            bench.SetIterationTime ((upper + lower) / 2.0 / 1000.0);

            open.clear();  // not timed: the median is already taken
        }

        bench.counters["slowest_ms"] = slowest;
        bench.counters["cold_first_ms"] = coldMs;
        bench.counters["resident_MB_per_instance"] = residentPerInstance;
    }
}

BENCHMARK (BM_HostCreateAndPrepare)->UseManualTime()->Iterations (1)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    // The plug-in keeps presets and settings under the home folder: the runs use a fresh one.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("drellow-bench-home", {}, false);
    home.createDirectory();
    const juce::String previousHome (std::getenv ("HOME") != nullptr ? std::getenv ("HOME") : "");
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (previousHome.isNotEmpty())
        ::setenv ("HOME", previousHome.toRawUTF8(), 1);

    home.deleteRecursively();
    return 0;
}
