#include "widgets/DesktopOpener.h"

#if JUCE_LINUX || JUCE_BSD
 #include <sys/types.h>
 #include <sys/wait.h>
 #include <unistd.h>
 #include <cerrno>
 #include <vector>

extern char** environ;
#endif

namespace ZibAudio
{

juce::StringArray DesktopOpener::argumentsFor (const juce::File& file)
{
    return { "xdg-open", file.getFullPathName() };
}

#if JUCE_LINUX || JUCE_BSD

namespace
{
    // The opener's executable, looked up on PATH here in the parent: the forked child may only
    // make async-signal-safe calls, and a PATH search is not one of them.
    juce::String findExecutable (const juce::String& name)
    {
        auto path = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/local/bin:/usr/bin:/bin");

        for (auto& dir : juce::StringArray::fromTokens (path, ":", {}))
        {
            if (dir.isEmpty())
                continue;

            auto candidate = juce::File (dir).getChildFile (name);

            if (candidate.existsAsFile() && candidate.hasReadAccess()
                && ::access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
                return candidate.getFullPathName();
        }

        return {};
    }
}

bool DesktopOpener::openWithSystem (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;

    return startDetached (argumentsFor (file));
}

bool DesktopOpener::startDetached (const juce::StringArray& arguments)
{
    if (arguments.isEmpty())
        return false;

    auto executable = findExecutable (arguments[0]);

    if (executable.isEmpty())
        return false;

    // Everything the child needs is prepared before fork().
    std::vector<std::string> storage;
    storage.push_back (executable.toStdString());

    for (int i = 1; i < arguments.size(); ++i)
        storage.push_back (arguments[i].toStdString());

    std::vector<char*> argv;

    for (auto& s : storage)
        argv.push_back (s.data());

    argv.push_back (nullptr);

    // Double fork: the intermediate child exits at once and is reaped here, the grandchild
    // becomes the opener and belongs to init, so the host is left with no child to wait for.
    const auto child = ::fork();

    if (child < 0)
        return false;

    if (child == 0)
    {
        const auto grandchild = ::fork();

        if (grandchild == 0)
        {
            ::setsid();
            ::execve (argv[0], argv.data(), environ);
            ::_exit (127);
        }

        ::_exit (grandchild < 0 ? 1 : 0);
    }

    int status = 0;

    while (::waitpid (child, &status, 0) < 0)
        if (errno != EINTR)
            return false;

    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

#else

bool DesktopOpener::openWithSystem (const juce::File& file)
{
    return file.existsAsFile() && file.startAsProcess();
}

bool DesktopOpener::startDetached (const juce::StringArray& arguments)
{
    juce::ChildProcess process;
    return ! arguments.isEmpty() && process.start (arguments, 0);
}

#endif

} // namespace ZibAudio
