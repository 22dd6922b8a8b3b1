/*
 * Fills the graphics kernel's device table with the program's drivers, each registered under its
 * own device index: PostScript, SVG, pen plot, command file, screen, printer, five HPGL indexes,
 * CGM and HPGL2. AppMain calls it once, right after kvgl::KVGL() and before the first font choice.
 */
#include "app/graphics_driver_table.hpp"

#include "graphics/core/kvgl_device.hpp"
#include "graphics/drivers/cgm_driver.hpp"
#include "graphics/drivers/cmdfile_driver.hpp"
#include "graphics/drivers/hpgl_driver.hpp"
#include "graphics/drivers/hpgl2_driver.hpp"
#include "graphics/drivers/penplot_driver.hpp"
#include "graphics/drivers/prn_driver.hpp"
#include "graphics/drivers/ps_driver.hpp"
#include "graphics/drivers/svg_driver.hpp"
#include "graphics/drivers/win_driver.hpp"

namespace talvex {

void install_graphics_drivers() {
    kvgl::register_driver(kvgl::ps::POSTSCRIPT_DEVICE_INDEX, &kvgl::ps::postscript_driver());
    kvgl::register_driver(kvgl::svg::SVG_DEVICE_INDEX, &kvgl::svg::svg_driver());
    kvgl::register_driver(kvgl::penplot::PEN_PLOT_DEVICE_INDEX, &kvgl::penplot::pen_plot_driver());
    kvgl::register_driver(kvgl::cmdfile::COMMAND_FILE_DEVICE_INDEX, &kvgl::cmdfile::command_file_driver());
    kvgl::register_driver(kvgl::SCREEN_DEVICE_INDEX, &kvgl::screen_driver());
    kvgl::register_driver(kvgl::PRINTER_DEVICE_INDEX, &kvgl::printer_driver());
    // Each of the five HPGL indexes is registered with the driver that hpgl_driver returns for
    // that same index, not with one shared driver.
    for (int index : {kvgl::hpgl::HPGL_DEVICE_INDEX_T4, kvgl::hpgl::HPGL_DEVICE_INDEX_T9, kvgl::hpgl::HPGL_DEVICE_INDEX_T18,
                      kvgl::hpgl::HPGL_DEVICE_INDEX_T80, kvgl::hpgl::HPGL_DEVICE_INDEX_T83})
        kvgl::register_driver(index, &kvgl::hpgl::hpgl_driver(index));
    kvgl::register_driver(kvgl::cgm::CGM_DEVICE_INDEX, &kvgl::cgm::cgm_driver());
    kvgl::register_driver(kvgl::hpgl2::HPGL2_DEVICE_INDEX, &kvgl::hpgl2::hpgl2_driver());
}

}  // namespace talvex
