// Stand-ins for the vessel-data importers that do not exist yet.  Each
// writes on the output unit that it is not available yet and fails with
// status -1, so that nothing is reported as read.
#pragma once

#include <span>
#include <string>

namespace talvex {

void READ_MASS_DATA(int file_type, int input_unit, int output_unit, int& status);
void RWFMTRA(const std::string& file, int file_type, float& depth, int input_unit, int output_unit,
             int& status);
void RWACOF(const std::string& file, int file_type, int& wddc_status, std::span<float> position,
            int input_unit, int output_unit, int& status);

}  // namespace talvex
