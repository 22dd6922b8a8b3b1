# The source folders of the system, lowest layers first.
set(TALVEX_FOLDERS
  platform/fio platform/winsys
  utility msglib dialogue shell app
  model numerics statics loads motions tension linedyn
  records/dhs records/results hydro/readers hydro/import
  graphics/core presentation graphics/drivers)

# talvex_folder_library(<folder> <out-var>): builds talvex_<folder> from every
# .cpp file in src/<folder> (src/shell/main.cpp is the program's own entry).
function(talvex_folder_library folder outvar)
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp")
  list(FILTER sources EXCLUDE REGEX "/src/shell/main\\.cpp$")
  if(NOT sources)
    set(${outvar} "" PARENT_SCOPE)
    return()
  endif()
  string(REPLACE "/" "_" name "talvex_${folder}")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC talvex_lapack)
  set(${outvar} ${name} PARENT_SCOPE)
endfunction()
