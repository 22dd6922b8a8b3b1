/*
 * Puts every shared block and every replaceable routine table back to its start-up state in one
 * call. The calls run in six groups, in this order: foundations, run services, the model, the
 * computations' kept state, the menus' kept answers, and the seams. The seams get their real
 * routines back last.
 */
#include "app/shared_blocks.hpp"

#include "app/top_menus.hpp"
#include "dialogue/dlg_line.hpp"
#include "dialogue/dlg_macro.hpp"
#include "dialogue/dlg_switches.hpp"
#include "graphics/core/graphics_dialogue.hpp"
#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_driver_support.hpp"
#include "graphics/core/kvgl_geometry.hpp"
#include "graphics/core/kvgl_picture_memory.hpp"
#include "graphics/core/kvgl_segment_file.hpp"
#include "graphics/core/kvgl_segment_store.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/drivers/ps_driver.hpp"
#include "graphics/drivers/svg_driver.hpp"
#include "graphics/drivers/prn_driver.hpp"
#include "graphics/drivers/prn_layer.hpp"
#include "graphics/drivers/win_driver.hpp"
#include "graphics/drivers/win_layer.hpp"
#include "graphics/drivers/cgm_driver.hpp"
#include "graphics/drivers/hpgl2_driver.hpp"
#include "graphics/drivers/cmdfile_driver.hpp"
#include "graphics/drivers/penplot_driver.hpp"
#include "graphics/drivers/hpgl_driver.hpp"
#include "hydro/import/importer_entries.hpp"
#include "hydro/import/import_readers.hpp"
#include "hydro/readers/real_equal_tol.hpp"
#include "hydro/readers/zvf_records.hpp"
#include "linedyn/freadm.hpp"
#include "loads/equilibrium_solver.hpp"
#include "motions/motion_services.hpp"
#include "motions/lf_motion_stats.hpp"
#include "motions/lf_stochastic.hpp"
#include "motions/spec_force.hpp"
#include "motions/vessel_motion.hpp"
#include "loads/total_force_services.hpp"
#include "loads/wave_spectrum_store.hpp"
#include "loads/wind_spectrum.hpp"
#include "menus/env_dialogue.hpp"
#include "menus/env_file_reader.hpp"
#include "menus/loads_commands.hpp"
#include "menus/modify_wddc.hpp"
#include "menus/modlin_editor.hpp"
#include "menus/modsys_menu.hpp"
#include "menus/motions_commands.hpp"
#include "menus/transient_command.hpp"
#include "menus/maxten.hpp"
#include "menus/precal_command.hpp"
#include "menus/statics_commands.hpp"
#include "menus/sysread_menu.hpp"
#include "menus/system_menu_commands.hpp"
#include "menus/tension_commands.hpp"
#include "tension/tension_services.hpp"
#include "model/env_state.hpp"
#include "model/fixed_force.hpp"
#include "model/line_rao_data.hpp"
#include "model/mooring_system.hpp"
#include "model/vessel_hydro_data.hpp"
#include "model/wind_params.hpp"
#include "msglib/messag.hpp"
#include "numerics/table_interp.hpp"
#include "platform/winsys/desktop.hpp"
#include "platform/winsys/printer.hpp"
#include "platform/winsys/winsys.hpp"
#include "presentation/distance_calc.hpp"
#include "presentation/plot_frame.hpp"
#include "presentation/result_plots.hpp"
#include "presentation/projection_plots.hpp"
#include "presentation/transient_plots.hpp"
#include "records/dhs/dhs_blocks.hpp"
#include "records/dhs/md_files.hpp"
#include "records/dhs/split_mode.hpp"
#include "records/dhs/swapped_text.hpp"
#include "records/results/result_table.hpp"
#include "records/results/results_layer.hpp"
#include "records/results/toolkit.hpp"
#include "services/io_units.hpp"
#include "services/lts.hpp"
#include "services/report_heading.hpp"
#include "services/run_state.hpp"
#include "services/stats_settings.hpp"
#include "shell/options.hpp"
#include "shell/registry.hpp"
#include "statics/catline_characteristic.hpp"
#include "statics/catline_solver.hpp"
#include "statics/characteristic_tables.hpp"
#include "statics/fem_config.hpp"
#include "statics/inimoor.hpp"
#include "utility/file_names.hpp"
#include "utility/params.hpp"
#include "utility/run_stop.hpp"
#include "utility/system_ident.hpp"
#include "utility/text_utils.hpp"

namespace talvex {

void reset_run_state() {
    // Foundations.
    reset_options();
    reset_registry();
    winsys::reset_queries();
    // Named parameters and the run mode, file names, kept identification values, and the routines
    // that run when the run stops.
    reset_params();
    reset_file_names();
    reset_system_ident();
    // Restarts the VERSION_n numbering, so the next registered version routine is numbered as at
    // start-up.
    reset_version_counter();
    reset_closing_hooks();
    reset_message_state();
    // Graphics kernel: state and error block, kernel-driver record, character codes with default
    // fill patterns, the driver-by-device table, and the graphics dialogue's switches, history
    // ring and line-reader answer.
    kvgl::reset_graphics_state();
    kvgl::reset_device_interface();
    kvgl::reset_character_code_table();
    kvgl::reset_driver_registry();
    kvgl::reset_graphics_input_state();
    kvgl::reset_history_store();
    kvgl::reset_read_line_store();
    // Byte-stream drivers and their support: PostScript, SVG and CGM state, the clipper's plane
    // records, the replaceable write/read/sleep routines, the output line and the word store.
    kvgl::ps::reset_ps_state();
    kvgl::svg::reset_svg_state();
    kvgl::cgm::reset_cgm_driver_state();
    kvgl::reset_polygon_clipper();
    kvgl::reset_driver_io();
    kvgl::reset_driver_line_buffer();
    kvgl::reset_word_store();
    // Picture memory, segments and segment files, then the pen-plot and command-file drivers.
    kvgl::reset_store_driver_state();
    kvgl::reset_picture_recorder();
    kvgl::reset_segment_store();
    kvgl::reset_segment_file_state();
    kvgl::penplot::reset_pen_plot_state();
    kvgl::penplot::reset_pen_plot_buffer();
    kvgl::cmdfile::reset_command_file_state();
    // Screen and printer each go through the same three levels: the virtual device, its layer and
    // its driver.
    reset_windows();
    winsys::reset_desktop();
    kvgl::reset_win_state();
    kvgl::reset_screen_state();
    kvgl::reset_prn_state();
    kvgl::reset_printer_state();
    winsys::reset_printers();
    kvgl::hpgl::reset_hpgl_state();
    kvgl::hpgl2::reset_hpgl2_state();
    // Per the block table, reset_dialogue covers the macro levels.
    reset_dialogue();
    reset_table_interp_state();
    // Run services.
    reset_io_units();
    reset_app_run_state();
    reset_run_heading();
    reset_plot_file_series();
    reset_plot_caption();
    reset_lts();
    reset_stats_settings();
    reset_equal_tol();
    reset_zvf_reader_state();
    // reset_dhs_blocks covers the whole data handling system: control block, work area, pool
    // settings, swap flags and byte-order modes.
    brakor::reset_dhs_blocks();
    brakor::reset_md_open_state();
    brakor::reset_split_mode();
    brakor::reset_swapped_text_groups();
    brakor::reset_result_file_table();
    brakor::reset_toolkit_file_slots();
    brakor::reset_chunk_state();
    // The model.
    reset_model_store();
    reset_env_state();
    reset_gamjon();
    reset_current_profile();
    reset_wind_params();
    reset_fixed_force();
    reset_line_rao_data();
    reset_vessel_hydro_data();
    reset_vessel_data_texts();
    // Computations.
    reset_licha1_state();
    reset_catline_counters();
    reset_xlzlten_hint();
    reset_characteristic_excursions();
    reset_fem_line_state();
    reset_wave_spectrum();
    reset_wind_iso();
    reset_fem_vessel_rao();
    reset_freadm_work();
    reset_lf_kept_pair();
    reset_lf_stored_model();
    reset_spec_force_point();
    reset_vessel_motion_kept();
    reset_transient_kept();
    // Kept answers of the menus.
    reset_env_dialogue();
    reset_reaenv();
    reset_reasys_state();
    reset_modwddmp();
    reset_modlin_kept();
    reset_mooring_menu_kept();
    // Seams.
    reset_inimoor_services();
    reset_total_force_services();
    reset_equilibrium_services();
    reset_motions_services();
    reset_linedyn_services();
    reset_statics_commands();
    reset_loads_commands();
    reset_motions_commands();
    reset_tension_commands();
    reset_tension_services();
    reset_system_menu_commands();
    reset_modsys_services();
    reset_precal_services();
    reset_transient_services();
    reset_maxten_services();
    reset_getcur_services();
    reset_importer_entries();
    reset_import_readers();
    reset_result_plot_services();
    reset_projection_services();
    reset_transient_plot_graphics();
}

}  // namespace talvex
