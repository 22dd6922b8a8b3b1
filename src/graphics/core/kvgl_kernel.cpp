/*
 * Holds the kernel's entry and error machinery. Every routine starts with ENTRY_CHECK, which sets
 * up the library state on first use, counts the call, notes the routine number for error reports
 * and checks that the workstation and picture the routine needs are present. Errors go through
 * REPORT_GRAPHICS_ERROR, which splits a code into number and severity, updates the device while a
 * picture is open, hands the error block to ERROR_TRACEBACK and, from severity 3 up, closes every
 * workstation and stops the run. Two constant tables map routine numbers to names and error
 * numbers to message texts. CLOSE_ALL_DEVICES ends an open picture, closes each slot's device and
 * marks the library uninitialised, so the next entry starts afresh.
 */
#include "graphics/core/kvgl_kernel.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_segment_store.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "utility/file_names.hpp"
#include "utility/run_stop.hpp"

namespace kvgl {
namespace {

// Must stay in ascending number order, because routine_name searches it by bisection; std::array
// fills missing entries with zeros, which would sit at the end out of order, so the entry count
// must equal ROUTINE_NAME_COUNT.
constexpr std::array<RoutineName, ROUTINE_NAME_COUNT> kRoutines{{
    {1, "NITDEV"},
    {2, "RLSDEV"},
    {3, "SELDEV"},
    {4, "CLRDEV"},
    {5, "INQDRV"},
    {6, "NITBUF"},
    {7, "RLSBUF"},
    {8, "SELBUF"},
    {9, "ALOBUF"},
    {10, "NITLIB"},
    {11, "RLSLIB"},
    {12, "SELLIB"},
    {13, "CLRLIB"},
    {14, "NITOPT"},
    {15, "UPDAT"},
    {16, "DEFER"},
    {17, "KVGL"},
    {18, "REDRAW"},
    {19, "DEVOPT"},
    {20, "WINDW"},
    {21, "WINDW3"},
    {22, "CLICTL"},
    {23, "MODTRN"},
    {24, "TRAN"},
    {25, "COMP"},
    {26, "IDEN"},
    {27, "XLAT"},
    {28, "XLAT3"},
    {29, "ROTA"},
    {30, "SCAL"},
    {31, "SHEA"},
    {32, "VANS"},
    {33, "ROTAD"},
    {34, "SAVTRN"},
    {35, "BGNTRN"},
    {36, "ENDTRN"},
    {37, "PERS"},
    {38, "AXON"},
    {39, "SAVMOD"},
    {40, "VPORT"},
    {41, "VPORT3"},
    {42, "VXLAT"},
    {43, "VXLAT3"},
    {44, "VTRAN"},
    {45, "VTRAN3"},
    {46, "VTYPE"},
    {47, "VIDEN"},
    {50, "MSGLEV"},
    {51, "ERFILE"},
    {52, "SETFNU"},
    {53, "INQGPV"},
    {54, "ERRMSG"},
    {60, "BGNPIC"},
    {61, "ENDPIC"},
    {62, "PRIPIC"},
    {63, "BLIPIC"},
    {64, "DELPIC"},
    {65, "VISPIC"},
    {66, "LPSPIC"},
    {67, "SAVPIC"},
    {68, "RESPIC"},
    {69, "HGHPIC"},
    {80, "INWAIT"},
    {81, "REATOL"},
    {82, "WRITOL"},
    {90, "SOFCHA"},
    {91, "CESCAP"},
    {93, "AUTOX"},
    {94, "AUTOX3"},
    {96, "SOFCIR"},
    {97, "CIRAPR"},
    {100, "LINI3"},
    {101, "LINIR3"},
    {102, "LINI"},
    {103, "LINIR"},
    {104, "LINE3"},
    {105, "LINER3"},
    {106, "LINE"},
    {107, "LINER"},
    {108, "CIRC3"},
    {109, "CIRCR3"},
    {110, "CIRC"},
    {111, "CIRCR"},
    {112, "CIRD3"},
    {113, "CIRDR3"},
    {114, "CIRD"},
    {115, "CIRDR"},
    {120, "TABI3"},
    {121, "TABIR3"},
    {122, "TABI"},
    {123, "TABIR"},
    {124, "TABL3"},
    {125, "TABLR3"},
    {126, "TABL"},
    {127, "TABLR"},
    {128, "CURV3"},
    {129, "CURVR3"},
    {130, "CURV"},
    {131, "CURVR"},
    {132, "POLY3"},
    {133, "POLYR3"},
    {134, "POLY"},
    {135, "POLYR"},
    {140, "CHARS"},
    {141, "CHARA"},
    {142, "CHARI"},
    {143, "CHARE"},
    {144, "CHARF"},
    {145, "CHARC"},
    {146, "MARKER"},
    {160, "REFER"},
    {161, "INSERT"},
    {162, "INSLIB"},
    {163, "INSCOL"},
    {166, "RETAIN"},
    {167, "BGNBTC"},
    {168, "ENDBTC"},
    {170, "BACDEV"},
    {171, "BACVPT"},
    {172, "BACDRW"},
    {180, "LPSCTL"},
    {181, "BLICTL"},
    {182, "DEPCTL"},
    {183, "INTENS"},
    {184, "COLOUR"},
    {185, "NAME"},
    {186, "BGNNAM"},
    {187, "ENDNAM"},
    {188, "LINWID"},
    {189, "LPSCAL"},
    {190, "CSIZES"},
    {191, "CSIZEL"},
    {192, "CSHEA"},
    {193, "CROTA"},
    {194, "CROTAD"},
    {195, "CJUST"},
    {196, "CFONT"},
    {197, "CLANG"},
    {198, "MSIZE"},
    {199, "CFPROP"},
    {200, "COTIND"},
    {201, "COTRGB"},
    {202, "COTHLS"},
    {203, "COTHSV"},
    {208, "SOFPOL"},
    {209, "PATDEF"},
    {210, "HTCDEF"},
    {211, "PITYP"},
    {212, "PISIZ"},
    {213, "PIREF"},
    {214, "SOFPIX"},
    {215, "PIXARR"},
    {216, "PRCIND"},
    {218, "HITPOL"},
    {219, "NXTHIT"},
    {220, "REQTXC"},
    {221, "REQHIT"},
    {222, "REQVAL"},
    {223, "REQLOC"},
    {224, "REQBUT"},
    {225, "SMPTXC"},
    {226, "SMPHIT"},
    {227, "SMPVAL"},
    {228, "SMPLOC"},
    {229, "SMPBUT"},
    {230, "GETTXC"},
    {231, "GETHIT"},
    {232, "GETVAL"},
    {233, "GETLOC"},
    {234, "GETBUT"},
    {235, "HITPOS"},
    {236, "ENABLE"},
    {237, "DSABLE"},
    {238, "AWAIT"},
    {239, "FLUSHE"},
    {240, "INPDEV"},
    {241, "ECHCTL"},
    {242, "ECHTOL"},
    {243, "ECHTXC"},
    {244, "ECHVP"},
    {245, "READWI"},
    {247, "NDCWIN"},
    {248, "WINNDC"},
    {249, "WINUSR"},
    {250, "USRWIN"},
    {260, "NITHID"},
    {261, "HIDCTL"},
    {262, "INSHID"},
    {263, "BFACEV"},
    {270, "LPPATT"},
    {271, "LPKVGL"},
    {272, "LPPARA"},
    {273, "LPOFFS"},
    {274, "LPHOTD"},
    {275, "LPSET"},
    {280, "ELIP"},
    {300, "DATDEV"},
    {301, "DATDNO"},
    {302, "DATPNO"},
    {303, "DATBUF"},
    {304, "DATLIB"},
    {305, "DATVP"},
    {306, "DATWIN"},
    {310, "DATATR"},
    {311, "DATCIR"},
    {312, "DATCLI"},
    {313, "DATCHR"},
    {314, "DATCXA"},
    {315, "DATCXS"},
    {316, "DATCXC"},
    {317, "DATCBX"},
    {318, "DATMAR"},
    {319, "DATPOS"},
    {320, "DATUSR"},
    {321, "DATPIX"},
    {322, "DATHID"},
    {323, "DATPAR"},
    {324, "DATFNU"},
    {400, "NITDWI"},
    {401, "RLSDWI"},
    {402, "CLRDWI"},
    {403, "SELDWI"},
    {404, "VISDWI"},
    {405, "RDRDWI"},
    {406, "POPDWI"},
    {407, "MOVDWI"},
    {408, "RSZDWI"},
    {409, "RPADWI"},
    {410, "INQDWI"},
    {411, "DATDWI"},
    {412, "INPDWI"},
    {600, "DEFPAG"},
    {601, "DEFAX"},
    {602, "DEFAXI"},
    {603, "SELAX"},
    {605, "AXANOT"},
    {606, "AXTPOS"},
    {608, "AXREXP"},
    {609, "PAGSIZ"},
    {610, "AXIS"},
    {611, "AXLAB"},
    {612, "AXILAB"},
    {613, "AXGLAB"},
    {614, "AXTIT"},
    {615, "AXTIC"},
    {616, "AXGTIC"},
    {617, "AXGRD"},
    {618, "AXGGRD"},
    {619, "AXDLAB"},
    {620, "AXMLAB"},
    {621, "PLOTAB"},
    {622, "PLOSMO"},
    {623, "PLOCUR"},
    {624, "PLOMAR"},
    {625, "PLOLIN"},
    {626, "PLOBAR"},
    {627, "HACBAR"},
    {628, "AUTIND"},
    {629, "AUTINC"},
    {630, "HEADNG"},
    {631, "TABLEG"},
    {632, "BARLEG"},
    {633, "FRAME"},
    {634, "LEGBOX"},
    {635, "FILLEG"},
    {636, "PFRAME"},
    {637, "PLOCSP"},
    {638, "LSQFIT"},
    {639, "PLOFX"},
    {640, "MIMATB"},
    {641, "MIMACV"},
    {642, "NICLAB"},
    {643, "NIGLAB"},
    {644, "NICFMT"},
    {645, "NIGFMT"},
    {646, "UNDEF"},
    {647, "FILTAB"},
    {648, "HACTAB"},
    {649, "FATLIN"},
    {650, "PLOPAG"},
    {651, "PAGPLO"},
    {652, "PLOTRN"},
    {653, "BLNKNG"},
    {654, "BLGID"},
    {655, "BLONOF"},
    {656, "BLAREC"},
    {657, "BLAPOL"},
    {658, "BLACIR"},
    {659, "BLAARC"},
    {660, "DEFPIE"},
    {661, "PIESEG"},
    {662, "FILREC"},
    {663, "BLAFRM"},
    {664, "BLDEL"},
    {665, "PIEDEF"},
    {666, "PIESET"},
    {667, "HACSEG"},
    {668, "FILSEG"},
    {669, "DATSEG"},
    {670, "DEFAXA"},
    {671, "DEFAXX"},
    {672, "AXALAB"},
    {673, "AXXLAB"},
    {674, "PLBAR"},
    {675, "PLHIS"},
    {676, "PLOREC"},
    {677, "PLOSTP"},
    {678, "BARGRP"},
    {679, "HACDEN"},
    {680, "FLBAR"},
    {681, "FLHIS"},
    {682, "FILBAR"},
    {683, "BAR3D"},
    {684, "BARSET"},
    {685, "HIGSET"},
    {686, "CLPPLO"},
    {687, "HIGDAT"},
    {688, "PLOBAK"},
    {689, "HACREP"},
    {690, "TABCHA"},
    {691, "SMOCHA"},
    {692, "HISCHA"},
    {693, "PIECHA"},
    {694, "PLARRW"},
    {695, "PLTEXT"},
    {696, "DATBLA"},
    {699, "MMLENG"},
    {700, "PLOMA3"},
    {701, "M3BOX"},
    {702, "M3CON"},
    {703, "M3PTS"},
    {704, "PLOMAC"},
    {705, "PLOMA4"},
    {706, "M3TRN"},
    {707, "M3DRW"},
    {708, "M3LIN"},
    {709, "M3CON4"},
    {710, "AXIS3"},
    {711, "AXES3"},
    {712, "AXGRD3"},
    {713, "M3GRID"},
    {714, "M3WALL"},
    {715, "M3MRK"},
    {720, "VUFOC"},
    {721, "VUAXO"},
    {722, "VUPER"},
    {723, "VUANG"},
    {724, "VUAND"},
    {725, "VUSCA"},
    {726, "P3DUSR"},
    {727, "USRP3D"},
    {728, "PTSVIS"},
    {730, "PTSMAT"},
    {731, "IRRMAT"},
    {740, "PLOCON"},
    {741, "SMOCON"},
    {742, "PLOPOL"},
    {743, "PLODCN"},
    {744, "SMODCN"},
    {745, "LEGTXT"},
    {746, "LEGCOL"},
    {747, "POLCON"},
    {748, "POLDCN"},
    {750, "SETOPT"},
    {751, "SRFSET"},
    {752, "CONSET"},
    {759, "PLOSUP"},
    {760, "PLOPOC"},
    {761, "PLOPO4"},
    {762, "PLOPOD"},
    {770, "PLOMAD"},
    {771, "M3BOXD"},
    {772, "M3COND"},
    {773, "M3DRWD"},
    {774, "M3GRDD"},
    {775, "M3LIND"},
    {776, "M3SPLD"},
    {777, "M3WALD"},
    {778, "M3MRKD"},
    {790, "P3TEXT"},
}};

struct CatalogueEntry {
    int number;
    std::string_view text;
};

// Keyed by error number, the code without its severity digit. It is searched linearly, so order
// does not matter, and numbers absent here, such as 28 or 43, give an empty text.
constexpr CatalogueEntry kCatalogue[] = {
    {1, "End of medium - buffer limit exceeded."},
    {2, "Buffer not initialized or buffer already initialized."},
    {3, "No current buffer."},
    {4, "No device. Graphical output generated but no device is \"current\"."},
    {5, "Undefined device facility requested. Driver cannot fulfil request."},
    {6, "Segment reference not allowed for this device."},
    {7, "Picture segment open. The previous picture segment should be closed."},
    {8, "No picture segment open. Graphical output generated but no picture segment is open."},
    {9, "Picture segment does not exist. This is not a pseudo or retained segment."},
    {10, "Picture segment already exist. Identifier is used before."},
    {11, "Illegal value of argument. Argument outside allowable range."},
    {12, "Illegal area - argument indicates illegal area."},
    {13, "Illegal device number, unknown or not usable"},
    {14, "No background device has been selected."},
    {15, "Undefined arithmetic operation. Error in floating data."},
    {16, "Stack error - too many nested levels or unmatched calls."},
    {17, "String error - illegal character or control command."},
    {18, "Too large array."},
    {19, "System error. Contact system people."},
    {20, "Illegal routine call. NITBUF and ALOBUF may not be mixed."},
    {21, "System resources exceeded - some table has overflowed."},
    {22, "Recursive picture segment reference in pseudo picture."},
    {23, "Driver error. Contact system people."},
    {24, "Unmatched calls - end before begin."},
    {25, "Illegal command. Something is rotten in device independant picture code."},
    {26, "Inconsistend end of picture segment. Error when fetching picture segment from buffer or file. May be buffer crash or overwritten buffer. Contact system people."},
    {27, "Buffer inconsistency. Buffer area crashed, overwritten etc."},
    {30, "Library not initialized. Attempt to use library file without NITLIB."},
    {31, "Library already initialized. Attempt to NITLIB a library twice."},
    {32, "Too many libraries open Max 4 library files allowed open."},
    {33, "No current library."},
    {34, "File access error. I/O on file that is not opened, or illegal access (read/write not permitted)."},
    {35, "Unexpected I/O error - contact system people."},
    {36, "Library not properly closed. May be inconsistency in the library file because it was not closed in last run."},
    {37, "Segment table full, cannot store more segments."},
    {38, "Writing past end-of-file."},
    {39, "Library file not compatible with current KVGL-F version."},
    {40, "No tool active - infinite wait."},
    {41, "Illegal class number - input tool does not exist."},
    {42, "Too many tools enabled for event input."},
    {44, "Tool enabled for event input. Tool used in request or sample mode, or tool to be enabled is already set to event mode."},
    {45, "Tool not enabled for event input. Tool to be disabled from event mode was not enabled."},
    {46, "Current event report is of illegal type. Data in current event report is not of the requested type."},
    {47, "No current event. Event report data requested, but no current event."},
    {50, "Singular transformation matrix. Cannot invert the matrix."},
    {51, "Too many vertices in hatched or patterned polygon. Too 'large' polygon, polygon is closed."},
    {52, "Degenerate polygon. Cannot compute the polygon plane normal."},
    {53, "Too complex polygon. Cannot hold all intersections between line through the polygon and vertices. Internal table overflow."},
    {54, "Internal error when scanconverting the polygon."},
    {61, "Missing definition of axis. Both axes must be defined before drawing the axis or plotting data."},
    {62, "Illegal area dimensioning. Illegal length of axis, page etc."},
    {63, "No current axis. Drawing axis, title, ticks, grids etc. without SELAX."},
    {64, "No previous axis defined when drawing axis \"next to previous\"."},
    {65, "Illegal angle for axis title. Axis title must be either parallel or perpendicular (normal) to the axis."},
    {66, "Pie chart not defined. PIEDEF must be called before using the HACSEG and FILSEG routines."},
    {67, "Too many blanked areas. Internal storage in the blanking system has overflowed. Either too many points or too many areas added."},
    {68, "Illegal option name. The text string given to select an option did not match any of the legal choises."},
    {69, "One axis must be discrete. Some of the bar plotting routines requires a discrete axis."},
    {71, "Too small working array. Working array supplied to QUILTAREN must be extended."},
    {72, "No viewing transformation present."},
    {73, "Illegal subarea - area or subarea have min length 2."},
    {74, "No 3-D surface present. Adding features without drawing a surface."},
    {75, "Singular matrix for inversion. Transformation matrix (KVGL-F + QUILTAREN) is singular."},
    {76, "Undefined points mismatch. The same points must be undefined in two surfaces."},
    {90, "HLHS module has not been initiated."},
    {91, "Too many polygons added to HLHS module."},
    {92, "Too many vertices added to HLHS module."},
    {93, "Too many vertices in polygon  added to HLHS module."},
    {94, "Too complex polygon in HLHS module. Cannot hold all intersections between two polygons."},
    {95, "Internal error when splitting HLHS polygon."},
    {96, "Too many lines added to HLHS module."},
    {100, "Device Window does not exist."},
    {101, "Device Window already exists."},
    {102, "Illegal Device Window. Attempt to close Device Window 1, or a window not created by KVGL-F."},
    {103, "Parent Device Window does not exist."},
    {104, "Illegal reparent command. A top-level window may not be reparented."},
    {105, "Illegal Device Window identifier."},
    {106, "Illegal operation for this type of Device Window."},
    {107, "Referenced Device Window does not exist."},
};

// Labels of the seven report lines, 15 characters each.
constexpr std::array<std::string_view, 7> kLabels{
    "**KVGL ERROR   ", "* SEVERITY     ", "* CALL NO.     ", "* ROUTINE NO.  ",
    "* ARGUMENT NO. ", "* VALUE        ", "**KVGL VERSION "};

}  // namespace

// ---- entry check and set-up ------------------------------------------------

bool ENTRY_CHECK(int routine, int required_state) {
    GRAPHICS_STATE& g = graphics_state();
    // Runs on the first call, or the first after KVGL or CLOSE_ALL_DEVICES cleared the flag; the
    // flag is raised before INIT_LIBRARY_STATE so that its reset keeps it raised.
    if (!g.library_initialised) {
        g.library_initialised = true;
        INIT_LIBRARY_STATE();
    }
    // Counted after the set-up, which zeroes call_count, so the first call is number 1; routine,
    // argument and number are cleared to describe this call in any report it raises.
    g.call_count += 1;
    g.error_routine = routine;
    g.error_argument = 0;
    g.error_number = 0;

    // A negative required state asks for no check at all.
    if (required_state < 0) return true;
    // With no open picture, error 82 (number 8, severity 2) is reported only while
    // picture_error_flag is not 1, so repeated calls report once; the routine is skipped either
    // way.
    if (required_state == STATE_PICTURE) {
        if (g.picture_number > 0) return true;
        if (g.picture_error_flag != 1) {
            REPORT_GRAPHICS_ERROR(82, 0);
            g.picture_error_flag = 1;
        }
        return false;
    }
    // A current workstation satisfies STATE_WORKSTATION at once, open picture or not; with no
    // workstation only STATE_NO_PICTURE gets past, and any other state reports error 43 (number 4,
    // severity 3).
    if (g.current_slot > 0) {
        if (required_state == STATE_WORKSTATION) return true;
    } else if (required_state != STATE_NO_PICTURE) {
        REPORT_GRAPHICS_ERROR(43, g.current_slot);  // fatal
        return false;
    }
    // What reaches here needs no open picture: an open one is reported as error 72 (number 7,
    // severity 2) and closed by END_PICTURE, and the routine then goes on.
    if (g.picture_number == 0) return true;
    REPORT_GRAPHICS_ERROR(72, g.picture_number);
    END_PICTURE();
    return true;
}

void INIT_LIBRARY_STATE() {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    set_default_character_table(character_code_table());

    // Attributes, kernel fields and the error block at their start-up values;
    // the set-up words of the plotting layer are the caller's.
    const bool initialised = g.library_initialised;
    // These three survive the reset. KVGL clears them before calling in, so they restart too; an
    // ordinary first entry keeps them as they were.
    const int defaults_set = g.plot_defaults_set;
    const bool layer_ready = g.plot_layer_ready;
    // Every other field returns to its default value.
    g = GRAPHICS_STATE{};
    g.library_initialised = initialised;
    g.plot_defaults_set = defaults_set;
    g.plot_layer_ready = layer_ready;
    g.call_count = 0;
    g.library_version = LIBRARY_VERSION;

    // Column order puts element (r, r) at 4r + r = 5r, so words 0, 5, 10 and 15 get the ones of
    // the identity.
    g.modelling_matrix.fill(0.0f);
    for (int k = 0; k < 4; ++k) g.modelling_matrix[static_cast<std::size_t>(5 * k)] = 1.0f;
    g.transform_active = false;

    // Device attributes go back to their defaults, output is switched on, recording off, and the
    // device table is emptied.
    set_default_attributes(d);
    d.device_output = true;
    d.recording = false;
    d.recording_with_output = false;
    RESET_DEVICE_TABLE();

    // However the run ends, open plot files are finished.
    talvex::register_closing_hook("graphics", [] { CLOSE_ALL_DEVICES(); });
}

void KVGL() {
    GRAPHICS_STATE& g = graphics_state();
    // Clearing these makes ENTRY_CHECK rerun INIT_LIBRARY_STATE, which then keeps the cleared
    // plotting words, so the whole state starts again.
    g.library_initialised = false;
    g.plot_defaults_set = 0;
    g.plot_layer_ready = false;
    ENTRY_CHECK(17, STATE_NONE);
}

int CHECK_INT_ARG(int value, int low, int high) {
    // An out-of-range value reports error 113 (number 11, severity 3) with the value itself; the
    // value is returned unchanged either way.
    if (value < low || value > high) REPORT_GRAPHICS_ERROR(113, value);
    return value;
}

int TEXT_TRIM_LENGTH(std::string_view text, int length) {
    // The length is capped at the text's size and trailing blanks dropped: ("AB  ", 4) gives 2,
    // ("AB  ", 1) gives 1, and a negative length gives 0.
    int n = std::min(length, static_cast<int>(text.size()));
    while (n > 0 && text[static_cast<std::size_t>(n - 1)] == ' ') --n;
    return std::max(n, 0);
}

int TEXT_TRIM_LENGTH(std::string_view text) { return TEXT_TRIM_LENGTH(text, static_cast<int>(text.size())); }

// ---- routine numbers -------------------------------------------------------

const RoutineName* ROUTINE_NAME_TABLE() { return kRoutines.data(); }

std::optional<std::string_view> routine_name(int number) {
    // Bisection over the sorted table: number 48 lands on the entry for 50, which differs, so
    // nullopt comes back.
    auto it = std::lower_bound(kRoutines.begin(), kRoutines.end(), number,
                               [](const RoutineName& r, int n) { return r.number < n; });
    if (it == kRoutines.end() || it->number != number) return std::nullopt;
    return it->name;
}

std::string_view graphics_error_text(int error_number) {
    // Linear search; a number with no entry yields an empty view.
    for (const auto& e : kCatalogue)
        if (e.number == error_number) return e.text;
    return {};
}

// ---- error report ----------------------------------------------------------

void REPORT_GRAPHICS_ERROR(int code, int value) {
    GRAPHICS_STATE& g = graphics_state();
    g.error_value = value;
    // Code 503 splits into error 50 with severity 3: the last decimal digit is always the
    // severity.
    g.error_number = code / 10;
    g.error_severity = code - 10 * (code / 10);

    // Only while a picture is open is the device told to show its output.
    if (g.picture_number > 0) {
        // The device shows what was sent so far before the report; straight
        // to the dispatcher, nothing recorded.
        device_interface().control_word = CTRL_UPDATE;
        DEVICE_DISPATCH(OP_CONTROL);
    }
    // The traceback receives the fields just set together with those ENTRY_CHECK set for this
    // call.
    ERROR_TRACEBACK(g.error_block());
    // Severity 3 or more is fatal: every workstation is closed first, so open plot files are
    // finished before the run stops.
    if (g.error_severity >= 3) {
        CLOSE_ALL_DEVICES();
        talvex::RUN_STOP(talvex::EXIT_FAILURE_END);
    }
}

void PRINT_ERROR_BLOCK(const ErrorBlock& block) {
    // Kept in the order of kLabels, so label k prints with word k.
    const std::array<int, 7> words{block.error_number, block.error_severity, block.call_count,
                                   block.error_routine, block.error_argument, block.error_value,
                                   block.library_version};
    for (std::size_t k = 0; k < words.size(); ++k)
        PRINT_ERROR_LINE(kLabels[k], words[k], 10, static_cast<int>(kLabels[k].size()));
}

void PRINT_ERROR_LINE(std::string_view label, int value, int digits, int label_length) {
    int input = 0, print = 0;
    // Lines go to the unit that IO_UNITS_GETSET returns in print.
    talvex::IO_UNITS_GETSET(2, input, print);
    // The line is a leading blank, the label cut or blank-padded to label_length, then, when
    // digits is positive, a blank and the value edited with width 10; digits has no other effect.
    std::string line(" ");
    const std::size_t n = static_cast<std::size_t>(std::max(label_length, 0));
    line.append(label.substr(0, n));
    if (label.size() < n) line.append(n - label.size(), ' ');
    if (digits > 0) {
        line.push_back(' ');
        line.append(fio::edit_I(value, 10));
    }
    fio::write_line(print, line);
}

void CLOSE_ALL_DEVICES() {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    // Nothing to close before the set-up or after an earlier close.
    if (!g.library_initialised) return;
    if (g.picture_number > 0) {
        // Cleared first: a fatal error raised by the driver here must not
        // start this again.
        g.picture_number = 0;
        // Instruction 10 with word 0 ends the open picture before any device is closed.
        SEND_INSTRUCTION_WORD(10, 0);
    }
    for (int slot = 1; slot <= SLOTS; ++slot) {
        // 0 marks an empty slot; any other value is a 1-based index into device_types.
        const int index = d.slot_device[static_cast<std::size_t>(slot - 1)];
        if (index == 0) continue;
        // Each occupied slot is made current so that the instruction and the close reach its
        // device.
        g.current_slot = slot;
        d.device_index = index;
        d.current_type = d.device_types[static_cast<std::size_t>(index - 1)];
        // The slot is freed before the device hears of it: a fatal error
        // raised by the driver while it is cleared or closed starts this
        // routine again, which must not reach the same workstation twice.
        d.slot_device[static_cast<std::size_t>(slot - 1)] = 0;
        SEND_INSTRUCTION(8, 4, 255);
        DEVICE_DISPATCH(OP_CLOSE);
    }
    // Afterwards no slot is current and the library counts as uninitialised, so the next routine
    // call starts over in INIT_LIBRARY_STATE.
    g.current_slot = 0;
    d.device_index = 0;
    d.current_type = -1;
    g.library_initialised = false;
    if (g.library_unit != 0) {
        g.library_unit = 0;
        G1LIB(5, g.library_unit);
    }
    // Workspace is released only in mode 2; the picture memory handle is dropped in every case.
    if (g.workspace_mode == 2) RELEASE_WORKSPACE();
    g.picture_memory_handle = 0;
}

}  // namespace kvgl
