# Every product source lives in one of the subsystem folders; new files are picked up by the glob.
set(DRELLOW_SUBSYSTEMS engine presets editor widgets visualiser product_ui notifications)
set(DRELLOW_SOURCES "")
foreach(dir IN LISTS DRELLOW_SUBSYSTEMS)
    file(GLOB _srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_SOURCE_DIR}/${dir}/*.h")
    list(APPEND DRELLOW_SOURCES ${_srcs})
endforeach()

# The notification service's base address baked into the build (empty: no notification client).
# The environment variable of the same name overrides it when the plug-in runs. It reaches the code
# through a generated header, so only the file that reads it is rebuilt when it changes.
set(DRELLOW_NOTIFICATIONS_URL "" CACHE STRING "Base address of the notification service (empty: none)")
configure_file("${CMAKE_SOURCE_DIR}/cmake/NotificationServiceDefault.h.in"
               "${CMAKE_BINARY_DIR}/generated/NotificationServiceDefault.h" @ONLY)

# Source properties hold per directory: every directory that builds the product's sources calls this.
function(drellow_mark_generated_sources)
    set_source_files_properties("${CMAKE_SOURCE_DIR}/notifications/NotificationServiceAddress.cpp" PROPERTIES
        INCLUDE_DIRECTORIES "${CMAKE_BINARY_DIR}/generated"
        SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
drellow_mark_generated_sources()

set(DRELLOW_JUCE_MODULES
    juce::juce_audio_processors
    juce::juce_gui_extra)

set(DRELLOW_COMPILE_DEFINITIONS
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_MODAL_LOOPS_PERMITTED=0
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

# The libraries that decode notification pictures (notifications/PictureDecoder.h).
find_package(PkgConfig REQUIRED)
pkg_check_modules(DRELLOW_TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
find_package(PNG REQUIRED)
find_package(GIF REQUIRED)
if(NOT TARGET drellow_picture_libraries)
    add_library(drellow_picture_libraries INTERFACE)
    target_link_libraries(drellow_picture_libraries INTERFACE PkgConfig::DRELLOW_TURBOJPEG PNG::PNG GIF::GIF)
endif()

# The framework's module sources are compiled one by one; our own sources may be batched into
# unity files (DRELLOW_UNITY_BUILD) to keep cold builds short.
option(DRELLOW_UNITY_BUILD "Compile the product's sources in batches" OFF)
file(GLOB DRELLOW_JUCE_MODULE_SOURCES "${JUCE_MODULES_DIR}/*/*.cpp" "${JUCE_MODULES_DIR}/*/*.mm")

# What the framework's own module sources warn about is the framework's: they are compiled without
# warnings, the patched copies of cmake/DrellowPatchedJuce.cmake too. Source properties hold per
# directory: every directory that compiles the framework's sources calls this.
function(drellow_mark_framework_sources)
    set(_sources ${DRELLOW_JUCE_MODULE_SOURCES})
    if(DRELLOW_PATCHED_JUCE_DIR)
        file(GLOB _patched "${DRELLOW_PATCHED_JUCE_DIR}/*/*.cpp")
        list(APPEND _sources ${_patched})
    endif()
    set_source_files_properties(${_sources} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON COMPILE_OPTIONS -w)
endfunction()

# The framework's headers are included as system headers, so that the compiler's warnings judge
# our own code only. Whatever compiles the framework's headers links this.
add_library(drellow_framework_headers INTERFACE)
set_property(TARGET drellow_framework_headers PROPERTY INTERFACE_SYSTEM_INCLUDE_DIRECTORIES
    "${JUCE_MODULES_DIR}"
    "$<TARGET_PROPERTY:juce_vst3_headers,INTERFACE_INCLUDE_DIRECTORIES>"
    "$<TARGET_PROPERTY:juce_lilv_headers,INTERFACE_INCLUDE_DIRECTORIES>")

# Settings shared by the plug-in's shared-code target and the sanitizer variants of the core.
function(drellow_configure_core target)
    if(DRELLOW_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
    endif()
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_definitions(${target} PUBLIC ${DRELLOW_COMPILE_DEFINITIONS})
    # JUCE modules are compiled into this target only (they are interface libraries that add their
    # sources to whoever links them publicly).
    target_link_libraries(${target} PRIVATE ${DRELLOW_JUCE_MODULES})
    target_link_libraries(${target} PUBLIC drellow_framework_headers)
    target_link_libraries(${target} PUBLIC drellow_picture_libraries)
    if(TARGET DrellowBinaryData)
        target_link_libraries(${target} PUBLIC DrellowBinaryData)
    endif()
endfunction()

# A static library of the whole product (without the VST3 wrapper) built with extra flags,
# for the sanitizer runs of the tests.
function(drellow_add_core_variant target)
    cmake_parse_arguments(ARG "" "" "FLAGS" ${ARGN})
    drellow_mark_generated_sources()
    drellow_mark_framework_sources()
    add_library(${target} STATIC ${DRELLOW_SOURCES})
    drellow_configure_core(${target})
    target_compile_definitions(${target} PUBLIC
        JucePlugin_Name="Drellow" JucePlugin_VersionString="1.7.2" JUCE_STANDALONE_APPLICATION=0)
    target_compile_options(${target} PUBLIC ${ARG_FLAGS})
    target_link_options(${target} PUBLIC ${ARG_FLAGS})
    # Without link-time optimisation nothing drops the unused parts of the JUCE modules: the
    # image decoders need the system's libpng and libjpeg, the web streams (JUCE_USE_CURL) curl.
    foreach(deps JUCE_IMG_LINUX_DEPS JUCE_CURL_LINUX_DEPS)
        if(TARGET juce::pkgconfig_${deps})
            target_link_libraries(${target} PUBLIC juce::pkgconfig_${deps})
        endif()
    endforeach()
endfunction()

# Lets an executable (tests, benchmarks) use a core target: same include paths and the same
# JUCE configuration macros, so the executable sees the classes exactly as the core was built.
function(drellow_use_core target core)
    target_link_libraries(${target} PRIVATE ${core})
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${core},COMPILE_DEFINITIONS>)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${core},INCLUDE_DIRECTORIES>)
endfunction()
