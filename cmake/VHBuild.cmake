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

# vh_collect_sources(<variable>): the .cpp files below ARG_DIRS of the calling function, less those
# below ARG_EXCLUDE.
macro(vh_collect_sources variable)
    set(${variable})
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
        list(APPEND ${variable} ${found})
    endforeach()
    foreach(dir IN LISTS ARG_EXCLUDE)
        list(FILTER ${variable} EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
    endforeach()
endmacro()

# vh_add_tests(<target> DIRS <folder>... [EXCLUDE <folder>...] LIBS <target>... [ALONE <test>...])
# One GoogleTest program from every .cpp below the folders (recursively), less those below the
# EXCLUDE folders (a subsystem nested in another's folder has a program of its own); each test runs
# as its own CTest case with a hard time limit, so a hung test fails instead of stalling the run.
# One more case runs every test of the program in one process, in an order shuffled by a fixed
# seed, so that a test that leaves state to the next (or takes it from the one before) fails; the
# ALONE tests (GoogleTest patterns) are left out of that run, each with its reason at the caller.
# The programs named in VH_THREAD_TEST_PROGRAMS test threads of their own: their cases carry the
# label "threads", which the ThreadSanitizer tree runs.
function(vh_add_tests target)
    cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;LIBS;ALONE" ${ARGN})
    vh_collect_sources(sources)
    if(NOT sources)
        return()
    endif()
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    # The source tree's top folder, for tests that run the committed generators; __FILE__ may be
    # relative when a compiler cache rewrites paths. Paths of this build reach the tests through a
    # generated header ("VHTestPaths.h") rather than the command line, so that the compiler cache
    # shares every object that does not include it between checkouts.
    set(paths "${CMAKE_CURRENT_BINARY_DIR}/${target}-paths")
    file(GENERATE OUTPUT "${paths}/VHTestPaths.h"
        CONTENT "#pragma once\n#define VH_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\"\n")
    target_include_directories(${target} PRIVATE "${paths}")
    foreach(dir IN LISTS ARG_DIRS)
        target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
    endforeach()
    # ThreadSanitizer makes a program several times slower than the address sanitizer does.
    set(limit 120)
    set(oneProcessLimit 1800)
    if(VH_SANITIZE STREQUAL "thread")
        set(limit 600)
        set(oneProcessLimit 3600)
    endif()
    set(properties TIMEOUT ${limit})
    set(labels oneprocess)
    if(target IN_LIST VH_THREAD_TEST_PROGRAMS)
        list(APPEND properties LABELS threads)
        list(APPEND labels threads)
    endif()
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
        PROPERTIES ${properties})
    set(filter "")
    if(ARG_ALONE)
        list(JOIN ARG_ALONE ":" alone)
        set(filter "--gtest_filter=-${alone}")
    endif()
    add_test(NAME ${target}.EveryTestPassesInOneProcessInAShuffledOrder
        COMMAND ${target} --gtest_shuffle --gtest_random_seed=4242 ${filter}
        WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    set_tests_properties(${target}.EveryTestPassesInOneProcessInAShuffledOrder PROPERTIES
        TIMEOUT ${oneProcessLimit} LABELS "${labels}")
endfunction()

# vh_add_benchmarks(<target> DIRS <folder>... [EXCLUDE <folder>...] LIBS <target>...
#                   [CHECK_FILTER <regex>])
# One Google Benchmark program from every .cpp below the folders (less the EXCLUDE folders); built
# with the project. Its measurements are never a test; in a tree with tests, one CTest runs every
# benchmark once for the least time in random order and expects exit 0, so that each sets up and
# tears down what it uses (the benchmarks leave what they allocate once for the whole program,
# so the run checks no leaks). CHECK_FILTER narrows that run (a Google Benchmark filter; a leading
# "-" leaves out what the regex names) where the whole set would take too long.
function(vh_add_benchmarks target)
    cmake_parse_arguments(ARG "" "CHECK_FILTER" "DIRS;EXCLUDE;LIBS" ${ARGN})
    vh_collect_sources(sources)
    if(NOT sources)
        return()
    endif()
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
    if(VH_BUILD_TESTS)
        set(filter "")
        if(ARG_CHECK_FILTER)
            set(filter "--benchmark_filter=${ARG_CHECK_FILTER}")
        endif()
        add_test(NAME Benchmarks.${target}.RunsEveryBenchmarkOnceInRandomOrder
            COMMAND ${target} --benchmark_enable_random_interleaving=true
                --benchmark_min_time=0.01 ${filter}
            WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
        set_tests_properties(Benchmarks.${target}.RunsEveryBenchmarkOnceInRandomOrder PROPERTIES
            ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0" TIMEOUT 600)
    endif()
endfunction()
