# Unity builds: each folder's library compiles its files in a few batches,
# several files to one compiler run.  The standard and project headers are
# then parsed, and their inline code compiled, once per batch rather than
# once per file, which cuts the first build's compile time to about a third.
# TALVEX_UNITY=OFF compiles file by file (as a developer may prefer while
# editing one file).
option(TALVEX_UNITY "Compile each source folder in batches of files (unity build)" ON)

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

# talvex_unity_batches(<folder> <target> <source>...): the batches of one
# folder's library; each file goes to the first batch that holds none of
# the files it must stay apart from.
function(talvex_unity_batches folder target)
  string(REPLACE "/" "_" key "${folder}")
  get_property(sets GLOBAL PROPERTY TALVEX_UNITY_APART_${key})
  get_property(alone GLOBAL PROPERTY TALVEX_UNITY_ALONE_${key})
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

talvex_unity_apart(numerics characteristic_interp.cpp table_lookup.cpp)
talvex_unity_apart(records/dhs buffer_pool.cpp buffered_io.cpp cd_blocks.cpp dhs_control.cpp)
talvex_unity_apart(records/dhs cd_blocks.cpp md_transfers.cpp)
talvex_unity_apart(records/dhs md_close.cpp md_open.cpp)
talvex_unity_apart(records/dhs unit_open.cpp unit_transfer.cpp)
talvex_unity_apart(records/dhs cd_arrays.cpp start_up.cpp)
talvex_unity_apart(records/dhs buffered_io.cpp cd_arrays.cpp)
talvex_unity_apart(records/dhs dhs_control.cpp md_open.cpp split_mode.cpp unit_open.cpp)
talvex_unity_alone(records/dhs buffer_pool.cpp buffered_io.cpp cd_blocks.cpp dhs_control.cpp)
talvex_unity_apart(records/results pointer_tables.cpp records_read.cpp results_local.cpp)
talvex_unity_apart(records/results copy_file.cpp results_local.cpp)
talvex_unity_apart(records/results result_files.cpp toolkit.cpp)
talvex_unity_alone(records/results result_table.cpp)
talvex_unity_apart(hydro/readers zvf_drift.cpp zvf_motion.cpp)
talvex_unity_apart(hydro/readers rmatzo.cpp rwfmtzo.cpp)
talvex_unity_apart(hydro/readers rmawam.cpp wamit.cpp)
talvex_unity_apart(hydro/readers rdraco_old.cpp rwfmtzo.cpp)
talvex_unity_apart(hydro/readers rwctzo.cpp rwfmtzo.cpp)
talvex_unity_apart(hydro/readers rdraco_old.cpp rwctzo.cpp)
talvex_unity_apart(hydro/readers mirror_coef.cpp rao_store.cpp wamit.cpp)
talvex_unity_apart(statics inimoor.cpp line_state_init.cpp)
talvex_unity_apart(statics fem_characteristic.cpp fem_config.cpp)
talvex_unity_apart(statics characteristic_tables.cpp fem_config.cpp)
talvex_unity_alone(statics linecomp_dispatch.cpp)
talvex_unity_apart(linedyn fd_driver.cpp fd_sea_state.cpp fd_spectra.cpp fd_tension_stats.cpp
  fd_vessel_motion.cpp)
talvex_unity_apart(tension dynlin.cpp line_tension_models.cpp tenopt.cpp)
talvex_unity_apart(hydro/import calc_wddc.cpp slender_rao.cpp slender_wamadm.cpp)
talvex_unity_apart(hydro/import import_readers.cpp importer_entries.cpp)
talvex_unity_apart(hydro/import rdraco.cpp rwinco.cpp)
talvex_unity_apart(hydro/import rwacof.cpp rwfmtra.cpp rwinco.cpp)
talvex_unity_apart(hydro/import rmass.cpp rwfmtra.cpp)
talvex_unity_apart(graphics/drivers prn_driver.cpp win_driver.cpp)
talvex_unity_apart(graphics/drivers prn_layer.cpp win_layer.cpp)
talvex_unity_apart(graphics/drivers win_driver.cpp win_driver_input.cpp)
talvex_unity_apart(menus env_dialogue.cpp move_vessel.cpp restoring_curves.cpp
  transient_command.cpp)
talvex_unity_apart(menus optimum_command.cpp print_menu.cpp sysread_menu.cpp)
talvex_unity_apart(menus modify_thrusters.cpp modlin_editor.cpp transient_command.cpp)
talvex_unity_apart(menus modlin_editor.cpp sysread_menu.cpp)
talvex_unity_apart(menus maxten.cpp modsys_menu.cpp transient_command.cpp)
talvex_unity_apart(menus loads_commands.cpp motions_commands.cpp statics_commands.cpp
  system_menu_commands.cpp tension_commands.cpp)
talvex_unity_apart(menus linecomp_single.cpp restoring_curves.cpp)
talvex_unity_apart(menus modsys_menu.cpp print_menu.cpp sysread_menu.cpp)
talvex_unity_apart(menus env_dialogue.cpp modify_questions.cpp modify_thrusters.cpp)
talvex_unity_apart(menus edit_dialogue.cpp linecomp_single.cpp mooring_command.cpp)
