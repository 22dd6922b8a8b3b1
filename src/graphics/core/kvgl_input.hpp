// Colour selection and definition, the input tools of a workstation, and
// the device windows of a workstation that shows its output in windows.
//
// An input tool is named by class x 100 + number (911, 912 the command
// window, 802 the device-window input); the device receives class x 256 +
// number.  A code of 1024 or more names in its bits 10..15 the workstation
// that is made current for the request.  Tool data travel in the
// instruction block: integers from word 1, reals from word 81, and after a
// read the device window number in the word after the integers, so at most
// 79 integers go with one request.
#pragma once

#include <span>

namespace kvgl {

inline constexpr int TOOL_INTEGERS = 79;  // the word after them carries the window
inline constexpr int TOOL_REALS = 40;
inline constexpr int INWAIT_TOOLS = 20;

// ---- colour ----------------------------------------------------------------

void COTIND(int index);  // 200
// 201: colours first .. first + n - 1 from components 0..1.
void COTRGB(int first, std::span<const float> red, std::span<const float> green, std::span<const float> blue,
            int n);
void DEFINE_COLOURS(int first, std::span<const float> red, std::span<const float> green,
                    std::span<const float> blue, int n);
// A component outside 0..1 stops the run (error 011, value -9999).
void CHECK_COLOUR_COMPONENT(float value, int argument);

// ---- input -----------------------------------------------------------------

// direction 73 writes, 72 reads; the counts are arguments base + 3 and
// base + 5 of the caller.
void INPUT_TOOL_REQUEST(int direction, int base, int tool, std::span<int> integers, int ni, std::span<float> reals,
                        int nr);
// 80: waits for an event on one of the tools (list ended by -1, at most 20
// used); the position of the tool in the list, or 0 when none came.
int INWAIT(int wait, std::span<const int> tools, std::span<int> integers, int ni, std::span<float> reals, int nr);
void WRITOL(int tool, std::span<const int> integers, int ni, std::span<const float> reals, int nr);  // 82
void READWI(int& window);                                                                            // 245
void INPDWI(int a, int b);                                                                           // 412

// ---- device windows --------------------------------------------------------

// Sends request (0 create, 2 clear, 3 select, 4 show, 7 move, 8 resize) for
// the window with its data words and reads the device's status; result 0
// carried out, 1 refused (the device's code reported).
void DEVICE_WINDOW_REQUEST(int routine, int window, int request, std::span<const int> data, int& result);
int NITDWI(int window, int kind, int parent);              // 400
int CLRDWI(int window);                                    // 402
int SELDWI(int window);                                    // 403
int VISDWI(int window, int visible);                       // 404
int MOVDWI(int window, int x, int y, int flag, int mode);  // 407
int RSZDWI(int window, int width, int height, int flag);   // 408
// 411: the window's data, ni integers and nr reals, from input tool 812.
void DATDWI(int window, std::span<int> integers, int ni, std::span<float> reals, int nr);

}  // namespace kvgl
