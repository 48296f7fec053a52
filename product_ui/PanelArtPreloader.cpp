#include "PanelArtPreloader.h"

#include "widgets/ZibLogo.h"

#include <BinaryData.h>

#include <map>
#include <atomic>
#include <string>

namespace DrellowUI::PanelArtPreloader
{
namespace
{
    class Worker : public juce::Thread,
                   public juce::DeletedAtShutdown
    {
    public:
        Worker() : juce::Thread ("DrellowPanelArtPreloader")
        {
            names.add ("Background_png");
            names.addArray (ZibLogo::frameResourceNames());
        }

        ~Worker() override
        {
            stopThread (5000);
            clearSingletonInstance();
        }

        void run() override
        {
            for (auto& name : names)
            {
                if (threadShouldExit())
                    return;

                int size = 0;
                const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
                const auto image = data != nullptr ? juce::ImageFileFormat::loadFrom (data, (size_t) size) : juce::Image();

                const juce::ScopedLock sl (lock);
                decoded[name.toStdString()] = image;
            }
        }

        juce::Image take (const char* resourceName)
        {
            if (! names.contains (resourceName))
                return {};

            // Decoding ends by itself within a second or so; a worker stopped early leaves the
            // rest to the caller.
            waitForThreadToExit (-1);

            const juce::ScopedLock sl (lock);
            const auto found = decoded.find (resourceName);
            return found != decoded.end() ? found->second : juce::Image();
        }

        JUCE_DECLARE_SINGLETON (Worker, false)

        std::atomic<bool> started { false };

    private:
        juce::StringArray names;
        juce::CriticalSection lock;
        std::map<std::string, juce::Image> decoded;
    };

    JUCE_IMPLEMENT_SINGLETON (Worker)
}

void start()
{
    // Once per worker: a framework started again in the same process gets a new one.
    auto* worker = Worker::getInstance();
    if (! worker->started.exchange (true))
        worker->startThread (juce::Thread::Priority::low);
}

juce::Image take (const char* resourceName)
{
    if (auto* worker = Worker::getInstanceWithoutCreating())
        return worker->take (resourceName);
    return {};
}
}
