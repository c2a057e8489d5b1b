// The paged help viewer with its position and its go-to prompt.
#pragma once

#include <string>

void RunHelpViewer();
