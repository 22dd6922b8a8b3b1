# Unity builds: each folder's library compiles its files in a few batches,
# several files to one compiler run.  The standard and project headers are
# then parsed, and their inline code compiled, once per batch rather than
# once per file, which cuts the first build's compile time to about a third.
# TALVEX_UNITY=OFF compiles file by file (as a developer may prefer while
# editing one file).
option(TALVEX_UNITY "Compile each source folder in batches of files (unity build)" ON)

# The batches are cut by size: a folder's files, in name order, fill
# batches of about TALVEX_UNITY_BATCH_BYTES bytes of source each.  Which
# files share a batch therefore changes as files grow, and no file-local
# name (anonymous namespace, static) may be defined in two files of one
# folder: fold such copies into one shared routine or name the helper for
# what it does.  tools/check_unity.py compiles each folder's files as one
# unit and names any such clash, whatever the batches are.
set(TALVEX_UNITY_BATCH_BYTES 200000 CACHE STRING "Bytes of source per unity batch")

# talvex_unity_batches(<folder> <target> <source>...): the batches of one
# folder's files in a library (a library may hold several folders: the
# batches are named after the folder, so no batch mixes two).  File i goes to batch floor(n * m_i / total), where m_i
# is the byte offset of the file's middle in the folder's sources and n the
# number of batches, so the batches come out of about equal size.
function(talvex_unity_batches folder target)
  string(REPLACE "/" "_" key "${folder}")
  # --- Until the last folder's declared exceptions are gone.
  get_property(sets GLOBAL PROPERTY TALVEX_UNITY_APART_${key})
  get_property(alone GLOBAL PROPERTY TALVEX_UNITY_ALONE_${key})
  if(sets OR alone)
    talvex_unity_declared_batches(${folder} ${target} "${sets}" "${alone}" ${ARGN})
    return()
  endif()
  # ---
  set(total 0)
  foreach(src IN LISTS ARGN)
    file(SIZE "${src}" size)
    math(EXPR total "${total} + ${size}")
  endforeach()
  math(EXPR n "(${total} + ${TALVEX_UNITY_BATCH_BYTES} - 1) / ${TALVEX_UNITY_BATCH_BYTES}")
  if(n LESS 1)
    set(n 1)
  endif()
  set(before 0)
  foreach(src IN LISTS ARGN)
    file(SIZE "${src}" size)
    math(EXPR batch "${n} * (${before} + ${size} / 2) / (${total} + 1)")
    set_source_files_properties("${src}" PROPERTIES UNITY_GROUP "${key}_${batch}")
    math(EXPR before "${before} + ${size}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# --- Declared exceptions of the folders whose files still clash.  This
# section to the end of the file, and the marked lines above, go as one
# once no talvex_unity_apart/alone line is left.
# Many files keep small helpers of their own, file-local (in an anonymous
# namespace or static), and several files of one folder use the same names.
# talvex_unity_apart(<folder> <file>...): these files each define a
# file-local name that the others define too; no two of them share a batch.
# talvex_unity_alone(<folder> <file>...): these files define a file-local
# name that a header of the folder declares as well (brought in by a
# using-directive elsewhere); each is compiled alone.
# A clash shows as a redefinition or an ambiguous call in a unity batch:
# name the files here.  `nm -C` on the objects of a TALVEX_UNITY=OFF build at
# -O0 with -fkeep-static-functions lists each file's file-local names.
function(talvex_unity_apart folder)
  string(REPLACE "/" "_" key "${folder}")
  string(JOIN "," set ${ARGN})
  set_property(GLOBAL APPEND PROPERTY TALVEX_UNITY_APART_${key} "${set}")
endfunction()
function(talvex_unity_alone folder)
  string(REPLACE "/" "_" key "${folder}")
  set_property(GLOBAL APPEND PROPERTY TALVEX_UNITY_ALONE_${key} ${ARGN})
endfunction()

# talvex_unity_declared_batches(<folder> <target> <source>...): the batches
# of a folder that still names files here; each file goes to the first
# batch that holds none of the files it must stay apart from.
function(talvex_unity_declared_batches folder target sets alone)
  set(names)
  foreach(src IN LISTS ARGN)
    get_filename_component(file "${src}" NAME)
    list(APPEND names "${file}")
  endforeach()
  string(REPLACE "," ";" named "${sets}")
  foreach(m IN LISTS named alone)
    if(NOT m IN_LIST names)
      message(FATAL_ERROR "Unity batches of ${folder}: no file ${m} in src/${folder}")
    endif()
  endforeach()
  foreach(src IN LISTS ARGN)
    get_filename_component(file "${src}" NAME)
    if(file IN_LIST alone)
      set_source_files_properties("${src}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      continue()
    endif()
    set(taken)
    foreach(set IN LISTS sets)
      string(REPLACE "," ";" members "${set}")
      if(file IN_LIST members)
        foreach(m IN LISTS members)
          if(DEFINED batch_${m})
            list(APPEND taken ${batch_${m}})
          endif()
        endforeach()
      endif()
    endforeach()
    set(b 0)
    while(b IN_LIST taken)
      math(EXPR b "${b} + 1")
    endwhile()
    set(batch_${file} ${b})
    set_source_files_properties("${src}" PROPERTIES UNITY_GROUP "${b}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

talvex_unity_apart(graphics/drivers prn_driver.cpp win_driver.cpp)
talvex_unity_apart(graphics/drivers prn_layer.cpp win_layer.cpp)
talvex_unity_apart(graphics/drivers win_driver.cpp win_driver_input.cpp)
