# SPDX-License-Identifier: GPL-3.0-or-later
# The program's layers: game/ and common/ see only themselves, leaderboard/
# sees common/ too, app/ all of them.
#
# Each layer is reached through an include root of its own that holds that
# layer alone (a link in the build folder), and a target sees only the roots
# of the layers it links. An include can still name a file by a path of its
# own ("../leaderboard/X.h", an absolute path): so every header a layer's
# code was compiled with, as the compiler's dependency files list it, is
# checked after the layer's library is built, and one from a layer it may not
# see fails the build (with the Makefile and Ninja generators, which keep
# what the compiler found; any other generator fails the check, saying so).
# Inside a layer, the same check holds its rooms to the order they lean in.

set(PELMORA_LAYERS common game leaderboard app)
set(PELMORA_LAYER_SEES_common common)
set(PELMORA_LAYER_SEES_game game)
set(PELMORA_LAYER_SEES_leaderboard leaderboard common)
set(PELMORA_LAYER_SEES_app app game leaderboard common)
# A layer's rooms, its folders in the order they lean: each sees itself and
# those after it; the files at the layer's top are seen by every room.
set(PELMORA_LAYER_ROOMS_app startup window accessibility boxes)

# Makes `target` (a library of the layer in the current folder) reachable
# through the layer's include root, links it with the libraries of the
# layers it sees (pelmora_<layer>), whose roots come with them, and checks
# its includes.
function(pelmora_layer target scope)
    get_filename_component(layer ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set(root ${CMAKE_BINARY_DIR}/include-roots/${layer})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${layer} SYMBOLIC)
    target_include_directories(${target} ${scope} ${root})
    foreach(seen IN LISTS PELMORA_LAYER_SEES_${layer})
        if(NOT seen STREQUAL layer)
            target_link_libraries(${target} ${scope} pelmora_${seen})
        endif()
    endforeach()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        return()  # no code of its own to check
    endif()
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}-$<CONFIG>.layer-checked)
    add_custom_command(
        OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DLAYER=${layer} "-DSEES=${PELMORA_LAYER_SEES_${layer}}"
                "-DLAYERS=${PELMORA_LAYERS}" "-DROOMS=${PELMORA_LAYER_ROOMS_${layer}}"
                "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" "-DBUILD_DIR=${CMAKE_BINARY_DIR}"
                "-DGENERATOR=${CMAKE_GENERATOR}" "-DMAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}"
                "-DOBJECTS=$<TARGET_OBJECTS:${target}>" "-DSTAMP=${stamp}"
                -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayer.cmake
        DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/CheckLayer.cmake
        COMMENT "Checking the includes of the ${layer} layer"
        VERBATIM)
    add_custom_target(${target}_layer ALL DEPENDS ${stamp})
endfunction()
