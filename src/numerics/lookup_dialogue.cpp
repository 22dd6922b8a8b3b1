// Choice of the dialogue used by the tension routines.
#include "numerics/lookup_dialogue.hpp"

namespace talvex {

namespace {
TensionDialogue* replacement = nullptr;
}

TensionDialogue& tension_dialogue() {
    return replacement ? *replacement : program_tension_dialogue();
}

TensionDialogue* set_tension_dialogue(TensionDialogue* dialogue) {
    TensionDialogue* before = replacement;
    replacement = dialogue;
    return before;
}

}  // namespace talvex
