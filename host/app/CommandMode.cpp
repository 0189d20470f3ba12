/*
 * Supplies neutral defaults: no group, and nothing done on entering or leaving.
 */
#include "host/app/CommandMode.h"

CommandMode::~CommandMode() = default;
int CommandMode::GroupID() { return 0; }
void CommandMode::EnterMode() {}
void CommandMode::ExitMode() {}
