# vt_library(NAME [WIDGET_FREE] [PUBLIC dep...] [PRIVATE dep...]): a static library from every
# source file of the calling folder. Globbing keeps each folder self-contained: adding a file never
# touches a shared list. PUBLIC: what the library's headers include; everything else is PRIVATE,
# so a library passes on to its users only what they cannot compile without.
# WIDGET_FREE: the library must reach no widget module through its links, so a widget header in
# its sources does not compile (vt_check_widget_free), and its sources include no header of a
# window folder (layer_check). Every other library counts as a window folder.
function(vt_library name)
    cmake_parse_arguments(ARG "WIDGET_FREE" "" "PUBLIC;PRIVATE" ${ARGN})
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "vt_library(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    add_library(vt_${name} STATIC ${sources})
    target_include_directories(vt_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(vt_${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    if(ARG_WIDGET_FREE)
        set_property(GLOBAL APPEND PROPERTY VT_WIDGET_FREE_TARGETS vt_${name})
        set_property(GLOBAL APPEND PROPERTY VT_WIDGET_FREE_FOLDERS ${folder})
    else()
        set_property(GLOBAL APPEND PROPERTY VT_WINDOW_FOLDERS ${folder})
    endif()
endfunction()

# vt_module(NAME DEPS dep...): libvantorigo-NAME.so from every source file of src/NAME, a module
# the program loads at run time (platform/OnDemandModule.h). It sees only the headers of src/, not
# the static libraries' code: a second copy of the platform layer would have its own log sink and
# facilities.
function(vt_module name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(vt_${name} MODULE ${sources})
    set_target_properties(vt_${name} PROPERTIES
        OUTPUT_NAME vantorigo-${name}
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    target_include_directories(vt_${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(vt_${name} PRIVATE ${ARG_DEPS})
    # A function of the program's own that a module uses without holding it is looked up only when
    # first called (a rare error's text), and the program, which exports nothing, ends there:
    # every symbol must be found when the module is linked.
    target_link_options(vt_${name} PRIVATE "LINKER:--no-undefined")
    # The build's version marker, as in every executable: the stick check tells by it that a
    # module belongs to the program beside it.
    set(marker ${PROJECT_SOURCE_DIR}/src/platform/BuildMarkerText.cpp)
    target_sources(vt_${name} PRIVATE ${marker})
    set_source_files_properties(${marker} TARGET_DIRECTORY vt_${name} PROPERTIES
        COMPILE_DEFINITIONS "VT_FILE_VERSION=\"${VT_FILE_VERSION}\"")
    # Widget-free code reaches a module only through its interface in src/platform/.
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(GLOBAL APPEND PROPERTY VT_WINDOW_FOLDERS ${folder})
endfunction()

# vt_tool(NAME DEPS dep...): a command-line tool from the sources of the calling folder (tools/NAME).
function(vt_tool name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# vt_test_suite(NAME DEPS dep... [TOOLS tool...] [SLOW filter] [LABELS label...] [TIMEOUT s]): one GoogleTest program from every
# test file of the calling folder. Test folders follow the source folders (tests/stick/model tests
# src/stick/model) and DEPS name the library under test, plus what a fixture needs to set up its
# data: the test build then guards the layering too. A program whose DEPS reach no widget module
# runs on a GUI application without widgets (tests/support/TestMain.cpp), so it links no widget
# library either; the others run on a widget application with the real message boxes
# (tests/support/WindowTestMain.cpp).
# Tests matching the GoogleTest filter SLOW (fine in a normal build, long under the sanitizers)
# carry the label "slow" and a timeout that fits a sanitizer build; LABELS are given to every test
# of the program (`ctest -L label` runs them). The tests carry no time limit of their own, so that the
# suite's (ctest --timeout, 300 s in scripts/test) governs; TIMEOUT gives one to a program whose
# tests need longer. TOOLS: command-line tools the tests run as a person runs them, built first;
# the path of vt-data reaches the tests as VT_DATA_TOOL.
function(vt_test_suite name)
    cmake_parse_arguments(ARG "" "SLOW;TIMEOUT" "DEPS;TOOLS;LABELS" ${ARGN})
    set(timeout "")
    if(ARG_TIMEOUT)
        set(timeout TIMEOUT ${ARG_TIMEOUT})
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(NOT sources)
        return()
    endif()
    add_executable(test_${name} ${sources})
    vt_widget_chain(widgets ${ARG_DEPS})
    if(widgets)
        set(test_main vt_test_window_main)
    else()
        set(test_main vt_test_main)
    endif()
    target_link_libraries(test_${name} PRIVATE ${test_main} ${ARG_DEPS})
    # The program's code loads its modules at run time; a test build must bring them along.
    add_dependencies(test_${name} vt_media vt_network vt_charts vt_print)
    foreach(tool ${ARG_TOOLS})
        add_dependencies(test_${name} ${tool})
        string(REPLACE "-" "_" define ${tool})
        string(TOUPPER ${define} define)
        target_compile_definitions(test_${name} PRIVATE ${define}_TOOL="$<TARGET_FILE:${tool}>")
    endforeach()
    # One entry only: gtest_discover_tests writes a list's items as separate property arguments,
    # so a second entry would be taken for a property's name and the labels after it lost. The test
    # programs keep away from sound servers by themselves (tests/support/TestRun.cpp).
    set(environment "QT_QPA_PLATFORM=offscreen")
    if(ARG_SLOW)
        gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "-${ARG_SLOW}"
            PROPERTIES ENVIRONMENT "${environment}" ${timeout} LABELS "${ARG_LABELS}")
        gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "${ARG_SLOW}"
            PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 900 LABELS "slow;${ARG_LABELS}")
    else()
        gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
            PROPERTIES ENVIRONMENT "${environment}" ${timeout} LABELS "${ARG_LABELS}")
    endif()
endfunction()

# vt_benchmark(NAME SOURCES src... DEPS dep...): a Google Benchmark program.
function(vt_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_DEPS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
    # `cmake --build <dir> --target run_<name>` builds the benchmark and prints its figures.
    add_custom_target(run_${name} COMMAND ${name} DEPENDS ${name} USES_TERMINAL VERBATIM)
endfunction()

# vt_fuzz_target(NAME SOURCES src... DEPS dep... CORPUS dir): a libFuzzer target when VT_BUILD_FUZZ
# is on (clang), and always a CTest case that replays the seed corpus through the same entry
# point, so every build checks the corpus without clang. Both keep Qt's warnings quiet.
function(vt_fuzz_target name)
    cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPS" ${ARGN})
    set(quiet ${PROJECT_SOURCE_DIR}/fuzz/FuzzQuiet.cpp)
    if(VT_BUILD_FUZZ)
        add_executable(fuzz_${name} ${ARG_SOURCES} ${quiet})
        target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
        target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
        target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
        target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    endif()
    if(VT_BUILD_TESTS)
        add_executable(replay_${name} ${ARG_SOURCES} ${quiet} ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp)
        target_link_libraries(replay_${name} PRIVATE ${ARG_DEPS})
        target_include_directories(replay_${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
        add_test(NAME fuzz_replay_${name} COMMAND replay_${name} ${ARG_CORPUS})
        set_tests_properties(fuzz_replay_${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt.
function(vt_add_subfolders)
    file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    foreach(child ${children})
        get_filename_component(dir ${child} DIRECTORY)
        add_subdirectory(${dir})
    endforeach()
endfunction()
