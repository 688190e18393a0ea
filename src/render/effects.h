#pragma once
// The default effect: what every draw without an effect of its own runs under. The default
// blend states are source alpha over the target; the default program is the device's own
// (texture times vertex colour) until shader programs are loaded from the package.

// Writes the default blend states when an effect changed them, then binds the default program.
void apply_default_effect();
void restore_default_blend();
// After device creation and reset: the next restore writes every blend state.
void invalidate_blend_state();
// 0 = the defaults are in force; 1 = the four factors were changed; 2 = factors and operations.
extern int blend_dirty;
