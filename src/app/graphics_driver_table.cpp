#include "app/graphics_driver_table.hpp"

#include "graphics/core/kvgl_device.hpp"
#include "graphics/drivers/cmdfile_driver.hpp"
#include "graphics/drivers/hpgl2_driver.hpp"
#include "graphics/drivers/penplot_driver.hpp"
#include "graphics/drivers/ps_driver.hpp"
#include "graphics/drivers/svg_driver.hpp"

namespace talvex {

void install_graphics_drivers() {
    kvgl::register_driver(kvgl::POSTSCRIPT_DEVICE_INDEX, &kvgl::postscript_driver());
    kvgl::register_driver(kvgl::SVG_DEVICE_INDEX, &kvgl::svg_driver());
    kvgl::register_driver(kvgl::PEN_PLOT_DEVICE_INDEX, &kvgl::pen_plot_driver());
    kvgl::register_driver(kvgl::COMMAND_FILE_DEVICE_INDEX, &kvgl::command_file_driver());
    kvgl::register_driver(kvgl::hpgl2::HPGL2_DEVICE_INDEX, &kvgl::hpgl2::hpgl2_driver());
}

}  // namespace talvex
