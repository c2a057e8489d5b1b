// The paged help viewer with its position and its go-to prompt (its state in help_state.h).
#pragma once

void RunHelpViewer();
