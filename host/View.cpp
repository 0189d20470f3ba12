/*
 * Gives View its destructor, which needs no work of its own.
 */
#include "host/View.h"

View::~View() = default;
