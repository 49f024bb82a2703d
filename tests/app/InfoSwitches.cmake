# cmake -DPROGRAM=<Vantorigo> -DPACKAGE_BUILD=<the package's version> -DSCRATCH=<folder> -P InfoSwitches.cmake
# "--version" prints the build the package is named with and "--help" the usage, both on standard
# output with nothing on the error output, and the program ends with code 0 without starting a
# station. Run in a scratch home, so that a program that did start touches nothing real.
if(NOT PACKAGE_BUILD MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
    message(FATAL_ERROR "No package version given: '${PACKAGE_BUILD}'")
endif()
set(package_build "${PACKAGE_BUILD}")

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
