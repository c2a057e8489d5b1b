// kvelin: the program on the real PC (SDL2 window, keyboard, mouse and audio; Linux files and console).
#include "platform/sdl/sdl_backend.h"

int main(int argc, char** argv) { return SdlMain(argc, argv); }
