/*
 * Gives the renderer's view its out-of-line virtual destructor.
 */
#include "host/viewport/View.h"

View::~View() = default;
