# Shared build settings. Each source folder is one static library whose sources are globbed, so that
# adding a file needs no edit here; the links below fix the one-way dependency order of the layers,
# and each library's include root holds only its own headers, so an include of a higher layer from a
# lower one does not compile.

add_library(plenthorn_options INTERFACE)
target_compile_options(plenthorn_options INTERFACE -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers)
target_compile_definitions(plenthorn_options INTERFACE QT_NO_NARROWING_CONVERSIONS_IN_CONNECT QT_NO_KEYWORDS)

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

# plenthorn_layer(<target> <folder> [DEPS <targets>...])
function(plenthorn_layer target folder)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    if(NOT sources)
        return()
    endif()
    add_library(${target} STATIC ${sources})
    plenthorn_include_root(${target} ${folder} ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC plenthorn_options ${ARG_DEPS})
endfunction()

# plenthorn_tests(<target> <folder> [WIDGETS] [DEPS <targets>...])
# WIDGETS: the test main creates a QApplication, which widgets need.
function(plenthorn_tests target folder)
    cmake_parse_arguments(ARG "WIDGETS" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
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
    # A GTEST_SKIP shows as skipped, not passed.
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endfunction()
