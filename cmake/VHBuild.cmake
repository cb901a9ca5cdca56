# Helpers that keep every subsystem's build description to a few lines.

# vh_add_subsystem(<target> FOLDERS <folder>... [DEPENDS <target>...])
# One static library per subsystem from the sources of the listed folders (relative to the calling
# CMakeLists.txt). Each folder is a public include directory, so headers are included by file name.
function(vh_add_subsystem target)
    cmake_parse_arguments(ARG "" "" "FOLDERS;DEPENDS" ${ARGN})
    set(sources)
    set(includes)
    foreach(folder IN LISTS ARG_FOLDERS)
        set(dir "${CMAKE_CURRENT_SOURCE_DIR}/${folder}")
        file(GLOB found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c" "${dir}/*.h")
        list(APPEND sources ${found})
        list(APPEND includes "${dir}")
    endforeach()
    add_library(${target} STATIC ${sources} "${PROJECT_SOURCE_DIR}/cmake/VHEmpty.cpp")
    target_include_directories(${target} PUBLIC ${includes})
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
endfunction()

# vh_add_tests(<target> DIRS <folder>... LIBS <target>... [EXCLUDE <folder>...])
# One GoogleTest program from every .cpp below the folders (recursively), leaving out the EXCLUDE
# folders (those of a subsystem with a test program of its own); each test runs as its own
# CTest case with a hard time limit, so a hung test fails instead of stalling the run.
function(vh_add_tests target)
    cmake_parse_arguments(ARG "" "" "DIRS;LIBS;EXCLUDE" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
        list(APPEND sources ${found})
    endforeach()
    foreach(dir IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
    endforeach()
    if(NOT sources)
        return()
    endif()
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    foreach(dir IN LISTS ARG_DIRS)
        target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
    endforeach()
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
        PROPERTIES TIMEOUT 120)
endfunction()

# vh_add_benchmarks(<target> DIRS <folder>... LIBS <target>... [EXCLUDE <folder>...])
# One Google Benchmark program from every .cpp below the folders but the EXCLUDE ones; built with
# the project, never run as a test.
function(vh_add_benchmarks target)
    cmake_parse_arguments(ARG "" "" "DIRS;LIBS;EXCLUDE" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
        list(APPEND sources ${found})
    endforeach()
    foreach(dir IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
    endforeach()
    if(NOT sources)
        return()
    endif()
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
