// The text-screen question that repairs a settings file with bad lines.
#pragma once

void RepairSettingsDialog();
