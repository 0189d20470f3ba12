/*
 * Defines the virtual destructor that lets an iterator be deleted through the interface.
 */
#include "component/ComponentIterator.h"

ComponentIterator::~ComponentIterator() = default;
