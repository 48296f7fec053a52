#include "notifications/HttpHelper.h"

#include <mutex>
#include <vector>

namespace ZibAudio::PluginNotifications
{

class HttpHelper::RequestThread final : public juce::Thread
{
public:
    RequestThread (std::shared_ptr<HttpRequest> r, juce::WeakReference<HttpHelper> o)
        : juce::Thread (HttpHelper::threadName), request (std::move (r)), owner (std::move (o)),
          afterRequest (HttpHelper::afterRequest)
    {
    }

    ~RequestThread() override
    {
        // Never stopped with a time-out: the framework kills a thread that outlasts it, which
        // would leave the request's connection and locks in an undefined state. A cancelled
        // request returns soon, so the wait is short; it only happens here when the keeper
        // frees a thread that has ended, or when the framework shuts down.
        request->cancel();
        stopThread (-1);
    }

    void run() override
    {
        auto outcome = request->perform();

        if (afterRequest)
            afterRequest();

        if (request->isCancelled())
            return;

        juce::MessageManager::callAsync ([weakOwner = owner, outcome]
        {
            if (auto* helper = weakOwner.get())
                helper->deliver (outcome);
        });
    }

private:
    std::shared_ptr<HttpRequest> request;
    juce::WeakReference<HttpHelper> owner; // made on the message thread; only copied here
    const std::function<void()> afterRequest;
};

namespace
{
    // Keeps the threads of deleted helpers whose cancelled request has not returned yet, and
    // frees them once they have ended. It is made on first use and deleted with the framework's
    // other shutdown objects (when the module's last plug-in instance goes), before the statics
    // of the framework's networking that a request still running uses are destroyed; deleting
    // it waits for the last threads, without a time-out: their requests are cancelled, and a
    // thread is never killed. Message thread only.
    class EndingRequestThreads : private juce::DeletedAtShutdown
    {
    public:
        static EndingRequestThreads& instance()
        {
            if (current == nullptr)
                current = new EndingRequestThreads();

            return *current;
        }

        void adopt (std::unique_ptr<juce::Thread> thread)
        {
            std::vector<std::unique_ptr<juce::Thread>> ended;

            {
                const std::lock_guard<std::mutex> lock (mutex);
                takeEnded (ended);
                threads.push_back (std::move (thread));
            }
        }

        void collect()
        {
            std::vector<std::unique_ptr<juce::Thread>> ended;
            const std::lock_guard<std::mutex> lock (mutex);
            takeEnded (ended);
        }

        ~EndingRequestThreads() override
        {
            {
                const std::lock_guard<std::mutex> lock (mutex);
                threads.clear(); // each waits for its (cancelled) request
            }

            current = nullptr;
        }

    private:
        void takeEnded (std::vector<std::unique_ptr<juce::Thread>>& ended)
        {
            for (auto it = threads.begin(); it != threads.end();)
            {
                if (! (*it)->isThreadRunning())
                {
                    ended.push_back (std::move (*it));
                    it = threads.erase (it);
                }
                else
                {
                    ++it;
                }
            }
        }

        static inline EndingRequestThreads* current = nullptr;

        std::mutex mutex;
        std::vector<std::unique_ptr<juce::Thread>> threads;
    };
}

HttpHelper::HttpHelper (const juce::URL& url, const juce::String& extraHeaders, bool usePost, Completion completion)
    : onComplete (std::move (completion)),
      request (std::make_shared<HttpRequest> (url, extraHeaders, usePost))
{
    EndingRequestThreads::instance().collect();
    thread = std::make_unique<RequestThread> (request, juce::WeakReference<HttpHelper> (this));
    thread->startThread (juce::Thread::Priority::normal);
}

HttpHelper::~HttpHelper()
{
    masterReference.clear();
    request->cancel();

    if (thread->isThreadRunning())
        EndingRequestThreads::instance().adopt (std::move (thread));
}

bool HttpHelper::isRequestRunning() const
{
    return thread != nullptr && thread->isThreadRunning();
}

void HttpHelper::deliver (const HttpResult& outcome)
{
    result = outcome;

    if (onComplete)
        onComplete (result.isSuccess(), result.text(), this);
}

} // namespace ZibAudio::PluginNotifications
