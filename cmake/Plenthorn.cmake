# Shared build settings. Each source folder is one static library whose sources are globbed, so that
# adding a file needs no edit here; the links below fix the one-way dependency order of the layers,
# and each library's include root holds only its own headers, so an include of a higher layer from a
# lower one does not compile.

add_library(plenthorn_options INTERFACE)
target_compile_options(plenthorn_options INTERFACE -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wold-style-cast)
target_compile_definitions(plenthorn_options INTERFACE QT_NO_NARROWING_CONVERSIONS_IN_CONNECT QT_NO_KEYWORDS)

# Each library compiles its sources in batches (a unity build): most of a source's cost is the Qt
# and standard headers, parsed once per batch instead of once per file. So two sources of one
# library cannot both define a helper of the same name, even in an anonymous namespace. CI's
# clang-tidy compiles every source on its own as well, which catches a missing include.
option(PLENTHORN_UNITY "Compile each library's sources in batches" ON)
# Precompiled headers pay off with clang (the tests and clang-tidy's per-source pass); gcc's are
# hundreds of megabytes and save little.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    option(PLENTHORN_PCH "Precompile the common Qt, standard and test headers" ON)
else()
    option(PLENTHORN_PCH "Precompile the common Qt, standard and test headers" OFF)
endif()
set(plenthorn_core_headers <algorithm> <chrono> <functional> <memory> <optional> <vector>
    <QCoreApplication> <QObject> <QString>)
set(plenthorn_widget_headers <QApplication> <QPainter> <QWidget>)
set(plenthorn_test_headers <gtest/gtest.h> <gmock/gmock.h>)

# plenthorn_precompile(<target> [WIDGETS] [TESTS])
function(plenthorn_precompile target)
    cmake_parse_arguments(ARG "WIDGETS;TESTS" "" "" ${ARGN})
    if(NOT PLENTHORN_PCH)
        return()
    endif()
    set(headers ${plenthorn_core_headers})
    if(ARG_WIDGETS)
        list(APPEND headers ${plenthorn_widget_headers})
    endif()
    if(ARG_TESTS)
        list(APPEND headers ${plenthorn_test_headers})
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# lld links the large debug binaries several times faster than the default linker.
find_program(PLENTHORN_LLD ld.lld)
if(PLENTHORN_LLD)
    add_link_options(-fuse-ld=lld)
endif()

# plenthorn_include_root(<target> <folder> <source root>)
# Gives <target> an include root that holds only <folder>'s own headers (links under the build
# folder, at the same relative path), so a target sees the headers of itself and of what it links,
# and an include of a higher layer from a lower one fails to compile.
function(plenthorn_include_root target folder source_root)
    set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
    file(GLOB headers CONFIGURE_DEPENDS ${source_root}/${folder}/*.h)
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(header ${headers})
        get_filename_component(name ${header} NAME)
        file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# plenthorn_layer(<target> <folder> [WIDGETS] [DEPS <targets>...])
# WIDGETS: the library uses Qt Widgets (its precompiled headers include them).
function(plenthorn_layer target folder)
    cmake_parse_arguments(ARG "WIDGETS" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    if(NOT sources)
        return()
    endif()
    add_library(${target} STATIC ${sources})
    plenthorn_include_root(${target} ${folder} ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC plenthorn_options ${ARG_DEPS})
    plenthorn_batch(${target})
    if(ARG_WIDGETS)
        plenthorn_precompile(${target} WIDGETS)
    else()
        plenthorn_precompile(${target})
    endif()
endfunction()

# plenthorn_batch(<target>): a unity build in batches of 16 sources, when PLENTHORN_UNITY is on.
# gcc takes the batched sources for headers and warns of every coroutine frame or class that holds
# a type of its source's anonymous namespace (a warning meant for headers).
function(plenthorn_batch target)
    if(PLENTHORN_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endif()
endfunction()

# plenthorn_tests(<target> <folder> [WIDGETS] [ONLY <regex>] [EXCLUDE <regex>] [DEPS <targets>...])
# WIDGETS: the test main creates a QApplication, which widgets need.
# ONLY, EXCLUDE: the folder's sources whose path matches, or does not match, the regex.
function(plenthorn_tests target folder)
    cmake_parse_arguments(ARG "WIDGETS" "ONLY;EXCLUDE" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    if(ARG_ONLY)
        list(FILTER sources INCLUDE REGEX "${ARG_ONLY}")
    endif()
    if(ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
    endif()
    if(NOT sources)
        return()
    endif()
    add_executable(${target} ${sources})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    set(main plenthorn_test_main)
    if(ARG_WIDGETS)
        set(main plenthorn_widget_test_main)
    endif()
    target_link_libraries(${target} PRIVATE ${main} ${ARG_DEPS} plenthorn_test_support GTest::gmock)
    target_compile_definitions(${target} PRIVATE
        PLENTHORN_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
    if(ARG_WIDGETS)
        plenthorn_precompile(${target} WIDGETS TESTS)
    else()
        plenthorn_precompile(${target} TESTS)
    endif()
    # The binary runs in a few shards, one process each, not in a process per test: starting a
    # process (a QApplication, the sanitizers' runtime) costs more than most tests. Pick single
    # tests with --gtest_filter on the binary.
    set(shards 4)
    math(EXPR last "${shards} - 1")
    foreach(index RANGE ${last})
        add_test(NAME ${target}.${index} COMMAND ${target})
        set_tests_properties(${target}.${index} PROPERTIES ENVIRONMENT
            "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
    endforeach()
endfunction()
