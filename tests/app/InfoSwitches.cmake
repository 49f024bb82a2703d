# cmake -DPROGRAM=<Vantorigo> -DPACKAGE_FILE=<build>/package-file.txt -DSCRATCH=<folder> -P InfoSwitches.cmake
# "--version" prints the build the package is named with and "--help" the usage, both on standard
# output with nothing on the error output, and the program ends with code 0 without starting a
# station. Run in a scratch home, so that a program that did start touches nothing real.
file(READ "${PACKAGE_FILE}" package)
if(NOT package MATCHES "^vantorigo_([^_]+)_")
    message(FATAL_ERROR "No version in the package's name: ${package}")
endif()
set(package_build "${CMAKE_MATCH_1}")

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
set(ENV{HOME} "${SCRATCH}")
set(ENV{XDG_CONFIG_HOME} "${SCRATCH}/config")
set(ENV{XDG_DATA_HOME} "${SCRATCH}/data")
set(ENV{VANTORIGO_ROOT} "${SCRATCH}/drives")
unset(ENV{VANTORIGO_MODE})

# A program that ignored the switch would wait at its login window: the limit only ends that wait.
function(run_switch switch)
    execute_process(COMMAND "${PROGRAM}" ${switch} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code
                    TIMEOUT 120)
    if(NOT code STREQUAL "0")
        message(FATAL_ERROR "${switch}: exit code ${code} (0 expected); output: ${out}${err}")
    endif()
    if(NOT err STREQUAL "")
        message(FATAL_ERROR "${switch}: something on the error output: ${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()

run_switch(--version)
if(NOT out STREQUAL "Vantorigo ${package_build}\n")
    message(FATAL_ERROR "--version printed \"${out}\", \"Vantorigo ${package_build}\" expected (the package's build)")
endif()

run_switch(--help)
foreach(line "Uso: Vantorigo [--help | --version]" "  --version " "  -rk2010 -c:CODICE")
    string(FIND "${out}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "--help lacks \"${line}\": ${out}")
    endif()
endforeach()
message("--version and --help answer as expected")
