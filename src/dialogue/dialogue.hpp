// The dialogue library: switches, line input/output, answer reader, macro
// files, @-commands and the question routines.
#pragma once

#include "dialogue/dlg_line.hpp"
#include "dialogue/dlg_macro.hpp"
#include "dialogue/dlg_questions.hpp"
#include "dialogue/dlg_switches.hpp"
#include "utility/text_words.hpp"
