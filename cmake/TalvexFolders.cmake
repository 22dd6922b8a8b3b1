# The source folders of the system and the floors they stand on.
#
# Each talvex_folder() call names one folder of src/ and, after USES, the
# folders whose headers it may include.  A folder may only use folders
# declared before it, so the list reads bottom to top and the graph of
# folder dependencies has no cycle.  tools/check_layers.py reads these calls
# and refuses an include that is not declared here; the CMake libraries are
# linked along the same declarations (no rescan group).
#
# Floors, bottom to top:
#   platform    record I/O on numbered units, operating-system queries
#   shell       command-line options, named-routine registry, window layer
#   utility     text, file names, print file, parameters, the stop exception
#   graphics/core, msglib, dialogue
#   numerics    tables (the vessel data's resizable HydroArray among them),
#               interpolation, integration, kinematics, LAPACK
#   services    error reports, units, file administration, long-term store,
#               report heading, run state, statistics settings
#   records, hydro/readers
#   model       stores and readers of the mooring system and the vessel
#   statics     line statics, characteristic tables, mooring initialisation
#   loads       forces, spectra, equilibrium solution, stiffness
#   linedyn, motions, tension
#   hydro/import, presentation, graphics/drivers
#   menus       the menus, editors and commands of every subsystem
#   app         the main program, the top-level menus and the entry

set(TALVEX_FOLDERS)
# The folders of the dialogue, the menus, the graphics, the printouts and the
# operating-system services do no heavy arithmetic: a Release build compiles
# them with -O2 rather than -O3 (a fifth less compile time; the program runs
# no slower, its time is spent in the computing folders).
set(TALVEX_O2_FOLDERS platform/winsys shell utility graphics/core msglib dialogue services
  presentation graphics/drivers menus app)
include("${CMAKE_CURRENT_LIST_DIR}/TalvexUnity.cmake")

# talvex_folder(<folder> [USES <folder>...]): builds talvex_<folder> from
# every .cpp file in src/<folder> (an interface library while the folder has
# no source yet) and links it to the folders it uses.
function(talvex_folder folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES")
  string(REPLACE "/" "_" name "talvex_${folder}")
  foreach(dep IN LISTS arg_USES)
    if(NOT dep IN_LIST TALVEX_FOLDERS)
      message(FATAL_ERROR "${folder} uses ${dep}, which is not declared below it")
    endif()
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp")
  list(FILTER sources EXCLUDE REGEX "/src/app/main\\.cpp$")
  set(deps talvex_lapack)
  foreach(dep IN LISTS arg_USES)
    string(REPLACE "/" "_" depname "talvex_${dep}")
    list(APPEND deps ${depname})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    if(folder IN_LIST TALVEX_O2_FOLDERS)
      target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-O2>)
    endif()
    if(TALVEX_UNITY)
      talvex_unity_batches(${folder} ${name} ${sources})
    endif()
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${deps})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${deps})
  endif()
  list(APPEND TALVEX_FOLDERS ${folder})
  set(TALVEX_FOLDERS ${TALVEX_FOLDERS} PARENT_SCOPE)
  set(TALVEX_LIBS ${TALVEX_LIBS} ${name} PARENT_SCOPE)
endfunction()

talvex_folder(platform/fio)
talvex_folder(platform/winsys USES platform/fio)
talvex_folder(shell USES platform/fio platform/winsys)
talvex_folder(utility USES shell platform/fio platform/winsys)
talvex_folder(graphics/core USES utility shell platform/fio platform/winsys)
talvex_folder(msglib USES utility shell platform/fio platform/winsys)
talvex_folder(dialogue USES graphics/core utility shell platform/fio platform/winsys)
talvex_folder(numerics USES dialogue utility platform/fio)
talvex_folder(services USES numerics dialogue msglib utility shell platform/fio platform/winsys)
talvex_folder(records/dhs USES services msglib utility shell platform/fio platform/winsys)
talvex_folder(records/results USES records/dhs services msglib utility platform/fio)
talvex_folder(hydro/readers
  USES records/results records/dhs services numerics dialogue msglib utility platform/fio)
talvex_folder(model USES services numerics dialogue msglib utility platform/fio)
talvex_folder(statics USES model services numerics dialogue msglib utility platform/fio)
talvex_folder(loads
  USES statics model hydro/readers services numerics dialogue msglib utility platform/fio)
talvex_folder(linedyn
  USES loads statics model services numerics dialogue msglib utility platform/fio)
talvex_folder(motions
  USES linedyn loads statics model services numerics dialogue msglib utility platform/fio)
talvex_folder(tension
  USES motions linedyn loads statics model services numerics dialogue msglib utility platform/fio)
talvex_folder(hydro/import
  USES hydro/readers records/results records/dhs model services numerics dialogue msglib
       utility platform/fio)
talvex_folder(presentation
  USES linedyn motions tension loads statics model services numerics graphics/core dialogue
       msglib utility shell platform/fio)
talvex_folder(graphics/drivers
  USES numerics dialogue msglib graphics/core utility shell platform/fio platform/winsys)
talvex_folder(menus
  USES presentation graphics/drivers hydro/import linedyn motions tension loads statics model
       hydro/readers records/results records/dhs services numerics dialogue msglib
       graphics/core utility shell platform/fio platform/winsys)
talvex_folder(app
  USES menus presentation graphics/drivers hydro/import linedyn motions tension loads statics
       model hydro/readers records/results records/dhs services numerics dialogue msglib
       graphics/core utility shell platform/fio platform/winsys)
