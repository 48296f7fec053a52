// The plug-in module as a VST3 host sees it before any framework is involved: the exported entry
// points, the factory's vendor data and the two class records with their ids.
#include "HostedPlugin.h"

#include "pluginterfaces/base/ipluginbase.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using namespace Steinberg;

namespace
{
    using ModuleEntryProc = bool (*) (void*);
    using ModuleExitProc = bool (*)();
    using GetFactoryProc = IPluginFactory* (*)();

    // The module loaded the way a Linux VST3 host loads it: dlopen, ModuleEntry, GetPluginFactory.
    class RawModule : public ::testing::Test
    {
    protected:
        // Loads the module with RTLD_NOW, so every undefined symbol must resolve at load time and
        // a missing one fails here. RTLD_LOCAL keeps its symbols out of the process's global
        // lookup. A failed ASSERT ends SetUp early, but TearDown still runs, which is why every
        // member starts null or false and TearDown checks each one.
        void SetUp() override
        {
            handle = dlopen (HostedPlugin::binaryFile().getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
            ASSERT_NE (handle, nullptr) << dlerror();

            // Each entry point is looked up by its unmangled name, and the casts assume the
            // signatures declared above.
            moduleEntry = reinterpret_cast<ModuleEntryProc> (dlsym (handle, "ModuleEntry"));
            moduleExit = reinterpret_cast<ModuleExitProc> (dlsym (handle, "ModuleExit"));
            getFactory = reinterpret_cast<GetFactoryProc> (dlsym (handle, "GetPluginFactory"));
            ASSERT_NE (moduleEntry, nullptr);
            ASSERT_NE (moduleExit, nullptr);
            ASSERT_NE (getFactory, nullptr);

            // ModuleEntry gets the handle from dlopen. entered is set only once it returns true,
            // so TearDown calls ModuleExit only after a successful entry.
            ASSERT_TRUE (moduleEntry (handle));
            entered = true;
            // The factory pointer holds one reference, which TearDown gives back.
            factory = getFactory();
            ASSERT_NE (factory, nullptr);
        }

        void TearDown() override
        {
            // Undoes SetUp in reverse: the factory is released while its code is still loaded, and
            // ModuleExit runs before dlclose unmaps the module. Each step is skipped if SetUp
            // stopped before the matching step.
            if (factory != nullptr)
                factory->release();
            if (entered)
                EXPECT_TRUE (moduleExit());
            if (handle != nullptr)
                dlclose (handle);
        }

        void* handle = nullptr;
        ModuleEntryProc moduleEntry = nullptr;
        ModuleExitProc moduleExit = nullptr;
        GetFactoryProc getFactory = nullptr;
        IPluginFactory* factory = nullptr;
        bool entered = false;
    };

    // A fixed-size text field of the SDK: the expected text, then nothing but zero bytes.
    template <size_t size>
    void expectTextField (const char8 (&field)[size], const std::string& expected, const char* what)
    {
        // strnlen stops at size, so an unterminated field gives length == size and the ASSERT ends
        // the check. For example, a 64-byte field holding "abc" gives length 3, and then bytes 3
        // to 63 must all be zero.
        const auto length = strnlen (field, size);
        ASSERT_LT (length, size) << what << " is not terminated";
        EXPECT_EQ (std::string (field, length), expected) << what;

        // Reports only the first stray byte, then stops.
        for (size_t i = length; i < size; ++i)
            if (field[i] != 0)
            {
                ADD_FAILURE() << what << " has stray bytes after its text at " << i;
                break;
            }
    }

    // Names of the symbols the shared object defines and exports (what `nm -D --defined-only` lists).
    std::set<std::string> exportedSymbols (const juce::File& file)
    {
        // Reads the whole file into memory and parses it as a 64-bit ELF image. A file shorter
        // than the ELF header, or one without the ELF magic, gives an empty set.
        std::ifstream in (file.getFullPathName().toStdString(), std::ios::binary);
        const std::vector<char> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
        std::set<std::string> names;

        if (bytes.size() < sizeof (Elf64_Ehdr) || std::memcmp (bytes.data(), ELFMAG, SELFMAG) != 0)
            return names;

        Elf64_Ehdr header;
        std::memcpy (&header, bytes.data(), sizeof header);

        // Copies one section header out of the table at e_shoff, stepping by the e_shentsize the
        // header states.
        auto section = [&] (size_t index)
        {
            Elf64_Shdr s;
            std::memcpy (&s, bytes.data() + header.e_shoff + index * header.e_shentsize, sizeof s);
            return s;
        };

        for (size_t i = 0; i < header.e_shnum; ++i)
        {
            const auto symbols = section (i);
            // Only the dynamic symbol table counts: it lists what the dynamic loader can see.
            if (symbols.sh_type != SHT_DYNSYM)
                continue;

            // The sh_link of the dynamic symbol table is the index of the string table that its
            // st_name offsets point into.
            const auto strings = section (symbols.sh_link);

            // Steps one whole Elf64_Sym at a time, and the condition skips a trailing partial
            // entry.
            for (size_t offset = 0; offset + sizeof (Elf64_Sym) <= symbols.sh_size; offset += sizeof (Elf64_Sym))
            {
                Elf64_Sym symbol;
                std::memcpy (&symbol, bytes.data() + symbols.sh_offset + offset, sizeof symbol);
                const auto binding = ELF64_ST_BIND (symbol.st_info);

                // Keeps symbols defined in this file, which drops imports, and only those with
                // global or weak binding, so local symbols are left out. Each name is read as
                // zero-terminated text from the string table.
                if (symbol.st_shndx != SHN_UNDEF && (binding == STB_GLOBAL || binding == STB_WEAK))
                    names.insert (bytes.data() + strings.sh_offset + symbol.st_name);
            }
        }

        return names;
    }

    // Builds a 16-byte class id, the size of the SDK's cid, from the eight prefix bytes followed
    // by the eight characters of a fixed suffix. The array's ninth element is the literal's
    // terminator, which is not copied.
    std::vector<uint8> classId (const char (&prefix)[9])
    {
        std::vector<uint8> id (prefix, prefix + 8);
        for (char c : std::string ("ZibADrlw"))
            id.push_back ((uint8) c);
        return id;
    }
}

// Only the three module entry points are visible: the framework copy inside the plug-in must never
// bind to (or be bound by) a host's own copy of the same framework.
TEST (RawModuleExports, AreExactlyTheLinuxEntryPoints)
{
    // The sets are compared whole, so an extra export fails the test as surely as a missing one.
    const std::set<std::string> expected { "GetPluginFactory", "ModuleEntry", "ModuleExit" };
    EXPECT_EQ (exportedSymbols (HostedPlugin::binaryFile()), expected);
}

TEST_F (RawModule, FactoryInfoNamesTheVendor)
{
    PFactoryInfo info;
    // Fills the struct with a non-zero pattern first, so any byte the factory leaves unwritten
    // stays non-zero and expectTextField reports it.
    std::memset (&info, 0x55, sizeof info);
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);

    expectTextField (info.vendor, "Zib Audio", "vendor");
    // url and email only need to be non-empty and terminated within their fields; their text is
    // not checked.
    EXPECT_GT (strnlen (info.url, PFactoryInfo::kURLSize), 0u);
    EXPECT_LT (strnlen (info.url, PFactoryInfo::kURLSize), (size_t) PFactoryInfo::kURLSize);
    EXPECT_GT (strnlen (info.email, PFactoryInfo::kEmailSize), 0u);
    EXPECT_LT (strnlen (info.email, PFactoryInfo::kEmailSize), (size_t) PFactoryInfo::kEmailSize);
    EXPECT_EQ (info.flags, 16);
}

TEST_F (RawModule, RegistersTheComponentAndTheControllerClass)
{
    struct Expected
    {
        const char* category;
        std::vector<uint8> id;
    };

    // The expected records follow the factory's indices: index 0 is the audio module class and
    // index 1 is the controller class.
    const Expected classes[] = {
        { "Audio Module Class",         classId ("\xAB\xCD\xEF\x01\x91\x82\xFA\xEB") },
        { "Component Controller Class", classId ("\xAB\xCD\xEF\x01\x12\x34\xAB\xCD") },
    };

    ASSERT_EQ (factory->countClasses(), 2);

    IPluginFactory2* factory2 = nullptr;
    // queryInterface hands out a counted reference to the extended factory interface, which the
    // test releases at its end.
    ASSERT_EQ (factory->queryInterface (IPluginFactory2_iid, reinterpret_cast<void**> (&factory2)), kResultOk);
    ASSERT_NE (factory2, nullptr);

    for (int32 index = 0; index < 2; ++index)
    {
        // Adds the index to every failure reported in this iteration.
        SCOPED_TRACE (index);
        const auto& want = classes[index];

        PClassInfo2 info;
        std::memset (&info, 0x55, sizeof info);
        ASSERT_EQ (factory2->getClassInfo2 (index, &info), kResultOk);

        // The cid is compared as all 16 bytes against the id built by classId.
        EXPECT_EQ (std::vector<uint8> (info.cid, info.cid + 16), want.id);
        EXPECT_EQ (info.cardinality, 0x7FFFFFFF);
        expectTextField (info.category, want.category, "category");
        expectTextField (info.name, "Drellow", "name");
        EXPECT_EQ (info.classFlags, 0u);
        expectTextField (info.subCategories, "Fx|Modulation|Pitch Shift", "sub-categories");
        expectTextField (info.vendor, "Zib Audio", "vendor");
        expectTextField (info.version, "1.7.2", "version");
        expectTextField (info.sdkVersion, "VST 3.7.2", "SDK version");

        // The plain class record agrees with the extended one.
        PClassInfo plain;
        // plain is not pre-filled, so its fields are compared only as C strings up to their
        // terminators.
        ASSERT_EQ (factory->getClassInfo (index, &plain), kResultOk);
        EXPECT_EQ (std::memcmp (plain.cid, info.cid, 16), 0);
        EXPECT_STREQ (plain.category, want.category);
        EXPECT_STREQ (plain.name, "Drellow");
    }

    // Only indices below countClasses are asked for: the framework's factory does not check them.
    factory2->release();
}

TEST_F (RawModule, SecondGetPluginFactoryReturnsTheSameFactory)
{
    // The test relies on each GetPluginFactory call handing out its own reference: it releases
    // again but keeps using factory, whose reference TearDown releases later.
    IPluginFactory* again = getFactory();
    EXPECT_EQ (again, factory);

    if (again != nullptr)
        again->release();

    // The factory survives the released extra reference.
    EXPECT_EQ (factory->countClasses(), 2);
}
