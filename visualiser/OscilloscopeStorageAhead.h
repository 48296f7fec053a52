#pragma once

#include "OscilloscopeChannel.h"

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ZibAudio::Oscilloscope
{
    // The capture's ring storage (slots, run marks and every lane's samples), made and zeroed on
    // a helper thread ahead of a display's attach. An editor asks for it as it starts building;
    // the attach, tens of milliseconds later, takes it instead of making several megabytes on the
    // message thread, where every new page is a fault the editor's first frame waits for.
    //
    // Nothing waits for the helper: storage that is not made yet when it is taken, or was made for
    // another capacity or lane count, is dropped (the helper frees it when it is done), and the
    // attach makes its own. Nothing is kept while no display wants it. Message thread, except the
    // helper itself.
    class StorageAhead
    {
    public:
        struct Storage
        {
            int capacity = 0;
            juce::Array<PositionSlot> slots;
            juce::Array<juce::uint8> runStarts;
            std::vector<juce::Array<float>> laneSamples;
        };

        StorageAhead() = default;
        ~StorageAhead();

        // Starts making zeroed storage for this capacity and lane count, unless a helper is still
        // making some (whose result is then wanted again).
        void start (int capacity, int numLanes);

        // The storage when it is made and fits; null otherwise. Anything else made or on its way
        // is dropped.
        std::unique_ptr<Storage> take (int capacity, int numLanes);

        // Drops whatever is made or on its way.
        void discard() { (void) take (-1, -1); }

        // Whether a helper is still making storage that is wanted.
        bool isMaking();

        // Whether made storage is held, waiting to be taken (for tests).
        bool holdsStorage();

        // The made slots' memory (null when none is held), to tell them apart once taken (for tests).
        const PositionSlot* heldSlots();

        // Waits until no helper runs (for tests, and the destructor).
        void waitForHelper();

        // Runs on the helper once the storage is made, before it is handed over (for tests: they
        // hold the helper there to attach a display while the storage is still on its way).
        std::function<void()> beforeHandOver;

    private:
        static std::unique_ptr<Storage> make (int capacity, int numLanes);

        std::mutex lock;
        std::unique_ptr<Storage> made;
        bool running = false, wanted = false;
        std::thread helper;

        JUCE_DECLARE_NON_COPYABLE (StorageAhead)
    };
}
