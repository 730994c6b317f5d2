# Shared build settings. Each source folder is one static library whose sources are globbed, so that
# adding a file needs no edit here; the links below fix the one-way dependency order of the layers.

add_library(plenthorn_options INTERFACE)
target_compile_options(plenthorn_options INTERFACE -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers)
target_compile_definitions(plenthorn_options INTERFACE QT_NO_NARROWING_CONVERSIONS_IN_CONNECT QT_NO_KEYWORDS)

# plenthorn_layer(<target> <folder> [DEPS <targets>...])
function(plenthorn_layer target folder)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    if(NOT sources)
        return()
    endif()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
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
    target_link_libraries(${target} PRIVATE ${main} ${ARG_DEPS} GTest::gmock)
    target_compile_definitions(${target} PRIVATE
        PLENTHORN_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
