#pragma once

#include <atomic>
#include <pthread.h>

// Hands the DSP state over between the audio thread (processing a block) and the thread that
// re-creates it (prepareToPlay). One atomic word holds who has the state, so checking the other
// side and claiming the state is a single compare-and-swap: a re-creation and a block can never
// run at the same time. The holder may re-enter (the priming block inside a preparation, or the
// processor's and the wrapper's processBlock nested in one another).
//
// A preparation on another thread waits for the running block to end (blocks that start while
// it waits are left untouched); a preparation asked for from inside a block, on the audio thread
// itself, cannot wait and is deferred to the start of the next block.
class DspAccessGate
{
public:
    enum class Holder { none, processing, recreating };

    // Audio thread: claims the state for a block. Fails (the block must be left untouched) while
    // a re-creation runs on another thread.
    bool tryBeginProcessing (bool& nested) noexcept
    {
        if (isHeldByThisThread())
        {
            nested = true;
            return true;
        }
        nested = false;
        if (waitingPreparations.load (std::memory_order_acquire) > 0)
            return false;
        auto expected = Holder::none;
        if (! holder.compare_exchange_strong (expected, Holder::processing, std::memory_order_acq_rel))
            return false;
        owner.store (pthread_self(), std::memory_order_relaxed);
        return true;
    }

    enum class Preparation { acquired, nested, blockRunning };

    // Preparing thread: claims the state for a re-creation, waiting for a running block or
    // another re-creation to end. Called from inside a block on the audio thread it returns
    // blockRunning, and the caller defers its request to the next block.
    Preparation beginPreparation() noexcept
    {
        if (isHeldByThisThread())
            return holder.load (std::memory_order_acquire) == Holder::recreating ? Preparation::nested
                                                                                 : Preparation::blockRunning;
        waitingPreparations.fetch_add (1, std::memory_order_acq_rel);
        for (;;)
        {
            auto expected = Holder::none;
            if (holder.compare_exchange_weak (expected, Holder::recreating, std::memory_order_acq_rel))
            {
                owner.store (pthread_self(), std::memory_order_relaxed);
                waitingPreparations.fetch_sub (1, std::memory_order_acq_rel);
                return Preparation::acquired;
            }
            sched_yield();
        }
    }

    void release() noexcept
    {
        owner.store (pthread_t {}, std::memory_order_relaxed);
        holder.store (Holder::none, std::memory_order_release);
    }

    Holder currentHolder() const noexcept { return holder.load (std::memory_order_acquire); }

private:
    bool isHeldByThisThread() const noexcept
    {
        return holder.load (std::memory_order_acquire) != Holder::none
            && pthread_equal (owner.load (std::memory_order_relaxed), pthread_self());
    }

    std::atomic<Holder> holder { Holder::none };
    std::atomic<pthread_t> owner {};
    std::atomic<int> waitingPreparations { 0 };
};
