# Draws the application's pictures at build time (resources/make_pictures.py, from the shared
# graphics-board tables) and compiles them, named by their exact resource names, into the
# library that includes this file. The picture accessors (platform/Pictures.h) load them.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(_kw_pic_script "${PROJECT_SOURCE_DIR}/resources/make_pictures.py")
set(_kw_pic_tables "${PROJECT_SOURCE_DIR}/data/graphicsboard/RevIdozTables.h")
set(_kw_pic_out "${PROJECT_BINARY_DIR}/resources")

execute_process(
  COMMAND "${Python3_EXECUTABLE}" "${_kw_pic_script}" --list
  OUTPUT_VARIABLE _kw_pic_files
  OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
list(TRANSFORM _kw_pic_files PREPEND "${_kw_pic_out}/")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_kw_pic_script}")

add_custom_command(
  OUTPUT ${_kw_pic_files}
  COMMAND "${Python3_EXECUTABLE}" "${_kw_pic_script}" --tables "${_kw_pic_tables}" --out "${_kw_pic_out}"
  DEPENDS "${_kw_pic_script}" "${_kw_pic_tables}"
  COMMENT "Drawing the pictures"
  VERBATIM)
add_custom_command(
  OUTPUT "${_kw_pic_out}/qrc_pictures.cpp"
  COMMAND Qt6::rcc --name pictures --output "${_kw_pic_out}/qrc_pictures.cpp" "${_kw_pic_out}/pictures.qrc"
  DEPENDS ${_kw_pic_files}
  COMMENT "Compiling the pictures into resources"
  VERBATIM)
