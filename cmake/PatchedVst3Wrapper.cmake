# JUCE's VST3 wrapper is compiled from a patched copy of the JUCE sources the build found, the
# patches applied in this order:
# - cmake/juce-vst3-state-bounds.patch makes setStateInformation check the private-data length
#   stored at the end of a host state, which JUCE 7.0.5 trusts (a damaged state made it read
#   far outside the data);
# - cmake/juce-vst3-block-pieces.patch processes a block longer than the host announced in
#   setupProcessing in pieces of the announced size, MIDI events and transport moved to each
#   piece (JUCE 7.0.5 handed the whole block to scratch channels of the announced size, and
#   the plug-in wrote past them into the host's heap);
# - cmake/juce-vst3-quiet-parameters.patch lets a block in which no parameter changed skip the
#   scan of every parameter's change flag (JUCE 7.0.5 tests each of them in every block: about
#   a thousand instructions for this plug-in's parameters, half of what the wrapper cost a
#   quiet block).
# Configuring stops when a patch no longer applies, so a JUCE update is looked at rather than
# silently built unpatched.
find_program(NVX_PATCH_PROGRAM patch REQUIRED)

get_target_property(nvx_vst3_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
set(nvx_vst3_original "${nvx_vst3_sources}")
list(FILTER nvx_vst3_original INCLUDE REGEX "/juce_audio_plugin_client/juce_audio_plugin_client_VST3\\.cpp$")
list(LENGTH nvx_vst3_original nvx_found)
if(NOT nvx_found EQUAL 1)
    message(FATAL_ERROR "JUCE's VST3 wrapper source was not found among the sources of juce_audio_plugin_client_VST3: ${nvx_vst3_sources}")
endif()

get_filename_component(nvx_vst3_module "${nvx_vst3_original}" DIRECTORY)
set(nvx_vst3_patches "${CMAKE_CURRENT_LIST_DIR}/juce-vst3-state-bounds.patch"
                     "${CMAKE_CURRENT_LIST_DIR}/juce-vst3-block-pieces.patch"
                     "${CMAKE_CURRENT_LIST_DIR}/juce-vst3-quiet-parameters.patch")
set(nvx_vst3_copy "${CMAKE_BINARY_DIR}/juce-patched/juce_audio_plugin_client")

file(REMOVE_RECURSE "${nvx_vst3_copy}")
file(COPY "${nvx_vst3_module}/VST3" "${nvx_vst3_module}/utility" "${nvx_vst3_original}"
     DESTINATION "${nvx_vst3_copy}")
foreach(nvx_vst3_patch IN LISTS nvx_vst3_patches)
    execute_process(
        COMMAND "${NVX_PATCH_PROGRAM}" --batch --forward --fuzz=0 --no-backup-if-mismatch -p1 -i "${nvx_vst3_patch}"
        WORKING_DIRECTORY "${nvx_vst3_copy}"
        RESULT_VARIABLE nvx_patch_result
        OUTPUT_VARIABLE nvx_patch_output
        ERROR_VARIABLE nvx_patch_output)
    if(NOT nvx_patch_result EQUAL 0)
        get_filename_component(nvx_patch_name "${nvx_vst3_patch}" NAME)
        message(FATAL_ERROR "cmake/${nvx_patch_name} no longer applies to ${nvx_vst3_module}/VST3/juce_VST3_Wrapper.cpp "
                            "(JUCE ${JUCE_VERSION}); the VST3 wrapper would be built without it.\n${nvx_patch_output}")
    endif()
endforeach()

list(TRANSFORM nvx_vst3_sources REPLACE "^${nvx_vst3_original}$" "${nvx_vst3_copy}/juce_audio_plugin_client_VST3.cpp")
set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES "${nvx_vst3_sources}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${nvx_vst3_patches} "${nvx_vst3_module}/VST3/juce_VST3_Wrapper.cpp")
