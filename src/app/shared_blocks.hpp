// Every shared data block of the run, with its owner, its units and its
// reset, and the replaceable routine tables (seams) that tests fill with
// doubles.  reset_run_state() puts them all back to their start-up state.
//
// A block is one struct behind one accessor, spelled in lower case after
// the block (mooring_system(), io_units()), with its limits as named
// constants in the owner's header and a reset spelled reset_<block>().
// The model holds SI units (N, N m, m, kg, s, rad); the dialogue, the files
// and the prints convert.
//
// Block               Owner (header)                     Units / content                    Reset
// ------------------- ---------------------------------- ---------------------------------- ---------------------------
// options, registry   shell/options, shell/registry      command-line options, routines     reset_options, reset_registry
// system queries      platform/winsys/winsys             host, user, OS, machine number     reset_queries
// params              utility/params                     named parameters, run mode         reset_params
// file names          utility/file_names                 unit pair, temporary names         reset_file_names
// system ident        utility/system_ident               kept identification values         reset_system_ident
// version counter     utility/text_utils                 next "VERSION_n"                   reset_version_counter
// closing hooks       utility/run_stop                   routines run when the run stops    reset_closing_hooks
// graphics_state,     graphics/core/kvgl_state               kernel state and error block,      reset_graphics_state,
//   device_interface,                                    kernel-driver record, character    reset_device_interface,
//   character_code_table                                 codes and default fill patterns    reset_character_code_table
// driver registry     graphics/core/kvgl_device              driver by device index             reset_driver_registry
// graphics_input_state, graphics/core/graphics_dialogue    dialogue switches, layout (pixels), reset_graphics_input_state,
//   history_store,                                       history ring, the line reader's    reset_history_store,
//   read_line_store                                      answer and pick list               reset_read_line_store
// ps_state            graphics/drivers/ps_driver         PostScript driver state (dots)     reset_ps_state
// svg_state,         graphics/drivers/svg_driver        SVG driver state (units),          reset_svg_state
//   svg_colour_table                                     its colour table
// cgm_driver_state,  graphics/drivers/cgm_driver        CGM driver state (VDC),            reset_cgm_driver_state
//   cgm_pattern_sizes                                    user pattern sizes of the run
// polygon_clipper     graphics/core/kvgl_geometry            plane records of the polygon clip  reset_polygon_clipper
// driver_io,          graphics/core/kvgl_driver_support      replaceable write/read/sleep,      reset_driver_io,
//   driver_line_buffer,                                  byte-stream drivers' output line,  reset_driver_line_buffer,
//   word_store                                           dynamic word store (32-bit words)  reset_word_store
// store_driver_state, graphics/core/kvgl_picture_memory      the picture-memory writers' state  reset_store_driver_state,
//   picture_recorder                                     (recorder, replay, identification) reset_picture_recorder
// segment_store       graphics/core/kvgl_segment_store       segment store: current segment     reset_segment_store
// segment_file_state  graphics/core/kvgl_segment_file        segment files: descriptors, pages  reset_segment_file_state
// pen_plot_state,     graphics/drivers/penplot_driver    pen-plot driver state, record      reset_pen_plot_state,
//   pen_plot_buffer                                      writer                             reset_pen_plot_buffer
// command_file_state  graphics/drivers/cmdfile_driver    command file driver state          reset_command_file_state
// desktop             platform/winsys/desktop            virtual desktop: windows, events   reset_desktop
// win_state           graphics/drivers/win_layer         screen layer: window table, colours reset_win_state
// screen_state        graphics/drivers/win_driver        screen driver: windows, drawing    reset_screen_state
// printers            platform/winsys/printer            virtual printer: paper, documents  reset_printers
// prn_state           graphics/drivers/prn_layer         printer layer: page, colours, font reset_prn_state
// printer_state       graphics/drivers/prn_driver        printer driver: page, drawing      reset_printer_state
// hpgl_state          graphics/drivers/hpgl_driver       HP-GL plotter driver state         hpgl::reset_hpgl_state
//                                                        (plotter units)
// hpgl2_state         graphics/drivers/hpgl2_driver      HP-GL/2 driver state (plotter u.)  reset_hpgl2_state
// message_state       msglib/messag                      message buffer and levels          reset_message_state
// dlg_switches, line, dialogue/dlg_switches, dlg_line,      switches, line layer, macro levels reset_dlg_switches,
//   macro_levels        dlg_macro                                                            reset_dlg_line, reset_dialogue
// table_interp_state  numerics/table_interp              error text, last search index      reset_table_interp_state
// io_units            services/io_units                  unit numbers of the run            reset_io_units
// app_run_state       services/run_state                 status, menu state, position (m,   reset_app_run_state
//                                                        rad), duration (s), reference (m)
// run_heading         services/report_heading            report heading, line counter       reset_run_heading
// plot_file_series,   presentation/plot_frame            plot-file series (S, K), caption   reset_plot_file_series,
//   plot_caption                                         lines of the result plots          reset_plot_caption
// lts_saved_values    services/lts                       long-term result list              reset_lts
// stats_settings      services/stats_settings            run-wide settings words            reset_stats_settings
// equal_tol           hydro/readers/real_equal_tol       comparison tolerance               reset_equal_tol
// zvf_reader_state    hydro/readers/zvf_records          interface file opened once, its    reset_zvf_reader_state
//                                                        gravity and density (file units)
// dhs_control,        records/dhs/dhs_control,           record library control block, work reset_dhs_blocks (all of
//   dhs_buffer_control, word_files, unit_open          area W (words), pool settings,     the data handling system)
//   dhs_cd_control,                                      swap flags, byte-order modes
// md_open_state       records/dhs/md_files               integer data type the MD-file open reset_md_open_state
//                                                        met last
// split mode          records/dhs/split_mode             results-file split mode            reset_split_mode
// swapped text        records/dhs/swapped_text           text groups of other-order files   reset_swapped_text_groups
// result_file_table   records/results/result_table       results-layer slots, groups        reset_result_file_table
// toolkit_file_slots  records/results/toolkit            CD-array slots, MD-file units      reset_toolkit_file_slots
// chunk_state         records/results/results_layer      record chunks of the output file   reset_chunk_state
// mooring_sizes,      model/mooring_system               lines, characteristics, segments,  reset_model_store (all of
//   mooring_system,                                      buoys (SI), line views             the model store), and
//   line_views                                                                               reset_mooring_sizes,
//                                                                                            reset_mooring_system,
//                                                                                            reset_line_views
// thruster_arrays,    model/thruster_system              thrusters (N, m, rad), DP settings reset_thruster_arrays,
//   ata_system,                                          curves (m)                         reset_ata_system,
//   curve_sets                                                                               reset_curve_sets
// env_state, gamjon,  model/env_state                    sea state (m, s, rad), current      reset_env_state, reset_gamjon,
//   current_profile                                      profile (m, m/s, rad)              reset_current_profile
// wind_params         model/wind_params                  wind (m/s, m, rad)                 reset_wind_params
// fixed_force         model/fixed_force                  fixed force (N, N m) and point (m) reset_fixed_force
// line_rao_data       model/line_rao_data                line transfer functions            reset_line_rao_data
// vessel_hydro_data,  model/vessel_hydro_data            vessel hydrodynamic tables (SI)    reset_vessel_hydro_data,
//   vessel_data_texts                                    and their identification texts     reset_vessel_data_texts
// licha1, catline     statics/catline_characteristic,    kept state and counters of the     reset_licha1_state,
//   counters            statics/catline_solver           catenary solution                  reset_catline_counters
// xlzlten_hint        statics/characteristic_tables      last table interval used           reset_xlzlten_hint
// characteristic_    statics/characteristic_tables      lines read past their table or     reset_characteristic_
//   excursions                                           breaking strength (m, N)             excursions
// fem_line_state      statics/fem_config                 finite-element line model          reset_fem_line_state
// wave_spectrum       loads/wave_spectrum_store          directional spectrum (m2 s/rad)    reset_wave_spectrum
// wind_iso_state      loads/wind_spectrum                kept ISO wind values               reset_wind_iso
// lf_kept_pair        motions/lf_stochastic              last LF covariance pair (m2, ...)  reset_lf_kept_pair
// lf_stored_model     motions/lf_motion_stats            LF model kept between statistics   reset_lf_stored_model
// vessel_motion_kept  motions/vessel_motion              line of the fairlead motion        reset_vessel_motion_kept
// spec_force_point    motions/spec_force                 point of the specific force (m)    reset_spec_force_point
// transient_kept      menus/transient_command            fixed point, critical direction    reset_transient_kept
//                                                        (m, rad), point of the motion (m)
// fem_vessel_rao      linedyn/freadm                     vessel transfer functions in the   reset_fem_vessel_rao
//                                                        line model's axes, their key
// freadm_work         linedyn/freadm                     line model work arrays kept        reset_freadm_work
//                                                        between calls
// kept answers        menus/env_dialogue, env_file_reader, defaults kept between calls      reset_env_dialogue,
//                       sysread_menu, modify_wddc,                                           reset_reaenv, reset_reasys_state,
//                       modlin_editor, app/top_menus                                         reset_modwddmp, reset_modlin_kept,
//                                                                                            reset_mooring_menu_kept
//
// Seams.  Where a routine calls another through a table of routines, the
// table is a struct of std::function members named after the routines it
// holds, reached through one accessor (<subsystem>_commands() for what a
// menu runs, <subsystem>_services() for what a computation calls), filled
// with the real routines by default and put back by its reset:
// statics_commands, loads_commands, motions_commands, tension_commands,
// system_menu_commands (menus); getcur_services, projection_services,
// result_plot_services, transient_plot_graphics (presentation);
// importer_entries, import_readers (hydro/import);
// inimoor_services (statics);
// total_force_services, equilibrium_services (loads); linedyn_services
// (linedyn); motions_services (motions); tension_services (tension);
// modsys_services, precal_services, transient_services, maxten_services (menus).
#pragma once

namespace talvex {

// Every block and every seam above back to its start-up state.  Open units
// are not closed.  For tests.
void reset_run_state();

}  // namespace talvex
