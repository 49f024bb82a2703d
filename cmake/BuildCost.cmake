# What keeps a cold build affordable: unity builds, precompiled headers for the test programs, and a
# fast linker.
#
# A test program's sources parse the same Qt, standard and GoogleTest headers again; a precompiled
# header parses them once. One header is built per kind of test program (widget-free, window) in a
# tiny host library of its own, and every program of that kind reuses it: the compile flags of a
# kind are the same, so the compiler accepts the one file everywhere (CMake adds -Winvalid-pch,
# which says so when not). A widget-free test gets a header without widget classes, so the
# layering still holds there. The test programs are also compiled as unity builds: a few test files
# per translation unit, so each loads the header once for eight files.
#
# The libraries, the program, its modules and its tools are unity builds too, one unit each: most
# of a unit's compile is still parsing headers, so the engine's fifty sources cost about what four
# units of sixteen each cost, and an edit recompiles its whole library in at most some 16 seconds
# (a touched but unchanged file comes back from ccache). They compile without a precompiled header: GCC's precompiled header is some
# 200 MB that every compile using it reads and faults into memory, and ccache hashes it whole on
# every call, a hit included. For one library source that cost more than the headers it spares,
# and a cache hit cost seconds instead of a few milliseconds (bench/NOTES.md, "The first build").
#
# ccache caches the test programs' compiles too: the launcher is told to accept precompiled headers (the
# sloppiness ccache asks for them).

# Both are tuned to GCC's rules for a precompiled header; the clang build of the fuzz targets goes
# without.
option(VT_PRECOMPILE_HEADERS "Precompile the common headers of the test programs (GCC; faster cold builds)" ON)
option(VT_UNITY_TESTS "Compile the test programs as unity builds (GCC; faster cold builds)" ON)
option(VT_UNITY_SOURCES "Compile the program, its modules and tools as unity builds (GCC; faster cold builds)" ON)
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(VT_PRECOMPILE_HEADERS OFF)
    set(VT_UNITY_TESTS OFF)
    set(VT_UNITY_SOURCES OFF)
endif()

# ccache caches a compile that uses a precompiled header only when told to accept one; the header
# is named by -include, and GCC's preprocessor names it too, so the cache key holds its contents.
if(VT_PRECOMPILE_HEADERS AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    find_program(VT_ENV_PROGRAM env REQUIRED)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${VT_ENV_PROGRAM}
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# The program and every test program link all the static libraries with their debug information:
# the default linker takes about three times lld's processor time for each, and a warm rebuild
# after a one-line change is mostly that link (bench/NOTES.md, "The first build").
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld VT_HAVE_LLD)
if(VT_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
endif()

set(VT_PCH_CORE
    <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap>
    <QObject> <QPointer> <QSet> <QString> <QStringList> <QTimer> <QColor> <QImage>
    <algorithm> <array> <functional> <memory> <optional> <utility> <vector>)
set(VT_PCH_WIDGETS ${VT_PCH_CORE}
    <QApplication> <QHBoxLayout> <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QMouseEvent>
    <QPainter> <QProgressBar> <QPushButton> <QVBoxLayout> <QWidget>)
set(VT_PCH_TEST_EXTRA <gtest/gtest.h> <QTemporaryDir>)

# Test files that define a name another file of their program defines too, each in its anonymous
# namespace, or that need Qt's test headers after the X headers (whose macros break them): they
# compile on their own, outside the unity sources.
set(VT_UNITY_SEPARATE
    tests/dataset/PacketHeadTest.cpp
    tests/platform/MaskedClipReaderTest.cpp
    tests/platform/SafeFilesTest.cpp
    tests/platform/onxvfb/ModalKeyboardTest.cpp
    tests/simulators/FormCigSimTest.cpp
    tests/simulators/FormSimCapTest.cpp
    tests/simulators/OlderLayoutWindowsTest.cpp
    tests/students/QuizFilesTest.cpp
    tests/students/StudentEditTest.cpp)

# A host library for one kind of precompiled header: it compiles the header once, with the usage
# requirements of DEPS, which every target of that kind also has.
function(vt_pch_host name)
    cmake_parse_arguments(ARG "" "" "HEADERS;DEPS" ${ARGN})
    set(source ${CMAKE_BINARY_DIR}/vt_pch/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Host of a shared precompiled header.\n")
    add_library(${name} OBJECT ${source})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()

function(vt_reuse_pch target host)
    set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${host})
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fpch-preprocess>)
endfunction()

# Every target of this directory and those below it.
function(vt_all_targets out dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(child ${children})
        vt_all_targets(below ${child})
        list(APPEND targets ${below})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Does TARGET reach LINK through its links? The widget-chain search, asked for another module.
function(vt_reaches out target link)
    set(VT_WIDGET_MODULES ${link})
    vt_widget_chain(chain ${target})
    if(chain)
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# The program's, its modules' and its tools' sources, one translation unit per target: most of a
# source's compile is the Qt and standard headers it includes, parsed again for each source
# otherwise. Names in a file's anonymous namespace must therefore be unique within its library.
function(vt_unity_sources targets)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        get_target_property(dir ${target} SOURCE_DIR)
        if(NOT type MATCHES "^(STATIC_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$"
           OR NOT (dir MATCHES "^${PROJECT_SOURCE_DIR}/(src|tools)(/|$)"))
            continue()
        endif()
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
        # A source included into a unity source counts as a header to GCC, which then warns of
        # every class holding a type of an anonymous namespace.
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endforeach()
endfunction()

# Gives every test program of the tree its kind's precompiled header and its unity build. Called
# once, after every target exists.
function(vt_reduce_build_cost)
    vt_all_targets(targets ${PROJECT_SOURCE_DIR})
    if(VT_UNITY_SOURCES)
        vt_unity_sources("${targets}")
    endif()
    if(NOT VT_PRECOMPILE_HEADERS AND NOT VT_UNITY_TESTS)
        return()
    endif()
    if(VT_UNITY_TESTS AND VT_BUILD_TESTS)
        foreach(file ${VT_UNITY_SEPARATE})
            get_filename_component(folder ${PROJECT_SOURCE_DIR}/${file} DIRECTORY)
            set_property(SOURCE ${PROJECT_SOURCE_DIR}/${file} DIRECTORY ${folder}
                PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
        endforeach()
    endif()
    if(VT_PRECOMPILE_HEADERS AND TARGET vt_test_support)
        vt_pch_host(vt_pch_test_core HEADERS ${VT_PCH_CORE} ${VT_PCH_TEST_EXTRA} DEPS Qt6::Gui GTest::gtest)
        vt_pch_host(vt_pch_test_widgets HEADERS ${VT_PCH_WIDGETS} ${VT_PCH_TEST_EXTRA}
            DEPS Qt6::Widgets GTest::gtest)
    endif()
    foreach(target ${targets})
        if(NOT target MATCHES "^test_")
            continue()
        endif()
        vt_reaches(gui ${target} Qt6::Gui)
        if(NOT gui)
            continue()
        endif()
        vt_widget_chain(widgets ${target})
        if(widgets)
            set(kind test_widgets)
        else()
            set(kind test_core)
        endif()
        if(VT_PRECOMPILE_HEADERS AND TARGET vt_pch_${kind})
            vt_reuse_pch(${target} vt_pch_${kind})
        endif()
        if(VT_UNITY_TESTS)
            set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
            # A test file included into a unity source counts as a header to GCC, which then
            # warns of every fixture in an anonymous namespace.
            target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
        endif()
    endforeach()
endfunction()
