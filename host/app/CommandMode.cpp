#include "host/app/CommandMode.h"

CommandMode::~CommandMode() = default;
void CommandMode::EnterMode() {}
void CommandMode::ExitMode() {}
