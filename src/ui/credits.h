// The credits scroller played on the full quit.
#pragma once

void ShowCredits();
