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
# batches are named after the folder, so no batch mixes two).  File i goes
# to batch floor(n * m_i / total), where m_i is the byte offset of the
# file's middle in the folder's sources and n the number of batches, so the
# batches come out of about equal size.
function(talvex_unity_batches folder target)
  string(REPLACE "/" "_" key "${folder}")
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
