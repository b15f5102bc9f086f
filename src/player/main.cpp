/*
 * Hands the command line to runPlayer and returns its exit code.
 */
#include "player/Player.h"

int main(int argc, char** argv) { return ds::runPlayer(argc, argv); }
