# Makes an executable a small VST3 host: JUCE's own VST3 hosting, with the built Drellow.vst3
# binary's path in DRELLOW_VST3_BINARY. Used by the hosted tests and the hosted benchmark.
function(drellow_make_vst3_host target)
    target_compile_definitions(${target} PRIVATE
        JUCE_PLUGINHOST_VST3=1
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_MODAL_LOOPS_PERMITTED=0
        JUCE_STANDALONE_APPLICATION=0
        DRELLOW_VST3_BINARY="$<TARGET_FILE:Drellow_VST3>")
    target_include_directories(${target} PRIVATE "${JUCE_MODULES_DIR}/juce_audio_processors/format_types/VST3_SDK")
    # The hosting classes live in juce_audio_processors; juce_audio_utils is left out because with
    # Debian's JUCE it would pull in the system FLAC and Vorbis libraries, which nothing here needs.
    target_link_libraries(${target} PRIVATE juce::juce_audio_processors drellow_framework_headers dl pthread)
    drellow_mark_framework_sources()
    # Debian's JUCE draws images through the system libpng and libjpeg; juce_add_plugin/juce_add_gui_app
    # link them for their targets, a plain executable has to ask for them.
    if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
        target_link_libraries(${target} PRIVATE juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    endif()
    add_dependencies(${target} Drellow_VST3)
endfunction()
