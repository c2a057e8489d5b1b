// The real PC's entry and the pieces of its backend that talk to each other.
#pragma once

int SdlMain(int argc, char** argv);
