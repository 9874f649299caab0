/*
 * Process entry point; Main's result becomes the exit status.
 */
#include "app/runner/runner.h"

int main(int argc, char** argv) { return pel::app::Main(argc, argv); }
