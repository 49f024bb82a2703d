# Fails when a source of a widget-free library includes a header of a window folder (a library not
# declared WIDGET_FREE, or a run-time module), or names a widget module's header with its module
# prefix ("QtWidgets/QWidget"): the Qt Core include path would still find that one, while a bare
# widget header fails to compile there by itself (vt_check_widget_free).
# Run as a script: cmake -DSRC=<src folder> -DWIDGET_FREE_FOLDERS=<a,b/c> -DWINDOW_FOLDERS=<d,e> -P LayerCheck.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" widget_free_folders "${WIDGET_FREE_FOLDERS}")
string(REPLACE "," ";" window_folders "${WINDOW_FOLDERS}")
set(widget_modules QtWidgets QtPrintSupport QtMultimediaWidgets QtSvgWidgets QtOpenGLWidgets QtCharts)
set(violations "")
foreach(folder ${widget_free_folders})
    # A sub-folder is a library of its own, checked for itself.
    file(GLOB files ${SRC}/${folder}/*.h ${SRC}/${folder}/*.cpp)
    foreach(file ${files})
        file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(line ${includes})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" header "${line}")
            get_filename_component(header_folder "${header}" DIRECTORY)
            string(REGEX MATCH "^[A-Za-z0-9_]+" header_module "${header}")
            if(header_folder IN_LIST window_folders OR (header_folder AND header_module IN_LIST widget_modules))
                file(RELATIVE_PATH rel ${SRC} ${file})
                list(APPEND violations "src/${rel}: ${header}")
            endif()
        endforeach()
    endforeach()
endforeach()
if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "Widget-free libraries must not include widget or window headers:\n  ${text}")
endif()
