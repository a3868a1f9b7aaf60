#pragma once
// The effects subsystem's factory, which app/ hands to every editor: it makes the effects screen
// for an editor that opens it.
//
//   EditorServices services{…, &effectsScreenFactory()};
//   auto screen = effectsScreenFactory().makeEffectsScreen(editor);

#include "core/effects_screen.h"

namespace quorlith {

EffectsScreenFactory& effectsScreenFactory();

}  // namespace quorlith
