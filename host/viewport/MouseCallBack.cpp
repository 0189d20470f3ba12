/*
 * Gives the abstract mouse callback its out-of-line virtual destructor.
 */
#include "host/viewport/MouseCallBack.h"

MouseCallBack::~MouseCallBack() = default;
