# Fails when a widget-free folder includes a widget header or a header of a window folder.
# Run as a script: cmake -DSRC=<src folder> -DWIDGETS_INCLUDE=<QtWidgets include folder> -P LayerCheck.cmake
cmake_minimum_required(VERSION 3.25)
# Each feature's widget-free model lives in its folder's model/ sub-folder; the feature folder itself
# holds the windows.
set(model_folders results/model textbook/model video/model crossroads/model register/model stick/model
    maintenance/model)
set(widget_free_folders platform dataset core backup engine ${model_folders})
set(window_folders widgets shell quiz simulators results textbook video crossroads register stick maintenance options
    media network charts app)
set(violations "")
foreach(folder ${widget_free_folders})
    file(GLOB_RECURSE files ${SRC}/${folder}/*.h ${SRC}/${folder}/*.cpp)
    foreach(file ${files})
        file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(line ${includes})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" header "${line}")
            string(REGEX MATCH "^([A-Za-z0-9_]+)/" top "${header}")
            set(top_folder "${CMAKE_MATCH_1}")
            get_filename_component(header_folder "${header}" DIRECTORY)
            set(bad FALSE)
            if(header_folder IN_LIST model_folders)
                # another feature's model: widget-free too
            elseif(top AND top_folder IN_LIST window_folders)
                set(bad TRUE)
            elseif(header MATCHES "^QtWidgets/" OR (NOT header MATCHES "/" AND EXISTS "${WIDGETS_INCLUDE}/${header}"))
                set(bad TRUE)
            endif()
            if(bad)
                file(RELATIVE_PATH rel ${SRC} ${file})
                list(APPEND violations "src/${rel}: ${header}")
            endif()
        endforeach()
    endforeach()
endforeach()
if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "Widget-free folders (${widget_free_folders}) must not include widget or window headers:\n  ${text}")
endif()
