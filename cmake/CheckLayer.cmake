# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when code of the layer LAYER was compiled with a header of a layer it
# may not see (cmake/Layers.cmake), or code of one of the layer's rooms
# (ROOMS, folders of the layer in the order they lean: each sees itself and
# those after it) with a header of a room before it. The headers each object file OBJECTS was
# compiled with are asked of what keeps them: Ninja's log of dependencies
# (`ninja -t deps`), or the compiler's dependency file beside the object
# (`*.o.d`), which the Makefile generators keep. Each path is resolved
# through its links. Where they cannot be had for every object, the check
# fails and says so: it never passes on nothing.
#   cmake -DLAYER=… -DSEES=… -DLAYERS=… [-DROOMS=…] -DSOURCE_DIR=… -DBUILD_DIR=…
#         -DGENERATOR=… -DMAKE_PROGRAM=… -DOBJECTS=… -DSTAMP=… -P CheckLayer.cmake
cmake_minimum_required(VERSION 3.25)

# The paths of a compiler's dependency rule ("object: a.h b\ c.h \"), one list
# entry each: a blank escaped with a backslash is part of a path.
function(paths_of_rule text out)
    string(REPLACE "\\\n" " " text "${text}")
    string(FIND "${text}" ": " colon)
    math(EXPR colon "${colon} + 2")
    string(SUBSTRING "${text}" ${colon} -1 text)
    string(REPLACE ";" "\\;" text "${text}")
    string(REPLACE "\\ " "<blank>" text "${text}")
    string(REPLACE "\\#" "#" text "${text}")
    string(REPLACE "$$" "$" text "${text}")
    string(REGEX MATCHALL "[^ \t\n]+" paths "${text}")
    list(TRANSFORM paths REPLACE "<blank>" " ")
    set(${out} "${paths}" PARENT_SCOPE)
endfunction()

# The room of LAYER an object file's source lies in ("" for none): the
# folder after the target's "<target>.dir/" in the object's path (which
# Ninja's generator writes as "<target>.dir/./").
function(room_of object out)
    set(room "")
    cmake_path(NORMAL_PATH object)
    if(object MATCHES "\\.dir/([^/]+)/[^/]+$" AND CMAKE_MATCH_1 IN_LIST ROOMS)
        set(room "${CMAKE_MATCH_1}")
    endif()
    set(${out} "${room}" PARENT_SCOPE)
endfunction()

file(REAL_PATH "${SOURCE_DIR}" source)
# The source files among `paths`, relative to the source folder.
function(sources_among paths out)
    set(relatives)
    foreach(path IN LISTS paths)
        if(path STREQUAL "")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY "${BUILD_DIR}")
        if(NOT EXISTS "${path}")
            continue()
        endif()
        file(REAL_PATH "${path}" real)
        cmake_path(IS_PREFIX source "${real}" NORMALIZE inside)
        if(inside)
            file(RELATIVE_PATH relative "${source}" "${real}")
            list(APPEND relatives "${relative}")
        endif()
    endforeach()
    set(${out} "${relatives}" PARENT_SCOPE)
endfunction()

set(headers)
set(unread)
set(room_crossings)
foreach(object IN LISTS OBJECTS)
    if(GENERATOR MATCHES "Ninja")
        file(RELATIVE_PATH target "${BUILD_DIR}" "${object}")
        execute_process(COMMAND "${MAKE_PROGRAM}" -t deps "${target}" WORKING_DIRECTORY "${BUILD_DIR}"
                        OUTPUT_VARIABLE text RESULT_VARIABLE status)
        # "object: #deps 3, deps mtime … (VALID)", then a path a line.
        if(NOT status EQUAL 0 OR NOT text MATCHES "^[^\n]*#deps [1-9]")
            list(APPEND unread "${object}")
            continue()
        endif()
        string(FIND "${text}" "\n" end)
        string(SUBSTRING "${text}" ${end} -1 text)
        string(REPLACE ";" "\\;" text "${text}")
        string(REGEX MATCHALL "[^\n]+" paths "${text}")
        list(TRANSFORM paths STRIP)
    elseif(EXISTS "${object}.d")
        file(READ "${object}.d" text)
        paths_of_rule("${text}" paths)
    else()
        list(APPEND unread "${object}")
        continue()
    endif()
    sources_among("${paths}" paths)
    list(APPEND headers ${paths})
    room_of("${object}" room)
    if(room)
        list(FIND ROOMS "${room}" at)
        list(SUBLIST ROOMS 0 ${at} before)
        foreach(path IN LISTS paths)
            string(REGEX MATCH "^${LAYER}/([^/]+)/" inside_room "${path}")
            if(inside_room AND CMAKE_MATCH_1 IN_LIST before)
                list(APPEND room_crossings "${room}: ${path}")
            endif()
        endforeach()
    endif()
endforeach()
if(NOT OBJECTS)
    message(FATAL_ERROR "The includes of the ${LAYER} layer cannot be checked: no object files were named")
endif()
if(unread)
    list(JOIN unread ", " unread)
    message(FATAL_ERROR "The includes of the ${LAYER} layer cannot be checked: the ${GENERATOR} generator keeps no "
                        "dependencies of ${unread}")
endif()

list(REMOVE_DUPLICATES headers)
set(crossings)
foreach(relative IN LISTS headers)
    string(REGEX REPLACE "/.*" "" top "${relative}")
    if(top IN_LIST LAYERS AND NOT top IN_LIST SEES)
        list(APPEND crossings "${relative}")
    endif()
endforeach()
if(crossings)
    list(REMOVE_DUPLICATES crossings)
    list(JOIN crossings ", " crossings)
    message(FATAL_ERROR "The ${LAYER} layer includes what it may not see: ${crossings} (it sees ${SEES})")
endif()
if(room_crossings)
    list(REMOVE_DUPLICATES room_crossings)
    list(JOIN room_crossings ", " room_crossings)
    list(JOIN ROOMS ", then " order)
    message(FATAL_ERROR "A room of the ${LAYER} layer includes what it may not see: ${room_crossings} (each room "
                        "sees itself and those after it: ${order})")
endif()
file(TOUCH "${STAMP}")
